// An appliance with every setting the pages read, and a wizard state that
// has chosen it and read its settings, for the settings pages' tests.
#pragma once

#include "logic/discovery.h"
#include "logic/prepare.h"
#include "scripted_appliance.h"

#include <string>

// Parameter ids as the catalogue gives them (subject, item).
namespace ids {
// FillAppliance stores its values under these ids, and tests override single entries through them.
// Their hex pairs also appear in the expected call logs; for example, DeviceName is logged as
// "GetString 0200:02B0".
inline constexpr ScriptedAppliance::Id DeviceName{0x0200, 0x02B0};
inline constexpr ScriptedAppliance::Id HLServerAddr{0x0200, 0x02E1};
inline constexpr ScriptedAppliance::Id HLDomainToken{0x0200, 0x02E7};
inline constexpr ScriptedAppliance::Id HLClientID{0x0200, 0x02E5};
inline constexpr ScriptedAppliance::Id HLWebProxyAddr{0x0200, 0x02ED};
inline constexpr ScriptedAppliance::Id HLWebProxyAccount{0x0200, 0x02EE};
inline constexpr ScriptedAppliance::Id HLWebProxyPassword{0x0200, 0x02EF};
inline constexpr ScriptedAppliance::Id DHCPonLAN{0x8400, 0x8410};
inline constexpr ScriptedAppliance::Id MasterDNSIP{0x8300, 0x8350};
inline constexpr ScriptedAppliance::Id MasterDNSDomain{0x8300, 0x8351};
inline constexpr ScriptedAppliance::Id MasterDNSSubnet{0x8300, 0x8353};
inline constexpr ScriptedAppliance::Id PrimaryDNSIP{0x8300, 0x8331};
inline constexpr ScriptedAppliance::Id SecondaryDNSIP{0x8300, 0x8330};
inline constexpr ScriptedAppliance::Id DNSServerAccess{0x8300, 0x8360};
inline constexpr ScriptedAppliance::Id DNSUseISPAssigned{0x8300, 0x8320};
inline constexpr ScriptedAppliance::Id DNSProxy{0x8300, 0x8310};
inline constexpr ScriptedAppliance::Id WAN2IP{0x9A00, 0x9A30};
inline constexpr ScriptedAppliance::Id WAN2MASK{0x9A00, 0x9A40};
inline constexpr ScriptedAppliance::Id WAN2GW{0x9A00, 0x9A60};
inline constexpr ScriptedAppliance::Id WAN2Mode{0x9A00, 0x9A70};
inline constexpr ScriptedAppliance::Id WAN2MobilePIN{0x9A00, 0x9AB0};
inline constexpr ScriptedAppliance::Id WAN2APN{0x9A00, 0x9218};
inline constexpr ScriptedAppliance::Id WAN2WIFISSID{0x9A00, 0x9AC0};
inline constexpr ScriptedAppliance::Id WAN2WIFIKEY{0x9A00, 0x9AC1};
}  // namespace ids

// Fills the scripted appliance's string and integer tables so that every keyed read the settings
// pages make finds a value. Tests then change single entries, for example DeviceName = "router7"
// or DHCPonLAN = 7, to steer one page.
inline void FillAppliance(ScriptedAppliance& app)
{
    using A = ScriptedAppliance;
    app.flServer = "fl.example.net";
    // An empty name is what keeps the device name editable with the FQDN tooltip in
    // FilledPagesAndFlags. A non-empty name makes it fixed instead.
    app.strings[ids::DeviceName] = "";
    app.strings[ids::HLDomainToken] = "tok1";
    app.strings[ids::HLClientID] = "app1";
    app.strings[ids::HLWebProxyAccount] = "pxuser";
    app.strings[ids::HLWebProxyPassword] = "pxpass";
    app.strings[ids::HLWebProxyAddr] = "10.9.9.9";
    app.strings[ids::HLServerAddr] = "hl.example.net";
    app.strings[ids::WAN2MobilePIN] = "1234";
    app.strings[ids::WAN2APN] = "internet";
    app.strings[ids::WAN2WIFISSID] = "ssid1";
    app.strings[ids::WAN2WIFIKEY] = "key1";
    app.strings[ids::MasterDNSDomain] = "corp.local";
    app.strings[ids::MasterDNSSubnet] = "10.0.0.0/8";
    // Read as index 1 of the DHCP-on-LAN list. Both the load tests and the Ferrylink cases expect
    // index 1 from this value.
    app.ints[ids::DHCPonLAN] = 1;
    // A::Ip packs four octets into the integer a GetInt read returns. This address comes back on
    // the WAN2 page as the boxes "100", "64", "0", "2".
    app.ints[ids::WAN2IP] = A::Ip(100, 64, 0, 2);
    app.ints[ids::WAN2MASK] = A::Ip(255, 255, 255, 252);
    app.ints[ids::WAN2GW] = A::Ip(100, 64, 0, 1);
    app.ints[ids::WAN2Mode] = A::Ip(2, 0, 0, 0);
    app.ints[ids::MasterDNSIP] = A::Ip(10, 0, 0, 53);
    app.ints[ids::PrimaryDNSIP] = A::Ip(8, 8, 8, 8);
    app.ints[ids::SecondaryDNSIP] = A::Ip(8, 8, 4, 4);
    app.ints[ids::DNSUseISPAssigned] = 1;
    app.ints[ids::DNSServerAccess] = 2;
    app.ints[ids::DNSProxy] = 1;
}

// A state that chose an appliance of `kind` (logged in with the factory
// password) and read its settings; the log is cleared after the reads.
inline WizardState Prepared(ScriptedAppliance& app, int kind, const StartOptions& options = {},
                            std::vector<WizMessage>* messages = nullptr)
{
    WizardState s;
    // The kind goes into the firmware text in parentheses, and SetProductKind sets the product
    // kind from it. The reads and writes per kind depend on that product kind. Other tests use "x
    // (2)", so only the parenthesised number matters to them.
    s.sFirmware = "4.2.1 (" + std::to_string(kind) + ")";
    SetProductKind(s);
    // The selected MAC is the same one written in kSetup of the save tests. It shows up there as a
    // login password in the password step.
    const uint8_t mac[6] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    std::copy(mac, mac + 6, s.abSelectedMac);
    // ApplyPreparedPages clears this flag after a full read (Kind5 test expects false). A failed
    // LAN read leaves it set so the pages are read again.
    s.bLoadPages = true;
    // Marks the login as made with the factory password. Finish's password step replaces that
    // password only in this case.
    s.login.bDefaultPassword = true;
    // The options given and no progress callback.
    SettingsContext ctx{options, {}};
    PreparedPages p = PrepareConfigPages(&app, s, ctx);
    // The messages are copied out before p is moved into the state, because after the move p's
    // contents are no longer relied on.
    if (messages)
        *messages = p.messages;
    ApplyPreparedPages(s, std::move(p));
    // Clearing the log lets save tests compare app.log against the writes alone, without the
    // preparation's reads.
    app.log.clear();
    return s;
}
