// Installing the catalogues; see translation.h.
#include "translation.h"

#include "logic/tr.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

// The logic's texts are Latin-1 bytes; so are its sources.
std::string TranslateLogicText(const char* source)
{
    const QString text = QCoreApplication::translate("Setwright", source);
    return text.toLatin1().toStdString();
}

// Owned here rather than by the application object, so that a second call
// (a test switching languages) can take the first ones out again.
std::unique_ptr<QTranslator> g_own;
std::unique_ptr<QTranslator> g_qt;

}  // namespace

bool InstallTranslations(const QLocale& locale)
{
    for (auto* slot : {&g_own, &g_qt}) {
        if (*slot)
            QCoreApplication::removeTranslator(slot->get());
        slot->reset();
    }
    auto own = std::make_unique<QTranslator>();
    const bool found = own->load(locale, QStringLiteral("setwright"), QStringLiteral("_"),
                                 QStringLiteral(":/i18n"));
    if (found && QCoreApplication::installTranslator(own.get()))
        g_own = std::move(own);
    // Qt's own texts where the system has them (Debian: qt6-translations-l10n).
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qt.get()))
        g_qt = std::move(qt);
    SetTextTranslator(g_own ? &TranslateLogicText : nullptr);
    return found;
}
