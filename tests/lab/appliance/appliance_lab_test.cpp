// cvappliance on real sockets: the simulator runs in the LAN namespace and
// the PC's own device operations talk to it from the PC namespace, so every
// answer is checked by the code that will rely on it.
#include "appliance.h"
#include "channel.h"
#include "device.h"
#include "lab_support.h"
#include "message.h"
#include "state.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Lab : ::testing::Test {
    static void SetUpTestSuite() { RequireLabNamespace(); }
    void SetUp() override { ASSERT_EQ(ChannelOpen(), 0); }
    void TearDown() override { ChannelClose(); }
};

std::string Dir() { return LabEnv("LAB_DIR"); }

// Starts cvappliance in LAN1 with the given arguments and waits for its port.
LabProcess StartSimulator(std::vector<std::string> args, const std::string& log = "cvappliance")
{
    args.insert(args.begin(), CVAPPLIANCE_PATH);
    LabProcess p(LabEnv("LAB_LAN1_NS"), args, log);
    EXPECT_TRUE(WaitUdpPort(LabEnv("LAB_LAN1_NS"), 8888, 10000)) << p.Log();
    return p;
}

std::string Ctl(const std::string& control, std::vector<std::string> words)
{
    words.insert(words.begin(), {CVAPPLIANCE_PATH, "ctl", "--control", control});
    std::string out;
    EXPECT_EQ(RunIn(LabEnv("LAB_LAN1_NS"), words, &out), 0) << out;
    return out;
}

struct Found {
    std::vector<std::string> macs, products, firmwares, names;
};

int32_t Discover(Found* f, uint32_t capacity = 300)
{
    std::vector<uint8_t> macs(capacity * 6);
    std::vector<char> products(capacity * 100), firmwares(capacity * 100), names(capacity * 100);
    uint32_t count = capacity;
    const int32_t rc =
        DevDiscover(&count, macs.data(), products.data(), firmwares.data(), names.data());
    for (uint32_t i = 0; i < count && rc != 1; ++i) {
        f->macs.push_back(FormatMac(&macs[i * 6]));
        f->products.emplace_back(&products[i * 100], strnlen(&products[i * 100], 100));
        f->firmwares.emplace_back(&firmwares[i * 100], strnlen(&firmwares[i * 100], 100));
        f->names.emplace_back(&names[i * 100], strnlen(&names[i * 100], 100));
    }
    return rc;
}

void Select(DeviceContext* ctx, const char* mac)
{
    DevInit(ctx);
    uint8_t m[6];
    ASSERT_TRUE(ParseMac(mac, m));
    DevSelect(ctx, m);
}

