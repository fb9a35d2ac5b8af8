// The Advanced page: its reads, the DNS writes and their order, Apply's
// failure path, the snapshot that decides Back's question, and the
// factory reset.
#include "logic/advanced_settings.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// A state on page 8 of a kind-0 appliance.
WizardState OnAdvancedPage(ScriptedAppliance& app)
{
    // Entering the page performs its reads, and the DnsSettingsChanged call that follows seeds the
    // snapshot with the values just read, so later comparisons start from the entry state.
    WizardState s = Prepared(app, 0);
    EnterAdvancedPage(&app, {}, &s.pages.advanced);
    (void)DnsSettingsChanged(&s.pages.dnsSnapshot, s.pages.advanced);
    // Cleared so a test sees only the calls made after entering the page.
    app.log.clear();
    return s;
}

// The writes Apply makes from FillAppliance's values; their order differs from the read order,
// since access (8360) and proxy (8310) go out before the two server addresses.
const Log kDnsWrites = {
    "SetInt 8300:8350 t64 10.0.0.53",
    "SetString 8300:8351 \"corp.local\"",
    "SetString 8300:8353 \"10.0.0.0/8\"",
    "SetInt 8300:8320 t1 1",
    "SetInt 8300:8360 t10 2",
    "SetInt 8300:8310 t1 1",
    "SetInt 8300:8331 t64 8.8.8.8",
    "SetInt 8300:8330 t64 8.8.4.4",
};

// The DHCP item is read first, then the DNS items; each string read asks for a 2048-byte buffer.
TEST(AdvancedValues, EnteringReadsDhcpThenDnsInOrder)
{
    ScriptedAppliance app;
    FillAppliance(app);
    WizardState s = Prepared(app, 0);
    EnterAdvancedPage(&app, {}, &s.pages.advanced);
    EXPECT_EQ(app.log,
              (Log{
                  "GetInt 8400:8410 t10",
                  "GetInt 8300:8350 t64",
                  "GetString 8300:8351 size 2048",
                  "GetString 8300:8353 size 2048",
                  "GetInt 8300:8320 t1",
                  "GetInt 8300:8331 t64",
                  "GetInt 8300:8330 t64",
                  "GetInt 8300:8360 t10",
                  "GetInt 8300:8310 t1",
              }));
    const AdvancedValues& p = s.pages.advanced;
    // Address values are split into four octet texts; 8300:8330 fills the secondary server boxes.
    EXPECT_EQ(p.masterDns, (AddressField{{"10", "0", "0", "53"}, true}));
    EXPECT_EQ(p.domain, (TextField{"corp.local", true}));
    EXPECT_EQ(p.useIsp.Text(), "Yes");
    EXPECT_EQ(p.secondaryDns.boxes, (Octets{"8", "8", "4", "4"}));
    EXPECT_EQ(p.access.Text(), "Never Use VPN Tunnel");
    EXPECT_EQ(p.proxy.Text(), "Enable");
    EXPECT_EQ(p.dhcpOnLan.Text(), "Manual or Auto");
    EXPECT_EQ(AdvancedPageCaptions(s),
              (AdvancedCaptions{"Click here to reset the appliance to Factory Default.",
                                "DNS on LAN/DEV1", "DHCP on LAN/DEV1"}));
}

TEST(AdvancedValues, ApplyWritesTheDnsFieldsInOrderThenDhcp)
{
    ScriptedAppliance app;
    FillAppliance(app);
    const WizardState s = OnAdvancedPage(app);
    // The DHCP write comes last, after all eight DNS writes.
    const AdvancedWrite w = WriteAdvancedPage(&app, s, {});
    Log expected = kDnsWrites;
    expected.push_back("SetInt 8400:8410 t10 1");
    EXPECT_EQ(app.log, expected);
    EXPECT_TRUE(w.ok);
    EXPECT_TRUE(w.messages.empty());
}

TEST(AdvancedValues, ApplyStopsBeforeDhcpWhenADnsWriteFails)
{
    ScriptedAppliance app;
    FillAppliance(app);
    const WizardState s = OnAdvancedPage(app);
    // A single failing domain write does not stop the other DNS writes; it only marks the DNS step
    // failed, which skips the DHCP write and names the first failing item.
    app.Fail("SetString 8300:8351", {3});
    const AdvancedWrite w = WriteAdvancedPage(&app, s, {});
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(app.log, kDnsWrites);  // all eight made, no "DHCPonLAN"
    EXPECT_EQ(w.dns.failedItem, "MasterDNSDomain");
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0].text, "Failed to set the DNS parametre!!");
    EXPECT_EQ(w.messages[0].icon, MsgIcon::Information);
}

