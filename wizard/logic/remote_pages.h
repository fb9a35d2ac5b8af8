// The remote-service pages: Ferrylink (5) and Harborline with the web proxy
// (6). Loads and stores run on the device thread (settings_work.h); the
// availability decisions, frame enabling and address-entry toggles are
// plain data for the window.
//
// Ferrylink: CvComGetFlConfig (once more when it fails) / CvComSetFlConfig
// (once, state 0). The page writes only when the settings were read and
// the appliance is no Ferrylink server (FlConfigRead). While the server
// entry still shows what the load put there, the settings go back exactly
// as read (mode and text); so kind 4, which has no Ferrylink page, writes
// them back as read, or with the /FLSERVER= preset, which counts as typed.
// A typed server gives mode 1, an empty one mode 0 with an empty text.
//
// Harborline, by name, each read and write once more when it fails:
// "HLDomainToken", "HLClientID", "HLWebProxyAccount", "HLWebProxyPassword",
// "HLWebProxyAddr", "HLServerAddr", in this order. The server-address read
// decides HlAvailable; each other field is written only when its own read
// succeeded (the token also with /HLTOKEN=). Written as single named
// parameters, never with CvComSetHlConfig, which also writes the access
// setting the wizard never shows and resets the appliance's server binding
// when the server changes.
#pragma once

#include "cvcomif.h"
#include "logic/settings_pages.h"
#include "logic/settings_work.h"
#include "logic/wizard_state.h"

#include <string>
#include <vector>

// Reads page->currentMode, capableMode, state and the server (buffer of
// 301 bytes). The /FLSERVER= preset replaces the server text, read or not.
// *byName (FlByName) is whether the text is a host name. A server text that
// fills the library's window may be cut: it counts as not read. Gives the
// result.
int32_t LoadFlSettings(ICCvComIf* com, const SettingsContext& ctx, FerrylinkValues* page,
                       bool* byName);

// The Ferrylink availability decision after LoadFlSettings gave `rc`.
struct FlAvailability {
    bool rejected = false;    // FlRejected: rc 1 on kinds 0 and 2
    bool configRead = false;  // FlConfigRead: the page is usable and written
    std::string status;       // lblFL
    // DHCP on LAN gets "FL- Controlled" as third entry and is read now.
    bool dhcpThreeEntries = false;

    bool operator==(const FlAvailability&) const = default;
};
// A failed read (or a cut server text) says so ("could not be read", with
// the result's name) instead of judging mode bytes that were never read.
FlAvailability DecideFlAvailability(int32_t rc, const FerrylinkValues& page,
                                    ProductKind productKind);

// Writes nothing unless s.FlConfigRead (and not a Ferrylink server). On
// failure "Failed to set Ferrylink Settings..." (information icon).
StoreResult StoreFlSettings(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                            std::vector<WizMessage>* messages);

// Reads page 6. The /HLSERVER= preset replaces a server address that was
// read; the /HLTOKEN= preset is the token whether or not its read
// succeeded. *hlByName and *proxyByName get the entry modes. Gives the
// result of the server-address read (HlAvailable = it is 0).
int32_t LoadHlSettings(ICCvComIf* com, const SettingsContext& ctx, HarborlineValues* page,
                       bool* hlByName, bool* proxyByName);

// Writes nothing unless s.HlAvailable. Stops at the first write that still
// fails: "Failed to set Harborline Settings..." (information icon), and the
// save sequence stops there.
StoreResult StoreHlSettings(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                            std::vector<WizMessage>* messages);

// EnableFlFrame / EnableHlFrame as data: the frame, and each field within
// it (its boxes, dot boxes and picture frame with it).
struct FlFrame {
    bool frame = false;   // frmFL
    bool server = false;  // txtFLServerDNS, Picture1(0), boxes 0-3, dots 0-2

    bool operator==(const FlFrame&) const = default;
};
FlFrame FlFrameControls(const WizardState& s);

struct HlFrame {
    bool frame = false;                    // Frame6
    bool server = false;                   // txtHLServerDNS, Picture1(6), boxes 24-27, dots 18-20
    bool token = false, clientId = false;  // txtHLDomainID, txtHLClientID
    bool proxy = false;                    // txtWebProxyDNS, Picture1(12), boxes 28-31, dots 30-32
    bool proxyAccount = false, proxyPassword = false;  // txtWebProxyAccount, txtWebproxyPassword

    bool operator==(const HlFrame&) const = default;
};
HlFrame HlFrameControls(const WizardState& s);

// Host-name or address-box entry of one address (ShowFlAddressAs,
// ShowHlAddressAs, ShowProxyAddressAs): what the window shows.
struct AddressEntryView {
    bool byName = false;
    bool hostNameVisible = false;  // the host-name box
    bool boxesVisible = true;      // the four boxes and their dot boxes
    std::string toggleTag;         // "DNS" in host-name mode, "IP" otherwise
    std::string buttonCaption;     // "IP" in host-name mode, "DNS" otherwise
    bool buttonShadow = false;     // background: button shadow colour, else button face
    std::string label;             // lblFLAddress, lblHLAddress, lblWebProxyAddress

    bool operator==(const AddressEntryView&) const = default;
};
// Each sets its WizardState flag (FlByName, HlByName, ProxyByName).
AddressEntryView ShowFlAddressAs(WizardState& s, bool byName);
AddressEntryView ShowHlAddressAs(WizardState& s, bool byName);
AddressEntryView ShowProxyAddressAs(WizardState& s, bool byName);

// Click of cmdIP_DNS_FL, cmdIP_DNS_HL, cmdIP_DNS_WebProxy: switches the
// mode; the window then focuses the host-name box, or the group's first box.
enum class AddressEntry { Ferrylink, Harborline, WebProxy };
AddressEntryView ToggleAddressEntry(WizardState& s, AddressEntry which);
