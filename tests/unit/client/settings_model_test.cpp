// The settings model against the scripted appliance: each group read whole
// and written back as read, a failed read naming its item, a write sending
// exactly what it was given, and the named parameters in the form a person
// reads them.
#include "scripted_appliance.h"
#include "settings/device_settings.h"

#include <gtest/gtest.h>

namespace {

// Builds the int32_t form the appliance stores an address in. The port test shows the last octet
// lands in the low byte: Ip(0, 0, 0x01, 0xBB) is 443.
int32_t Ip(int a, int b, int c, int d) { return ScriptedAppliance::Ip(a, b, c, d); }

// One group's row, shared by the three GroupTable tests. ReadsWholeAndWritesBackAsRead uses setUp
// and writeBack. FailedReadNamesItsItemOnce uses readKey and failedItem.
// WritesExactlyWhatItIsGiven uses give and written, starting from a default DeviceGroups.
struct GroupCase {
    const char* name;
    SettingsGroup group;
    void (*setUp)(ScriptedAppliance*);  // the appliance's values
    const char* readKey;                // the call whose failure ends the read
    const char* failedItem;             // how the read names it
    const char* writeBack;              // the write of the values as read
    void (*give)(DeviceGroups*);        // other values to write
    const char* written;                // their write
};

// Appliance fields that setUp leaves alone keep their ScriptedAppliance defaults, and the
// writeBack lines show them, such as the LAN mask and the WAN address. Harborline has two rows.
// The second breaks the separate GetInt 0200:02E6 read of the access value, so one group read
// takes more than one call and names each failing item on its own.
const GroupCase kGroups[] = {
    {"Lan", GROUP_LAN, [](ScriptedAppliance* a) { a->lanAddr = Ip(10, 0, 0, 1); }, "GetLan",
     "LAN settings", "SetLan 10.0.0.1/255.255.255.0",
     [](DeviceGroups* g) {
         g->lan = {Ip(172, 16, 0, 1), Ip(255, 255, 0, 0)};
     },
     "SetLan 172.16.0.1/255.255.0.0"},
    {"Wan", GROUP_WAN,
     [](ScriptedAppliance* a) {
         a->wanMode = 2;
         a->pppUser = "user";
         a->pppPassword = "pw";
     },
     "GetWan", "WAN settings", "SetWan 2 \"user\" \"pw\" 10.1.1.2 255.255.255.0 10.1.1.1",
     [](DeviceGroups* g) {
         g->wan = {0, "", "", Ip(192, 0, 2, 7), Ip(255, 255, 255, 0), Ip(192, 0, 2, 1)};
     },
     "SetWan 0 \"\" \"\" 192.0.2.7 255.255.255.0 192.0.2.1"},
    {"Ferrylink", GROUP_FERRYLINK,
     [](ScriptedAppliance* a) {
         a->flCurrent = 1;
         a->flState = 3;
         a->flServer = "fl.example";
     },
     "GetFl", "Ferrylink settings", "SetFl 1 3 \"fl.example\"",
     [](DeviceGroups* g) {
         // The write carries three values and the 1 given here does not appear in it, so the
         // Ferrylink write leaves that field out.
         g->ferrylink = {0, 1, 0, ""};
     },
     "SetFl 0 0 \"\""},
    {"Harborline", GROUP_HARBORLINE,
     [](ScriptedAppliance* a) {
         a->hlServer = "hl.example";
         a->hlToken = "tok";
         a->hlClient = "cid";
         a->ints[{0x0200, 0x02E6}] = 2;
     },
     "GetHl", "Harborline settings", "SetHl \"hl.example\" 0 2 \"tok\" \"cid\" 0",
     [](DeviceGroups* g) {
         g->harborline = {"10.9.8.7", "", "me", 1};
     },
     "SetHl \"10.9.8.7\" 0 1 \"\" \"me\" 0"},
    {"HarborlineAccess", GROUP_HARBORLINE, [](ScriptedAppliance*) {}, "GetInt 0200:02E6",
     "Harborline access", "SetHl \"\" 0 0 \"\" \"\" 0",
     [](DeviceGroups* g) { g->harborline.access = 255; }, "SetHl \"\" 0 255 \"\" \"\" 0"},
    {"Dns", GROUP_DNS,
     [](ScriptedAppliance* a) {
         a->dnsMaster = Ip(10, 0, 0, 53);
         a->dnsDomain = "corp";
         a->dnsSubnet = "10.0.0.0";
         a->dnsUseIsp = 1;
         a->dnsPrimary = Ip(8, 8, 8, 8);
         a->dnsSecondary = Ip(1, 1, 1, 1);
         a->dnsAccess = 2;
     },
     "GetDns", "DNS settings", "SetDns 10.0.0.53 \"corp\" \"10.0.0.0\" 1 8.8.8.8 1.1.1.1 2",
     [](DeviceGroups* g) { g->dns = {Ip(192, 0, 2, 53), "x", "", 0, Ip(9, 9, 9, 9), 0, 1}; },
     "SetDns 192.0.2.53 \"x\" \"\" 0 9.9.9.9 0.0.0.0 1"},
};

class GroupTable : public testing::TestWithParam<GroupCase> { };

// failed starts as "stale", so success must clear it. The log is cleared between read and write,
// so the expected single line proves the write-back is one call carrying the values exactly as
// read.
TEST_P(GroupTable, ReadsWholeAndWritesBackAsRead)
{
    const GroupCase& c = GetParam();
    ScriptedAppliance a;
    c.setUp(&a);
    DeviceGroups g;
    std::string failed = "stale";
    ASSERT_EQ(ReadGroup(&a, c.group, &g, &failed), CV_SUCCESS);
    EXPECT_EQ(failed, "");
    a.log.clear();
    ASSERT_EQ(WriteGroup(&a, c.group, g), CV_SUCCESS);
    EXPECT_EQ(a.log, std::vector<std::string>{c.writeBack});
}

// The broken result reaches the caller unchanged together with the item's name. The read call
// appears once in the log, so ReadGroup itself never retries.
TEST_P(GroupTable, FailedReadNamesItsItemOnce)
{
    const GroupCase& c = GetParam();
    ScriptedAppliance a;
    c.setUp(&a);
    a.Fail(c.readKey, {CV_COMMUNICATION_BROKEN});
    DeviceGroups g;
    std::string failed;
    EXPECT_EQ(ReadGroup(&a, c.group, &g, &failed), CV_COMMUNICATION_BROKEN);
    EXPECT_EQ(failed, c.failedItem);
    EXPECT_EQ(a.Lines(std::string(c.readKey)).size(), 1u) << "a retry is the caller's";
}

// No setUp here: only the log of the write is compared, so the appliance's own values do not
// matter.
TEST_P(GroupTable, WritesExactlyWhatItIsGiven)
{
    const GroupCase& c = GetParam();
    ScriptedAppliance a;
    DeviceGroups g;
    c.give(&g);
    EXPECT_EQ(WriteGroup(&a, c.group, g), CV_SUCCESS);
    EXPECT_EQ(a.log, std::vector<std::string>{c.written});
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupTable, testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

// The library hands back at most 300 bytes of a group text: one that long
// may be cut and must not be written back; one byte shorter is whole.
TEST(GroupText, ATextFillingTheBufferMayBeCut)
{
    // The password is 400 bytes at the appliance but arrives as 300, and is flagged. The 299-byte
    // user arrives whole and is not flagged. A text of exactly 300 bytes is flagged even when
    // whole, because it cannot be told apart from a cut one.
    ScriptedAppliance a;
    a.pppUser = std::string(299, 'u');
    a.pppPassword = std::string(400, 'p');
    WanGroup w;
    ASSERT_EQ(ReadWan(&a, &w), CV_SUCCESS);
    EXPECT_EQ(w.pppUser.size(), 299u);
    EXPECT_FALSE(GroupTextMayBeCut(w.pppUser));
    EXPECT_EQ(w.pppPassword.size(), 300u);
    EXPECT_TRUE(GroupTextMayBeCut(w.pppPassword));
}

// A byte above 0x7F comes back unchanged, so the read does no character conversion.
TEST(GroupText, Latin1BytesPassUnchanged)
{
    ScriptedAppliance a;
    a.flServer = "caf\xE9.example";
    FerrylinkGroup fl;
    ASSERT_EQ(ReadFerrylink(&a, &fl), CV_SUCCESS);
    EXPECT_EQ(fl.server, "caf\xE9.example");
}

// HLServerPort travels as an address item; people read and give the port.
TEST(NamedParam, PortReadsAndWritesAsTheIntegerOfItsFourBytes)
{
    // The item's four bytes Ip(0, 0, 0x01, 0xBB) read as the integer 0x01BB, which is 443. Writing
    // 8443 (0x20FB) sends the bytes 0.0.32.251. ReadNamedItem skips the conversion and returns the
    // raw item, Ip(0, 0, 32, 251).
    ScriptedAppliance a;
    a.ints[{0x0200, 0x02E2}] = Ip(0, 0, 0x01, 0xBB);
    const NamedParam* port = ParamFind("HLServerPort");
    ASSERT_NE(port, nullptr);
    int32_t n = 0;
    std::string text;
    ASSERT_EQ(ReadNamed(&a, *port, &n, &text), CV_SUCCESS);
    EXPECT_EQ(n, 443);
    a.log.clear();
    ASSERT_EQ(WriteNamed(&a, *port, 8443, ""), CV_SUCCESS);
    EXPECT_EQ(a.log, std::vector<std::string>{"SetInt 0200:02E2 t64 0.0.32.251"});
    // The item itself, as the wizard passes it.
    ASSERT_EQ(ReadNamedItem(&a, *port, &n, &text), CV_SUCCESS);
    EXPECT_EQ(n, Ip(0, 0, 32, 251));
}

// results is the queue of answers that Fail gives to successive calls. rc is the expected final
// result, and calls is how many times the call must appear in the log.
struct RetryCase {
    const char* name;
    std::deque<int32_t> results;
    int32_t rc;
    size_t calls;
};

class NamedRetry : public testing::TestWithParam<RetryCase> { };

// A refusal is tried once more; other failures are not.
TEST_P(NamedRetry, ReadAndWriteTryARefusalOnceMore)
{
    const RetryCase& c = GetParam();
    const NamedParam* name = ParamFind("DeviceName");
    ASSERT_NE(name, nullptr);
    ScriptedAppliance a;
    a.strings[{0x0200, 0x02B0}] = "office";
    // Fail matches the key "GetString 0200:02B0", but the logged line also carries the requested
    // size. That is why Lines counts the full "... size 2048" text.
    a.Fail("GetString 0200:02B0", c.results);
    int32_t n = 0;
    std::string text;
    EXPECT_EQ(ReadNamed(&a, *name, &n, &text), c.rc);
    EXPECT_EQ(a.Lines("GetString 0200:02B0 size 2048").size(), c.calls);
    if (c.rc == CV_SUCCESS) {
        EXPECT_EQ(text, "office");
    }

    // A second appliance keeps the write's queued failures and log apart from those of the read.
    ScriptedAppliance w;
    w.Fail("SetString 0200:02B0", c.results);
    EXPECT_EQ(WriteNamed(&w, *name, 0, "lab"), c.rc);
    EXPECT_EQ(w.Lines("SetString 0200:02B0 \"lab\"").size(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Results, NamedRetry,
    testing::Values(RetryCase{"First", {0}, CV_SUCCESS, 1},
                    RetryCase{"RefusedThenTaken", {1, 0}, CV_SUCCESS, 2},
                    RetryCase{"RefusedTwice", {1, 1}, CV_SYNTAX_OR_SEMANTIC_ERROR, 2},
                    RetryCase{"Broken", {3, 0}, CV_COMMUNICATION_BROKEN, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
