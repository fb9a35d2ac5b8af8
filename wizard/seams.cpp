// The default seams; see seams.h.
#include "seams.h"

#include "controls.h"
#include "cvcomif.h"
#include "loader.h"
#include "modOBWizard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon BoxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer DefaultMsgBox(QWidget* parent, const WizMessage& request)
{
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(QString::fromLatin1(request.text)));
    box.setWindowTitle(request.caption.empty() ? ProgramTitle()
                                               : DisplayLine(QString::fromLatin1(request.caption)));
    box.setIcon(BoxIcon(request.icon));
    switch (request.buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    // A question whose first answer destroys something names the safe one.
    switch (request.defaultButton) {
    case MsgAnswer::Ok:
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgAnswer::Cancel:
        box.setDefaultButton(QMessageBox::Cancel);
        break;
    case MsgAnswer::Yes:
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MsgAnswer::No:
        box.setDefaultButton(QMessageBox::No);
        break;
    case MsgAnswer::None:
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        break;
    }
    // Closing a box without choosing answers Cancel (or OK where OK is all).
    return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

HRESULT CreateCvComByProgId(ICCvComIf** object)
{
    void* p = nullptr;
    const HRESULT hr = CoCreateInstanceByProgID(kCvComIfVersionIndependentProgId, nullptr,
                                                CLSCTX_INPROC_SERVER, IID_ICCvComIf, &p);
    *object = SUCCEEDED(hr) ? static_cast<ICCvComIf*>(p) : nullptr;
    return hr;
}

WizardSeams WizardSeams::Defaults()
{
    WizardSeams s;
    s.msgBox = DefaultMsgBox;
    s.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    s.createObject = CreateCvComByProgId;
    return s;
}

QString RegisterCommand()
{
    // Beside the program in the build tree (wizard/, automation/, tools/)
    // or in an installation's bin/ and its private library folder.
    const QDir dir(QCoreApplication::applicationDirPath());
    QString library = QStringLiteral("/path/to/libCvComIf.so");
    for (const char* candidate : {"../automation/libCvComIf.so", CV_INSTALLED_SERVER,
                                  "../lib/libCvComIf.so", "libCvComIf.so"}) {
        const QFileInfo f(dir.filePath(QString::fromLatin1(candidate)));
        if (f.exists()) {
            library = f.canonicalFilePath();
            break;
        }
    }
    QString tool = QStringLiteral("cvregsvr");
    for (const char* candidate : {"../tools/cvregsvr", "cvregsvr"}) {
        const QFileInfo f(dir.filePath(QString::fromLatin1(candidate)));
        if (f.exists() && f.isExecutable()) {
            tool = f.canonicalFilePath();
            break;
        }
    }
    return tool + QLatin1Char(' ') + library;
}

QString CreateFailureText(HRESULT hr)
{
    QString what;
    if (hr == CO_E_CLASSSTRING || hr == REGDB_E_CLASSNOTREG)
        what = QStringLiteral("The automation library CvComIf is not registered for this user.");
    else if (hr == CO_E_DLLNOTFOUND)
        what = QStringLiteral(
            "The automation library CvComIf is registered, but the registered file does not "
            "load (moved, deleted or built for another system).");
    else if (hr == CO_E_ERRORINDLL)
        what = QStringLiteral("The registered file is no automation library.");
    else if (hr == REGDB_E_READREGDB)
        what = QStringLiteral("The registry of automation libraries cannot be read.");
    else
        what = QStringLiteral("The automation object CvComIf.CCvComIf cannot be created.");
    return what +
        QStringLiteral(" (0x%1)\n\nNo appliance can be searched or configured. "
                       "Register the library with:\n\n    %2\n\nthen start the "
                       "program again.")
            .arg(quint32(hr), 8, 16, QLatin1Char('0'))
            .arg(RegisterCommand());
}
