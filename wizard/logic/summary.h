// The settings summary that a click on `lblCopyToClipBoard` (page 7) puts
// on the clipboard: one line per setting, label TAB value, each line ended
// by LF, the whole text ended by one CR after the last LF. Values are the
// pages as they stand (the window collects its controls into s.pages
// first); no appliance call.
//
// Lines per product kind (the interface names are the WizardState's):
//    1 "Device Name:"              all
//    2 "MAC:"                      all
//    3 LanIfName " Address:"       all   address/mask
//    4 WanIfName " Mode:"          all
//    5 WanIfName " Address:"       all   address/mask
//    6 WanIfName " Gateway:"       all
//    7 Wan2IfName " SIM PIN Code:" 2, 4, 5   the PIN masked, "*" a character
//    8 Wan2IfName " APN:"          2, 4, 5
//    9 "FL-Server:"                0, 2  host name (FlByName) or boxes 0-3
//   10 "HL-Addr:"                  all   host name (HlByName) or boxes 24-27
//   11 "HL-Token:"                 all
//   12 "HL-App.Name:"              all
// A value that was never read (nor typed) is empty, so nothing stale or
// left from load time appears: kind 5 reads no LAN address and has no WAN2
// page. Addresses are the box texts trimmed and joined by "." (four empty
// boxes give "..."; a pair "...", "/", "...").
#pragma once

#include "logic/wizard_state.h"

#include <string>
#include <string_view>

// selectedAppliance: the text of `txtSelectedAppliance` (the MAC text).
std::string SettingsSummary(const WizardState& s, std::string_view selectedAppliance);

// Fore colours of `lblCopyToClipBoard`: before a copy (and after every page
// change), and after one.
inline constexpr uint32_t kCopyLabelColour = 0xC00000;  // &H00C00000& (BGR: dark blue)
inline constexpr uint32_t kCopiedLabelColour = 0x000000;
