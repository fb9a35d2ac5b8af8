// The settings pages' data: what the LAN (3), WAN (4), Ferrylink (5),
// Harborline (6), Finish (7), Advanced (8) and WAN2 (11) pages show, as
// plain values. The logic fills them from the appliance (on the device
// thread); the window copies them into its controls, and copies what the
// user typed or picked back into them before a store, an Apply or the
// clipboard summary. WizardState::pages holds them, so choosing another
// appliance resets them with everything else.
//
// One rule covers every field: it remembers whether the appliance's value
// reached it (`known`). A field that is not known is shown greyed
// (disabled, silver 0xC0C0C0) and is never written, so a read that failed
// never becomes a write of defaults, empty boxes or another appliance's
// values. A command-line preset (/FLSERVER=, /HLSERVER=, /HLTOKEN=) counts
// as typed by the user. A list value the page cannot show is kept: the list
// shows no entry (index -1) and the value is written back unchanged unless
// the user picks an entry.
//
// Texts are Latin-1, one byte a character (TextFromUtf8 converts what a
// person typed and refuses characters outside Latin-1). Address groups are
// the four box texts as shown; blanks around a box text (the boxes pad to
// three characters) never count as a change.
//
// Secrets (the WAN password, the SIM PIN, the Wi-Fi key, the web-proxy
// password) are shown masked while their box is not being edited.
//
// Which way an address is entered (host name or four boxes) lives in
// WizardState (FlByName, HlByName, ProxyByName), as do FlConfigRead,
// FlRejected, HlAvailable, LanIpAddr and LanIpMask, which the navigation
// reads; nothing here repeats them.
#pragma once

#include "logic/message.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The four box texts of an address group, in address order.
using Octets = std::array<std::string, 4>;

// A text box.
struct TextField {
    std::string text;    // Latin-1
    bool known = false;  // read (or preset): usable (white) and written

    bool operator==(const TextField&) const = default;
};

// An address group whose value is read and written as a 32-bit address.
struct AddressField {
    Octets boxes;
    bool known = false;

    bool operator==(const AddressField&) const = default;
};

// A drop-down list whose position is the value.
struct ChoiceField {
    std::vector<std::string> entries;
    int index = -1;      // entry shown; -1: none (the value read is not an entry)
    bool known = false;  // read: usable and written
    int32_t value = 0;   // the value as read

    // What a store writes: the entry shown, else the value as read.
    int32_t ValueToWrite() const { return index >= 0 ? index : value; }
    // The entry shown, "" when none.
    std::string Text() const;
    // Shows `v` when it is an entry's position; otherwise no entry (-1).
    void Show(int32_t v);

    bool operator==(const ChoiceField&) const = default;
};

// An address that is typed either as a host name or in four boxes (the
// Ferrylink server, the Harborline server, the web proxy). Which of the two
// the page shows is the WizardState flag of the field.
struct ServerField {
    std::string hostName;  // host-name box
    Octets boxes;
    bool known = false;    // read (or preset): usable and written
    bool preset = false;   // the text is a command-line preset: counts as typed
    std::string textRead;  // the text as read (the preset, when one was given)

    // The entry as the load left it. While the page still shows it (host
    // name or boxes, by the mode shown then), the store writes textRead
    // back as it was, also where the boxes could not show it ("0.0.0.0",
    // "255.1.2.3" leave them empty).
    bool loadedByName = false;
    std::string loadedHostName;
    Octets loadedBoxes;

    bool operator==(const ServerField&) const = default;
};

// Page 3.
struct LanValues {
    int32_t addr = 0;  // LanIpAddr and LanIpMask as read
    int32_t mask = 0;
    AddressField ip;       // AddressGroup::LanAddress
    AddressField netmask;  // AddressGroup::LanMask
    TextField deviceName;  // txtDeviceName(0)
    // The box takes a name only when the appliance has none yet; a name is
    // changed from the appliance's own GUI. False also when the read failed.
    bool deviceNameEditable = false;
    std::string deviceNameToolTip;  // for Picture1(8)

    bool operator==(const LanValues&) const = default;
};

// Page 4. `mode` is cmbMode(0): "Static", "DHCP", "PPPoE", the position is
// the mode code of the WAN operations.
struct WanValues {
    bool known = false;  // the WAN settings were read; false: greyed, never written
    ChoiceField mode;
    AddressField ip, netmask, gateway;  // AddressGroup::WanAddress, WanMask, WanGateway
    int32_t ipRead = 0, maskRead = 0, gatewayRead = 0;
    TextField user, password;  // Text2(0), Text2(1): not known when cut by the library

