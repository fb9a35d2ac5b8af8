// Saving and rebooting; see save.h.
#include "logic/save.h"

#include "logic/tr.h"

#include "cvclient/credentials.h"
#include "cvclient/password.h"
#include "cvclient/results.h"
#include "logic/address.h"
#include "logic/navigation.h"
#include "logic/network_pages.h"
#include "logic/remote_pages.h"
#include "logic/settings_priv.h"

using namespace settings_detail;

namespace {

// Carriage returns build the line breaks of the reboot page texts.
constexpr char kCr = '\r';

int32_t Login(ICCvComIf* com, const SettingsContext& ctx, const std::string& user,
              const std::string& password)
{
    Report(ctx, Setwright::tr("Logging in..."));
    // The third login argument is always empty here.
    return CallCvCom(com, &ICCvComIf::CvComLoginToDevice, user.c_str(), password.c_str(), "");
}

// One store step of a sequence, by its kind.
StoreResult RunStore(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                     SaveStep step, SaveResult* result)
{
    // Password is handled in RunSteps and never reaches this function; if it did, it would fall
    // through to an empty StoreResult.
    switch (step) {
    case SaveStep::DeviceName:
        return StoreDeviceName(com, s, ctx, &result->messages);
    case SaveStep::Lan: {
        int32_t addr = 0, mask = 0;
        StoreResult r = StoreLanAddress(com, s, ctx, &result->messages, &addr, &mask);
        // The LAN address and mask reach the result only on success, so ApplySaveResult updates
        // the state only with values the appliance accepted.
        if (r.rc == 0) {
            result->lanIpAddr = addr;
            result->lanIpMask = mask;
        }
        return r;
    }
    case SaveStep::Wan:
        return StoreWanSettings(com, s, ctx, &result->messages);
    case SaveStep::Wan2:
        return StoreWan2Settings(com, s, ctx, &result->messages);
    case SaveStep::Ferrylink:
        return StoreFlSettings(com, s, ctx, &result->messages);
    case SaveStep::Harborline:
        return StoreHlSettings(com, s, ctx, &result->messages);
    case SaveStep::Password:
        break;
    }
    return {};
}

// Runs `steps` in order; false at the first that fails (with the stop
// message added).
bool RunSteps(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
              std::span<const SaveStep> steps, const LoginSetup* setup, bool preservePassword,
              SaveResult* result)
{
    // The Password step needs a non-null setup, because it is dereferenced. That step never stops
    // the sequence: its problems become warnings.
    for (SaveStep step : steps) {
        if (step == SaveStep::Password) {
            PasswordStepResult p = FinishPasswordStep(com, s, ctx, *setup, preservePassword);
            if (p.ran)
                result->login = p.login;
            if (p.message)
                result->messages.push_back(*p.message);
            if (p.changed)
                result->wrote.push_back(step);
            continue;
        }
        const StoreResult r = RunStore(com, s, ctx, step, result);
        if (r.rc != 0) {
            // Items of the failing step may have been written before it
            // failed: they stay written too, and the message says so.
            result->failedStepPartlyWritten = r.writes > 0;
            result->rc = r.rc;
            result->failedStep = step;
            result->failedItem = r.failedItem;
            result->messages.push_back(SaveStoppedMessage(s, *result));
            return false;
        }
        // A step that wrote nothing, because its guard skipped it, is not listed as written.
        if (r.writes > 0)
            result->wrote.push_back(step);
    }
    return true;
}

void Reboot(ICCvComIf* com, const SettingsContext& ctx, SaveResult* result)
{
    // When the reboot is suppressed or fails, the page still moves to the reboot page, and
    // RebootPageSetup explains the outcome there.
    result->reboot = RebootAppliance(com, ctx);
    if (result->reboot.message)
        result->messages.push_back(*result->reboot.message);
    result->nextPage = kPageReboot;
}

}  // namespace

// The LAN and WAN steps are named after the interface names held in the state.
std::string SaveStepName(const WizardState& s, SaveStep step)
{
    switch (step) {
    case SaveStep::DeviceName:
        return Setwright::tr("Device Name");
    case SaveStep::Password:
        return Setwright::tr("Password");
    case SaveStep::Lan:
        return Setwright::tr("%1 address", s.LanIfName);
    case SaveStep::Wan:
        return Setwright::tr("%1 settings", s.WanIfName);
    case SaveStep::Wan2:
        return Setwright::tr("%1 settings", s.Wan2IfName);
    case SaveStep::Ferrylink:
        return Setwright::tr("Ferrylink settings");
    case SaveStep::Harborline:
        break;
    }
    return Setwright::tr("Harborline settings");
}

