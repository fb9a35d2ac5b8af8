// The password texts, questions and notices of the login; see login.h.
#include "logic/login.h"

#include "logic/tr.h"

namespace {

// These texts are plain strings here, marked for translation and translated where used through
// trMarked.
constexpr const char* kPasswordNeeded = SETWRIGHT_TRANSLATE_NOOP(
    "Setwright",
    "This password is needed for logging on to the appliance for configuration and service.");
constexpr const char* kFactoryCaption =
    SETWRIGHT_TRANSLATE_NOOP("Setwright", "Password is factory Default - please change it!");
constexpr const char* kStillDefault = SETWRIGHT_TRANSLATE_NOOP(
    "Setwright",
    " >>>>> The password is still default 'tulip' - this is not secure - remember to change "
    "it!<<<<< ");

}  // namespace

PasswordPageTexts PasswordPageSetup(bool askNewPassword, bool bAdvanced)
{
    PasswordPageTexts t;
    t.newPasswordVisible = askNewPassword;
    t.title = askNewPassword ? Setwright::tr("Enter Passwords") : Setwright::tr("Enter Password");
    // Label2 is blanked only when a new password is asked in advanced mode. Otherwise it says what
    // the password is for.
    t.Label2 = askNewPassword && bAdvanced ? " " : Setwright::trMarked(kPasswordNeeded);
    return t;
}

std::optional<WizMessage> AskDefaultPassword(const LoginFlags& flags, bool page1Visible)
{
    // The question is asked only while page 1 is hidden and the factory password is in force.
    // Otherwise nullopt, and the caller saves without asking.
    if (page1Visible || !flags.bDefaultPassword)
        return std::nullopt;
    // No icon and Yes/No/Cancel buttons. defaultButton keeps None, so Enter presses the first
    // button.
    WizMessage m =
        BoxOf(Setwright::tr(" The password is still default 'tulip' - this is not secure !\n"
                            "             Do You want to change it now ?"),
              MsgIcon::None);
    m.caption = Setwright::tr("Change PASSWORD ?");
    m.buttons = MsgButtons::YesNoCancel;
    return m;
}

PasswordStatus PasswordStatusFor(const LoginFlags& flags, std::string_view sMasterPw)
{
    // The order decides the status: a master/MAC login with a master password set is OK. A MAC
    // login without a master password is a bold warning. The factory password is a bold warning.
    // Anything else is customised.
    if (flags.bMasterOrMacLogin && !sMasterPw.empty())
        return {Setwright::tr("Password is Master PW or MAC addr. - OK!"),
                Setwright::tr("This appliance is using Master Password or MAC addr as login."),
                false};
    // The MAC text is no secret: every discovery shows it.
    if (flags.bMasterOrMacLogin)
        return {Setwright::tr("Password is the MAC address - anyone on the network can read it: "
                              "please change it!"),
                Setwright::tr("This appliance is using its MAC address as login password - this "
                              "is not a secure password !"),
                true};
    if (flags.bDefaultPassword)
        return {Setwright::trMarked(kFactoryCaption),
                Setwright::tr("This appliance is using 'tulip' as login password - this is not a "
                              "secure password !"),
                true};
    return {Setwright::tr("Password is customized - OK!"),
            Setwright::tr("This appliance is using a customer defined Password - this is good!"),
            false};
}

std::vector<WizMessage> ExitNotices(const WizardState& s, std::string_view sMasterPw,
                                    bool page1Visible)
{
    std::vector<WizMessage> notices;
    // The same flag is worded by whether a master password is set: empty means the MAC text is in
    // force.
    if (s.login.bMasterOrMacLogin)
        notices.push_back(BoxOf(sMasterPw.empty()
                                    ? Setwright::tr(" [The password is now MAC address.] ")
                                    : Setwright::tr(" [The password is now Master Password.] "),
                                MsgIcon::Information));
    // The factory-password notice needs page 1 hidden. Standard and Fieldbeacon get the
    // instructions, Vel7k and Harborline a short error, and any other kind gets no notice.
    if (!page1Visible && s.login.bDefaultPassword) {
        if (s.productKind == ProductKind::Standard || s.productKind == ProductKind::Fieldbeacon)
            notices.push_back(
                BoxOf(Setwright::trMarked(kStillDefault) +
                          Setwright::tr("\n   To secure the password - 1: Run the "
                                        "Setwright and 2: Select [Advanced Options] on "
                                        "Screen 2.   "),
                      MsgIcon::Error));
        else if (s.productKind == ProductKind::Vel7k || s.productKind == ProductKind::Harborline)
            notices.push_back(
                BoxOf(Setwright::trMarked(kStillDefault) + "\n      ", MsgIcon::Error));
    }
    return notices;
}

std::optional<std::string> FinishPasswordNotice(const WizardState& s, std::string_view sMasterPw,
                                                bool preservePassword)
{
    // A password typed on page 2 or a set master password means Finish leaves no guessable
    // password, so there is nothing to say.
    if (s.login.bPasswordEntered || !sMasterPw.empty())
        return std::nullopt;
    // Checked before the factory flag: once the MAC text is in force, that is the notice, whatever
    // the tick box says.
    if (s.login.bMasterOrMacLogin)
        return Setwright::tr(
            "The appliance's password is now its MAC address, which anyone on the network can "
            "read from a search. Set a password of your own.");
    if (!s.login.bDefaultPassword)
        return std::nullopt;
    // With the factory password in force, the tick box decides which notice applies: keep the
    // factory password, or have Finish replace it with the MAC text.
    if (preservePassword)
        return Setwright::tr(
            "The appliance still has its factory password, and Finish keeps it: anyone who "
            "knows the appliance line can log in. Set a password of your own first.");
    return Setwright::tr(
        "The appliance still has its factory password. Finish replaces it with the "
        "appliance's MAC address, which anyone on the network can read from a search. Set "
        "a password of your own first, or tick the box above to keep the factory password.");
}
