// Reply waits and resends: which requests go out again when an answer is
// lost, how they are counted, and how long a wait lasts.
#include "device.h"
#include "fake_net.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

namespace {

// Outcomes as a client reads them from the object's second interface.
constexpr int32_t kAnswered = 1;
constexpr int32_t kUnanswered = 2;
constexpr int32_t kUnansweredOnce = 3;

// One appliance whose next `lose` answers go missing on the way back (it
// still saw and applied the request).
struct Lossy : testing::Test {
    FakeNet net;
    FakeAppliance dev;
    DeviceContext ctx{};
    int lose = 0;

    Lossy()
    {
        net.responder = [this](const Message& r) {
            const size_t before = net.inbox.size();
            dev.Answer(net, r);
            if (lose != 0 && net.inbox.size() > before) {
                net.inbox.pop_back();
                if (lose > 0)
                    --lose;
            }
        };
        DevInit(&ctx);
        DevSelect(&ctx, dev.mac);
        std::strcpy(ctx.userName, "admin");
        std::strcpy(ctx.password, "secret");
        dev.SetInt(0x0A60, 0x0A30, VALUE_IPADDRESS, 0x0100000A);
        dev.SetInt(0x0A60, 0x0A40, VALUE_IPADDRESS, 0x00FFFFFF);
        dev.SetInt(0x8A00, 0x8A70, VALUE_INTEGER, 0);
    }
};

struct Operation {
    const char* name;
    std::function<int32_t(DeviceContext*)> run;
};

const Operation kRepeatable[] = {
    {"LanRead",
     [](DeviceContext* c) {
         uint32_t ip, mask;
         return DevGetLan(c, &ip, &mask);
     }},
    {"LanWrite", [](DeviceContext* c) { return DevSetLan(c, 0x0200000A, 0x00FFFFFF); }},
    {"IntWrite",
     [](DeviceContext* c) { return DevSetIntParm(c, 0x8A00, 0x8A70, VALUE_INTEGER, 2); }},
    {"Login", [](DeviceContext* c) { return DevLogin(c, "admin", "secret", ""); }},
};

TEST_F(Lossy, ALostAnswerToASafeRequestIsSentOnceMoreAsANewRequestAndCounted)
{
    for (const Operation& op : kRepeatable) {
        SCOPED_TRACE(op.name);
        net.sent.clear();
        for (Message* m : dev.log)
            MsgFree(&m);
        dev.log.clear();
        ctx.resends = 0;
        ASSERT_EQ(DevSetRetries(&ctx, 3), 0);
        lose = 1;
        EXPECT_EQ(op.run(&ctx), 0);
        ASSERT_EQ(dev.log.size(), 2u);
        EXPECT_EQ(ctx.resends, 1);
        EXPECT_EQ(ctx.lastOutcome, kAnswered);
        // The same items again, under a request id of its own.
        EXPECT_EQ(ItemsOf(*dev.log[0]), ItemsOf(*dev.log[1]));
        EXPECT_NE(dev.log[0]->pdu->requestId, dev.log[1]->pdu->requestId);
    }
}

TEST_F(Lossy, NoAnswerAtAllEndsAfterTheRetriesWithEveryWaitSpent)
{
    ASSERT_EQ(DevSetRetries(&ctx, 2), 0);
    ASSERT_EQ(DevSetReplyWait(&ctx, 1000), 0);
    lose = -1;
    const uint32_t start = net.now;
    uint32_t ip = 0, mask = 0;
    EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), 3);  // communication broken
    EXPECT_EQ(net.sent.size(), 3u);
    EXPECT_EQ(ctx.resends, 2);
    EXPECT_EQ(ctx.lastOutcome, kUnanswered);
    EXPECT_EQ(net.now - start, 3000u);
}

TEST_F(Lossy, WithoutRetriesARequestIsSentOnce)
{
    lose = 1;
    EXPECT_EQ(DevSetLan(&ctx, 0x0200000A, 0x00FFFFFF), 3);
    EXPECT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(ctx.resends, 0);
    EXPECT_EQ(ctx.lastOutcome, kUnanswered);
}

