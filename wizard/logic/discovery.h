// Page 1: the list of appliances and the choice of one.
//
// FillDeviceList runs one discovery (capacity 254) and turns every entry
// into a list line, byte for byte the wizard's layout (product_table.h,
// ListLine):
//   MAC " " TAB product(22, Harborline 18) TAB device(42) TAB firmware(20)
// Each text is the first 22 bytes of its record without zero bytes; control
// characters (0x01-0x1F, 0x7F-0x9F) become kControlPlaceholder one for one,
// so the columns still read back by position and nothing steers the list.
// Products the table does not list are left out; an entry with the same MAC
// as the entry listed just before it is left out (the one after it is
// listed again). Lines come sorted, as the list shows them.
//
// A failed search still lists what the library returned, and says why the
// list may be short in `status` for page 1's status line.
//
// Next on page 1 reads the MAC, product and firmware back out of the chosen
// line by position; ChooseAppliance does that and returns the window's
// state to its load-time values first, so nothing of the appliance chosen
// before carries over.
#pragma once

#include "cvcomif.h"
#include "logic/message.h"
#include "logic/wizard_state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Entries asked for per discovery.
inline constexpr int32_t kDiscoveryCapacity = 254;
// Shown in place of each control character of an appliance's text.
inline constexpr char kControlPlaceholder = '?';

struct DeviceList {
    std::vector<std::string> lines;  // Latin-1, sorted
    int32_t rc = 0;                  // public result code of the search
    int32_t returned = 0;            // entries the library returned
    std::string status;  // "" when the search completed and found some; else why not, what to check
};

// One discovery through `com` (not null; on the device thread).
DeviceList FillDeviceList(ICCvComIf* com);

// Page 1's status line when the automation object could not be created:
// says that CvComIf is not registered and the command that registers it
// (the window knows where the programs are).
std::string ComUnavailableStatus(HRESULT hr, std::string_view registerCommand);

// An appliance's text as the wizard shows it: control characters replaced
// by kControlPlaceholder, one for one.
std::string ShownText(std::string_view applianceText);

// The list line of one discovery entry (records of 100 bytes, of which the
// first 22 are read); "" when the product is not listed.
std::string DeviceListLine(const uint8_t mac[6], const uint8_t* productRecord,
                           const uint8_t* firmwareRecord, const uint8_t* deviceRecord);

// `txtSelectedAppliance` for a selected line: its first 17 characters (the
// MAC), trimmed.
std::string SelectedApplianceText(std::string_view line);

enum class ChoiceVerdict {
    Chosen,             // go on with SelectAppliance and the login
    NoSelection,        // show `message`, stay
    RebootToAccess,     // show the security-notice dialog modally, stay
    AlreadyConfigured,  // show `message`, stay
};

struct ApplianceChoice {
    ChoiceVerdict verdict = ChoiceVerdict::NoSelection;
    WizMessage message;
};

// The appliance part of Next on page 1 for the selected line ("" when none
// is selected). On Chosen the state is back at its load-time values (as
// after showing page 1) and holds sFirmware, sProduct, ProductKind and
// abSelectedMac of that line; the window resets its
// page controls to their load-time state too.
ApplianceChoice ChooseAppliance(WizardState& s, std::string_view line);

// ProductKind from the last three characters of sFirmware ("(1)".."(5)";
// anything else 0); sProduct becomes "Appliance".
void SetProductKind(WizardState& s);

// CvComSelectDevice with the chosen MAC; the public result code.
int32_t SelectAppliance(ICCvComIf* com, const uint8_t mac[6]);

// "Failed to select device: " + the whole line (information icon).
WizMessage SelectFailedMessage(std::string_view line);
