// Every device operation end to end against cvappliance, and the edges of
// discovery, on real sockets in the lab.
#include "appliance.h"
#include "channel.h"
#include "device.h"
#include "lab_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Fixture for every case here. The suite stops at once outside a lab namespace. Each test gets a
// channel from ChannelOpen, which must return 0, and TearDown closes it, so every Dev call in a
// test body runs with an open channel.
struct Lab : testing::Test {
    static void SetUpTestSuite() { RequireLabNamespace(); }
    void SetUp() override { ASSERT_EQ(ChannelOpen(), 0); }
    void TearDown() override { ChannelClose(); }

    // Runs cvappliance with args in the LAN1 namespace, then waits up to 10000 for UDP port 8888
    // to be bound there. A timeout fails the test and shows the simulator's log, but the process
    // is still returned and lives as long as the returned LabProcess.
    LabProcess Start(std::vector<std::string> args)
    {
        // The program path goes in front as the first word of the command line.
        args.insert(args.begin(), CVAPPLIANCE_PATH);
        LabProcess p(LabEnv("LAB_LAN1_NS"), args);
        EXPECT_TRUE(WaitUdpPort(LabEnv("LAB_LAN1_NS"), 8888, 10000)) << p.Log();
        return p;
    }
    // Sends a control command to the running simulator as cvappliance ctl with the socket
    // LAB_DIR/ctl.sock, run in LAN1. It only reaches a simulator started with that same --control
    // path, as the Operations and LateReply cases do. A nonzero exit fails the test and shows the
    // output; stdout is returned either way.
    std::string Ctl(std::vector<std::string> words)
    {
        words.insert(words.begin(),
                     {CVAPPLIANCE_PATH, "ctl", "--control", LabEnv("LAB_DIR") + "/ctl.sock"});
        std::string out;
        EXPECT_EQ(RunIn(LabEnv("LAB_LAN1_NS"), words, &out), 0) << out;
        return out;
    }
    // Prepares ctx for one appliance: DevInit, then the MAC parsed into ctx->mac, then a login as
    // admin with password tulip. The login must succeed before any further Dev call on ctx.
    void Login(DeviceContext* ctx, const char* mac = "02:43:56:00:00:01")
    {
        DevInit(ctx);
        ASSERT_TRUE(MacParse(mac, ctx->mac));
        ASSERT_EQ(DevLogin(ctx, "admin", "tulip", ""), PUBLIC_SUCCESS);
    }
};

// Turns dotted text into the value IpParse gives. Text that does not parse fails the test and
// yields 0.
uint32_t Ip(const char* text)
{
    uint32_t v = 0;
    EXPECT_TRUE(IpParse(text, &v)) << text;
    return v;
}

using Operations = Lab;

