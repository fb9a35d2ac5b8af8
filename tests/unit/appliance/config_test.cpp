// Configuration, presets, saved state and the request log.
#include "catalog.h"
#include "config.h"
#include "presets.h"
#include "reqlog.h"
#include "sim_test_util.h"
#include "state.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

namespace {

// Collects the kind of every preset into a set, which must equal exactly these five values. A new
// kind, or a kind left with no preset, fails the check. PresetFind looks a preset up by its short
// name and returns null for an unknown one.
TEST(ApplianceConfig, PresetsCoverEveryKindAndTheUnlistedNames)
{
    uint32_t n = 0;
    const Preset* p = PresetList(&n);
    std::set<int32_t> kinds;
    for (uint32_t i = 0; i < n; ++i)
        kinds.insert(p[i].kind);
    EXPECT_EQ(kinds, (std::set<int32_t>{-1, 0, 2, 4, 5}));
    EXPECT_STREQ(PresetFind("corvane-s")->product, "Corvane S200");
    EXPECT_EQ(PresetFind("vel7k")->kind, 2);
    EXPECT_EQ(PresetFind("nope"), nullptr);
}

TEST(ApplianceConfig, LoadBuildsCountedAppliancesWithSettings)
{
    Simulator* sim = SimulatorCreate();
    uint32_t autoMac = 0;
    std::string error;
    const char* text = R"({"appliances":[
        {"preset":"vel7k","count":3},
        {"preset":"harborline","mac":"02:00:00:00:10:fe","count":2,"deviceName":"hl",
         "password":"Secret-1","capabilities":{"noDns":true,"rebootToAccessSec":30},
         "faults":{"drop":1},"params":{"LAN2IP":"192.168.1.1","0x8A00.0x8A70":2,"HLClientID":"c1"}}]})";
    ASSERT_EQ(ConfigLoad(sim, text, 500, &autoMac, &error), 0) << error;
    ASSERT_EQ(sim->appliances.size(), 5u);
    // Only the three vel7k appliances got automatic addresses, so the counter ends at 3. The
    // harborline entry's explicit mac does not advance it.
    EXPECT_EQ(autoMac, 3u);
    // Automatic index 2 gets the address ending in 03, one above the index.
    EXPECT_EQ(FormatMac(sim->appliances[2]->mac, MacCase::Lower), "02:43:56:00:00:03");
    // A counted entry with an explicit mac steps that mac by one for each copy: ...:10:fe for the
    // first and ...:10:ff for the second.
    EXPECT_EQ(FormatMac(sim->appliances[4]->mac, MacCase::Lower), "02:00:00:00:10:ff");
    const Appliance* hl = sim->appliances[3];
    EXPECT_EQ(hl->kind, 5);
    EXPECT_EQ(AppliancePassword(hl), "Secret-1");
    EXPECT_EQ(ApplianceDeviceName(hl), "hl");
    EXPECT_EQ(hl->caps.rebootToAccessSec, 30);
    EXPECT_EQ(hl->faults.drop, 1);
    // With noDns set, item 0x8300.0x8350 is left out of the store.
    EXPECT_EQ(hl->store.count(ItemKey(0x8300, 0x8350)), 0u);
    // Params may be named by a catalog name such as LAN2IP or HLClientID, or in raw subject.item
    // form. Each value is converted to its item's type: the address text becomes a number, and the
    // client ID stays bytes.
    EXPECT_EQ(hl->store.at(KEY_LAN_IP).number, IpValue("192.168.1.1"));
    EXPECT_EQ(hl->store.at(ItemKey(0x8A00, 0x8A70)).number, 2u);
    EXPECT_EQ(hl->store.at(ItemKey(0x0200, 0x02E5)).bytes, "c1");
    // The boot time passed to ConfigLoad, here 500, is stamped on the appliances it builds.
    EXPECT_EQ(hl->bootMs, 500);
    // The factory password stays the factory text.
    EXPECT_EQ(hl->factoryPassword, "tulip");
    SimulatorFree(&sim);
}