TEST(AdvancedValues, ApplyReportsAFailedDhcpWrite)
{
    ScriptedAppliance app;
    FillAppliance(app);
    const WizardState s = OnAdvancedPage(app);
    app.Fail("SetInt 8400:8410", {3});
    const AdvancedWrite w = WriteAdvancedPage(&app, s, {});
    EXPECT_FALSE(w.ok);
    ASSERT_EQ(w.messages.size(), 1u);
    // Result code 3 is reported by its name, CV_COMMUNICATION_BROKEN.
    EXPECT_EQ(w.messages[0].text, "Failed to set DHCP on LAN/DEV1: CV_COMMUNICATION_BROKEN");
}

// Each page-8 read failing in turn: greyed and left out of Apply.
struct DnsReadCase {
    const char* name;
    const char* readKey;
    Log absent;  // writes that must not happen
    bool (*greyed)(const AdvancedValues&);
};

const DnsReadCase kDnsReads[] = {
    // The master address's failure leaves domain and subnet unread too.
    {"MasterDns",
     "GetInt 8300:8350",
     {"SetInt 8300:8350", "SetString 8300:8351", "SetString 8300:8353"},
     [](const AdvancedValues& p) {
         return !p.masterDns.known && !p.domain.known && !p.subnet.known;
     }},
    {"Domain",
     "GetString 8300:8351",
     {"SetString 8300:8351"},
     [](const AdvancedValues& p) { return !p.domain.known && p.subnet.known; }},
    {"Subnet",
     "GetString 8300:8353",
     {"SetString 8300:8353"},
     [](const AdvancedValues& p) { return !p.subnet.known; }},
    {"UseIsp",
     "GetInt 8300:8320",
     {"SetInt 8300:8320"},
     [](const AdvancedValues& p) { return !p.useIsp.known && p.useIsp.index == -1; }},
    {"Primary",
     "GetInt 8300:8331",
     {"SetInt 8300:8331"},
     [](const AdvancedValues& p) { return !p.primaryDns.known && p.primaryDns.boxes == Octets{}; }},
    {"Secondary",
     "GetInt 8300:8330",
     {"SetInt 8300:8330"},
     [](const AdvancedValues& p) { return !p.secondaryDns.known; }},
    {"Access",
     "GetInt 8300:8360",
     {"SetInt 8300:8360"},
     [](const AdvancedValues& p) { return !p.access.known; }},
    {"Proxy",
     "GetInt 8300:8310",
     {"SetInt 8300:8310"},
     [](const AdvancedValues& p) { return !p.proxy.known; }},
    // A failed DHCP read is no "Off" to write.
    {"DhcpOnLan",
     "GetInt 8400:8410",
     {"SetInt 8400:8410"},
     [](const AdvancedValues& p) { return !p.dhcpOnLan.known && p.dhcpOnLan.index == -1; }},
};

class DnsReadFailure : public testing::TestWithParam<DnsReadCase> { };

TEST_P(DnsReadFailure, GreyedAndNotWritten)
{
    const DnsReadCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    WizardState s = Prepared(app, 0);
    // Fail queues one result per matching call, so the first two calls of this read return 3.
    app.Fail(c.readKey, {3, 3});
    EnterAdvancedPage(&app, {}, &s.pages.advanced);
    EXPECT_TRUE(c.greyed(s.pages.advanced));
    app.log.clear();
    const AdvancedWrite w = WriteAdvancedPage(&app, s, {});
    EXPECT_TRUE(w.ok);
    for (const std::string& key : c.absent)
        EXPECT_FALSE(app.Logged(key)) << key;
    // A full Apply makes nine writes (eight DNS, one DHCP); each row takes away what it leaves
    // out, e.g. six writes when the master address read fails.
    EXPECT_EQ(app.log.size(), 9 - c.absent.size());
}