uint32_t Ip(const char* text)
{
    uint32_t v = 0;
    EXPECT_TRUE(ParseIpv4(text, &v));
    return v;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// ---------------------------------------------------------------------------

using Discovery = Lab;

TEST_F(Discovery, ListsEveryPresetWithItsThreeStrings)
{
    LabProcess sim =
        StartSimulator({"--preset", "vel7k", "--count", "3", "--preset", "harborline", "--preset",
                        "corvane-s", "--preset", "unknown", "--device-name", "edge"});
    Found f;
    ASSERT_EQ(Discover(&f), 0);
    ASSERT_EQ(f.macs.size(), 6u);
    std::multiset<std::string> products(f.products.begin(), f.products.end());
    EXPECT_EQ(products.count("VEL7K-4G Router"), 3u);
    EXPECT_EQ(products.count("Harborline Edge 300"), 1u);
    EXPECT_EQ(products.count("Corvane S200"), 1u);
    EXPECT_EQ(products.count("Acme Widget 9"), 1u);
    std::set<std::string> names(f.names.begin(), f.names.end());
    EXPECT_TRUE(names.count("edge-1") && names.count("edge-3") && names.count("edge"));
    std::set<std::string> macs(f.macs.begin(), f.macs.end());
    EXPECT_TRUE(macs.count("02:43:56:00:00:01"));
    EXPECT_TRUE(macs.count("02:43:56:00:00:06"));
}

TEST_F(Discovery, MarkersForRebootToAccessAndAlreadyConfigured)
{
    const std::string cfg = Dir() + "/markers.json";
    std::ofstream(cfg) << R"({"appliances":[
        {"preset":"corvane","mac":"02:00:00:00:00:01","deviceName":"a","capabilities":{"rebootToAccessSec":1}},
        {"preset":"corvane","mac":"02:00:00:00:00:02","deviceName":"b","capabilities":{"alreadyConfigured":true}},
        {"preset":"corvane","mac":"02:00:00:00:00:03","deviceName":"c"}]})";
    LabProcess sim = StartSimulator({"--config", cfg});
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // past the access window
    Found f;
    ASSERT_EQ(Discover(&f), 0);
    ASSERT_EQ(f.macs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        if (f.macs[i] == "02:00:00:00:00:01")
            EXPECT_EQ(f.names[i], "reboot to access");
        else if (f.macs[i] == "02:00:00:00:00:02")
            EXPECT_EQ(f.names[i], "Already configured");
        else
            EXPECT_EQ(f.names[i], "c");
    }
    DeviceContext ctx;
    Select(&ctx, "02:00:00:00:00:01");
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", ""), PUBLIC_AUTHENTICATION_FAILED);
    Select(&ctx, "02:00:00:00:00:03");
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", ""), PUBLIC_SUCCESS);
}

// ---------------------------------------------------------------------------

using Answers = Lab;

TEST_F(Answers, LoginReadsWritesPasswordResetAndReboot)
{
    const std::string log = Dir() + "/answers.log";
    LabProcess sim = StartSimulator(
        {"--preset", "corvane", "--no-fl-hostname", "--log", log, "--reboot-silence", "6000"});
    DeviceContext ctx;
    Select(&ctx, "02:43:56:00:00:01");
    EXPECT_EQ(DevLogin(&ctx, "admin", "wrong", ""), PUBLIC_AUTHENTICATION_FAILED);
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", ""), PUBLIC_SUCCESS);

    EXPECT_EQ(DevSetLan(&ctx, Ip("192.168.5.1"), Ip("255.255.0.0")), PUBLIC_SUCCESS);
    uint32_t ip = 0, mask = 0;
    EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), PUBLIC_SUCCESS);
    EXPECT_EQ(ip, Ip("192.168.5.1"));
    EXPECT_EQ(mask, Ip("255.255.0.0"));

    // Ferrylink without the host-name item: the PC falls back to the address.
    EXPECT_EQ(DevSetIntParm(&ctx, 0x8500, 0x85C2, VALUE_IPADDRESS, int32_t(Ip("192.168.0.10"))),
              PUBLIC_SUCCESS);
    int32_t mode = -1, capable = -1, state = -1;
    char server[64] = {};
    EXPECT_EQ(DevGetFlConfig(&ctx, &mode, &capable, &state, server, sizeof server), PUBLIC_SUCCESS);
    EXPECT_STREQ(server, "192.168.0.10");
    EXPECT_EQ(capable, 3);

    // Wrong value type on a write; a password against the rule.
    EXPECT_EQ(DevSetIntParm(&ctx, 0x0A60, 0x0A30, VALUE_INTEGER, 5),
              PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", "short"), PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", "longer-pw1"), PUBLIC_SUCCESS);
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", ""), PUBLIC_AUTHENTICATION_FAILED);
    EXPECT_EQ(DevLogin(&ctx, "admin", "longer-pw1", ""), PUBLIC_SUCCESS);

    // Factory reset: LAN 10.0.0.1 and the factory password again.
    EXPECT_EQ(DevResetConfig(&ctx), PUBLIC_SUCCESS);
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", ""), PUBLIC_SUCCESS);
    EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), PUBLIC_SUCCESS);
    EXPECT_EQ(ip, Ip("10.0.0.1"));

    // Reboot: answered, then silent, then back.
    EXPECT_EQ(DevReboot(&ctx), PUBLIC_SUCCESS);
    EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), PUBLIC_COMMUNICATION_BROKEN);  // 5 s wait, still silent
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), PUBLIC_SUCCESS);

    // The log says what reached the appliance and never holds a password.
    const std::vector<std::string> lines = ReadLines(log);
    ASSERT_FALSE(lines.empty());
    bool sawSetLan = false;
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("longer-pw1"), std::string::npos) << l;
        EXPECT_EQ(l.find("tulip"), std::string::npos) << l;
        if (l.find("\"pdu\":\"0xA3\"") != std::string::npos &&
            l.find("192.168.5.1") != std::string::npos)
            sawSetLan = true;
    }
    EXPECT_TRUE(sawSetLan);
}

