// Pages and navigation: ShowStep, the button bar, Next, Back, Save/Reboot
// and Exit, the address checks, the clicks on links. The page order and the
// checks are the page logic's (logic/navigation.h); this file applies them
// to the widgets and runs the device work they name.
#include "setup_window.h"

#include "about_dialog.h"
#include "address_edit.h"
#include "logic/login.h"
#include "pages/advanced_page.h"
#include "pages/appliance_list_page.h"
#include "pages/finish_page.h"
#include "pages/harborline_page.h"
#include "pages/lan_page.h"
#include "pages/password_page.h"
#include "pages/wan2_page.h"
#include "pages/wan_page.h"
#include "pages/wizard_page.h"
#include "program.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

// ------------------------------------------------------------------ ShowStep

void SetupWindow::ShowStep(int page, bool askNewPassword)
{
    Action action(this);
    const int from = state_.iStep;
    const PageSetup setup = ShowStepState(state_, page, askNewPassword);
    QWidget* newPage = picStep(page);
    if (QWidget* old = picStep(from))
        old->setEnabled(false);
    pages_->setCurrentWidget(newPage);
    newPage->setEnabled(true);
    newPage->update();  // painted on the next pass of the event loop, not inside the click

    cmdNav(3)->setText(L1(setup.nextCaption));
    // Hidden, Save/Reboot leaves its place to Next (the bar's layout).
    cmdNav(4)->setVisible(setup.saveVisible);
    if (!setup.saveCaption.empty())
        cmdNav(4)->setText(L1(setup.saveCaption));
    SizeNavButtons();

    ClearOwnClipboard();
    finishPage_->ShowCopied(false);
    lblProgress->hide();  // what Apply reported belongs to its page

    if (auto it = titleIndex_.find(setup.titleLabel);
        it != titleIndex_.end() && !setup.title.empty())
        it->second->SetTitle(DisplayLine(L1(setup.title)));

    switch (page) {
    case kPageSelect:
        advancedPage_->HidePasswordStatus();
        passwordPage_->ClearPasswords();
        appliancePage_->Clear();
        if (setup.fillDeviceList)
            FillDeviceList();
        if (appliancePage_->count() > 0)
            appliancePage_->SelectFirst();
        appliancePage_->FocusList();
        break;
    case kPagePassword:
        PreparePasswordPage(setup.askNewPassword);
        break;
    case kPageLan:
        if (setup.prepareConfigPages && PrepareConfigPages() != 0)
            return;  // it showed page 1 itself
        if (QLineEdit* first = lanPage_->addressGroups()[0]->box(0); first->isEnabled())
            first->setFocus();
        break;
    case kPageWan:
        if (setup.prepareConfigPages && PrepareConfigPages() != 0)
            return;
        break;
    case kPageHarborline:
        harborlinePage_->ShowTexts(HarborlinePageTexts(state_.productKind));
        break;
    case kPageFinish:
        ShowFinishPassword();
        break;
    case kPageAdvanced:
        ShowPasswordStatus();
        advancedPage_->ShowAppliance(DisplayLine(L1(ApplianceWebAddress(state_.LanIpAddr))),
                                     DisplayLine(L1(FirmwareText(state_))));
        break;
    case kPageReboot:
        ShowRebootPage(setup.fromPage);
        break;
    default:
        break;
    }

    SetWindowTitle(this);
    SetNavButtons(setup);
    // Without the library there is nothing to choose from (Search tries
    // to create it again).
    if (page == kPageSelect && !HasCvCom())
        cmdNav(3)->setEnabled(false);
    emit stepShown(page);
}

void SetupWindow::SizeNavButtons()
{
    int width = kNavButtonWidth;
    for (int i = 2; i <= 4; ++i)
        width = std::max(width, cmdNav(i)->sizeHint().width());
    for (int i = 2; i <= 4; ++i)
        cmdNav(i)->setFixedWidth(width);
    picNav->layout()->activate();
}

