// Reading an appliance's settings once per login (PrepareConfigPages): the
// navigation runs it when page 3 or 4 is shown while bLoadPages is set
// (PageSetup::prepareConfigPages). The window copies its state, runs
// PrepareConfigPages on the device thread, shows the returned messages in
// order, then ApplyPreparedPages on its own thread: on backToPage1 it shows
// page 1 (ShowStep) and ends the showing of page 3 or 4 there; otherwise it
// fills the pages' controls from s.pages.
//
// The reads per product kind, in order (PreparePlan):
//   0:    WAN, Ferrylink, Harborline, LAN, device name
//   2, 4: WAN, WAN2, Ferrylink, Harborline, LAN, device name
//   5:    WAN, Ferrylink, Harborline, device name
// Ferrylink includes its availability decision and the DHCP-on-LAN list.
// The WAN, WAN2, Ferrylink and Harborline results do not stop the
// preparation (their messages are the report); a failed LAN read ends it
// with backToPage1, before the device name.
#pragma once

#include "cvcomif.h"
#include "logic/settings_pages.h"
#include "logic/settings_work.h"
#include "logic/wizard_state.h"

#include <vector>

enum class PrepareRead { Wan, Wan2, Ferrylink, Harborline, Lan, DeviceName };

std::vector<PrepareRead> PreparePlan(ProductKind productKind);

// The reads' pages and flags (the ReadBackFlags it is made of).
struct PreparedPages : ReadBackFlags {
    SettingsPages pages;               // s.pages with the reads applied
    std::vector<WizMessage> messages;  // in the order the reads produced them
    bool backToPage1 = false;          // the LAN read failed
};

// The reads of s.productKind's plan into a copy of s.pages.
PreparedPages PrepareConfigPages(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx);

// Takes the pages and flags into the window's state; clears bLoadPages
// unless backToPage1 (then everything is read again next time).
void ApplyPreparedPages(WizardState& s, PreparedPages prepared);