TEST_F(Answers, OtherAppliancesHearNothingMeantForOne)
{
    const std::string log = Dir() + "/two.log";
    LabProcess sim = StartSimulator({"--preset", "vel", "--count", "2", "--log", log});
    DeviceContext ctx;
    Select(&ctx, "02:43:56:00:00:02");
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", ""), PUBLIC_SUCCESS);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<std::string> lines = ReadLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"mac\":\"02:43:56:00:00:02\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"name\":\"0x0A60.0x0A30\""), std::string::npos) << lines[0];
}

TEST_F(Answers, UnicastRepliesGoToTheSenderOnly)
{
    const std::string ns = LabEnv("LAB_LAN1_NS");
    LabProcess sim = StartSimulator({"--preset", "vel", "--unicast"});
    UdpCapture cap(ns, LabEnv("LAB_LAN1_IF"));
    DeviceContext ctx;
    Select(&ctx, "02:43:56:00:00:01");
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", ""), PUBLIC_SUCCESS);
    EXPECT_TRUE(cap.WaitForCount(1, 2000, LabEnv("LAB_LAN1_ADDR"), LabEnv("LAB_PC_ADDR1")));
    EXPECT_EQ(cap.Count(LabEnv("LAB_LAN1_ADDR"), "255.255.255.255"), 0);
}

// ---------------------------------------------------------------------------

using Faults = Lab;

