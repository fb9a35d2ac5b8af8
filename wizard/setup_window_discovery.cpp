// Page 1: the list of appliances, Search, the selection, and the appliance
// part of Next. The list lines and the choice are the page logic's
// (logic/discovery.h); the search itself runs on the device thread while
// the window shows its progress.
#include "setup_window.h"

#include "logic/discovery.h"
#include "pages/appliance_list_page.h"
#include "reboot_notice.h"

#include <QPushButton>

void SetupWindow::FillDeviceList()
{
    Action action(this);
    if (!HasCvCom()) {
        appliancePage_->ShowStatus(DisplayLine(QString::fromLatin1(
            ComUnavailableStatus(createResult_, RegisterCommand().toLatin1().toStdString()))));
        return;
    }
    const DeviceList found = ::FillDeviceList(objCvCom());
    QStringList lines;
    lines.reserve(qsizetype(found.lines.size()));
    for (const std::string& line : found.lines)
        lines << QString::fromLatin1(line);
    appliancePage_->ShowAppliances(lines);
    FitToPages();
    appliancePage_->ShowStatus(DisplayLine(QString::fromLatin1(found.status)));
}

void SetupWindow::SearchAgain()
{
    Action action(this);
    // A new object: the library builds its device context and its list of
    // interfaces anew.
    CreateCvCom();
    appliancePage_->ClearNow();
    FillDeviceList();
    cmdNav(3)->setEnabled(HasCvCom());
    if (appliancePage_->count() > 0) {
        appliancePage_->FocusList();
        appliancePage_->SelectFirst();
    }
}

void SetupWindow::ShowSelectedAppliance()
{
    const std::string line = appliancePage_->currentLine().toLatin1().toStdString();
    appliancePage_->ShowSelected(DisplayLine(QString::fromLatin1(SelectedApplianceText(line))));
}

bool SetupWindow::ChooseSelectedAppliance()
{
    const std::string line = appliancePage_->currentLine().toLatin1().toStdString();
    const ApplianceChoice choice = ChooseAppliance(state_, line);
    switch (choice.verdict) {
    case ChoiceVerdict::Chosen:
        break;
    case ChoiceVerdict::RebootToAccess: {
        RebootNotice notice(this, [this](const QString& url) { return OpenUrl(url); });
        notice.exec();
        activateWindow();
        return false;
    }
    case ChoiceVerdict::NoSelection:
    case ChoiceVerdict::AlreadyConfigured:
        MsgBox(choice.message);
        return false;
    }
    // Nothing of the appliance chosen before may be shown or written.
    ResetPageControls();
    if (SelectAppliance(objCvCom(), state_.abSelectedMac) != 0) {
        MsgBox(SelectFailedMessage(line));
        return false;
    }
    return true;
}