PasswordStepResult FinishPasswordStep(ICCvComIf* com, const WizardState& s,
                                      const SettingsContext& ctx, const LoginSetup& setup,
                                      bool preservePassword)
{
    PasswordStepResult r;
    r.login = s.login;
    // Nothing is sent when the password was already entered, when a master or MAC login is active,
    // or when the caller asks to preserve the password; the login state is returned unchanged and
    // ran stays false.
    if (preservePassword || s.login.bPasswordEntered || s.login.bMasterOrMacLogin)
        return r;
    // Both credentials are checked before any traffic, and a problem with either stops the step
    // with a warning.
    CredentialProblem problem = CheckCredentials(setup.user, setup.factoryPassword);
    if (problem == CredentialProblem::None)
        problem = CheckCredentials("", setup.alternative);
    if (problem != CredentialProblem::None) {
        r.message = WarningBox(
            Setwright::tr("The password was not changed: %1", CredentialProblemText(problem)));
        return r;
    }
    r.ran = true;
    r.login.bDefaultPassword = false;
    r.login.bMasterOrMacLogin = false;
    r.rc = Login(com, ctx, setup.user, setup.factoryPassword);
    // If the factory password is refused, logging in with the alternative shows whether the
    // alternative is already in force; bMasterOrMacLogin records that.
    if (r.rc != 0) {
        r.rc = Login(com, ctx, setup.user, setup.alternative);
        r.login.bMasterOrMacLogin = r.rc == 0;
        return r;
    }
    Report(ctx, Setwright::tr("Changing the factory password..."));
    r.rc = ChangePassword(com, setup.user, setup.factoryPassword, setup.alternative);
    // Once the change succeeds, the session continues under the alternative password.
    if (r.rc == 0) {
        r.changed = true;
        r.login.bMasterOrMacLogin = true;
        return r;
    }
    // Not confirmed: go on under the factory password, which is then still
    // in force, so the later steps are not sent with a password the
    // appliance refuses.
    r.login.bDefaultPassword = Login(com, ctx, setup.user, setup.factoryPassword) == 0;
    r.message = WarningBox(
        Setwright::tr("The factory password could not be replaced: %1.", ResultName(r.rc)));
    return r;
}

RebootResult RebootAppliance(ICCvComIf* com, const SettingsContext& ctx)
{
    RebootResult r;
    // When bDontReboot is set, the result is Suppressed with rc 0 and no message.
    if (ctx.options.bDontReboot) {
        r.outcome = RebootOutcome::Suppressed;
        return r;
    }
    Report(ctx, Setwright::tr("Sending the reboot command..."));
    r.rc = CallCvCom(com, &ICCvComIf::CvComReboot);
    r.outcome = r.rc == 0 ? RebootOutcome::Sent : RebootOutcome::Failed;
    if (r.rc != 0)
        r.message = InfoBox(Setwright::tr("Reboot failed... %1", ResultName(r.rc)));
    return r;
}

SaveResult RunFinish(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                     const LoginSetup& setup, bool preservePassword)
{
    SaveResult result;
    // The reboot is sent only when every step succeeded, so a stopped save leaves the appliance
    // running with the settings written so far.
    if (RunSteps(com, s, ctx, SaveSequence(s.productKind), &setup, preservePassword, &result))
        Reboot(com, ctx, &result);
    return result;
}

SaveResult RunSaveLanAndReboot(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx)
{
    SaveResult result;
    if (RunSteps(com, s, ctx, ShortSaveSequence(), nullptr, false, &result))
        Reboot(com, ctx, &result);
    else if (s.iStep == kPagePassword)
        result.nextPage = kPageLan;  // the password changed; Save/Reboot is there
    return result;
}

void ApplySaveResult(WizardState& s, const SaveResult& result)
{
    // The optionals are set only by successful steps, so a failed save leaves the stored address,
    // mask and login unchanged.
    if (result.lanIpAddr) {
        s.LanIpAddr = *result.lanIpAddr;
        s.pages.lan.addr = *result.lanIpAddr;
    }
    if (result.lanIpMask) {
        s.LanIpMask = *result.lanIpMask;
        s.pages.lan.mask = *result.lanIpMask;
    }
    if (result.login)
        s.login = *result.login;
}