// Writes each configuration group and reads it back through one logged-in context against the
// vel7k preset, so each read also shows that the simulator stored what the write sent.
TEST_F(Operations, EveryReadAndWriteEndToEnd)
{
    LabProcess sim = Start({"--preset", "vel7k", "--control", LabEnv("LAB_DIR") + "/ctl.sock"});
    DeviceContext ctx;
    Login(&ctx);

    // Mode 2 with credentials and three addresses; the read below compares everything except the
    // mask.
    ASSERT_EQ(DevSetWan(&ctx, 2, "ppp-user", "ppp-pass", Ip("192.0.2.10"), Ip("255.255.255.0"),
                        Ip("192.0.2.1")),
              PUBLIC_SUCCESS);
    int32_t mode = -1;
    char user[301], pass[301];
    uint32_t ip = 0, mask = 0, gw = 0;
    // Each text buffer is 301 bytes, and that size is passed along with it.
    ASSERT_EQ(DevGetWan(&ctx, &mode, user, 301, pass, 301, &ip, &mask, &gw), PUBLIC_SUCCESS);
    EXPECT_EQ(mode, 2);
    EXPECT_STREQ(user, "ppp-user");
    EXPECT_STREQ(pass, "ppp-pass");
    EXPECT_EQ(ip, Ip("192.0.2.10"));
    EXPECT_EQ(gw, Ip("192.0.2.1"));

    ASSERT_EQ(DevSetFlConfig(&ctx, 1, 2, "fl.example.test"), PUBLIC_SUCCESS);
    int32_t cur = -1, capable = -1, state = -1;
    char server[301];
    ASSERT_EQ(DevGetFlConfig(&ctx, &cur, &capable, &state, server, 301), PUBLIC_SUCCESS);
    EXPECT_EQ(cur, 1);
    EXPECT_EQ(state, 2);
    EXPECT_STREQ(server, "fl.example.test");

    ASSERT_EQ(DevSetHlConfig(&ctx, "hl-a.example.test", 1, "token-1", "client-1"), PUBLIC_SUCCESS);
    // Gives the binding a nonzero value first (7), so that its reset to 0 by the next server
    // change can be seen.
    ASSERT_EQ(DevSetIntParm(&ctx, 0x0200, 0x02FB, VT_INTEGER, 7), PUBLIC_SUCCESS);
    ASSERT_EQ(DevSetHlConfig(&ctx, "hl-b.example.test", 1, "token-2", "client-2"), PUBLIC_SUCCESS);
    int32_t binding = -1;
    ASSERT_EQ(DevGetIntParm(&ctx, 0x0200, 0x02FB, VT_INTEGER, &binding), PUBLIC_SUCCESS);
    EXPECT_EQ(binding, 0) << "a new server resets the binding";
    char token[301], client[301];
    ASSERT_EQ(DevGetHlConfig(&ctx, server, 301, token, 301, client, 301), PUBLIC_SUCCESS);
    EXPECT_STREQ(server, "hl-b.example.test");
    EXPECT_STREQ(token, "token-2");
    EXPECT_STREQ(client, "client-2");

    ASSERT_EQ(DevSetDnsConfig(&ctx, Ip("10.0.0.53"), "corp", "10.0.0.0", 1, Ip("9.9.9.9"),
                              Ip("1.1.1.1"), 2),
              PUBLIC_SUCCESS);
    uint32_t master = 0, primary = 0, secondary = 0;
    char domain[301], subnet[301];
    int32_t useIsp = -1, access = -1;
    ASSERT_EQ(DevGetDnsConfig(&ctx, &master, domain, 301, subnet, 301, &useIsp, &primary,
                              &secondary, &access),
              PUBLIC_SUCCESS);
    EXPECT_EQ(master, Ip("10.0.0.53"));
    EXPECT_STREQ(domain, "corp");
    EXPECT_STREQ(subnet, "10.0.0.0");
    EXPECT_EQ(useIsp, 1);
    EXPECT_EQ(secondary, Ip("1.1.1.1"));
    EXPECT_EQ(access, 2);

    // Named parameters by id; 0x8300 arrives as -32000 at the interface above.
    ASSERT_EQ(DevSetIntParm(&ctx, uint16_t(int16_t(-32000)), 0x8310, VT_BOOLEAN, 1), PUBLIC_SUCCESS);
    int32_t proxy = 0;
    // With expected type 0 the boolean reads back. Asking for VT_INTEGER on the same item is a
    // type mismatch and comes back as PUBLIC_COMMUNICATION_BROKEN.
    ASSERT_EQ(DevGetIntParm(&ctx, 0x8300, 0x8310, 0, &proxy), PUBLIC_SUCCESS);
    EXPECT_EQ(proxy, 1);
    EXPECT_EQ(DevGetIntParm(&ctx, 0x8300, 0x8310, VT_INTEGER, &proxy), PUBLIC_COMMUNICATION_BROKEN)
        << "a value of another type than expected";
    const char apn[] = "internet.example";
    // Length -1 is passed with a NUL-terminated text of 16 characters. The read below asks for 8
    // bytes and gets exactly "internet", with length still 8.
    ASSERT_EQ(DevSetStringParm(&ctx, 0x9A00, 0x9218, -1, reinterpret_cast<const uint8_t*>(apn)),
              PUBLIC_SUCCESS);
    uint8_t bytes[64];
    int32_t length = 8;
    ASSERT_EQ(DevGetStringParm(&ctx, 0x9A00, 0x9218, &length, bytes), PUBLIC_SUCCESS);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 8), "internet");

    // An item id the appliance does not know is refused as a syntax or semantic error, not as a
    // communication failure.
    EXPECT_EQ(DevSetIntParm(&ctx, 0x7777, 0x7777, VT_INTEGER, 1), PUBLIC_SYNTAX_OR_SEMANTIC_ERROR)
        << "unknown item";

    // Reboot with the stored login: refused with a wrong password, then
    // done (the appliance answers first).
    std::strcpy(ctx.password, "wrong");
    // DevRebootWithLogin logs in again with the password held in ctx, so changing ctx.password
    // alone decides the outcome.
    EXPECT_EQ(DevRebootWithLogin(&ctx), PUBLIC_AUTHENTICATION_FAILED);
    std::strcpy(ctx.password, "tulip");
    EXPECT_EQ(DevRebootWithLogin(&ctx), PUBLIC_SUCCESS);
}

using DiscoveryEdges = Lab;

