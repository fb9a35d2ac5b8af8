// Saving: Finish (Next on page 7), the short Save/Reboot sequence, the
// reboot page and the clipboard summary. The sequences, their stop rules
// and texts are the page logic's (logic/save.h, logic/summary.h); this
// file collects the pages, runs them and shows what they report.
#include "setup_window.h"

#include "pages/appliance_list_page.h"
#include "pages/finish_page.h"
#include "pages/reboot_page.h"

#include "logic/login.h"
#include "logic/summary.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

QString L1(const std::string& latin1) { return QString::fromLatin1(latin1); }

}  // namespace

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
    return r.rc;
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
