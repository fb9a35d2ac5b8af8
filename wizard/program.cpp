// The module's texts and captions; see program.h.
#include "program.h"

#include "controls.h"
#include "cvclient/credentials.h"
#include "listdelegate.h"
#include "logic/start_options.h"
#include "setup_window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

#include <map>

namespace {

// The program's string table; only these numbers exist.
const std::map<int, const char*>& StringTable()
{
    // Built once, on the first call. QT_TRANSLATE_NOOP keeps the source text as it is and only
    // marks it for the "StringTable" translation context; the translation itself happens at lookup
    // in StringTableText.
    static const std::map<int, const char*> table = {
        {10, QT_TRANSLATE_NOOP("StringTable", "Appliance Setwright")},
    };
    return table;
}

// The tag is trimmed and then read as a whole integer: " 12 " gives 12 and true, while "abc" or an
// empty tag gives false.
bool NumericTag(const QObject* w, int* number)
{
    bool ok = false;
    *number = Tag(w).trimmed().toInt(&ok);
    return ok;
}

}  // namespace

// Each entry is translated before its trailing "_" is checked. A number that is missing ends the
// text with whatever has been collected so far, so a number the table lacks gives an empty text.
QString StringTableText(int number)
{
    QString text;
    const auto& table = StringTable();
    // This loop has no end condition of its own and ends only through one of the two returns.
    // Example: with 20 = "Reboot _" and 21 = "now", the call for 20 gives "Reboot now".
    for (int n = number;; ++n) {
        auto it = table.find(n);
        if (it == table.end())
            return text;
        QString part = QCoreApplication::translate("StringTable", it->second);
        if (!part.endsWith(QLatin1Char('_')))
            return text + part;
        part.chop(1);
        text += part;
    }
}

// This is the caption for message boxes that name none of their own; see DefaultMsgBox.
QString ProgramTitle() { return StringTableText(10); }

void LoadControlTexts(QWidget* form)
{
    for (QWidget* w : form->findChildren<QWidget*>()) {
        int number = 0;
        // Picture boxes are skipped even when they carry a numeric tag, so a page's own frame
        // never gets a text.
        if (w->property("isPictureBox").toBool() || !NumericTag(w, &number))
            continue;
        // An image takes its number as a resource name: a QLabel with Tag "2" loads
        // ":/bitmaps/2.png".
        if (w->property("isImage").toBool()) {
            const QPixmap picture(QStringLiteral(":/bitmaps/%1.png").arg(number));
            // A missing resource gives a null pixmap, which leaves the label as it was.
            if (auto* image = qobject_cast<QLabel*>(w); image && !picture.isNull())
                image->setPixmap(picture);
            continue;
        }
        const QString text = StringTableText(number);
        // A number with no text keeps the control's text from construction.
        if (text.isEmpty())
            continue;
        // QAbstractButton covers push, check and radio buttons. Any other widget with a numeric
        // tag is left unchanged.
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        else if (auto* frame = qobject_cast<QGroupBox*>(w))
            frame->setTitle(text);
    }
}

QString WindowTitleText()
{
    return StringTableText(10) +
        QStringLiteral(" v%1.%2 (Build %3)")
            .arg(kVersionMajor)
            .arg(kVersionMinor)
            .arg(kVersionBuild);
}

void SetWindowTitle(QWidget* window) { window->setWindowTitle(WindowTitleText()); }

void SetListTabStops(QListWidget* list, const std::vector<int>& stops)
{
    // An existing TabStopDelegate is reused, so calling this again changes its stops instead of
    // piling up delegates.
    auto* delegate = dynamic_cast<TabStopDelegate*>(list->itemDelegate());
    if (!delegate) {
        delegate = new TabStopDelegate(list);
        list->setItemDelegate(delegate);
    }
    delegate->SetStops(stops);
    // The viewport is repainted here because new stops alone do not redraw the lines already
    // shown.
    list->viewport()->update();
}

int Main(const QStringList& arguments, const WizardSeams& seams,
         std::unique_ptr<SetupWindow>* window)
{
    // The pointer is cleared first, so each early return leaves *window null.
    window->reset();
    std::vector<std::string> tokens;
    for (const QString& a : arguments)
        tokens.push_back(a.toStdString());
    // The master password's source off the command line, which every local
    // user can read.
    const StartParse parse = ParseStartOptions(CommandLineText(tokens), MasterPasswordSetting());
    if (parse.verdict != StartVerdict::Run) {
        // There is no window yet, so the box has no parent.
        seams.msgBox(nullptr, parse.message);
        // An option that is not valid is a usage error (64, EX_USAGE), as
        // for cvcom.
        return parse.verdict == StartVerdict::Invalid ? 64 : 0;
    }
    *window = std::make_unique<SetupWindow>(parse.options, seams);
    (*window)->Load();
    // -1 means the program goes on with the loaded window.
    return -1;
}