TEST(ApplianceConfig, BadConfigurationsAddNothing)
{
    // Each text fails for a different reason: broken JSON, appliances not an array, an unknown
    // preset, a five-octet mac, the broadcast mac, a repeated mac, a bad param value, an unknown
    // param name, an unknown capability and a zero count.
    const char* bad[] = {
        "{",
        R"({"appliances":{}})",
        R"({"appliances":[{"preset":"nope"}]})",
        R"({"appliances":[{"preset":"vel","mac":"02:00:00:00:00"}]})",
        R"({"appliances":[{"preset":"vel","mac":"ff:ff:ff:ff:ff:ff"}]})",
        R"({"appliances":[{"preset":"vel","mac":"02:00:00:00:00:01"},{"preset":"vel","mac":"02:00:00:00:00:01"}]})",
        R"({"appliances":[{"preset":"vel","params":{"LAN2IP":"not-an-ip"}}]})",
        R"({"appliances":[{"preset":"vel","params":{"NoSuchName":1}}]})",
        R"({"appliances":[{"preset":"vel","capabilities":{"wings":true}}]})",
        R"({"appliances":[{"preset":"vel","count":0}]})",
    };
    for (const char* text : bad) {
        Simulator* sim = SimulatorCreate();
        uint32_t autoMac = 0;
        std::string error;
        // Loading is all or nothing. A failure returns 1, fills error and leaves the simulator
        // empty, even for the repeated mac where the first entry alone was valid.
        EXPECT_EQ(ConfigLoad(sim, text, 0, &autoMac, &error), 1) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_TRUE(sim->appliances.empty()) << text;
        SimulatorFree(&sim);
    }
}

TEST(ApplianceState, SavedStoreRoundTripsIncludingLatin1Text)
{
    OneAppliance one("harborline");
    one.a->store[KEY_DEVICE_NAME].bytes = "K\xF8"
                                          "benhavn";  // Latin-1 o-slash
    one.a->store[KEY_LAN_IP].number = IpValue("172.16.0.1");
    ApplianceSetPassword(one.a, "pw-12345");
    // The saved text includes the password set just above. Applying it to a fresh appliance of the
    // same preset must give an equal store, with the non-ASCII byte of the device name kept
    // unchanged.
    const std::string saved = StateSerialize(one.a);

    OneAppliance fresh("harborline");
    ASSERT_EQ(StateApply(fresh.a, saved), 0);
    EXPECT_EQ(fresh.a->store, one.a->store);
    EXPECT_EQ(StateApply(fresh.a, "{\"params\":"), 1);
}

TEST(ApplianceState, AtomicWriteReplacesTheFileWithMode0600)
{
    char dir[] = "/tmp/cvappliance-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/state.json";
    // The first write creates the file and the second must replace it, so the read-back shows only
    // the second content.
    ASSERT_EQ(AtomicWriteFile(path, "old", 0600), 0);
    ASSERT_EQ(AtomicWriteFile(path, "new", 0600), 0);
    std::string data;
    ASSERT_EQ(ReadWholeFile(path, &data), 0);
    EXPECT_EQ(data, "new");
    struct stat st { };
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);  // no temporary left behind
    // A path whose directory does not exist makes the write return non-zero.
    EXPECT_NE(AtomicWriteFile(std::string(dir) + "/missing/x.json", "x", 0600), 0);
    unlink(path.c_str());
    rmdir(dir);
}

TEST(ApplianceLog, LineIsOneJsonObjectWithoutThePassword)
{
    OneAppliance one;
    MsgPtr req = Request(one.a->mac, PDU_SET, "admin", "tulip", 3);
    EXPECT_EQ(MsgAddItem(req.get(), 0x8200, 0x8230, VALUE_OCTET_STRING, "ppp-secret", -1), RC_OK);
    const uint32_t ip = IpValue("10.0.0.5");
    EXPECT_EQ(MsgAddItem(req.get(), 0x0A60, 0x0A30, VALUE_IPADDRESS, &ip, 4), RC_OK);
    DatagramResult r = one.Send(req.get());
    // The time is given in milliseconds, and 1700000000123 keeps its last three digits, .123, as
    // the fraction in the timestamp.
    const std::string line = LogLine(r.handled.at(0).outcome.log, 1700000000123);
    EXPECT_EQ(line.back(), '\n');
    // The only newline is the final character, so each request is exactly one line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // Neither the request password nor the value written to 0x8200.0x8230 may appear, while the
    // address value and the PDU type are written as readable text.
    EXPECT_EQ(line.find("tulip"), std::string::npos);
    EXPECT_EQ(line.find("ppp-secret"), std::string::npos);
    EXPECT_NE(line.find("\"value\":\"10.0.0.5\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"pdu\":\"0xA3\""), std::string::npos) << line;
    EXPECT_NE(line.find("2023-11-14T22:13:20.123Z"), std::string::npos) << line;
}

}  // namespace
