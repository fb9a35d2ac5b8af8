// Reading the settings pages: the reads of each product kind in order, each
// read's repeat and message, what a failed read leaves on its page, the
// string window, and the progress a dead appliance shows.
#include "logic/network_pages.h"
#include "logic/remote_pages.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// Expected call-log lines for each group of reads. A kind's expected log is its groups joined in
// order. GetInt lines carry "t64" or "t10", and each string read asks for a 2048-byte window.
const Log kWanReads = {"GetWan"};
// Read only for kinds 2 and 4 in the plan table, between the WAN read and the Ferrylink reads.
const Log kWan2Reads = {
    "GetInt 9A00:9A30 t64",          "GetInt 9A00:9A40 t64",
    "GetInt 9A00:9A60 t64",          "GetString 9A00:9AB0 size 2048",
    "GetString 9A00:9218 size 2048", "GetString 9A00:9AC0 size 2048",
    "GetString 9A00:9AC1 size 2048", "GetInt 9A00:9A70 t64",
};
const Log kFlReads = {"GetFl", "GetInt 8400:8410 t10"};  // DHCP on LAN: Ferrylink usable
// The Harborline reads go in this order: token, client id, proxy account, proxy password, proxy
// address, server. The ids namespace gives the matching items.
const Log kHlReads = {
    "GetString 0200:02E7 size 2048", "GetString 0200:02E5 size 2048",
    "GetString 0200:02EE size 2048", "GetString 0200:02EF size 2048",
    "GetString 0200:02ED size 2048", "GetString 0200:02E1 size 2048",
};
const Log kLanReads = {"GetLan"};
// The device name read comes after the LAN read. FailedLanReadReturnsToPage1BeforeTheDeviceName
// shows that two failed LAN reads stop preparation before this read.
const Log kNameReads = {"GetString 0200:02B0 size 2048"};