void SetupWindow::SetNavButtons(const PageSetup& setup)
{
    // Enabled first, then the focus, then disabled: a button that loses the
    // focus by being disabled makes Qt walk the window's whole focus chain
    // for another one.
    const std::pair<QPushButton*, bool> buttons[] = {{cmdNav(2), setup.backEnabled},
                                                     {cmdNav(3), setup.nextEnabled},
                                                     {cmdNav(4), setup.saveEnabled}};
    for (const auto& [button, enabled] : buttons) {
        if (enabled)
            button->setEnabled(true);
    }
    switch (setup.focus) {
    case PageFocus::Next:
        if (setup.nextEnabled && cmdNav(3)->isVisible())
            cmdNav(3)->setFocus();
        break;
    case PageFocus::Back:
        if (setup.backEnabled)
            cmdNav(2)->setFocus();
        break;
    case PageFocus::PasswordBox:
        passwordPage_->FocusPassword();
        break;
    }
    for (const auto& [button, enabled] : buttons) {
        if (!enabled)
            button->setEnabled(false);
    }
}

// ------------------------------------------------------------------ checks

bool SetupWindow::CheckAddresses(const AddressCheck& check)
{
    AddressEdit* group = addressGroup(check.group);
    const AddressCheckResult r = RunAddressCheck(check.rule, group->value());
    group->ShowMarks(r.marks);
    if (r.failedBox < 0)
        return true;
    MsgBox(InvalidIpMessage());
    QLineEdit* box = group->box(r.failedBox);
    box->setFocus();
    box->setSelection(0, 3);
    return false;
}

bool SetupWindow::DeviceNameAccepted()
{
    if (!lanPage_->deviceNameInUse())
        return true;
    const auto m = CheckDeviceName(lanPage_->deviceName().toStdString());
    if (!m)
        return true;
    MsgBox(*m);
    lanPage_->FocusDeviceName();
    return false;
}

// ------------------------------------------------------------------ buttons

void SetupWindow::Navigate(NavAction pressed)
{
    Action action(this);
    const int page = state_.iStep;
    const auto runCheck = [&](NavButton button) {
        for (const AddressCheck& check :
             AddressChecksFor(state_, page, button, wanPage_->modeIndex()))
            if (!CheckAddresses(check))
                return false;
        return true;
    };
    NavStep step;
    switch (pressed) {
    case NavAction::Exit:
        ShowExitNotices();
        exitNoticesShown_ = true;
        closePending_ = true;  // the window closes once this action has ended
        return;
    case NavAction::Back:
        if (page == kPageAdvanced) {
            if (!runCheck(NavButton::Back) || !AdvancedBack())
                return;
        }
        step = BackPage(state_, page);
        break;
    case NavAction::Next: {
        if (!cmdNav(3)->isEnabled())
            return;
        if (!runCheck(NavButton::Next))
            return;
        int32_t work = 0;
        switch (page) {
        case kPageSelect:
            if (!ChooseSelectedAppliance())
                return;
            work = DefaultLogin();
            passwordPage_->SetUserName(L1(state_.sUserName));
            break;
        case kPagePassword:
            if (!PasswordPageNext())
                return;
            break;
        case kPageLan:
            if (!DeviceNameAccepted())
                return;
            break;
        case kPageWan2:
            if (auto m = CheckSimPin(wan2Page_->simPin().toStdString())) {
                MsgBox(*m);
                wan2Page_->FocusSimPin();
                return;
            }
            break;
        case kPageFinish:
            work = SaveSequence();
            break;
        default:
            break;
        }
        step = NextPage(state_, page, work);
        break;
    }
    case NavAction::Save:  // Save/Reboot, Apply
        if (!cmdNav(4)->isEnabled() || !runCheck(NavButton::Save))
            return;
        if (page == kPageLan) {
            // Save/Reboot writes the device name too: the same check as Next.
            if (!DeviceNameAccepted())
                return;
            step = SaveOnLanPage(state_, AskDefaultPassword());
        } else if (page == kPageAdvanced) {
            AdvancedApply();
            return;
        }
        break;
    }
    if (step.saveLanAndReboot)
        step.page = SaveLanAndReboot();
    if (step.page != 0)
        ShowStep(step.page, step.askNewPassword);
}

// ------------------------------------------------------------------ links

void SetupWindow::ShowAbout()
{
    Action action(this);
    AboutDialog dialog(this);
    about = &dialog;  // closing the main window closes it too
    dialog.exec();
    activateWindow();
}

// ------------------------------------------------------------------ clipboard

void SetupWindow::PutOnClipboard(const QString& text)
{
    QApplication::clipboard()->setText(text);
    clipboardSummary_ = text;
}

void SetupWindow::ClearOwnClipboard()
{
    // Another program's text is never wiped: only our own summary goes.
    if (clipboardSummary_.isEmpty())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->text() == clipboardSummary_)
        clipboard->clear();
    clipboardSummary_.clear();
}