// Each fault's extra datagram must really reach the PC (counted on its
// interface) and the engine (its trace shows the read) and be passed over:
// the login still takes the real reply, read after it.
TEST_F(Faults, ExtraDatagramsArePassedOverDropsAndDelaysTimeOut)
{
    const std::string control = Dir() + "/ctl.sock";
    const std::string trace = Dir() + "/faults.trace";
    const std::string appliance = LabEnv("LAB_LAN1_ADDR");
    LabProcess sim = StartSimulator({"--preset", "vel7k", "--control", control});
    UdpCapture pc("", LabEnv("LAB_PC_IF1"));
    DeviceContext ctx;
    Select(&ctx, "02:43:56:00:00:01");

    // One traced login: its result, and the lengths of the datagrams the
    // engine read from the appliance meanwhile.
    std::vector<int> reads;
    auto login = [&] {
        EXPECT_EQ(TraceOpen(trace.c_str()), 0);
        const int32_t rc = DevLogin(&ctx, "admin", "tulip", "");
        TraceClose();
        reads.clear();
        for (const TracedRead& r : TracedReads(trace)) {
            if (r.from == appliance)
                reads.push_back(r.length);
        }
        return rc;
    };
    ASSERT_EQ(login(), PUBLIC_SUCCESS);
    ASSERT_EQ(reads.size(), 1u);
    const int reply = reads[0];
    ASSERT_TRUE(pc.WaitForCount(1, 3000, appliance)) << "the capture saw that reply";

    constexpr int kAnyLength = -1;
    const struct {
        const char* fault;
        int32_t expected;
        int arrived;            // datagrams from the appliance at the PC's interface
        std::vector<int> read;  // their lengths as the engine read them, in order
    } cases[] = {
        // The copy comes after the reply was taken; the next send drains it,
        // so the next case reads nothing of it.
        {"duplicate=1", PUBLIC_SUCCESS, 2, {reply}},
        {"staleFirst=1", PUBLIC_SUCCESS, 2, {reply, reply}},
        {"notifyFirst=1", PUBLIC_SUCCESS, 2, {kAnyLength, reply}},
        {"garbageFirst=1", PUBLIC_SUCCESS, 2, {11, reply}},
        {"oversizeFirst=1", PUBLIC_SUCCESS, 2, {2100, reply}},
        {"emptyFirst=1", PUBLIC_SUCCESS, 2, {0, reply}},
        {"drop=1", PUBLIC_COMMUNICATION_BROKEN, 0, {}},
        {"delayMs=5600", PUBLIC_COMMUNICATION_BROKEN, 1, {}},  // arrives after the wait
        {"delayMs=300", PUBLIC_SUCCESS, 1, {reply}},
    };
    for (const auto& c : cases) {
        const std::string answer =
            Ctl(control, {"fault", "mac=02:43:56:00:00:01", "clear=true", c.fault});
        EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
        const int before = pc.Count(appliance);
        EXPECT_EQ(login(), c.expected) << c.fault;
        // Late datagrams (a delayed reply, a copy) arrive before the next case.
        EXPECT_TRUE(pc.WaitForCount(before + c.arrived, 3000, appliance)) << c.fault;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(pc.Count(appliance) - before, c.arrived) << c.fault;
        ASSERT_EQ(reads.size(), c.read.size()) << c.fault;
        for (size_t i = 0; i < reads.size(); ++i) {
            if (c.read[i] != kAnyLength) {
                EXPECT_EQ(reads[i], c.read[i]) << c.fault << ", read " << i;
            }
        }
    }
    // Cleared again: answered normally.
    Ctl(control, {"fault", "clear=true"});
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", ""), PUBLIC_SUCCESS);
    const std::string status = Ctl(control, {"status", "mac=02:43:56:00:00:01"});
    EXPECT_NE(status.find("\"product\":\"VEL7K-4G Router\""), std::string::npos) << status;
}

TEST_F(Faults, TwoInterfacesGivesTwoRepliesFromTwoSources)
{
    // A second address on the LAN link stands for the second interface.
    const std::string ns = LabEnv("LAB_LAN1_NS");
    const std::string lanAddr = LabEnv("LAB_LAN1_ADDR");
    const std::string second = lanAddr.substr(0, lanAddr.rfind('.')) + ".3";
    ASSERT_EQ(RunIn(ns, {"ip", "addr", "add", second + "/24", "dev", LabEnv("LAB_LAN1_IF")}), 0);
    LabProcess sim = StartSimulator(
        {"--preset", "vel", "--bind", lanAddr, "--bind2", second, "--two-interfaces", "1"});
    UdpCapture cap(ns, LabEnv("LAB_LAN1_IF"));
    Found f;
    ASSERT_EQ(Discover(&f), 0);
    EXPECT_EQ(f.macs.size(), 1u);  // the second answer is not a second appliance
    EXPECT_TRUE(cap.WaitForCount(1, 2000, lanAddr, "255.255.255.255"));
    EXPECT_TRUE(cap.WaitForCount(1, 2000, second, "255.255.255.255"));
}

// ---------------------------------------------------------------------------

using Persistence = Lab;