// Concatenates the call-log groups in the order given; an empty list yields an empty log.
Log Join(std::initializer_list<Log> parts)
{
    Log all;
    for (const Log& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct PlanCase {
    int kind;
    Log reads;
};

class PreparePlanTable : public testing::TestWithParam<PlanCase> { };

// Uses a bare state rather than Prepared, so app.log still holds the reads. With every value
// present, no message is produced and preparation does not go back to page 1.
TEST_P(PreparePlanTable, ReadsInTheKindsOrder)
{
    ScriptedAppliance app;
    FillAppliance(app);
    WizardState s;
    s.sFirmware = "x (" + std::to_string(GetParam().kind) + ")";
    SetProductKind(s);
    const PreparedPages p = PrepareConfigPages(&app, s, {});
    EXPECT_EQ(app.log, GetParam().reads);
    EXPECT_TRUE(p.messages.empty());
    EXPECT_FALSE(p.backToPage1);
}

// Kind 5 skips both WAN2 and LAN. Kinds 2 and 4 add WAN2 between WAN and Ferrylink. The test names
// come out as Kind0, Kind2, Kind4 and Kind5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreparePlanTable,
    testing::Values(
        PlanCase{0, Join({kWanReads, kFlReads, kHlReads, kLanReads, kNameReads})},
        PlanCase{2, Join({kWanReads, kWan2Reads, kFlReads, kHlReads, kLanReads, kNameReads})},
        PlanCase{4, Join({kWanReads, kWan2Reads, kFlReads, kHlReads, kLanReads, kNameReads})},
        PlanCase{5, Join({kWanReads, kFlReads, kHlReads, kNameReads})}),
    [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

// One read fails (script per call); what the preparation says and calls.
struct ReadCase {
    const char* name;
    const char* key;  // the failing call
    // One scripted result per call of the key, in order. Once the script runs out the call answers
    // normally: {3} makes the first GetLan fail and its repeat succeed, giving 2 calls and no
    // message.
    std::deque<int32_t> results;
    // Counted with Lines(key). The key lacks the " size 2048" suffix, yet each string attempt
    // still counts.
    int calls;         // calls of that read
    const char* text;  // message, "" for none
    MsgIcon icon;
};

// Every failed read is tried exactly twice, except the server text. Only a second failure of LAN,
// WAN or the device name produces a message, and one failure of any result code gives none
// (WanOnce uses 2). Every other read failing twice leaves its page quietly.
const ReadCase kReads[] = {
    {"LanTwice", "GetLan", {3, 3}, 2, "Communication broken... ", MsgIcon::Error},
    {"LanOnce", "GetLan", {3}, 2, "", MsgIcon::None},
    {"WanTwice",
     "GetWan",
     {3, 3},
     2,
     "Failed to get WAN/UPLINK Configuration from device...",
     MsgIcon::Information},
    {"WanOnce", "GetWan", {2}, 2, "", MsgIcon::None},
    {"DeviceNameTwice",
     "GetString 0200:02B0",
     {3, 3},
     2,
     "Failed to get Device Name - will continue anyway... ",
     MsgIcon::Error},
    {"FerrylinkTwice", "GetFl", {3, 3}, 2, "", MsgIcon::None},
    {"TokenTwice", "GetString 0200:02E7", {3, 3}, 2, "", MsgIcon::None},
    // The catalogue repeats a 1 itself, the page once more: four calls.
    {"ServerRefused", "GetString 0200:02E1", {1, 1, 1, 1}, 4, "", MsgIcon::None},
    {"PinTwice", "GetString 9A00:9AB0", {3, 3}, 2, "", MsgIcon::None},
    {"Wan2AddressTwice", "GetInt 9A00:9A30", {3, 3}, 2, "", MsgIcon::None},
    {"DhcpOnLanTwice", "GetInt 8400:8410", {3, 3}, 2, "", MsgIcon::None},
};

class ReadFailures : public testing::TestWithParam<ReadCase> { };

// Kind 2 is used so that every read group, WAN2 included, takes place before the failing read is
// checked.
TEST_P(ReadFailures, RepeatOnceAndReport)
{
    const ReadCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    app.Fail(c.key, c.results);
    WizardState s;
    s.sFirmware = "x (2)";
    SetProductKind(s);
    const PreparedPages p = PrepareConfigPages(&app, s, {});
    EXPECT_EQ(int(app.Lines(c.key).size()), c.calls);
    // An empty text means no message is expected. Any message must carry the fixed caption.
    if (*c.text) {
        ASSERT_EQ(p.messages.size(), 1u);
        EXPECT_EQ(p.messages[0].text, c.text);
        EXPECT_EQ(p.messages[0].icon, c.icon);
        EXPECT_EQ(p.messages[0].caption, "Appliance Setwright");
    } else {
        EXPECT_TRUE(p.messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadFailures, testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

// Kind 0 does read the LAN settings. After both LAN attempts fail, backToPage1 is set and the
// device name read never goes out.
TEST(Prepare, FailedLanReadReturnsToPage1BeforeTheDeviceName)
{
    ScriptedAppliance app;
    FillAppliance(app);
    app.Fail("GetLan", {3, 3});
    WizardState s;
    s.sFirmware = "x (0)";
    SetProductKind(s);
    s.bLoadPages = true;
    PreparedPages p = PrepareConfigPages(&app, s, {});
    EXPECT_TRUE(p.backToPage1);
    EXPECT_FALSE(app.Logged("GetString 0200:02B0"));
    ApplyPreparedPages(s, std::move(p));
    EXPECT_TRUE(s.bLoadPages);  // read again next time
}

// Kind 5 has no LAN read, so the LAN address stays unknown. The device name is still read and
// shown as known.
TEST(Prepare, Kind5ReadsNoLanAndStillTheDeviceName)
{
    ScriptedAppliance app;
    FillAppliance(app);
    app.strings[ids::DeviceName] = "gw5";
    const WizardState s = Prepared(app, 5);
    EXPECT_FALSE(s.bLoadPages);
    EXPECT_FALSE(s.pages.lan.ip.known);
    EXPECT_EQ(s.pages.lan.deviceName, (TextField{"gw5", true}));
}

// Kind 2 with every read succeeding. The LAN and WAN values expected here come from
// ScriptedAppliance's own defaults, not from FillAppliance.
TEST(Prepare, FilledPagesAndFlags)
{
    ScriptedAppliance app;
    FillAppliance(app);
    const WizardState s = Prepared(app, 2);
    const SettingsPages& p = s.pages;
    EXPECT_EQ(s.LanIpAddr, ScriptedAppliance::Ip(192, 168, 0, 1));
    EXPECT_EQ(p.lan.ip.boxes, (Octets{"192", "168", "0", "1"}));
    EXPECT_EQ(p.lan.netmask.boxes, (Octets{"255", "255", "255", "0"}));
    EXPECT_EQ(p.wan.mode.Text(), "Static");
    EXPECT_EQ(p.wan.gateway.boxes, (Octets{"10", "1", "1", "1"}));
    EXPECT_EQ(p.wan2.ip.boxes, (Octets{"100", "64", "0", "2"}));
    EXPECT_EQ(p.wan2.mode.entries, std::vector<std::string>{"PPP"});
    EXPECT_EQ(p.wan2.mode.index, 0);
    EXPECT_EQ(p.wan2.apn, (TextField{"internet", true}));
    EXPECT_TRUE(s.FlConfigRead);
    // FlByName is true because the Ferrylink server text read is a host name, which goes into
    // hostName rather than the boxes.
    EXPECT_TRUE(s.FlByName);
    EXPECT_EQ(p.fl.server.hostName, "fl.example.net");
    EXPECT_EQ(p.fl.status,
              "Ferrylink is only used when you connect to an Ferrylink Server.\r\r"
              "To disable the Ferrylink functionality - clear the FL Server field.");
    EXPECT_EQ(p.advanced.dhcpOnLan.entries,
              (std::vector<std::string>{"Off", "Manual or Auto", "FL- Controlled"}));
    EXPECT_EQ(p.advanced.dhcpOnLan.index, 1);
    EXPECT_TRUE(s.HlAvailable);
    EXPECT_TRUE(s.HlByName);
    EXPECT_FALSE(s.ProxyByName);
    EXPECT_EQ(p.hl.proxy.boxes, (Octets{"10", "9", "9", "9"}));
    EXPECT_EQ(p.lan.deviceName, (TextField{"", true}));
    EXPECT_TRUE(p.lan.deviceNameEditable);
    EXPECT_EQ(p.lan.deviceNameToolTip, "Only use FQDN naming for the Device Name!!");
}

TEST(Prepare, DeviceNameOfTheApplianceIsShownFixed)
{
    ScriptedAppliance app;
    FillAppliance(app);
    app.strings[ids::DeviceName] = "router7";
    // A non-empty name read from the appliance makes the field fixed and switches the tooltip to
    // the GUI text.
    const WizardState s = Prepared(app, 0);
    EXPECT_FALSE(s.pages.lan.deviceNameEditable);
    EXPECT_EQ(s.pages.lan.deviceNameToolTip,
              "Device Name can only be changed from the Graphical User Interface (GUI) or from "
              "Factory default!!");
}

// A value longer than the old 300-byte window arrives whole.
TEST(Prepare, LongStringsAreNotCut)
{
    ScriptedAppliance app;
    FillAppliance(app);
    const std::string longToken(1500, 't');
    // 1500 characters is under the 2048-byte window of the string reads, so the whole token
    // arrives.
    app.strings[ids::HLDomainToken] = longToken;
    const WizardState s = Prepared(app, 0);
    EXPECT_EQ(s.pages.hl.token.text, longToken);
}

// The library cuts the WAN texts at 300 bytes: such a credential is not
// taken for the appliance's own.
TEST(Prepare, CutPppCredentialIsNotKnown)
{
    ScriptedAppliance app;
    FillAppliance(app);
    app.wanMode = 2;
    app.pppUser = "isp-user";
    // The password is 400 characters, longer than the library's 300-byte cut. It is therefore
    // marked unknown, while the 8-character user stays known.
    app.pppPassword = std::string(400, 'p');
    const WizardState s = Prepared(app, 0);
    EXPECT_EQ(s.pages.wan.user, (TextField{"isp-user", true}));
    EXPECT_FALSE(s.pages.wan.password.known);
    EXPECT_FALSE(WanPageControls(s.pages.wan).pair);
}

// Every call of a dead appliance's preparation is announced first, and
// says which read it is.
TEST(Prepare, DeadApplianceShowsEachRead)
{
    ScriptedAppliance app;
    // A dead appliance fails every call, so each read is made twice. Kind 0 has no WAN2, which
    // makes the first four announcements WAN twice and Ferrylink twice.
    app.dead = true;
    WizardState s;
    s.sFirmware = "x (0)";
    SetProductKind(s);
    Log progress;
    SettingsContext ctx;
    ctx.progress = [&](const std::string& text) {
        EXPECT_EQ(app.log.size(), progress.size()) << "a call went out unannounced before " << text;
        progress.push_back(text);
    };
    (void)PrepareConfigPages(&app, s, ctx);
    EXPECT_EQ(progress.size(), app.log.size());
    const Log firstFour(progress.begin(), progress.begin() + 4);
    EXPECT_EQ(
        firstFour,
        (Log{"Reading the WAN/UPLINK settings...", "Reading the WAN/UPLINK settings again...",
             "Reading the Ferrylink settings...", "Reading the Ferrylink settings again..."}));
    // The fifth call is the Harborline token read, so the DHCP-on-LAN read in kFlReads does not
    // follow a failed Ferrylink read.
    EXPECT_EQ(progress[4], "Reading HLDomainToken...");
    // The two failed LAN reads end preparation before the device name, so the LAN repeat is the
    // last announcement.
    EXPECT_EQ(progress.back(), "Reading the LAN address again...");
}

// What the Ferrylink page says, by the read's result and the mode bytes.
struct FlCase {
    const char* name;
    // Scripted for both GetFl attempts; 0 means no failure is scripted.
    int32_t rc;  // result of both reads
    // The mode bytes placed on the scripted appliance, which the Ferrylink page judges after a
    // successful read.
    uint8_t current, capable;
    int kind;
    // rejected is compared with FlRejected. usable is compared with FlConfigRead and the frame,
    // and also decides whether the DHCP list has three entries or two.
    bool rejected, usable;
    const char* status;
};

// Cases by mode bytes: current 1 with capable 1 is usable, current 2 is a server, and capable 0
// means no certificate. Result 1 refuses; only kind 2 sets FlRejected, kind 4 does not. Result 3
// leaves the bytes unjudged, so NoAnswer gets no certificate text although capable is 0.
const FlCase kFl[] = {
    {"Usable", 0, 1, 1, 0, false, true,
     "Ferrylink is only used when you connect to an Ferrylink Server.\r\rTo disable the "
     "Ferrylink functionality - clear the FL Server field."},
    {"Server", 0, 2, 1, 0, false, false, "The appliance is an Ferrylink Server."},
    {"NoCertificate", 0, 1, 0, 0, false, false,
     "The \"Factory Certificate\" on the appliance is not installed.\r\rThis certificate is "
     "needed for the Ferrylink functionality to work, but will not affect standard VPN "
     "tunneling features.\rThe certificate must be installed. Please contact your local "
     "representative for instructions on how to proceed if Ferrylink functionality is "
     "required."},
    {"RefusedKind2", 1, 1, 1, 2, true, false,
     "The firmware on the appliance does not support Ferrylink.\r\rPlease contact your point of "
     "purchase if Ferrylink functionality is required."},
    {"RefusedKind4", 1, 1, 1, 4, false, false,
     "The firmware on the appliance does not support Ferrylink.\r\rPlease contact your point of "
     "purchase if Ferrylink functionality is required."},
    // Mode bytes that were never read are not judged.
    {"NoAnswer", 3, 1, 0, 0, false, false,
     "The Ferrylink settings could not be read from the appliance (CV_COMMUNICATION_BROKEN)."
     "\r\rThey are left as they are on the appliance."},
};

class FerrylinkAvailability : public testing::TestWithParam<FlCase> { };

TEST_P(FerrylinkAvailability, StatusAndDhcpList)
{
    const FlCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    app.flCurrent = c.current;
    app.flCapable = c.capable;
    if (c.rc != 0)
        app.Fail("GetFl", {c.rc, c.rc});
    const WizardState s = Prepared(app, c.kind);
    EXPECT_EQ(s.FlRejected, c.rejected);
    EXPECT_EQ(s.FlConfigRead, c.usable);
    EXPECT_EQ(s.pages.fl.status, c.status);
    EXPECT_EQ(FlFrameControls(s).frame, c.usable);
    // Without usable Ferrylink the DHCP list loses its third entry. Index 1 still fits, which
    // keeps the read value 1 selected.
    EXPECT_EQ(s.pages.advanced.dhcpOnLan.entries.size(), c.usable ? 3u : 2u);
    EXPECT_EQ(s.pages.advanced.dhcpOnLan.index, 1);
}

INSTANTIATE_TEST_SUITE_P(Ferrylink, FerrylinkAvailability, testing::ValuesIn(kFl),
                         [](const auto& info) { return std::string(info.param.name); });

// How a server text read (or preset) is shown.
struct ServerCase {
    const char* name;
    // The server text the GetFl read returns.
    const char* read;
    // StartOptions.sFlServer. When it is non-empty it replaces the read text, as in
    // PresetHostName.
    const char* preset;
    bool byName;
    Octets boxes;
    const char* hostName;
};

const ServerCase kServers[] = {
    {"Address", "10.0.0.20", "", false, {"10", "0", "0", "20"}, ""},
    {"ZeroAddress", "0.0.0.0", "", false, {"", "", "", ""}, ""},
    {"HostName", "fl.example.net", "", true, {"", "", "", ""}, "fl.example.net"},
    {"PresetHostName", "10.0.0.20", "fl.corp", true, {"", "", "", ""}, "fl.corp"},
    {"Empty", "", "", false, {"", "", "", ""}, ""},
};

class FerrylinkServerShown : public testing::TestWithParam<ServerCase> { };

TEST_P(FerrylinkServerShown, ModeAndBoxes)
{
    const ServerCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    app.flServer = c.read;
    StartOptions o;
    o.sFlServer = c.preset;
    const WizardState s = Prepared(app, 0, o);
    EXPECT_EQ(s.FlByName, c.byName);
    EXPECT_EQ(s.pages.fl.server.boxes, c.boxes);
    EXPECT_EQ(s.pages.fl.server.hostName, c.hostName);
}

INSTANTIATE_TEST_SUITE_P(Ferrylink, FerrylinkServerShown, testing::ValuesIn(kServers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Prepare, HarborlinePresets)
{
    ScriptedAppliance app;
    FillAppliance(app);
    // Both token attempts fail, which on its own would grey the token.
    app.Fail("GetString 0200:02E7", {3, 3});  // the token read fails
    StartOptions o;
    o.sHlToken = "preset-token";
    o.sHlServer = "10.20.30.40";
    const WizardState s = Prepared(app, 0, o);
    // The preset counts as typed: shown and usable though the read failed.
    EXPECT_EQ(s.pages.hl.token, (TextField{"preset-token", true}));
    EXPECT_TRUE(HlFrameControls(s).token);
    // The preset server is an address, so it goes into the boxes and HlByName stays false,
    // whatever the read text was.
    EXPECT_FALSE(s.HlByName);
    EXPECT_EQ(s.pages.hl.server.boxes, (Octets{"10", "20", "30", "40"}));
}

TEST(Prepare, DhcpOnLanValueTheListCannotShowIsKept)
{
    ScriptedAppliance app;
    FillAppliance(app);
    // 7 has no entry in the DHCP-on-LAN list.
    app.ints[ids::DHCPonLAN] = 7;
    const WizardState s = Prepared(app, 0);
    EXPECT_EQ(s.pages.advanced.dhcpOnLan.index, -1);
    // Index -1 shows no entry, yet ValueToWrite still returns the read value 7 unless the user
    // picks one.
    EXPECT_EQ(s.pages.advanced.dhcpOnLan.ValueToWrite(), 7);
}

}  // namespace
