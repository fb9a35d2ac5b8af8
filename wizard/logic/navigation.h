// Page navigation of the main window: which page each button leads to for
// each product kind, what showing a page sets, and the checks that gate the
// buttons, with their messages.
//
// Page sequences with Next (page 2 only when the silent login failed;
// page 8 from page 3's Advanced link):
//   kind 0: 1, (2), 3, 4, 5, 6, 7, 9
//   kind 2: 1, (2), 3, 4, 11, 5, 6, 7, 9
//   kind 4: 1, (2), 3, 4, 11, 6, 7, 9
//   kind 5: 1, (2), 4, 6, 7, 9
// Back retraces them; Back on 9 starts over at 1, Back on 8 returns to 3.
//
// Every page change goes through ShowStepState, which also keeps two flags
// from outliving their page: bSaveAfterPwChange holds only while page 2 is
// shown (it is set by Yes on page 3 just before), and bAdvanced only while
// page 8 is shown or page 2 was entered from it. Without that, a later
// password change (or another appliance) would be saved and rebooted, or
// sent to page 8, on the strength of an old answer.
//
// Nothing here talks to an appliance; the window runs the device work the
// steps name (login, save sequences) and reports back through the
// `workResult` arguments.
#pragma once

#include "logic/address.h"
#include "logic/message.h"
#include "logic/wizard_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pages (`picStep` indices).
inline constexpr int kPageSelect = 1;
inline constexpr int kPagePassword = 2;
inline constexpr int kPageLan = 3;
inline constexpr int kPageWan = 4;
inline constexpr int kPageFerrylink = 5;
inline constexpr int kPageHarborline = 6;
inline constexpr int kPageFinish = 7;
inline constexpr int kPageAdvanced = 8;
inline constexpr int kPageReboot = 9;
inline constexpr int kPageWan2 = 11;

// `cmdNav` indices, and the Advanced link of page 3.
enum class NavButton { Exit = 1, Back = 2, Next = 3, Save = 4, AdvancedLink = 5 };

// The captions of the button bar. Each is written here only: the window
// builds the bar from them, and ShowStepState chooses among them per page.
enum class NavCaption { Exit, Back, Next, SaveReboot, Apply };
std::string NavCaptionText(NavCaption caption);

// Where the window puts the focus once a page is shown (after the page's own
// preparation and the button setup, the last one wins).
enum class PageFocus { Next, Back, PasswordBox };

// What ShowStep does to the window besides the page's own preparation.
struct PageSetup {
    int page = 0;
    int fromPage = 0;             // iStep before: page 9 words itself by it
    bool askNewPassword = false;  // page 2: show the new-password fields
    int titleLabel = -1;          // `lblStep` index of the page's title
    std::string title;
    bool backEnabled = false;
    bool nextEnabled = false;
    std::string nextCaption;  // "&Next >", or "Save/Reboot" on page 7
    bool saveVisible = true;  // hidden on page 7: Next stands in its place
    bool saveEnabled = false;
    std::string saveCaption;  // "Apply" on 8, else "Save/Reboot" (enabled on 3 only)
    PageFocus focus = PageFocus::Next;
    // Page 1: clear `List1`, run FillDeviceList, select the first line.
    // Pages 3 and 4: run the settings read when this is set (it fails back
    // to page 1, which then is the page shown).
    bool fillDeviceList = false;
    bool prepareConfigPages = false;
};

// The state side of ShowStep and SetNavButtons for `page`: updates the
// flags (page 1 clears the login flags and bAdvanced, sets bLoadPages and
// sUserName "admin"; page 8 sets bAdvanced; page 9 disables Next; ...),
// sets iStep = page and returns what the widgets must show.
PageSetup ShowStepState(WizardState& s, int page, bool askNewPassword);

// A move decided by a button.
struct NavStep {
    int page = 0;  // page to show; 0: stay on the current page
    bool askNewPassword = false;
    // Run StoreLanAddress, StoreDeviceName and RebootAppliance (results not
    // tested) before showing `page` (9).
    bool saveLanAndReboot = false;

    bool operator==(const NavStep&) const = default;
};

// Next on `from` once its checks passed and its work is done; applies the
// flag changes Next makes (bAdvanced cleared on 1 and 3; page 2 sets
// bPasswordEntered and clears bSaveAfterPwChange). workResult: page 1, the
// DefaultLogin result (0 or 99); page 7, the save sequence's result (not 0:
// stay); else unused. Page 8 and 9 have no Next: stay.
NavStep NextPage(WizardState& s, int from, int32_t workResult = 0);

// Back on `from` (page 8: after its address check and the save question).
// Page 1 has no Back: stay.
NavStep BackPage(WizardState& s, int from);

// Save/Reboot on page 3, after its address check, given the answer to
// AskDefaultPassword (MsgAnswer::None when it did not ask): Cancel stays;
// Yes goes to page 2 with new-password fields and sets bSaveAfterPwChange;
// No or no question saves the LAN page and reboots (page 9).
NavStep SaveOnLanPage(WizardState& s, MsgAnswer answer);

// The address groups a button checks on a page, in order (none: no check).
// One table holds every group of every page, so no group that is written
// goes unchecked. wanModeIndex: list index of `cmbMode(0)` (0 "Static"),
// read for Next on page 4 only.
std::vector<AddressCheck> AddressChecksFor(const WizardState& s, int page, NavButton button,
                                           int wanModeIndex);

// "Invalid IP address!" (information icon).
WizMessage InvalidIpMessage();

// Back on page 8 when the DNS settings changed: save them first? (Yes, No;
// no icon). On Yes the window stores the page before showing page 3.
WizMessage DnsChangedQuestion();
// Apply on page 8 when the DNS write failed (information icon).
WizMessage DnsApplyFailedMessage();

// Next on page 3, after the address check, when the device-name box is
// enabled: every character must be "-", ".", 0-9, A-Z or a-z. The message
// names the first other one (" <space> in Device Name is not allowed!" for
// a blank); a character outside Latin-1 gets the Latin-1 message instead.
// An empty name passes.
std::optional<WizMessage> CheckDeviceName(std::string_view deviceNameUtf8);

// Next on page 11: more than 8 characters in the SIM PIN box is refused.
std::optional<WizMessage> CheckSimPin(std::string_view pinUtf8);

// Texts set while showing pages.
// Page 3 `lblLAN`.
std::string LanHintText(const WizardState& s);
// Page 6 labels, by product kind.
struct HarborlineTexts {
    std::string title;         // lblStep(14)
    std::string lblHLAddress;  // address label
    std::string tokenCaption;  // the domain token's caption
    std::string Label13;       // appliance-name label
    std::string lblHL2, lblHL;
    bool hintsVisible = false;  // lblHL and lblHL2
};
HarborlineTexts HarborlinePageTexts(ProductKind productKind);
// Page 7: `chkNoPasswordChange` is offered only when no password was typed
// and neither the master password nor the MAC text is in force.
bool ShowPreservePassword(const WizardState& s);
// Page 8 `lblStep(13)`: "Firmware: " + sFirmware trimmed, without the
// product kind that ends the list's firmware column ("4081 (0)": "4081").
std::string FirmwareText(const WizardState& s);
// "https://" + the LAN address (page 8 `Label5(1)`, page 9 `Label5(0)`).
std::string ApplianceWebAddress(int32_t lanIpAddr);
