// The login's device calls and page 2's checks; see login.h.
#include "logic/login.h"

#include "logic/tr.h"

#include "address_text.h"
#include "cvclient/credentials.h"
#include "cvclient/password.h"
#include "cvclient/results.h"
#include "logic/text.h"

namespace {

// Builds a not-ok step. `ok` keeps its default false, so the page stays while the window shows the
// warning, empties the named boxes and focuses `focusBox` (0 user, 1 password, 2 new password).
PasswordPageStep Refuse(std::string text, int focusBox, bool clearPassword, bool clearNew)
{
    PasswordPageStep step;
    step.message = WarningBox(std::move(text));
    step.focusBox = focusBox;
    step.clearPassword = clearPassword;
    step.clearNewPasswords = clearNew;
    return step;
}

// Words a refused credential as "<what> cannot be used: <reason>", with the reason text from
// CredentialProblemText.
std::string CannotUse(std::string_view what, CredentialProblem p)
{
    return Setwright::tr("%1 cannot be used: %2", what, CredentialProblemText(p));
}

// One login call of the silent login; refused credentials are never sent.
int32_t TryLogin(ICCvComIf* com, const std::string& user, const std::string& password,
                 const std::string& newPassword, std::string_view what,
                 std::optional<WizMessage>* problem)
{
    // The user and password are checked first. The new password is checked only when they pass,
    // and with an empty user name, so at most one problem is reported.
    CredentialProblem p = CheckCredentials(user, password);
    if (p == CredentialProblem::None)
        p = CheckCredentials("", newPassword);
    // A refused credential is never sent. Its message goes to *problem and the error result is
    // returned. DefaultLogin treats that like any refusal, so a factory password that cannot be
    // sent still leads on to the alternative attempt.
    if (p != CredentialProblem::None) {
        *problem = WarningBox(CannotUse(what, p));
        return CV_SYNTAX_OR_SEMANTIC_ERROR;
    }
    // Preset to CV_COMMUNICATION_BROKEN, so an rc the call leaves unwritten reads as no answer.
    // CallResult then folds the HRESULT and rc into one result.
    int32_t rc = CV_COMMUNICATION_BROKEN;
    const HRESULT hr =
        com->CvComLoginToDevice(user.c_str(), password.c_str(), newPassword.c_str(), &rc);
    return CallResult(hr, rc);
}

}  // namespace

// An empty master password selects the MAC text, for example "0A:1B:2C:3D:4E:5F". Any non-empty
// master password is used as it stands.
std::string AlternativePassword(std::string_view sMasterPw, const uint8_t mac[6])
{
    return sMasterPw.empty() ? FormatMac(mac) : std::string(sMasterPw);
}

LoginSetup MakeLoginSetup(const WizardState& s, std::string_view sMasterPw)
{
    return {s.sUserName, FactoryPassword(), AlternativePassword(sMasterPw, s.abSelectedMac)};
}

DefaultLoginResult DefaultLogin(ICCvComIf* com, const LoginSetup& setup, LoginFlags* flags,
                                const std::function<void(const std::string&)>& progress)
{
    DefaultLoginResult result;
    // Both flags are cleared first, so after the call they describe only this run's outcome, even
    // when it returns early on no answer.
    flags->bDefaultPassword = false;
    flags->bMasterOrMacLogin = false;
    const std::string factory = Setwright::tr("The factory password");
    const std::string alternative = Setwright::tr("The alternative password");
    // `progress` may be empty, so each report checks it before calling.
    const auto report = [&] {
        if (progress)
            progress(Setwright::tr("Logging in..."));
    };

    report();
    int32_t rc = TryLogin(com, setup.user, setup.factoryPassword, "", factory, &result.problem);
    if (rc == CV_SUCCESS) {
        flags->bDefaultPassword = true;
    } else if (rc == CV_COMMUNICATION_BROKEN) {
        result.problem = NoAnswerMessage();
        result.rc = CV_COMMUNICATION_BROKEN;
        return result;
    } else {
        report();
        rc = TryLogin(com, setup.user, setup.alternative, "", alternative, &result.problem);
        if (rc == CV_COMMUNICATION_BROKEN) {
            result.problem = NoAnswerMessage();
            result.rc = CV_COMMUNICATION_BROKEN;
            return result;
        }
        // Set only on success. bDefaultPassword stays false here.
        flags->bMasterOrMacLogin = rc == CV_SUCCESS;
    }
    // This collapses to 0 or 99. Example: factory refused and alternative accepted gives rc 0,
    // bDefaultPassword false and bMasterOrMacLogin true. Both refused gives 99, which NextPage
    // routes to the password page.
    result.rc = rc == CV_SUCCESS ? 0 : 99;
    return result;
}