// Example: a failure at Harborline on HLClientID after Device Name, the LAN address and the token
// were written gives "Saving stopped at Harborline settings (HLClientID): <result>." and then
// "Written before it, and kept: Device Name, <LAN> address, part of Harborline settings." followed
// by the not-rebooted line.
WizMessage SaveStoppedMessage(const WizardState& s, const SaveResult& result)
{
    std::string step = result.failedStep ? SaveStepName(s, *result.failedStep) : std::string("?");
    if (!result.failedItem.empty())
        step += " (" + result.failedItem + ")";
    std::string text =
        Setwright::tr("Saving stopped at %1: %2.", step, ResultName(result.rc)) + "\n";
    std::vector<std::string> written;
    for (SaveStep done : result.wrote)
        written.push_back(SaveStepName(s, done));
    if (result.failedStepPartlyWritten && result.failedStep)
        written.push_back(Setwright::tr("part of %1", SaveStepName(s, *result.failedStep)));
    if (written.empty()) {
        text += Setwright::tr("Nothing was written before it.");
    } else {
        std::string wrote;
        for (size_t i = 0; i < written.size(); ++i)
            wrote += (i ? ", " : "") + written[i];
        text += Setwright::tr("Written before it, and kept: %1.", wrote);
    }
    text += "\n" + Setwright::tr("The appliance was not rebooted.");
    return WarningBox(text);
}

RebootPageTexts RebootPageSetup(const WizardState& s, int fromPage, std::string_view sMasterPw,
                                const RebootResult& reboot)
{
    RebootPageTexts t;
    // NotReached counts as rebooting, just like Sent; only Suppressed and Failed give the
    // not-rebooted title.
    const bool rebooting =
        reboot.outcome == RebootOutcome::Sent || reboot.outcome == RebootOutcome::NotReached;
    t.title = rebooting ? Setwright::tr("The Appliance is now rebooting")
                        : Setwright::tr("The Appliance was not rebooted");
    const std::string configured = Setwright::tr("This appliance is now being configured. ");
    const std::string exitText = Setwright::tr("Exit the program - after you read this:");
    if (s.login.bMasterOrMacLogin) {
        // An empty master password means the login used the MAC address, so the warning urges a
        // change.
        t.Label10 = sMasterPw.empty()
            ? Setwright::tr("The password is the MAC address, which anyone on the network can "
                            "read: change it!")
            : Setwright::tr("The password is Master Password.");
        t.label10Bold = true;
        t.label10Visible = true;
        // With Label10 shown, four breaks instead of three are used.
        t.chkSaveSettings = configured + std::string(4, kCr) + exitText;
    } else {
        t.chkSaveSettings = configured + std::string(3, kCr) + exitText;
    }
    // From the LAN page, the browser address replaces both the default text and the Label10
    // warning, whatever the login.
    if (fromPage == kPageLan) {
        t.Label5_0 = ApplianceWebAddress(s.LanIpAddr);
        t.label5FontSize = 9.75;
        t.label5Visible = true;
        t.label10Visible = false;
        t.chkSaveSettings =
            Setwright::tr("After the reboot you can log on to the appliance using your browser.");
        t.chkSaveSettingsFontSize = 9.75;
    } else {
        t.Label8 = std::string(1, kCr) + Setwright::tr("Important!") + kCr +
            Setwright::tr("The Appliance reboot time is approximately 1-3 min. "
                          "If you have problems, try rebooting (restarting) your PC. "
                          "If this does not help, please contact your administrator.");
        t.label8FontSize = 8;
        t.label8Visible = true;
        t.chkSaveSettingsFontSize = 8;
        t.markVisible = true;
    }
    // This runs last, so on a suppressed or failed reboot Label8 carries the reason on either
    // path, replacing the important notice.
    if (!rebooting) {
        const std::string why = reboot.outcome == RebootOutcome::Suppressed
            ? Setwright::tr("No reboot command was sent (/DONTREBOOT).")
            : Setwright::tr("The reboot command failed: %1.", ResultName(reboot.rc));
        t.Label8 = std::string(1, kCr) + Setwright::tr("Important!") + kCr + why +
            Setwright::tr(" The settings take effect when the appliance is restarted.");
        t.label8FontSize = 8;
        t.label8Visible = true;
    }
    return t;
}
