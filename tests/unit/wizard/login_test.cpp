// The silent login, page 2's checks and login, over the scripted ICCvComIf:
// which calls go out in which order, the flags they leave, and every
// message of the password page.
#include "cvclient/credentials.h"
#include "fake_cvcom.h"
#include "logic/login.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

namespace {

const uint8_t kMac[6] = {0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E};
// Text form of kMac; with no master password it serves as the alternative password.
const char* const kMacText = "00:0A:1B:2C:3D:4E";

// Silent login setup with user "admin", factory password "tulip", and as alternative the master
// password, or the MAC text when the master password is empty.
LoginSetup Silent(const char* master = "")
{
    return {"admin", "tulip", AlternativePassword(master, kMac)};
}

// Records each login call as "password|newPassword", so one comparison checks both the order of
// the calls and which of them asked for a change.
std::vector<std::string> Passwords(const FakeCvCom& com)
{
    std::vector<std::string> p;
    for (const LoginCall& c : com.logins)
        p.push_back(c.password + "|" + c.newPassword);
    return p;
}

// Answers each login with the next scripted result.
class ScriptedLogins : public FakeCvCom {
public:
    // Consumed front to back, one per login call; a test must script at least as many results as
    // the logins it causes.
    std::deque<int32_t> results;
    HRESULT CvComLoginToDevice(const char* user, const char* pw, const char* newPw,
                               int32_t* pRc) override
    {
        // Recorded like the base fake does, so Passwords() and logins.size() work; a null new
        // password is stored as "".
        logins.push_back({user, pw, newPw ? newPw : ""});
        *pRc = results.front();
        results.pop_front();
        // The call itself always reports success; the outcome travels in *pRc.
        return S_OK;
    }
};

TEST(DefaultLogin, AlternativeIsMasterElseMacText)
{
    // An empty master password falls back to the MAC text; any other master password is used as it
    // stands.
    EXPECT_EQ(AlternativePassword("", kMac), "00:0A:1B:2C:3D:4E");
    EXPECT_EQ(AlternativePassword("M4ster!pw", kMac), "M4ster!pw");
}

TEST(DefaultLogin, SetupForTheChosenAppliance)
{
    WizardState s;
    std::memcpy(s.abSelectedMac, kMac, 6);
    // The setup takes its alternative from the selected MAC in the state when the master argument
    // is empty.
    const LoginSetup setup = MakeLoginSetup(s, "");
    EXPECT_EQ(setup.user, "admin");
    EXPECT_EQ(setup.factoryPassword, FactoryPassword());
    EXPECT_EQ(setup.alternative, "00:0A:1B:2C:3D:4E");
    EXPECT_EQ(MakeLoginSetup(s, "M4ster!pw").alternative, "M4ster!pw");
}

TEST(DefaultLogin, FactoryPasswordOnly)
{
    FakeCvCom com;
    com.password = "tulip";
    // The flags start with bMasterOrMacLogin set to show that a successful factory login clears it
    // and sets bDefaultPassword.
    LoginFlags flags{false, false, true};
    const DefaultLoginResult r = DefaultLogin(&com, Silent(), &flags);
    EXPECT_EQ(r.rc, 0);
    // A single call: once the factory password works, the alternative is never tried.
    EXPECT_EQ(Passwords(com), (std::vector<std::string>{"tulip|"}));
    EXPECT_EQ(com.logins[0].user, "admin");
    EXPECT_TRUE(flags.bDefaultPassword);
    EXPECT_FALSE(flags.bMasterOrMacLogin);
    EXPECT_FALSE(r.problem);
}

TEST(DefaultLogin, MacTextStillLogsIn)
{
    FakeCvCom com;
    // The factory password fails first, so a second call with the MAC text follows.
    com.password = kMacText;
    LoginFlags flags;
    EXPECT_EQ(DefaultLogin(&com, Silent(), &flags).rc, 0);
    EXPECT_EQ(Passwords(com), (std::vector<std::string>{"tulip|", std::string(kMacText) + "|"}));
    EXPECT_TRUE(flags.bMasterOrMacLogin);
    EXPECT_FALSE(flags.bDefaultPassword);
    // ... but is no secret, and page 8 says so plainly.
    EXPECT_EQ(PasswordStatusFor(flags, "").caption,
              "Password is the MAC address - anyone on the network can read it: please "
              "change it!");
}

TEST(DefaultLogin, MasterPassword)
{
    FakeCvCom com;
    com.password = "M4ster!pw";
    LoginFlags flags;
    EXPECT_EQ(DefaultLogin(&com, Silent("M4ster!pw"), &flags).rc, 0);
    EXPECT_EQ(Passwords(com), (std::vector<std::string>{"tulip|", "M4ster!pw|"}));
    EXPECT_TRUE(flags.bMasterOrMacLogin);
    EXPECT_EQ(PasswordStatusFor(flags, "M4ster!pw").caption,
              "Password is Master PW or MAC addr. - OK!");
}

TEST(DefaultLogin, NeitherWorksGives99)
{
    FakeCvCom com;
    // Both flags start set; a failure must clear both of them.
    LoginFlags flags{false, true, true};
    // 99 means neither password worked, after exactly two calls.
    EXPECT_EQ(DefaultLogin(&com, Silent(), &flags).rc, 99);
    EXPECT_EQ(com.logins.size(), 2u);
    EXPECT_FALSE(flags.bDefaultPassword);
    EXPECT_FALSE(flags.bMasterOrMacLogin);
}

// An appliance that stops answering after the discovery: one attempt, no
// second wait, and no word of a wrong password (page 1 stays).
TEST(DefaultLogin, NoAnswerIsNoRefusal)
{
    // Result 3 counts as no answer; each row lists the results in call order and the number of
    // calls expected.
    const struct {
        const char* name;
        std::deque<int32_t> results;  // of the login calls in order
        size_t logins;
    } rows[] = {
        {"first unanswered", {3}, 1},
        {"refused, then unanswered", {2, 3}, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ScriptedLogins com;
        com.results = r.results;
        LoginFlags flags{false, true, true};
        std::vector<std::string> progress;
        const DefaultLoginResult result = DefaultLogin(
            &com, Silent(), &flags, [&](const std::string& text) { progress.push_back(text); });
        // No answer gives CV_COMMUNICATION_BROKEN rather than 99, plus a warning saying the
        // appliance does not answer.
        EXPECT_EQ(result.rc, CV_COMMUNICATION_BROKEN);
        EXPECT_EQ(com.logins.size(), r.logins);
        EXPECT_EQ(progress, std::vector<std::string>(r.logins, "Logging in..."));
        ASSERT_TRUE(result.problem);
        EXPECT_EQ(result.problem->icon, MsgIcon::Warning);
        EXPECT_EQ(result.problem->text.rfind("The appliance does not answer.", 0), 0u);
        EXPECT_NE(result.problem->text.find("switched on"), std::string::npos);
        EXPECT_FALSE(flags.bDefaultPassword);
        EXPECT_FALSE(flags.bMasterOrMacLogin);
    }
}

TEST(DefaultLogin, OverlongMasterPasswordIsNeverSent)
{
    FakeCvCom com;
    // A 100-character master password is over the limit (99 passes, see below): only the factory
    // password is sent, the result is 99, and the problem names PasswordTooLong.
    const std::string master(100, 'm');
    LoginFlags flags;
    const DefaultLoginResult r = DefaultLogin(&com, Silent(master.c_str()), &flags);
    EXPECT_EQ(r.rc, 99);
    EXPECT_EQ(Passwords(com), (std::vector<std::string>{"tulip|"}));
    ASSERT_TRUE(r.problem);
    EXPECT_EQ(r.problem->icon, MsgIcon::Warning);
    EXPECT_EQ(r.problem->text,
              std::string("The alternative password cannot be used: ") +
                  CredentialProblemText(CredentialProblem::PasswordTooLong));
}

// focus is the box given focus: 0 user name, 1 password, 2 new password, as the credential checks
// below show.
struct PageCase {
    const char* name;
    PasswordPageInput input;
    bool ok;
    const char* text;
    int focus;
    bool clearPassword, clearNew;
};

// By default no new password is typed, the new-password boxes are hidden and the user is "admin".
PasswordPageInput Typed(const char* pw, const char* newPw = "", const char* confirm = "",
                        bool visible = false, const char* user = "admin")
{
    return {user, pw, newPw, confirm, visible};
}

const std::string kNotLatin1 =
    " holds characters outside Latin-1 (ISO 8859-1), which the appliances cannot store.";

// A password made only of blanks counts as empty and clears every box. A hidden new password is
// never checked, so a stray confirm text passes. Rows with an empty text have their messages
// checked in NotLatin1MessagesNameTheBox.
const PageCase kPage[] = {
    {"PasswordOnly", Typed("secret12"), true, "", 1, false, false},
    {"EmptyPassword", Typed(""), false, "Please enter a password.", 1, true, true},
    {"BlankPassword", Typed("   ", "newpass12", "newpass12", true), false,
     "Please enter a password.", 1, true, true},
    {"ConfirmDiffers", Typed("secret12", "newpass12", "newpass13", true), false,
     "The passwords you typed do not match.", 2, false, true},
    // The new password is sent as typed, so it is compared as typed.
    {"ConfirmDiffersByTrailingBlank", Typed("secret12", "newpass12 ", "newpass12", true), false,
     "The passwords you typed do not match.", 2, false, true},
    {"BlankNewPassword", Typed("secret12", "  ", "  ", true), false,
     "You must specify a new password.", 2, false, true},
    {"NewPasswordHiddenIsNotChecked", Typed("secret12", "", "x", false), true, "", 1, false, false},
    {"NewPasswordWithBlanksAccepted", Typed("secret12", " new pass 1 ", " new pass 1 ", true), true,
     "", 1, false, false},
    {"UserNotLatin1", Typed("secret12", "", "", false, "adm\xE2\x82\xAC"), false, "", 0, false,
     false},
    {"PasswordNotLatin1",
     Typed("s\xE2\x82\xAC"
           "cret12"),
     false, "", 1, true, false},
    {"NewPasswordNotLatin1",
     Typed("secret12",
           "n\xE2\x82\xAC"
           "wpass1",
           "n\xE2\x82\xAC"
           "wpass1",
           true),
     false, "", 2, false, true},
};

class PasswordPageTable : public testing::TestWithParam<PageCase> { };

TEST_P(PasswordPageTable, ChecksBeforeAnyCall)
{
    const PageCase& c = GetParam();
    WizardState s;
    PasswordCredentials cred;
    // The check receives no interface pointer, so it can make no device call.
    const PasswordPageStep step = CheckPasswordPage(s, c.input, &cred);
    EXPECT_EQ(step.ok, c.ok);
    if (c.ok)
        return;
    // An empty text means this row's message is checked in another test.
    if (c.text[0] != 0) {
        EXPECT_EQ(step.message.text, c.text);
    }
    EXPECT_EQ(step.message.icon, MsgIcon::Warning);
    EXPECT_EQ(step.message.caption, "Appliance Setwright");
    EXPECT_EQ(step.focusBox, c.focus);
    EXPECT_EQ(step.clearPassword, c.clearPassword);
    EXPECT_EQ(step.clearNewPasswords, c.clearNew);
}

INSTANTIATE_TEST_SUITE_P(PasswordPage, PasswordPageTable, testing::ValuesIn(kPage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordPage, NotLatin1MessagesNameTheBox)
{
    WizardState s;
    PasswordCredentials cred;
    // Each message names the box that holds the character outside Latin-1.
    EXPECT_EQ(CheckPasswordPage(s, Typed("secret12", "", "", false, "adm\xE2\x82\xAC"), &cred)
                  .message.text,
              "The User Name" + kNotLatin1);
    EXPECT_EQ(CheckPasswordPage(s, Typed("s\xE2\x82\xAC"), &cred).message.text,
              "The Password" + kNotLatin1);
    EXPECT_EQ(CheckPasswordPage(s, Typed("secret12", "n\xE2\x82\xAC", "n\xE2\x82\xAC", true), &cred)
                  .message.text,
              "The New Password" + kNotLatin1);
}

TEST(PasswordPage, Latin1TextsConvertedAndUserTaken)
{
    WizardState s;
    PasswordCredentials cred;
    // UTF-8 input is converted to Latin-1, each two-byte sequence becoming one byte. The blanks
    // around the new password are kept, and the user name is also stored in s.sUserName.
    ASSERT_TRUE(
        CheckPasswordPage(
            s, Typed("p\xC3\xA4ss", " n\xC3\xB6w 1 ", " n\xC3\xB6w 1 ", true, "J\xC3\xBCrg"), &cred)
            .ok);
    EXPECT_EQ(cred.user, "J\xFCrg");
    EXPECT_EQ(cred.password, "p\xE4ss");
    EXPECT_EQ(cred.newPassword, " n\xF6w 1 ");
    EXPECT_EQ(s.sUserName, "J\xFCrg");
}

TEST(PasswordPage, CredentialsCheckedWithTheirOwnMessage)
{
    WizardState s;
    PasswordCredentials cred;
    // A colon in the user name is refused with the credential check's own text, and focus goes to
    // the user box.
    PasswordPageStep step = CheckPasswordPage(s, Typed("secret12", "", "", false, "ad:min"), &cred);
    EXPECT_FALSE(step.ok);
    EXPECT_EQ(step.message.text,
              std::string("The User Name cannot be used: ") +
                  CredentialProblemText(CredentialProblem::ColonInUser));
    EXPECT_EQ(step.focusBox, 0);

    const std::string longPw(100, 'p');
    step = CheckPasswordPage(s, Typed(longPw.c_str()), &cred);
    EXPECT_FALSE(step.ok);
    EXPECT_EQ(step.message.text,
              std::string("The Password cannot be used: ") +
                  CredentialProblemText(CredentialProblem::PasswordTooLong));
    EXPECT_EQ(step.focusBox, 1);

    step = CheckPasswordPage(s, Typed("secret12", longPw.c_str(), longPw.c_str(), true), &cred);
    EXPECT_FALSE(step.ok);
    EXPECT_EQ(step.message.text,
              std::string("The New Password cannot be used: ") +
                  CredentialProblemText(CredentialProblem::PasswordTooLong));
    EXPECT_EQ(step.focusBox, 2);
    EXPECT_TRUE(step.clearNewPasswords);

    // 99 characters pass where 100 fail, which puts the limit at 99.
    const std::string ninetyNine(99, 'p');
    EXPECT_TRUE(CheckPasswordPage(s, Typed(ninetyNine.c_str()), &cred).ok);
}

TEST(PasswordPageLogin, WrongPassword)
{
    FakeCvCom com;
    LoginFlags flags;
    // The fake refuses this password: the box is cleared, the new-password boxes are kept, and
    // focus goes to the password.
    const PasswordPageStep step =
        PasswordPageLogin(&com, {"admin", "wrong123", ""}, Silent(), &flags);
    EXPECT_FALSE(step.ok);
    EXPECT_EQ(step.message.text, "The login failed.");
    EXPECT_EQ(step.message.icon, MsgIcon::Warning);
    EXPECT_TRUE(step.clearPassword);
    EXPECT_FALSE(step.clearNewPasswords);
    EXPECT_EQ(step.focusBox, 1);
}

// No answer on page 2 is no wrong password: the typed password stays.
TEST(PasswordPageLogin, NoAnswerIsNotTheLoginFailed)
{
    FakeCvCom com;
    // refusal 3 makes the login report no answer, so the typed password is kept.
    com.refusal = 3;
    LoginFlags flags;
    const PasswordPageStep step =
        PasswordPageLogin(&com, {"admin", "secret12", ""}, Silent(), &flags);
    EXPECT_FALSE(step.ok);
    EXPECT_EQ(step.message.text.rfind("The appliance does not answer.", 0), 0u);
    EXPECT_FALSE(step.clearPassword);
    EXPECT_EQ(step.focusBox, 1);
}

TEST(PasswordPageLogin, RuleMessageOnResult1)
{
    FakeCvCom com;
    // A change refused with result 1 gives the password-rule text, separated by "\r\r", after a
    // single call; the new-password boxes are cleared.
    com.changeResult = 1;
    com.changeApplies = false;
    LoginFlags flags;
    const PasswordPageStep step =
        PasswordPageLogin(&com, {"admin", "secret", "short"}, Silent(), &flags);
    EXPECT_FALSE(step.ok);
    EXPECT_EQ(step.message.text,
              "New password is not valid.\r\rIt must be at least 8 characters long, and it must "
              "contain at least 1 non-alphabetic character.");
    EXPECT_EQ(step.message.icon, MsgIcon::Warning);
    EXPECT_TRUE(step.clearNewPasswords);
    EXPECT_FALSE(step.clearPassword);
    EXPECT_EQ(step.focusBox, 2);
    EXPECT_EQ(com.logins.size(), 1u);
}

TEST(PasswordPageLogin, ChangeThenLoginWithTheNewPassword)
{
    FakeCvCom com;
    LoginFlags flags{false, true, true};
    const PasswordPageStep step =
        PasswordPageLogin(&com, {"admin", "secret", " new pass 1 "}, Silent(), &flags);
    EXPECT_TRUE(step.ok);
    // Two calls: the change with old and new password, then a login with the new password alone,
    // blanks included.
    EXPECT_EQ(Passwords(com), (std::vector<std::string>{"secret| new pass 1 ", " new pass 1 |"}));
    EXPECT_FALSE(flags.bDefaultPassword);
    EXPECT_FALSE(flags.bMasterOrMacLogin);
    EXPECT_EQ(PasswordStatusFor(flags, "").caption, "Password is customized - OK!");
}

TEST(PasswordPageLogin, LostAnswerCountsWhenTheNewPasswordWorks)
{
    FakeCvCom com;
    // The change gets no answer but still applies, so the follow-up login with the new password
    // succeeds and counts. In the second fake the change does not apply, and the result is "The
    // login failed.".
    com.changeResult = 3;
    LoginFlags flags;
    EXPECT_TRUE(PasswordPageLogin(&com, {"admin", "secret", "newpass12"}, Silent(), &flags).ok);
    EXPECT_EQ(com.logins.size(), 2u);

    FakeCvCom lost;
    lost.changeResult = 3;
    lost.changeApplies = false;
    EXPECT_EQ(
        PasswordPageLogin(&lost, {"admin", "secret", "newpass12"}, Silent(), &flags).message.text,
        "The login failed.");
}

TEST(PasswordPageLogin, ChangedToAGuessablePasswordSaysSo)
{
    FakeCvCom com;
    com.password = kMacText;
    LoginFlags flags{false, false, true};
    // The flags follow the new password: changing to the factory password sets bDefaultPassword,
    // and changing to the MAC text sets bMasterOrMacLogin.
    ASSERT_TRUE(PasswordPageLogin(&com, {"admin", kMacText, "tulip"}, Silent(), &flags).ok);
    EXPECT_TRUE(flags.bDefaultPassword);
    EXPECT_FALSE(flags.bMasterOrMacLogin);

    ASSERT_TRUE(PasswordPageLogin(&com, {"admin", "tulip", kMacText}, Silent(), &flags).ok);
    EXPECT_TRUE(flags.bMasterOrMacLogin);
    EXPECT_EQ(PasswordStatusFor(flags, "").caption,
              "Password is the MAC address - anyone on the network can read it: please "
              "change it!");
}

}  // namespace

// Page 7 says what is true of the password before Finish: what Finish
// would do to a factory password, that "preserve password" keeps it, and
// that the MAC text is in force once it is.
TEST(FinishPasswordNotice, SaysWhatFinishDoesToThePasswordAsItStands)
{
    // Which of the notices a row expects.
    enum Says { Nothing, Replaces, Keeps, MacInForce };
    const struct {
        const char* name;
        LoginFlags flags;  // bPasswordEntered, bDefaultPassword, bMasterOrMacLogin
        const char* master;
        bool preserve;
        Says says;
    } rows[] = {
        {"factory password, no master password", {false, true, false}, "", false, Replaces},
        {"factory password, preserve ticked", {false, true, false}, "", true, Keeps},
        {"master password set", {false, true, false}, "M4ster!pw", false, Nothing},
        {"master password set, preserve ticked", {false, true, false}, "M4ster!pw", true, Nothing},
        {"password typed on page 2", {true, true, false}, "", false, Nothing},
        {"MAC text in force", {false, false, true}, "", false, MacInForce},
        {"master password in force", {false, false, true}, "M4ster!pw", false, Nothing},
        {"customized password", {false, false, false}, "", false, Nothing},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh state for every row, so only that row's flags count.
        WizardState s;
        s.login = r.flags;
        const auto notice = FinishPasswordNotice(s, r.master, r.preserve);
        // A notice exists exactly when one is expected. Traced: a master password, a password
        // typed on page 2, or a customized password gives none, while "preserve" turns "replaces"
        // into "keeps".
        ASSERT_EQ(notice.has_value(), r.says != Nothing);
        if (!notice)
            continue;
        const auto has = [&](const char* t) { return notice->find(t) != std::string::npos; };
        switch (r.says) {
        case Replaces:
            EXPECT_TRUE(has("still has its factory password. Finish replaces it"));
            EXPECT_TRUE(has("anyone on the network"));
            break;
        case Keeps:
            EXPECT_TRUE(has("Finish keeps it"));
            EXPECT_FALSE(has("replaces"));
            break;
        case MacInForce:
            EXPECT_TRUE(has("password is now its MAC address"));
            EXPECT_FALSE(has("factory password"));
            break;
        case Nothing:
            break;
        }
    }
}
