// Logging in: the silent login after the choice of an appliance, the
// password page, the default-password question, page 8's password status
// and the notices of Exit. The decisions and texts are the page logic's
// (logic/login.h); the calls run on the device thread.
#include "setup_window.h"

#include "pages/advanced_page.h"
#include "pages/password_page.h"
#include "pages/wizard_page.h"

#include "logic/login.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

int32_t SetupWindow::DefaultLogin()
{
    Action action(this);
    const LoginSetup setup = MakeLoginSetup(state_, options_.sMasterPw);
    const SettingsContext ctx = Context();
    LoginFlags flags = state_.login;
    DefaultLoginResult r;
    // One hand-over for both attempts, with the progress line: an appliance
    // that does not answer takes the library's whole wait.
    RunSettingsWork([&](ICCvComIf* com) { r = ::DefaultLogin(com, setup, &flags, ctx.progress); });
    state_.login = flags;
    if (r.problem)
        MsgBox(*r.problem);
    return r.rc;
}

void SetupWindow::PreparePasswordPage(bool askNewPassword)
{
    passwordPage_->Prepare(PasswordPageSetup(askNewPassword, state_.bAdvanced));
}

bool SetupWindow::PasswordPageNext()
{
    const PasswordPageInput input = passwordPage_->Input();
    PasswordCredentials credentials;
    PasswordPageStep step = CheckPasswordPage(state_, input, &credentials);
    if (step.ok) {
        const LoginSetup setup = MakeLoginSetup(state_, options_.sMasterPw);
        const SettingsContext ctx = Context();
        LoginFlags flags = state_.login;
        RunSettingsWork([&](ICCvComIf* com) {
            if (ctx.progress)
                ctx.progress("Logging in...");
            step = PasswordPageLogin(com, credentials, setup, &flags);
        });
        state_.login = flags;
    }
    if (step.ok)
        return true;
    MsgBox(step.message);
    passwordPage_->ShowRefusal(step);
    return false;
}

MsgAnswer SetupWindow::AskDefaultPassword()
{
    const auto question = ::AskDefaultPassword(state_.login, picStep(1)->isVisible());
    return question ? MsgBox(*question) : MsgAnswer::None;
}

void SetupWindow::ShowPasswordStatus()
{
    const PasswordStatus status = PasswordStatusFor(state_.login, options_.sMasterPw);
    advancedPage_->ShowPasswordStatus(L1(status.caption), L1(status.toolTip), status.frameBold);
}

void SetupWindow::ShowExitNotices()
{
    for (const WizMessage& m : ExitNotices(state_, options_.sMasterPw, picStep(1)->isVisible()))
        MsgBox(m);
}
