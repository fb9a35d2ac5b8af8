// The Advanced page (8): DNS on the LAN, DHCP on the LAN, the factory reset;
// and the DHCP-on-LAN list that the preparation fills. All values travel as
// named parameters:
//   "MasterDNSIP" (boxes 32-35), "MasterDNSDomain", "MasterDNSSubnet",
//   "DNSUseISPAssigned" ("No", "Yes"), "PrimaryDNSIP" (boxes 36-39),
//   "SecondaryDNSIP" (boxes 40-43), "DNSServerAccess" ("Auto", "Always Use
//   VPN Tunnel", "Never Use VPN Tunnel", "VPN for Master DNS only"),
//   "DNSProxy" ("Disable", "Enable"), "DHCPonLAN" ("Off", "Manual or Auto"
//   and, when Ferrylink is usable, "FL- Controlled").
//
// Entering the page (Click of `lblAdvanced`, after the window's address
// check of boxes 4-11): EnterAdvancedPage on the device thread, then on the
// window's thread DnsSettingsChanged for the starting snapshot and
// AdvancedPageCaptions.
//
// Apply (after the address check of boxes 32-43): s.bAdvanced = true;
// WriteAdvancedPage; when it succeeds, DnsSettingsChanged for a new
// snapshot. Back (after the same check): keep a copy of the snapshot; if
// DnsSettingsChanged reports a change, ask DnsChangedQuestion()
// (navigation.h); on Yes
// s.bAdvanced = true and WriteAdvancedPage: when it fails, show its
// messages, put the copied snapshot back (so the page still counts as
// changed) and stay on page 8; otherwise BackPage (page 3).
//
// A DNS field whose read failed is greyed and never written; a list value
// the list cannot show is written back as read unless the user picks an
// entry (settings_pages.h).
#pragma once

#include "cvcomif.h"
#include "logic/settings_pages.h"
#include "logic/settings_work.h"
#include "logic/wizard_state.h"

#include <string>
#include <vector>

// Preparation, after the Ferrylink decision: the list gets two or three
// entries at position 1 and, with three, "DHCPonLAN" is read (once more
// when it fails) and shown.
void FillDhcpOnLanList(ICCvComIf* com, const SettingsContext& ctx, bool threeEntries,
                       ChoiceField* list);

// The device part of entering page 8: "DHCPonLAN" (once more when it
// fails) into page->dhcpOnLan (its entries stay), then LoadDnsSettings.
void EnterAdvancedPage(ICCvComIf* com, const SettingsContext& ctx, AdvancedValues* page);

// The DNS reads, each once (the catalogue's own repeat on result 1 aside).
// A failed "MasterDNSIP" read leaves domain and subnet unread too.
void LoadDnsSettings(ICCvComIf* com, const SettingsContext& ctx, AdvancedValues* page);

// Writes the known DNS fields in the order MasterDNSIP, MasterDNSDomain,
// MasterDNSSubnet, DNSUseISPAssigned, DNSServerAccess, DNSProxy,
// PrimaryDNSIP, SecondaryDNSIP, each once. rc is the first failure's
// result (the page's "1: a write failed"); the later fields are still
// written.
StoreResult StoreDnsSettings(ICCvComIf* com, const SettingsContext& ctx,
                             const AdvancedValues& page);

// Apply, and Back with saving: StoreDnsSettings; when a write failed,
// DnsApplyFailedMessage() (navigation.h) and nothing more;
// otherwise "DHCPonLAN" when known, whose failure has its own message.
struct AdvancedWrite {
    bool ok = false;
    StoreResult dns, dhcp;
    std::vector<WizMessage> messages;
};
AdvancedWrite WriteAdvancedPage(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx);

// The 18 values compared for Back.
DnsValues DnsValuesOf(const AdvancedValues& page);
// True when a value differs from the previous snapshot (none yet: the
// values of an empty page); takes the current values as the new snapshot
// in every case.
bool DnsSettingsChanged(DnsSnapshot* snapshot, const AdvancedValues& page);

// Captions set when page 8 is entered.
struct AdvancedCaptions {
    std::string resetText;  // "Click here to reset the appliance to Factory Default."
    std::string dnsTitle;   // "DNS on " + LanIfName
    std::string dhcpTitle;  // "DHCP on " + LanIfName

    bool operator==(const AdvancedCaptions&) const = default;
};
AdvancedCaptions AdvancedPageCaptions(const WizardState& s);

// Factory reset (Click of `Label11`). Ask this first (OK and Cancel,
// Cancel the default button); anything but OK sends nothing.
WizMessage FactoryResetQuestion();

struct FactoryResetResult {
    bool reset = false;  // true: show page 1; false: stay on page 8
    int32_t rc = 0;      // the last call's result
    int calls = 0;
    WizMessage message;  // "Configuration is reset", or the failure with its result
};
// CvComResetConfig up to three times, stopping at the first that succeeds.
FactoryResetResult FactoryReset(ICCvComIf* com, const SettingsContext& ctx);
