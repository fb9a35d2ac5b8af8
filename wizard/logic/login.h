// Logging in to the chosen appliance and the password page.
//
// The silent login (DefaultLogin) tries the factory password, then the
// alternative password: the master password when one is set, else the
// appliance's MAC text ("0A:1B:2C:3D:4E:5F"). The MAC text keeps working
// for appliances set up that way, but it is no secret (every discovery
// shows it): an appliance on it is reported like one on the factory
// password, "please change it", never "OK!".
//
// Credentials are checked before any call (at most 99 characters, no ":"
// in a user name; the client library's CheckCredentials) and refused with
// their own message; texts a person typed arrive in UTF-8 and characters
// outside Latin-1 are refused with a message, never sent as "?". The
// new-password confirmation must match exactly as typed: the new password
// is sent untrimmed, so a trimmed comparison would accept a password the
// user never typed twice.
//
// Functions that take an ICCvComIf* make device calls and run on the device
// thread; they see only copies of what they need and return results for the
// window to apply.
#pragma once

#include "cvcomif.h"
#include "logic/message.h"
#include "logic/wizard_state.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the silent login sends.
struct LoginSetup {
    std::string user;             // sUserName
    std::string factoryPassword;  // FactoryPassword(): the setting, else "tulip"
    std::string alternative;      // AlternativePassword()
};

// The master password when set, else the MAC text of the chosen appliance.
std::string AlternativePassword(std::string_view sMasterPw, const uint8_t mac[6]);

// The setup for the chosen appliance: s.sUserName, FactoryPassword() and
// AlternativePassword(sMasterPw, s.abSelectedMac).
LoginSetup MakeLoginSetup(const WizardState& s, std::string_view sMasterPw);

struct DefaultLoginResult {
    // 0: the last login call succeeded; CV_COMMUNICATION_BROKEN: the
    // appliance did not answer (page 1 stays); 99: both passwords refused.
    int32_t rc = 99;
    // Why the window must say something: a credential that could not be
    // sent (too long, ":" in the user name; that attempt is skipped), or an
    // appliance that does not answer (NoAnswerMessage).
    std::optional<WizMessage> problem;
};

// Silent login: the factory password, then the alternative. An appliance
// that does not answer the first login is not asked again: no answer is no
// refusal, and a second wait would only double the silence. Recomputes
// flags->bDefaultPassword and flags->bMasterOrMacLogin. progress (may be
// empty) hears "Logging in..." before each call.
DefaultLoginResult DefaultLogin(ICCvComIf* com, const LoginSetup& setup, LoginFlags* flags,
                                const std::function<void(const std::string&)>& progress = {});

// A login that got no answer: what to check (warning icon).
WizMessage NoAnswerMessage();

// Page 2 as typed (UTF-8).
struct PasswordPageInput {
    std::string userUtf8;         // txtStep2(0)
    std::string passwordUtf8;     // txtStep2(1)
    std::string newPasswordUtf8;  // txtStep2(2); "" when hidden
    std::string confirmUtf8;      // txtStep2(3)
    bool newPasswordVisible = false;
};

// The outcome of a step of page 2's Next. When not ok the window shows
// `message`, empties the boxes named and focuses `focusBox` (txtStep2
// index); the page stays.
struct PasswordPageStep {
    bool ok = false;
    WizMessage message;
    bool clearPassword = false;      // txtStep2(1)
    bool clearNewPasswords = false;  // txtStep2(2) and (3)
    int focusBox = 1;
};

// What page 2 logs in with (Latin-1).
struct PasswordCredentials {
    std::string user, password, newPassword;
};

// The checks of page 2's Next, before any call; sets s.sUserName from the
// user box. On ok, *credentials holds what to send.
PasswordPageStep CheckPasswordPage(WizardState& s, const PasswordPageInput& input,
                                   PasswordCredentials* credentials);

// The device work of page 2's Next: log in with the password (and the new
// one, then again with the new one alone: ChangePassword of the client
// library); update the flags; word a failure (result 1: the password rule;
// no answer: NoAnswerMessage(), the password kept; any other: "The login
// failed."). setup gives the factory and alternative
// passwords, so that a password change to either is reported as such.
// On ok the window calls NextPage(s, 2).
PasswordPageStep PasswordPageLogin(ICCvComIf* com, const PasswordCredentials& credentials,
                                   const LoginSetup& setup, LoginFlags* flags);

// Page 2 preparation for ShowStep.
struct PasswordPageTexts {
    std::string title;                // lblStep(2): "Enter Password" or "Enter Passwords"
    bool newPasswordVisible = false;  // txtStep2(2), (3), their labels and Label9
    std::string Label2;
};
PasswordPageTexts PasswordPageSetup(bool askNewPassword, bool bAdvanced);

// Save/Reboot on page 3 asks this first when page 1 is not visible and the
// factory password is in force (Yes, No, Cancel; caption "Change
// PASSWORD ?"); nullopt: no question (SaveOnLanPage with MsgAnswer::None).
std::optional<WizMessage> AskDefaultPassword(const LoginFlags& flags, bool page1Visible);

// Page 8's password status.
struct PasswordStatus {
    std::string caption;  // lblMasterPWorMAC
    std::string toolTip;
    bool frameBold = false;  // frmPassword: bold while the password is a known one
};
PasswordStatus PasswordStatusFor(const LoginFlags& flags, std::string_view sMasterPw);

// Page 7: what is true of the password before Finish, as it now stands.
// With the factory password in force and no master password set, Finish
// would make the MAC text (which every discovery shows) the password, or,
// with "preserve password" ticked, keep the factory password; once the MAC
// text is in force (a login with it, or a Finish that stopped after its
// password step) the page says so. nullopt when there is nothing to say (a
// password typed on page 2, the master password in force or to be set).
std::optional<std::string> FinishPasswordNotice(const WizardState& s, std::string_view sMasterPw,
                                                bool preservePassword);

// The notices of Exit and of the close box, in order.
std::vector<WizMessage> ExitNotices(const WizardState& s, std::string_view sMasterPw,
                                    bool page1Visible);
