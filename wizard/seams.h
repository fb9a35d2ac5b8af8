// The wizard's three doors to the outside world, each one function, so a
// test can script and observe all of them: every message box, every URL
// opening, and the creation of the automation object (through which every
// device call then runs).
//
// The defaults: a QMessageBox in plain text, QDesktopServices::openUrl, and
// CCvComIf created by ProgID through the COM runtime (never by linking the
// library). The object factory runs on the device thread (devicethread.h).
#pragma once

#include "com_types.h"
#include "logic/message.h"

#include <QString>
#include <QUrl>

#include <functional>

class ICCvComIf;
class QWidget;

struct WizardSeams {
    // Shows a modal box owned by parent and returns the answer. The text is
    // Latin-1 with CR, LF or CR LF line ends.
    std::function<MsgAnswer(QWidget* parent, const WizMessage&)> msgBox;
    // Opens an address with the desktop's default handler; errors ignored.
    std::function<bool(const QUrl&)> openUrl;
    // Creates the automation object; runs on the device thread. A failure
    // HRESULT leaves *object null.
    std::function<HRESULT(ICCvComIf** object)> createObject;

    // The defaults described above.
    static WizardSeams Defaults();
};

// The default box: QMessageBox with the text as plain text (CR mapped to
// LF, control characters shown as placeholders). The window lifts the busy
// cursor around every box.
MsgAnswer DefaultMsgBox(QWidget* parent, const WizMessage& message);
// CoCreateInstanceByProgID("CvComIf.CCvComIf").
HRESULT CreateCvComByProgId(ICCvComIf** object);

// Why the automation object could not be created, for a person, with the
// exact command that registers the library.
QString CreateFailureText(HRESULT hr);
// The command line that registers libCvComIf.so, with the paths found
// beside this program (build tree or installation), else placeholders.
QString RegisterCommand();
