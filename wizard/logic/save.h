// Saving: the Finish sequence (Next on page 7), the short Save/Reboot
// sequence (page 3, or Next on page 2 after a password change that Save/
// Reboot started), the reboot command and the reboot page (9).
//
// Finish runs the save sequence of the product kind (settings/save_sequence.h)
// in order. The first store that fails ends it: the store's own message, then
// SaveStoppedMessage (which step, which result, what was already written;
// that stays written), no reboot, page 7 stays. When every step succeeds
// the reboot command follows and page 9 is shown, also when the reboot
// fails (its message says so, and page 9 too).
//
// The password step runs unless "preserve password" is ticked, a password
// was typed on page 2, or the master password or MAC text is in force:
// an appliance still on the factory password gets the alternative password
// (login.h) instead. The new password is claimed only when the appliance
// took it: a lost answer is settled by logging in with the new password;
// a change that cannot be confirmed logs in with the factory password again
// (so the later steps still work) and says so. Its result never ends the
// sequence.
//
// The short sequence writes the LAN address and the device name and stops
// at the first that fails: no reboot, and the window shows page 3.
//
// All run on the device thread (settings_work.h); ApplySaveResult takes
// what changed into the window's state.
#pragma once

#include "cvcomif.h"
#include "logic/login.h"
#include "logic/settings_work.h"
#include "logic/wizard_state.h"
#include "settings/save_sequence.h"

#include <optional>
#include <string>
#include <vector>

// For messages: "Device Name", "Password", LanIfName + " address",
// WanIfName + " settings", Wan2IfName + " settings", "Ferrylink settings",
// "Harborline settings".
std::string SaveStepName(const WizardState& s, SaveStep step);

// The Finish password step.
struct PasswordStepResult {
    bool ran = false;
    bool changed = false;  // the appliance now has the alternative password
    int32_t rc = 0;        // the result that counted; never ends the sequence
    LoginFlags login;      // the flags afterwards
    std::optional<WizMessage> message;
};
PasswordStepResult FinishPasswordStep(ICCvComIf* com, const WizardState& s,
                                      const SettingsContext& ctx, const LoginSetup& setup,
                                      bool preservePassword);

// What the reboot command did.
enum class RebootOutcome {
    NotReached,  // a store failed first: nothing sent
    Sent,
    Failed,      // sent, and the result was not 0
    Suppressed,  // /DONTREBOOT: nothing sent
};
struct RebootResult {
    RebootOutcome outcome = RebootOutcome::NotReached;
    int32_t rc = 0;
    std::optional<WizMessage> message;  // "Reboot failed... " + ResultName (information icon)

    bool operator==(const RebootResult&) const = default;
};
// RebootAppliance: no call with /DONTREBOOT; otherwise CvComReboot once.
RebootResult RebootAppliance(ICCvComIf* com, const SettingsContext& ctx);

struct SaveResult {
    int32_t rc = 0;  // 0: every step succeeded
    std::optional<SaveStep> failedStep;
    std::string failedItem;                // the failed step's parameter, if named
    std::vector<SaveStep> wrote;           // steps that wrote something, in order
    bool failedStepPartlyWritten = false;  // the failed step wrote items before its failure
    std::vector<WizMessage> messages;      // to show in order
    std::optional<LoginFlags> login;       // the password step's flags, when it ran
    std::optional<int32_t> lanIpAddr;      // LanIpAddr and LanIpMask when the LAN was written
    std::optional<int32_t> lanIpMask;
    RebootResult reboot;
    int nextPage = 0;  // the page to show: 9, 3 (short sequence from page 2), 0 stay
};

// Finish: s as on page 7.
SaveResult RunFinish(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                     const LoginSetup& setup, bool preservePassword);

// The short sequence: s.iStep is the page it starts from (3, or 2).
SaveResult RunSaveLanAndReboot(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx);

// LanIpAddr, LanIpMask and the login flags, as the sequence left them.
void ApplySaveResult(WizardState& s, const SaveResult& result);

// "Saving stopped at <step> (<parameter>): <result name>." and what was
// written before it (warning icon).
WizMessage SaveStoppedMessage(const WizardState& s, const SaveResult& result);

// Page 9, after ShowStepState(s, 9, ...) with p.fromPage the page the user
// came from. Fonts in points. CR (13) in texts is a line break.
struct RebootPageTexts {
    std::string title;  // lblStep(5)
    bool label10Visible = false;
    bool label10Bold = false;
    std::string Label10;
    std::string chkSaveSettings;
    double chkSaveSettingsFontSize = 8;
    bool label5Visible = false;  // the appliance web link Label5(0)
    std::string Label5_0;
    double label5FontSize = 9.75;
    bool label8Visible = false;
    std::string Label8;
    double label8FontSize = 8;
    bool markVisible = false;  // lblMarkThis

    bool operator==(const RebootPageTexts&) const = default;
};
// When no reboot was sent (/DONTREBOOT, or the command failed) the title
// and Label8 say so instead of announcing a reboot.
RebootPageTexts RebootPageSetup(const WizardState& s, int fromPage, std::string_view sMasterPw,
                                const RebootResult& reboot);