INSTANTIATE_TEST_SUITE_P(Reads, DnsReadFailure, testing::ValuesIn(kDnsReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdvancedValues, ListValueItCannotShowGoesBackUnlessPicked)
{
    ScriptedAppliance app;
    FillAppliance(app);
    // 9 and 2 lie outside what the access and DHCP lists can show, so their indexes end up -1.
    app.ints[ids::DNSServerAccess] = 9;
    app.ints[ids::DHCPonLAN] = 2;
    app.Fail("GetFl", {3, 3});  // Ferrylink unusable: two DHCP entries
    WizardState s = Prepared(app, 0);
    EnterAdvancedPage(&app, {}, &s.pages.advanced);
    EXPECT_EQ(s.pages.advanced.access.index, -1);
    EXPECT_EQ(s.pages.advanced.dhcpOnLan.index, -1);
    app.log.clear();
    (void)WriteAdvancedPage(&app, s, {});
    // With no entry picked, Apply writes back the raw value it read.
    EXPECT_EQ(app.Lines("SetInt 8300:8360"), Log{"SetInt 8300:8360 t10 9"});
    EXPECT_EQ(app.Lines("SetInt 8400:8410"), Log{"SetInt 8400:8410 t10 2"});

    // Once an entry is picked, its index is what gets written.
    s.pages.advanced.access.index = 1;
    s.pages.advanced.dhcpOnLan.index = 0;
    app.log.clear();
    (void)WriteAdvancedPage(&app, s, {});
    EXPECT_EQ(app.Lines("SetInt 8300:8360"), Log{"SetInt 8300:8360 t10 1"});
    EXPECT_EQ(app.Lines("SetInt 8400:8410"), Log{"SetInt 8400:8410 t10 0"});
}

// DnsSettingsChanged compares the page with the snapshot and, on a difference, makes the page the
// new snapshot, so a second call with no edits returns false.
TEST(AdvancedValues, SnapshotDecidesBacksQuestion)
{
    ScriptedAppliance app;
    FillAppliance(app);
    WizardState s = OnAdvancedPage(app);
    DnsSnapshot& snap = s.pages.dnsSnapshot;
    AdvancedValues& p = s.pages.advanced;
    EXPECT_FALSE(DnsSettingsChanged(&snap, p));  // nothing changed
    // "053" parses to 53, and domain is set to its current text, so neither counts as a change.
    p.masterDns.boxes[3] = "053";                // the same number
    p.domain.text = "corp.local";
    EXPECT_FALSE(DnsSettingsChanged(&snap, p));
    p.dhcpOnLan.index = 0;  // only the DHCP list
    EXPECT_TRUE(DnsSettingsChanged(&snap, p));
    EXPECT_FALSE(DnsSettingsChanged(&snap, p));  // the change became the snapshot
    p.primaryDns.boxes[0] = "9";
    EXPECT_TRUE(DnsSettingsChanged(&snap, p));
    p.subnet.text = "10.0.0.0/16";
    EXPECT_TRUE(DnsSettingsChanged(&snap, p));
}

TEST(FactoryReset, QuestionDefaultsToCancel)
{
    const WizMessage q = FactoryResetQuestion();
    EXPECT_EQ(q.text,
              "Are You sure you want to reset the configuration ?\n\n"
              "All certificates, tunnels, firewall rules, etc. will be erased,\n"
              "and the IP address and password will be set to default:\n"
              "[10.0.0.1 and tulip]\n\n"
              "Note: reset is only supported for firmware 4081 and later");
    EXPECT_EQ(q.caption, "Reset the configuration");
    EXPECT_EQ(q.icon, MsgIcon::Warning);  // it erases everything
    EXPECT_EQ(q.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(q.defaultButton, MsgAnswer::Cancel);
}

// results lists one return value per Reset call, in order.
struct ResetCase {
    const char* name;
    std::deque<int32_t> results;
    int calls;
    bool reset;
    const char* message;
    MsgIcon icon;
};

// The calls stop at the first 0 or after three; a failure message names the last code, 3 as
// CV_COMMUNICATION_BROKEN and 2 as CV_AUTHENTICATION_FAILED, while success carries no icon.
const ResetCase kResets[] = {
    {"FirstCall", {0}, 1, true, "Configuration is reset", MsgIcon::None},
    {"ThirdCall", {3, 3, 0}, 3, true, "Configuration is reset", MsgIcon::None},
    {"NeverTaken",
     {3, 3, 3},
     3,
     false,
     "Reset failed... CV_COMMUNICATION_BROKEN",
     MsgIcon::Information},
    {"Refused",
     {3, 3, 2},
     3,
     false,
     "Reset failed... CV_AUTHENTICATION_FAILED",
     MsgIcon::Information},
};

class FactoryResetCalls : public testing::TestWithParam<ResetCase> { };

TEST_P(FactoryResetCalls, StopAtTheFirstSuccessAndSaySoOnlyThen)
{
    const ResetCase& c = GetParam();
    ScriptedAppliance app;
    app.Fail("Reset", c.results);
    const FactoryResetResult r = FactoryReset(&app, {});
    // Exactly calls entries in the log proves no further Reset follows a success or the third
    // failure.
    EXPECT_EQ(app.log, Log(size_t(c.calls), "Reset"));
    EXPECT_EQ(r.calls, c.calls);
    EXPECT_EQ(r.reset, c.reset);
    EXPECT_EQ(r.message.text, c.message);
    EXPECT_EQ(r.message.icon, c.icon);
    EXPECT_EQ(r.message.buttons, MsgButtons::Ok);
}

INSTANTIATE_TEST_SUITE_P(Reset, FactoryResetCalls, testing::ValuesIn(kResets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