    bool operator==(const WanValues&) const = default;
};

// Page 11 (kinds 2 and 4). The addresses are shown, never written; the
// mode list holds the single entry "PPP".
struct Wan2Values {
    AddressField ip, netmask, gateway;  // the WAN2 page's three groups (never checked)
    ChoiceField mode;                   // cmbMode(2)
    TextField pin, apn;                 // Text2(2), Text2(3)
    TextField ssid, key;                // Text2(4), Text2(5)

    bool operator==(const Wan2Values&) const = default;
};

// Page 5.
struct FerrylinkValues {
    int32_t rc = -1;                                      // result of the read; -1 before it
    uint8_t currentMode = 0, capableMode = 0, state = 0;  // FlCurrentMode, FlCapableMode, FlState
    ServerField server;  // txtFLServerDNS, AddressGroup::FerrylinkServer
    std::string status;  // lblFL

    bool operator==(const FerrylinkValues&) const = default;
};

// Page 6.
struct HarborlineValues {
    TextField token;                        // txtHLDomainID
    TextField clientId;                     // txtHLClientID
    TextField proxyAccount, proxyPassword;  // txtWebProxyAccount, txtWebproxyPassword
    ServerField proxy;                      // txtWebProxyDNS, AddressGroup::WebProxy
    ServerField server;                     // txtHLServerDNS, AddressGroup::HarborlineServer

    bool operator==(const HarborlineValues&) const = default;
};

// Page 8.
struct AdvancedValues {
    AddressField masterDns;     // AddressGroup::MasterDns
    TextField domain;           // txtDNSDomain
    TextField subnet;           // txtDNSSubnet
    ChoiceField useIsp;         // cmbDNSUseISP
    AddressField primaryDns;    // AddressGroup::PrimaryDns
    AddressField secondaryDns;  // AddressGroup::SecondaryDns
    ChoiceField access;         // cmbDNSAccess
    ChoiceField proxy;          // cmbDNSProxy
    ChoiceField dhcpOnLan;      // cmbLANDHCP: two or three entries (Ferrylink usable)

    bool operator==(const AdvancedValues&) const = default;
};

// The page-8 values that decide whether Back asks to save: box values as
// numbers, texts, list positions.
struct DnsValues {
    std::array<int32_t, 4> masterDns{};
    std::string domain, subnet;
    int useIsp = 0;
    std::array<int32_t, 4> primaryDns{};
    std::array<int32_t, 4> secondaryDns{};
    int access = 0, proxy = 0, dhcpOnLan = 0;

    bool operator==(const DnsValues&) const = default;
};

// The values of the previous snapshot; empty until page 8 is first entered.
struct DnsSnapshot {
    std::optional<DnsValues> previous;

    bool operator==(const DnsSnapshot&) const = default;
};

// The lists as the window loads them: both mode lists "Static", "DHCP",
// "PPPoE" at position 1, the three DNS lists at position 0.
WanValues LoadTimeWanPage();
Wan2Values LoadTimeWan2Page();
AdvancedValues LoadTimeAdvancedPage();
// "DHCP on LAN" as loaded: "Off", "Manual or Auto", "FL- Controlled" at
// position 1 (FillDhcpOnLanList keeps two or all three).
ChoiceField LoadTimeDhcpOnLanList();

// Everything the settings pages hold (each page at its load-time state).
struct SettingsPages {
    LanValues lan;
    WanValues wan = LoadTimeWanPage();
    Wan2Values wan2 = LoadTimeWan2Page();
    FerrylinkValues fl;
    HarborlineValues hl;
    AdvancedValues advanced = LoadTimeAdvancedPage();
    DnsSnapshot dnsSnapshot;

    bool operator==(const SettingsPages&) const = default;
};

// The text of an address group: each box trimmed of blanks, joined by "."
// (four empty boxes give "...").
std::string AddressText(const Octets& boxes);

// What the window copies into a text field from a box: the UTF-8 text
// converted to Latin-1. A character outside Latin-1 is refused with a
// message naming `what` (the field stays as it was), never sent as "?".
// `what` is the field's English name, marked with SETWRIGHT_TRANSLATE_NOOP;
// the message names it in the program's language.
std::optional<WizMessage> TextFromUtf8(std::string_view utf8, std::string_view what,
                                       std::string* latin1);