// Writes LAN addresses 10.9.x.y, numbered on, one after the other while the
// simulator is killed with SIGKILL at a random moment; after each restart the
// saved address is the last acknowledged one or the one in flight.
TEST_F(Persistence, SigkillLeavesTheOldOrTheNewValueNeverATornFile)
{
    const std::string state = Dir() + "/state";
    const std::string file = state + "/02-43-56-00-00-01.json";
    DeviceContext ctx;
    Select(&ctx, "02:43:56:00:00:01");
    std::strcpy(ctx.userName, "admin");
    std::strcpy(ctx.password, "tulip");
    std::mt19937 rng(12345);
    uint32_t value = 1;
    for (int round = 0; round < 8; ++round) {
        LabProcess sim = StartSimulator({"--preset", "corvane", "--state", state, "-q"});
        // After a restart the saved value is in force.
        uint32_t ip = 0, mask = 0;
        ASSERT_EQ(DevGetLan(&ctx, &ip, &mask), PUBLIC_SUCCESS);
        if (round > 0) {
            std::string text;
            ASSERT_EQ(ReadWholeFile(file, &text), 0);
            EXPECT_NE(text.find("\"" + FormatIpv4(ip) + "\""), std::string::npos);
        }
        const uint32_t acknowledgedBefore = value - 1;
        if (round > 0) {
            // Old or new: the last acknowledged value or the one in flight.
            const uint8_t* b = reinterpret_cast<const uint8_t*>(&ip);
            const uint32_t seen = uint32_t(b[2]) * 256 + b[3];
            EXPECT_TRUE(seen == acknowledgedBefore || seen == acknowledgedBefore + 1)
                << "round " << round << " saw " << seen << " acknowledged " << acknowledgedBefore;
        }
        // Kill it at a random moment while it is saving writes.
        const int killAfterMs = 50 + int(rng() % 400);
        std::thread killer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
            sim.Kill();
        });
        for (;;) {
            const uint8_t bytes[4] = {10, 9, uint8_t(value >> 8), uint8_t(value)};
            uint32_t v;
            std::memcpy(&v, bytes, 4);
            if (DevSetLan(&ctx, v, Ip("255.255.255.0")) != PUBLIC_SUCCESS)
                break;  // killed: this value was in flight
            ++value;
        }
        killer.join();
        // The file is complete JSON whatever the moment was.
        std::string text;
        ASSERT_EQ(ReadWholeFile(file, &text), 0);
        Appliance* probe = ApplianceCreate();
        ASSERT_EQ(ApplianceApplyPreset(probe, "corvane"), 0);
        EXPECT_EQ(StateApply(probe, text), 0) << text;
        ApplianceFree(&probe);
    }
    EXPECT_GT(value, 50u) << "too few writes to have killed the simulator mid-write";
    std::printf("%u writes acknowledged across 8 SIGKILLs\n", value - 1);
}

// ---------------------------------------------------------------------------

using Scale = Lab;

TEST_F(Scale, DiscoveryOf254AppliancesLosesNone)
{
    LabProcess sim = StartSimulator({"--preset", "vel7k", "--count", "254", "-q"});
    Found f;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Discover(&f, 254), 0);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_EQ(f.macs.size(), 254u);
    EXPECT_EQ(std::set<std::string>(f.macs.begin(), f.macs.end()).size(), 254u);
    std::printf("254-appliance discovery: %zu listed in %lld ms (incl. the final 5000 ms wait)\n",
                f.macs.size(), static_cast<long long>(ms));
}

TEST_F(Scale, OneProcessServesAThousandAppliances)
{
    LabProcess sim = StartSimulator({"--preset", "corvane", "--count", "1000", "-q"});
    Found f;
    const auto start = std::chrono::steady_clock::now();
    const int32_t rc = Discover(&f, 1000);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(f.macs.size(), 1000u);
    std::printf("1000-appliance discovery: %zu listed in %lld ms\n", f.macs.size(),
                static_cast<long long>(ms));
    // The last one answers addressed requests too.
    DeviceContext ctx;
    Select(&ctx, "02:43:56:00:03:e8");
    EXPECT_EQ(DevLogin(&ctx, "admin", "tulip", ""), PUBLIC_SUCCESS);
}

}  // namespace
