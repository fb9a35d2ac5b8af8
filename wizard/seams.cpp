// The default seams; see seams.h.
#include "seams.h"

#include "com_client.h"
#include "controls.h"
#include "cvcomif.h"
#include "program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// MsgIcon::None, and any value not listed, gives no icon.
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

// While a box is open, the user's input to the window under it goes
// nowhere and a click there brings the box back to the front. Qt's modal
// boxes do the same but also swallow the window's close box, which must
// reach the window (it closes the box and ends the program as Exit does).
class InputToWindowBlocked : public QObject {
public:
    // With no window there is nothing to guard and no filter is installed. Installed on the
    // application, the filter sees every object's events before they are delivered.
    InputToWindowBlocked(QWidget* window, QWidget* box) : window_(window), box_(box)
    {
        if (window_)
            qApp->installEventFilter(this);
    }
    // The filter is removed only when the constructor installed it.
    ~InputToWindowBlocked() override
    {
        if (window_)
            qApp->removeEventFilter(this);
    }
    // The destructor removes the filter, so a copy would remove it a second time.
    InputToWindowBlocked(const InputToWindowBlocked&) = delete;
    InputToWindowBlocked& operator=(const InputToWindowBlocked&) = delete;

protected:
    // The box is a top-level dialog whose window() is itself, so its own input passes through.
    // Events such as Close fall to the default case and reach the window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !window_ || widget->window() != window_)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click on the window brings the box forward and is then consumed.
            box_->raise();
            box_->activateWindow();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    // The QPointer turns null if the window is destroyed while the box is open, and the filter
    // then matches nothing.
    QPointer<QWidget> window_;
    QWidget* box_;
};

}  // namespace

MsgAnswer DefaultMsgBox(QWidget* parent, const WizMessage& request)
{
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(QString::fromLatin1(request.text)));
    // An empty caption falls back to the program title.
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
    // Shown as exec() would, but not modal (see InputToWindowBlocked).
    InputToWindowBlocked blocked(parent ? parent->window() : nullptr, &box);
    // Keeping the box non-modal lets the window's close box reach closeEvent, which rejects
    // visible dialogs; that emits finished and ends this loop.
    box.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    // finished is emitted on every close of the box: a button, Esc or reject.
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    box.activateWindow();
    loop.exec(QEventLoop::DialogExec);
    // A box closed without a button has no clicked button, which maps to NoButton; that case and
    // Cancel both fall through.
    switch (box.standardButton(box.clickedButton())) {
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
    // On failure *object is set to null whatever the factory left in p.
    const HRESULT hr = ComCreateByProgId(kCvComIfVersionIndependentProgId, IID_ICCvComIf, &p);
    *object = SUCCEEDED(hr) ? static_cast<ICCvComIf*>(p) : nullptr;
    return hr;
}

// A test replaces single members of this struct and keeps the rest.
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
    // The directory of the running program is where the command looks for the library.
    return QString::fromStdString(
        ComRegisterCommand(QCoreApplication::applicationDirPath().toStdString()));
}

// Each listed HRESULT gets a cause a person can act on; any other code gets the general sentence.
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
    // The quint32 cast prints a failure code as eight zero-padded hex digits rather than as a
    // negative number.
    return what +
        QStringLiteral(" (0x%1)\n\nNo appliance can be searched or configured. "
                       "Register the library with:\n\n    %2\n\nthen start the "
                       "program again.")
            .arg(quint32(hr), 8, 16, QLatin1Char('0'))
            .arg(RegisterCommand());
}