// Reboot, factory reset and password change are sent once whatever the
// retries: what they did is unknown, and the outcome says so.
TEST_F(Lossy, ALostAnswerToRebootResetOrPasswordChangeIsNeverRepeated)
{
    struct Case {
        const char* name;
        std::function<int32_t(DeviceContext*)> run;
        int32_t result;
    };
    const Case cases[] = {
        // The appliance may restart before it answers: the library counts
        // the reboot as done.
        {"Reboot", [](DeviceContext* c) { return DevReboot(c); }, 0},
        {"Reset", [](DeviceContext* c) { return DevResetConfig(c); }, 3},
        {"PasswordChange", [](DeviceContext* c) { return DevChangePassword(c, "n3w-pass"); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net.sent.clear();
        ctx.resends = 0;
        ASSERT_EQ(DevSetRetries(&ctx, 5), 0);
        lose = -1;
        EXPECT_EQ(c.run(&ctx), c.result);
        EXPECT_EQ(net.sent.size(), 1u);
        EXPECT_EQ(ctx.resends, 0);
        EXPECT_EQ(ctx.lastOutcome, kUnansweredOnce);
    }
}

TEST_F(Lossy, RebootAfterLoginRepeatsOnlyItsCredentialRead)
{
    ASSERT_EQ(DevSetRetries(&ctx, 3), 0);
    lose = 1;  // the read's first answer
    EXPECT_EQ(DevRebootWithLogin(&ctx), 0);
    ASSERT_EQ(dev.log.size(), 3u);  // read, read again, reboot
    EXPECT_TRUE(dev.log[0]->pdu && dev.log[1]->pdu);
    EXPECT_EQ(dev.log[2]->pdu, nullptr);
    EXPECT_EQ(ctx.resends, 1);
    EXPECT_EQ(ctx.lastOutcome, kAnswered);
}

// The wait ends within one receive slice (100 ms) after it is due.
TEST_F(Lossy, TheWaitIsHonouredWithinItsSlice)
{
    lose = -1;
    for (int32_t wait : {1, 99, 100, 250, 1000, 4999}) {
        SCOPED_TRACE(wait);
        ASSERT_EQ(DevSetReplyWait(&ctx, wait), 0);
        EXPECT_EQ(DevReplyWait(&ctx), wait);
        const uint32_t start = net.now;
        uint32_t ip, mask;
        EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), 3);
        EXPECT_GE(net.now - start, uint32_t(wait));
        EXPECT_LT(net.now - start, uint32_t(wait) + 100);
    }
}

TEST_F(Lossy, TheDefaultsAreAFiveSecondWaitAndNoRetries)
{
    EXPECT_EQ(DevReplyWait(&ctx), 5000);
    EXPECT_EQ(ctx.retries, 0);
}

TEST_F(Lossy, OutOfRangeSettingsAreRefusedAndChangeNothing)
{
    ASSERT_EQ(DevSetReplyWait(&ctx, 700), 0);
    ASSERT_EQ(DevSetRetries(&ctx, 2), 0);
    for (int32_t wait : {0, -1, 600001})
        EXPECT_EQ(DevSetReplyWait(&ctx, wait), 1) << wait;
    for (int32_t retries : {-1, 101})
        EXPECT_EQ(DevSetRetries(&ctx, retries), 1) << retries;
    EXPECT_EQ(DevReplyWait(&ctx), 700);
    EXPECT_EQ(ctx.retries, 2);
    EXPECT_EQ(DevSetReplyWait(&ctx, 600000), 0);
    EXPECT_EQ(DevSetRetries(&ctx, 100), 0);
}

// Discovery: a round that brings a new appliance is followed by another,
// up to the retries; one that brings nobody new ends the search.
TEST(DiscoveryRounds, AnApplianceMissedInOneRoundIsFoundInTheNext)
{
    FakeNet net;
    const uint8_t a[6] = {0, 1, 2, 3, 4, 1}, b[6] = {0, 1, 2, 3, 4, 2};
    int round = 0;
    net.responder = [&](const Message&) {
        ++round;
        net.Deliver(DiscoveryReply(a, "a", "Corvane 5x", "1.0"), 10);
        if (round >= 2)  // b's first answer was lost
            net.Deliver(DiscoveryReply(b, "b", "Corvane 5x", "1.0"), 20);
    };
    DeviceContext ctx;
    DevInit(&ctx);
    ASSERT_EQ(DevSetRetries(&ctx, 5), 0);
    uint32_t count = 4;
    uint8_t macs[24] = {};
    EXPECT_EQ(DevDiscoverWith(&ctx, &count, macs, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(std::memcmp(macs + 6, b, 6), 0);
    EXPECT_EQ(net.sent.size(), 3u);  // the third round found nobody new
    EXPECT_EQ(ctx.resends, 2);
}

TEST(DiscoveryRounds, WithoutRetriesOneRound)
{
    FakeNet net;
    const uint8_t a[6] = {0, 1, 2, 3, 4, 1};
    net.responder = [&](const Message&) {
        net.Deliver(DiscoveryReply(a, "a", "Corvane 5x", "1.0"), 10);
    };
    DeviceContext ctx;
    DevInit(&ctx);
    uint32_t count = 4;
    uint8_t macs[24] = {};
    EXPECT_EQ(DevDiscoverWith(&ctx, &count, macs, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(net.sent.size(), 1u);
}

}  // namespace
