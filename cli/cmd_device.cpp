// passwd, reboot, reset: the commands that change the appliance as a whole.
#include "commands.h"

#include "command_line.h"

#include "cvclient/credentials.h"
#include "cvclient/password.h"
#include "cvclient/results.h"
#include "requests.h"
#include "results.h"
#include "secrets.h"
#include "values.h"

#include <cstdio>

namespace {

// The appliance's rule, told when it refuses a new password.
constexpr const char* kPasswordRule =
    "It must be at least 8 characters long, and it must contain at least 1 non-alphabetic "
    "character.";

// Gets the new password from the file if one is named, else from CVCOM_NEW_PASSWORD, else by
// prompting twice on the terminal. It then converts it from UTF-8 to the appliance's 8-bit text
// and checks it. On success *pw holds the converted bytes and 0 is returned; any failure is
// reported here and its exit status returned.
[[nodiscard]] int NewPassword(const Output& out, const std::string& file, std::string* pw)
{
    std::string error;
    if (!file.empty()) {
        // A named file wins even when the environment variable is also set.
        if (ReadSecretFile(file, pw, &error) != 0)
            return ReportError(out, kExitIo, error);
    } else if (!ReadSecretEnv(kEnvNewPassword, pw)) {
        // Without a terminal there is no way to prompt, so this is a usage error rather than an
        // empty password.
        if (!HaveTerminal())
            return ReportError(out, kExitUsage,
                               "no new password: use --new-password-file FILE, set "
                               "CVCOM_NEW_PASSWORD, or run on a terminal");
        // The second entry is only compared with the first, never used on its own.
        std::string again;
        if (int st = PromptSecret("New password: ", pw, &error))
            return ReportError(out, st, error);
        if (int st = PromptSecret("Confirm: ", &again, &error))
            return ReportError(out, st, error);
        if (again != *pw)
            return ReportError(out, kExitUsage, "The passwords you typed do not match.");
    }
    std::string l;
    // The check runs on every source, so a file or environment value with unconvertible characters
    // is refused just like a typed one.
    if (!AnsiFromUtf8(*pw, &l))
        return ReportError(out, kExitUsage,
                           "new password has characters the appliance cannot take");
    // An empty file or empty variable gets this far and is refused here, after conversion.
    if (l.empty())
        return ReportError(out, kExitUsage, "You must specify a new password.");
    // Only the converted text is checked, with an empty first argument; the problem text gets the
    // prefix "new " so it reads as a complaint about the new password.
    if (const CredentialProblem p = CheckCredentials("", l); p != CredentialProblem::None)
        return ReportError(out, kExitUsage, std::string("new ") + CredentialProblemText(p));
    *pw = l;
    return 0;
}

// Base of every success object these commands print; each caller adds its own fields and may
// overwrite "ok".
Json Ok(const Session& s)
{
    Json j;
    j["ok"] = true;
    j["mac"] = s.macText();
    return j;
}

}  // namespace

// The new password is read and checked before the session connects, so a bad or mismatched
// password never opens a connection.
int CmdPasswd(const GlobalOptions& g, const std::string& newPasswordFile)
{
    const Output out{g.json};
    std::string newPassword;
    if (int st = NewPassword(out, newPasswordFile, &newPassword))
        return st;
    Session s(g);
    // Connect runs only when Prepare returned 0; the first non-zero status is returned.
    if (int st = s.Prepare(true); st || (st = s.Connect(true)))
        return st;
    const int32_t rc = ChangePassword(s.com(), s.user(), s.password(), newPassword);
    // A refusal by the appliance also prints the appliance's password rule to stderr before the
    // usual result report.
    if (rc == CV_SYNTAX_OR_SEMANTIC_ERROR) {
        std::fprintf(stderr, "cvcom: New password is not valid. %s\n", kPasswordRule);
        return ReportResult(out, rc, "change password");
    }
    if (rc != CV_SUCCESS)
        return ReportResult(out, rc, "change password");
    Json j = Ok(s);
    j["changed"] = true;
    if (!g.json)
        std::printf("password of %s changed\n", s.macText().c_str());
    else
        PrintResult(out, j);
    return 0;
}

