// Saving: Finish (Next on page 7), the short Save/Reboot sequence, the
// reboot page and the clipboard summary. The sequences, their stop rules
// and texts are the page logic's (logic/save.h, logic/summary.h); this
// file collects the pages, runs them and shows what they report.
#include "setup_window.h"

#include "controls.h"
#include "pages/appliance_list_page.h"
#include "pages/finish_page.h"
#include "pages/reboot_page.h"

#include "logic/login.h"
#include "logic/navigation.h"
#include "logic/summary.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

int32_t SetupWindow::SaveSequence()
{
    Action action(this);
    if (!CollectSettingsPages())
        return CV_SYNTAX_OR_SEMANTIC_ERROR;
    const SettingsContext ctx = Context();
    const LoginSetup setup = MakeLoginSetup(state_, options_.sMasterPw);
    const bool preserve = finishPage_->preservePassword();
    SaveResult r;
    const WizardState s = state_;
    RunSettingsWork([&](ICCvComIf* com) { r = RunFinish(com, s, ctx, setup, preserve); });
    ApplySaveResult(state_, r);
    lastReboot_ = r.reboot;
    ShowMessages(r.messages);
    // A Finish that stopped leaves page 7 shown: it says what is now true
    // of the password (its step may have run).
    ShowFinishPassword();
    return r.rc;
}

void SetupWindow::ShowFinishPassword()
{
    const auto notice =
        FinishPasswordNotice(state_, options_.sMasterPw, finishPage_->preservePassword());
    finishPage_->Show(ShowPreservePassword(state_),
                      notice ? std::optional(DisplayText(L1(*notice))) : std::nullopt);
}

int SetupWindow::SaveLanAndReboot()
{
    Action action(this);
    if (!CollectSettingsPages())
        return 0;
    const SettingsContext ctx = Context();
    SaveResult r;
    const WizardState s = state_;
    RunSettingsWork([&](ICCvComIf* com) { r = RunSaveLanAndReboot(com, s, ctx); });
    ApplySaveResult(state_, r);
    lastReboot_ = r.reboot;
    ShowMessages(r.messages);
    return r.nextPage;
}

void SetupWindow::ShowRebootPage(int fromPage)
{
    const RebootPageTexts t = RebootPageSetup(state_, fromPage, options_.sMasterPw, lastReboot_);
    rebootPage_->Show(t);
}

void SetupWindow::CopySettingsToClipboard()
{
    if (!CollectSettingsPages())
        return;
    ClearOwnClipboard();
    const std::string mac = appliancePage_->selected().toLatin1().toStdString();
    PutOnClipboard(L1(SettingsSummary(state_, mac)));
    finishPage_->ShowCopied(true);
}