WizMessage NoAnswerMessage()
{
    return WarningBox(
        Setwright::tr("The appliance does not answer.\n\n"
                      "Check that it is switched on and that its cable is connected to the "
                      "network of this PC (a direct cable, or the same switch), then choose it "
                      "again or press Search."));
}

PasswordPageStep CheckPasswordPage(WizardState& s, const PasswordPageInput& input,
                                   PasswordCredentials* credentials)
{
    std::string user, password, newPassword;
    if (!Utf8ToLatin1(input.userUtf8, &user))
        return Refuse(NotLatin1Text(Setwright::tr("The User Name")), 0, false, false);
    // Stored before the remaining checks, so the typed user name is kept even when a later check
    // refuses the page.
    s.sUserName = user;

    // The blank checks run on the typed UTF-8, before any conversion. A blank password empties
    // both the password box and the new-password boxes.
    if (TrimBlanks(input.passwordUtf8).empty())
        return Refuse(Setwright::tr("Please enter a password."), 1, true, true);
    if (input.newPasswordVisible) {
        // Exactly as typed: the new password is sent with its blanks.
        if (input.confirmUtf8 != input.newPasswordUtf8)
            return Refuse(Setwright::tr("The passwords you typed do not match."), 2, false, true);
        if (TrimBlanks(input.newPasswordUtf8).empty())
            return Refuse(Setwright::tr("You must specify a new password."), 2, false, true);
    }
    // Conversion to Latin-1 comes only after the blank and match checks have passed.
    if (!Utf8ToLatin1(input.passwordUtf8, &password))
        return Refuse(NotLatin1Text(Setwright::tr("The Password")), 1, true, false);
    if (input.newPasswordVisible && !Utf8ToLatin1(input.newPasswordUtf8, &newPassword))
        return Refuse(NotLatin1Text(Setwright::tr("The New Password")), 2, false, true);

    // Problems of the user name focus box 0. Every other problem blames the password and focuses
    // box 1.
    const CredentialProblem p = CheckCredentials(user, password);
    if (p == CredentialProblem::UserTooLong || p == CredentialProblem::ColonInUser)
        return Refuse(CannotUse(Setwright::tr("The User Name"), p), 0, false, false);
    if (p != CredentialProblem::None)
        return Refuse(CannotUse(Setwright::tr("The Password"), p), 1, true, false);
    // With the new-password boxes hidden, newPassword is still empty at this point and is checked
    // as such.
    const CredentialProblem n = CheckCredentials("", newPassword);
    if (n != CredentialProblem::None)
        return Refuse(CannotUse(Setwright::tr("The New Password"), n), 2, false, true);

    *credentials = {user, password, newPassword};
    PasswordPageStep ok;
    ok.ok = true;
    return ok;
}

PasswordPageStep PasswordPageLogin(ICCvComIf* com, const PasswordCredentials& credentials,
                                   const LoginSetup& setup, LoginFlags* flags)
{
    // Cleared first and set again below only when the password now in force is the alternative.
    flags->bMasterOrMacLogin = false;
    const int32_t rc =
        ChangePassword(com, credentials.user, credentials.password, credentials.newPassword);
    if (rc == CV_SUCCESS) {
        // The password the appliance holds after a successful call: the new one if one was sent,
        // else the one typed.
        const std::string& inForce =
            credentials.newPassword.empty() ? credentials.password : credentials.newPassword;
        // Setting a new, non-factory password clears the factory flag. A plain login without a new
        // password leaves the flag as the silent login set it.
        if (!credentials.newPassword.empty() && inForce != setup.factoryPassword)
            flags->bDefaultPassword = false;
        // A password anyone can guess is reported as such, however it was typed.
        if (inForce == setup.factoryPassword)
            flags->bDefaultPassword = true;
        if (inForce == setup.alternative)
            flags->bMasterOrMacLogin = true;
        PasswordPageStep ok;
        ok.ok = true;
        return ok;
    }
    // The device refused the new password. Box 2 gets focus and the new-password boxes are
    // emptied, while the old password stays typed.
    if (rc == CV_SYNTAX_OR_SEMANTIC_ERROR)
        return Refuse(
            Setwright::tr("New password is not valid.\r\rIt must be at least 8 characters "
                          "long, and it must contain at least 1 non-alphabetic character."),
            2, false, true);
    if (rc == CV_COMMUNICATION_BROKEN) {
        PasswordPageStep step;
        step.message = NoAnswerMessage();
        return step;  // the password was not refused: it stays typed
    }
    // Any other result counts as a wrong password: the password box is emptied and focused.
    return Refuse(Setwright::tr("The login failed."), 1, true, false);
}
