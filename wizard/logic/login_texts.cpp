// The password texts, questions and notices of the login; see login.h.
#include "logic/login.h"

namespace {

constexpr const char* kPasswordNeeded =
    "This password is needed for logging on to the appliance for configuration and service.";
constexpr const char* kFactoryCaption = "Password is factory Default - please change it!";
constexpr const char* kStillDefault =
    " >>>>> The password is still default 'tulip' - this is not secure - remember to change "
    "it!<<<<< ";

WizMessage Box(std::string text, MsgIcon icon)
{
    WizMessage m;
    m.text = std::move(text);
    m.icon = icon;
    return m;
}

}  // namespace

PasswordPageTexts PasswordPageSetup(bool askNewPassword, bool bAdvanced)
{
    PasswordPageTexts t;
    t.newPasswordVisible = askNewPassword;
    t.title = askNewPassword ? "Enter Passwords" : "Enter Password";
    t.Label2 = askNewPassword && bAdvanced ? " " : kPasswordNeeded;
    return t;
}

std::optional<WizMessage> AskDefaultPassword(const LoginFlags& flags, bool page1Visible)
{
    if (page1Visible || !flags.bDefaultPassword)
        return std::nullopt;
    WizMessage m = Box(" The password is still default 'tulip' - this is not secure !\n"
                       "             Do You want to change it now ?",
                       MsgIcon::None);
    m.caption = "Change PASSWORD ?";
    m.buttons = MsgButtons::YesNoCancel;
    return m;
}

PasswordStatus PasswordStatusFor(const LoginFlags& flags, std::string_view sMasterPw)
{
    if (flags.bMasterOrMacLogin && !sMasterPw.empty())
        return {"Password is Master PW or MAC addr. - OK!",
                "This appliance is using Master Password or MAC addr as login.", false};
    // The MAC text is no secret: every discovery shows it.
    if (flags.bMasterOrMacLogin)
        return {"Password is the MAC address - anyone on the network can read it: please "
                "change it!",
                "This appliance is using its MAC address as login password - this is not a "
                "secure password !",
                true};
    if (flags.bDefaultPassword)
        return {kFactoryCaption,
                "This appliance is using 'tulip' as login password - this is not a secure "
                "password !",
                true};
    return {"Password is customized - OK!",
            "This appliance is using a customer defined Password - this is good!", false};
}

std::vector<WizMessage> ExitNotices(const WizardState& s, std::string_view sMasterPw,
                                    bool page1Visible)
{
    std::vector<WizMessage> notices;
    if (s.login.bMasterOrMacLogin)
        notices.push_back(Box(sMasterPw.empty() ? " [The password is now MAC address.] "
                                                : " [The password is now Master Password.] ",
                              MsgIcon::Information));
    if (!page1Visible && s.login.bDefaultPassword) {
        if (s.ProductKind == 0 || s.ProductKind == 4)
            notices.push_back(Box(std::string(kStillDefault) +
                                      "\n   To secure the password - 1: Run the Setwright and 2: "
                                      "Select [Advanced Options] on Screen 2.   ",
                                  MsgIcon::Error));
        else if (s.ProductKind == 2 || s.ProductKind == 5)
            notices.push_back(Box(std::string(kStillDefault) + "\n      ", MsgIcon::Error));
    }
    return notices;
}

std::optional<std::string> FinishPasswordNotice(const WizardState& s, std::string_view sMasterPw)
{
    if (!s.login.bDefaultPassword || s.login.bPasswordEntered || s.login.bMasterOrMacLogin ||
        !sMasterPw.empty())
        return std::nullopt;
    return "The appliance still has its factory password. Finish replaces it with the "
           "appliance's MAC address, which anyone on the network can read from a search. Set "
           "a password of your own first, or tick the box above to keep the factory password.";
}