int CmdReboot(const GlobalOptions& g)
{
    const Output out{g.json};
    Session s(g);
    if (int st = s.Prepare(true); st || (st = s.Connect(true)))
        return st;
    const int32_t rc = CallCvCom(s.com(), &ICCvComIf::CvComReboot);
    if (rc != CV_SUCCESS)
        return ReportResult(out, rc, "reboot");
    // The library counts an unanswered reboot as done (the appliance may
    // restart before it answers); say only what is known.
    const bool answered = LastOutcome(s.com()) != CV_EXCHANGE_UNANSWERED_ONCE;
    Json j = Ok(s);
    // Both fields carry the same flag; false means the request went out but no answer confirmed
    // it.
    j["rebooting"] = answered;
    j["answered"] = answered;
    if (g.json)
        PrintResult(out, j);
    else if (answered)
        std::printf("%s is rebooting\n", s.macText().c_str());
    else
        std::printf("%s: reboot sent, no answer\n", s.macText().c_str());
    return 0;
}

// Unattended use needs --yes; without a terminal this is refused before any connection is opened.
int CmdReset(const GlobalOptions& g)
{
    const Output out{g.json};
    if (!g.yes && !HaveTerminal())
        return ReportError(out, kExitUsage,
                           "reset asks for confirmation: add --yes to run it unattended");
    Session s(g);
    // Only open and target here: the confirmation below names the MAC, and login waits until the
    // user has agreed.
    if (int st = s.Prepare(true); st || (st = s.Open()) || (st = s.Target()))
        return st;
    // Declining returns kExitNotConfirmed before login, so nothing is sent to the appliance.
    if (!g.yes &&
        !ConfirmOnTerminal("Reset " + s.macText() + " to its factory configuration? [y/N] "))
        return ReportError(out, kExitNotConfirmed, "reset not confirmed; nothing was changed");
    if (int st = s.LogIn())
        return st;
    const int32_t rc = CallCvCom(s.com(), &ICCvComIf::CvComResetConfig);
    // Only a broken exchange whose last outcome was a single unanswered request gets this report;
    // every other failure goes through ReportResult below.
    if (rc == CV_COMMUNICATION_BROKEN && LastOutcome(s.com()) == CV_EXCHANGE_UNANSWERED_ONCE) {
        // Never sent again: whether the appliance reset is unknown.
        Json j = Ok(s);
        // ok is overwritten to false and reset set to null, because success can be neither
        // confirmed nor ruled out.
        j["ok"] = false;
        j["reset"] = nullptr;
        j["answered"] = false;
        j["code"] = rc;
        j["name"] = ResultName(rc);
        if (g.json)
            PrintResult(out, j);
        else
            std::fprintf(stderr,
                         "cvcom: %s: reset sent, no answer: whether it took effect is "
                         "unknown\n",
                         s.macText().c_str());
        // The exit status still follows the result code, so scripts see a failure even though the
        // request may have taken effect.
        return ExitStatusFor(rc);
    }
    if (rc != CV_SUCCESS)
        return ReportResult(out, rc, "reset");
    Json j = Ok(s);
    j["reset"] = true;
    if (!g.json)
        std::printf("%s reset to its factory configuration\n", s.macText().c_str());
    else
        PrintResult(out, j);
    return 0;
}

void AddDeviceCommands(CLI::App* app, Commands* out)
{
    // Held in a shared_ptr because add_option binds this string by reference and the lambda reads
    // it after this function returns.
    auto newPasswordFile = std::make_shared<std::string>();
    CLI::App* passwd = app->add_subcommand("passwd", "change the appliance password");
    passwd->add_option(
        "--new-password-file", *newPasswordFile,
        "read the new password from FILE (else $CVCOM_NEW_PASSWORD or the terminal)");
    NameGlobalOptions(passwd, kReachOptions);
    out->push_back({passwd, [newPasswordFile](const GlobalOptions& g) {
                        return CmdPasswd(g, *newPasswordFile);
                    }});

    CLI::App* reboot = app->add_subcommand("reboot", "reboot the appliance");
    NameGlobalOptions(reboot, kReachOptions);
    out->push_back({reboot, CmdReboot});

    CLI::App* reset =
        app->add_subcommand("reset", "reset the appliance to its factory configuration");
    // Reset is the only one of the three that also takes --yes.
    NameGlobalOptions(reset, kReachOptions + ", --yes");
    out->push_back({reset, CmdReset});
}
