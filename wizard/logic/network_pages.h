// The network pages: LAN (3, with the device name), WAN (4) and
// WAN2/UPLINK2 (11). Loads fill the page data of settings_pages.h from the
// appliance, stores write it back; both run on the device thread (see
// settings_work.h). The enabling rules are data the window applies to its
// controls: true is enabled with a white background, false disabled and
// silver.
//
// What is read and written:
// - LAN: CvComGetLanIpAddr (once more when it fails) / CvComSetLanIpAddr
//   (once).
// - WAN: CvComGetWanConfig (once more when it fails) / CvComSetWanConfig
//   (once): PPPoE sends user name and password with address, mask and
//   gateway 0; Static and DHCP send empty user name and password with the
//   addresses. The library cuts the user name and password at 300 bytes:
//   one that fills the window is not known (greyed, never written back).
// - WAN2 (kinds 2 and 4), by name, each read and write once more when it
//   fails: "WAN2IP", "WAN2MASK", "WAN2GW" (shown, never written),
//   "WAN2MobilePIN", "WAN2APN", "WAN2WIFISSID", "WAN2WIFIKEY", "WAN2Mode".
//   The store always writes "WAN2Mode" = 2 first (an IpAddress value, the
//   bytes 02 00 00 00; its result is not tested, as appliances expect),
//   then each of the four texts whose read succeeded.
// - Device name, by name ("DeviceName", once more when it fails): the box
//   takes a name only when the appliance has none; a name that was read is
//   written back as it is.
#pragma once

#include "cvcomif.h"
#include "logic/settings_pages.h"
#include "logic/settings_work.h"
#include "logic/wizard_state.h"

#include <string_view>
#include <vector>

// Page 3. The address and mask into page->addr/mask and their boxes (known
// on success). On failure "Communication broken... " (error icon); the
// preparation then returns to page 1. Gives the result.
int32_t LoadLanAddress(ICCvComIf* com, const SettingsContext& ctx, LanValues* page,
                       std::vector<WizMessage>* messages);

// Writes boxes 4-11 of s.pages.lan. On success *writtenAddr and
// *writtenMask (when not null) get the values written (LanIpAddr follows
// them). On failure "Error setting " + LanIfName + " IP Configuration in
// device..." (information icon). Boxes that do not convert are refused
// with CV_SYNTAX_OR_SEMANTIC_ERROR and the same message, without a call.
StoreResult StoreLanAddress(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                            std::vector<WizMessage>* messages, int32_t* writtenAddr = nullptr,
                            int32_t* writtenMask = nullptr);

// Page 4. On failure "Failed to get " + WanIfName + " Configuration from
// device..." (information icon) and the page stays not known: greyed,
// never written. A mode code outside the list shows no entry and is kept.
int32_t LoadWanSettings(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                        WanValues* page, std::vector<WizMessage>* messages);

// Writes nothing when the page is not known, when the list shows no entry
// (the mode read is kept as it is), or for PPPoE when the user name or the
// password is not known. Static sends the boxes (refused without a call
// when they do not convert); DHCP sends the boxes, or a group's value as
// read when its boxes do not convert (they are greyed then). On failure
// "Error setting " + WanIfName + " Configuration in device..."
// (information icon).
StoreResult StoreWanSettings(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                             std::vector<WizMessage>* messages);

// Page 11. No message: a failed read leaves its field not known.
void LoadWan2Settings(ICCvComIf* com, const SettingsContext& ctx, Wan2Values* page);

// Stops at the first text write that still fails: "Error setting " +
// Wan2IfName + " Configuration in device..." (information icon), and the
// save sequence stops there (what was written before stays written).
StoreResult StoreWan2Settings(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                              std::vector<WizMessage>* messages);

// Device name: into page->deviceName, with deviceNameEditable and the
// tool tip of Picture1(8). On failure "Failed to get Device Name - will
// continue anyway... " (error icon); the box is greyed then and the name is
// never written.
int32_t LoadDeviceName(ICCvComIf* com, const SettingsContext& ctx, LanValues* page,
                       std::vector<WizMessage>* messages);

// Writes s.pages.lan.deviceName when known. On failure "Configuration
// failed - Try again or go back to the main page... " (information icon).
StoreResult StoreDeviceName(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                            std::vector<WizMessage>* messages);

// The controls an entry of a mode list uses, by the entry's text (the
// Click of `cmbMode(i)`, i 0 or 2): "Static" the address boxes, "DHCP"
// nothing, "PPPoE" the user-name and password pair, "PPP" (only i = 2 on
// kinds 2 and 4) the pair, with the list itself disabled.
struct ModeControls {
    bool addresses = true;  // boxes, dot boxes and frames of the list's page
    bool pair = false;      // Text2 0 and 1 (i = 0), 2 and 3 (i = 2)
    bool list = true;       // cmbMode(i) itself

    bool operator==(const ModeControls&) const = default;
};
ModeControls ModeListControls(int i, std::string_view entryText, ProductKind productKind);

// Page 4 as the window shows it: the mode list's rule, greyed wherever the
// page or the field is not known, everything greyed but the list while the
// list shows no entry.
ModeControls WanPageControls(const WanValues& page);

// Page 11: the mode list's rule for the entry shown, and each text box by
// its own read.
struct Wan2Controls {
    ModeControls mode;
    bool pin = false, apn = false, ssid = false, key = false;  // Text2(2)..Text2(5)

    bool operator==(const Wan2Controls&) const = default;
};
Wan2Controls Wan2PageControls(const Wan2Values& page, ProductKind productKind);

// The tool tips of Picture1(8) around the device name.
inline constexpr const char* kDeviceNameFqdnTip = "Only use FQDN naming for the Device Name!!";
inline constexpr const char* kDeviceNameFixedTip =
    "Device Name can only be changed from the Graphical User Interface (GUI) or from Factory "
    "default!!";
inline constexpr const char* kDeviceNameUnreadTip =
    "The Device Name could not be read from the appliance; it is left as it is.";