// Discovery with capacities 3, 0, 2 and 3: no appliance at all, a rejected capacity, more
// appliances than slots, and an exact fit.
TEST_F(DiscoveryEdges, CapacityZeroNoneAndOverflow)
{
    // Nobody yet: 0 entries after one wait.
    uint8_t macs[6 * 3];
    // macs holds three 6-byte entries. count goes in as the capacity and comes back as the number
    // found.
    uint32_t count = 3;
    EXPECT_EQ(DevDiscover(&count, macs, nullptr, nullptr, nullptr), PUBLIC_SUCCESS);
    EXPECT_EQ(count, 0u);

    // Three corvane appliances run from one simulator.
    LabProcess sim = Start({"--preset", "corvane", "--count", "3"});
    // The capture starts before the capacity-0 call, so any datagram that call sent would be
    // counted.
    UdpCapture cap(LabEnv("LAB_LAN1_NS"), LabEnv("LAB_LAN1_IF"));
    count = 0;
    EXPECT_EQ(DevDiscover(&count, macs, nullptr, nullptr, nullptr), PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    // Gives a datagram already on its way 300 ms to show up in the capture before it is checked.
    usleep(300 * 1000);
    EXPECT_EQ(cap.Count(), 0) << "capacity 0 sends nothing";

    count = 2;
    // Two slots for three appliances: the two filled entries are reported with
    // PUBLIC_DATA_INCOMPLETE.
    EXPECT_EQ(DevDiscover(&count, macs, nullptr, nullptr, nullptr), PUBLIC_DATA_INCOMPLETE);
    EXPECT_EQ(count, 2u);
    count = 3;
    EXPECT_EQ(DevDiscover(&count, macs, nullptr, nullptr, nullptr), PUBLIC_SUCCESS);
    EXPECT_EQ(count, 3u);
}

// Two appliances whose names take 99 and 100 bytes, which is the size of one name record. Each
// one's reply arrives twice.
TEST_F(DiscoveryEdges, NamesOf99And100CharactersAndDuplicates)
{
    const std::string config = LabEnv("LAB_DIR") + "/names.json";
    std::ofstream(config) << R"({"appliances": [
        {"preset": "corvane", "mac": "02:00:00:00:00:01", "deviceName": ")"
                          << std::string(99, 'd') << R"("},
        {"preset": "corvane", "mac": "02:00:00:00:00:02", "deviceName": ")"
                          << std::string(100, 'e') << R"("}]})";
    LabProcess sim = Start({"--config", config, "--duplicate", "-1"});
    std::vector<uint8_t> macs(6 * 4);
    // Each output buffer holds four 100-byte records and is pre-filled with 'z', so any byte the
    // library does not write stays visible.
    std::vector<char> products(400, 'z'), firmwares(400, 'z'), names(400, 'z');
    uint32_t count = 4;
    ASSERT_EQ(DevDiscover(&count, macs.data(), products.data(), firmwares.data(), names.data()),
              PUBLIC_SUCCESS);
    ASSERT_EQ(count, 2u) << "every appliance answers twice, each is listed once";
    for (uint32_t i = 0; i < 2; ++i) {
        // Records are 100 bytes apart and their order is not fixed, so the first character tells
        // which appliance a record holds.
        const char* record = names.data() + 100 * i;
        if (record[0] == 'd') {
            EXPECT_EQ(record[98], 'd');
            EXPECT_EQ(record[99], '\0') << "99 characters keep their terminator";
        } else {
            EXPECT_EQ(record[99], 'e') << "100 characters fill the record without one";
        }
    }
}

using LateReply = Lab;

TEST_F(LateReply, DelayedReplyIsNeverTakenForTheNextRequest)
{
    LabProcess sim = Start({"--preset", "vel7k", "--control", LabEnv("LAB_DIR") + "/ctl.sock"});
    DeviceContext ctx;
    Login(&ctx);
    // Known LAN values go in first, so the final read has something to compare against.
    ASSERT_EQ(DevSetLan(&ctx, Ip("10.1.1.1"), Ip("255.255.255.0")), PUBLIC_SUCCESS);
    // The LAN read is answered 5.5 s late: after our wait, during the next one.
    Ctl({"fault", "mac=all", "clear=true", "delayMs=5500"});
    uint32_t ip = 0, mask = 0;
    // The reply comes only after this read's wait has ended, so the read fails.
    EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), PUBLIC_COMMUNICATION_BROKEN);
    // Clearing the fault makes replies immediate again while the delayed reply is still pending.
    Ctl({"fault", "mac=all", "clear=true"});
    int32_t value = 0;
    // This read's reply comes at once; the late LAN reply arrives about 0.5 s
    // into its wait and must be passed over (wrong request id, other items).
    ASSERT_EQ(DevGetIntParm(&ctx, 0x8400, 0x8410, 0, &value), PUBLIC_SUCCESS);
    // Waits past the moment the delayed reply arrives, so any late datagram is already in the
    // socket before the next request is sent.
    usleep(800 * 1000);
    // A late datagram already waiting before a send is drained.
    EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), PUBLIC_SUCCESS);
    // This is the value from DevSetLan above, not one taken from a stale reply.
    EXPECT_EQ(ip, Ip("10.1.1.1"));
}

}  // namespace
