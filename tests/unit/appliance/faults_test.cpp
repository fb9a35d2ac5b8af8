// Injected faults: what goes out for one request while a fault is set.
#include "control.h"
#include "sim_test_util.h"

#include <gtest/gtest.h>

namespace {

// Builds a GET for the single item 0x0A60.0x0A30, using the factory credentials and the given
// request id.
MsgPtr LanRead(const uint8_t mac[6], int32_t id)
{
    MsgPtr req = Request(mac, PDU_GET, "admin", "tulip", id);
    EXPECT_EQ(MsgAddItem(req.get(), 0x0A60, 0x0A30, VALUE_NULL, nullptr, 0), RC_OK);
    return req;
}

// Sends one read and returns the datagrams the appliance put out for it, or an empty list if
// nothing handled it. The id defaults to 7.
std::vector<Outgoing> Out(OneAppliance& one, int32_t id = 7)
{
    MsgPtr req = LanRead(one.a->mac, id);
    DatagramResult r = one.Send(req.get());
    EXPECT_EQ(r.handled.size(), 1u);
    return r.handled.empty() ? std::vector<Outgoing>{} : r.handled[0].outcome.out;
}

TEST(ApplianceFaults, DropCountsDownThenAnswersAgain)
{
    OneAppliance one;
    // drop = 2 swallows the next two requests, counting down by one each time; once it reaches 0,
    // the third request gets its single reply.
    one.a->faults.drop = 2;
    EXPECT_TRUE(Out(one).empty());
    EXPECT_TRUE(Out(one).empty());
    EXPECT_EQ(Out(one).size(), 1u);
}

TEST(ApplianceFaults, DelayHoldsEveryReply)
{
    OneAppliance one;
    one.a->faults.delayMs = 6500;  // longer than the PC's wait
    for (int i = 0; i < 2; ++i) {
        auto out = Out(one);
        ASSERT_EQ(out.size(), 1u);
        // The delay is not one-shot: both replies carry the full 6500 ms.
        EXPECT_EQ(out[0].delayMs, 6500);
    }
}

TEST(ApplianceFaults, ExtraDatagramsComeFirstAndTheRealReplyLast)
{
    OneAppliance one;
    // The first two fields stay 0 and each of the other seven is set to 1, giving seven extra
    // datagrams around the one real reply.
    one.a->faults = Faults{0, 0, 1, 1, 1, 1, 1, 1, 1};
    auto out = Out(one, 30);
    // garbage, empty, oversize, notification, stale, reply, duplicate, second interface
    ASSERT_EQ(out.size(), 8u);
    EXPECT_FALSE(DecodeReply(out[0].bytes));
    EXPECT_TRUE(out[1].bytes.empty());
    EXPECT_GT(out[2].bytes.size(), 2048u);
    MsgPtr note = DecodeReply(out[3].bytes);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->notification, 1);
    MsgPtr stale = DecodeReply(out[4].bytes);
    ASSERT_TRUE(stale);
    // The stale reply carries the previous request id, 30 - 1 = 29.
    EXPECT_EQ(stale->pdu->requestId, 29);
    for (int i : {5, 6, 7}) {
        MsgPtr reply = DecodeReply(out[size_t(i)].bytes);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->pdu->requestId, 30);
    }
    // The duplicate comes from the normal source; only the last copy is marked as coming from the
    // other interface.
    EXPECT_FALSE(out[6].altSource);
    EXPECT_TRUE(out[7].altSource);
    // All one-shot: the next request gets one plain reply.
    EXPECT_EQ(Out(one).size(), 1u);
}

TEST(ApplianceFaults, ControlSetsFaultsForOneOrAll)
{
    Simulator* sim = SimulatorCreate();
    for (uint32_t i = 0; i < 3; ++i) {
        Appliance* a = ApplianceCreate();
        EXPECT_EQ(ApplianceApplyPreset(a, "vel7k"), RC_OK);
        SimulatorAutoMac(i, a->mac);
        EXPECT_EQ(SimulatorAdd(sim, &a), RC_OK);
    }
    ControlEffects fx;
    // Without a mac the fault goes to every appliance. A mac limits it to that one appliance, and
    // clear resets its faults.
    std::string answer = ControlExecute(sim, R"({"cmd":"fault","drop":-1})", 0, &fx);
    EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
    for (Appliance* a : sim->appliances)
        EXPECT_EQ(a->faults.drop, -1);
    answer =
        ControlExecute(sim, R"({"cmd":"fault","mac":"02:43:56:00:00:02","clear":true})", 0, &fx);
    EXPECT_EQ(sim->appliances[1]->faults.drop, 0);
    EXPECT_EQ(sim->appliances[0]->faults.drop, -1);

    // An unknown mac, an unknown fault name and text that is not JSON each get ok false rather
    // than being ignored.
    answer = ControlExecute(sim, R"({"cmd":"fault","mac":"02:43:56:00:00:99","drop":1})", 0, &fx);
    EXPECT_NE(answer.find("\"ok\":false"), std::string::npos);
    answer = ControlExecute(sim, R"({"cmd":"fault","bogus":1})", 0, &fx);
    EXPECT_NE(answer.find("unknown fault"), std::string::npos);
    answer = ControlExecute(sim, "not json", 0, &fx);
    EXPECT_NE(answer.find("\"ok\":false"), std::string::npos);

    answer = ControlExecute(sim, R"({"cmd":"notify","text":"hi"})", 0, &fx);
    // notify sends one notification per appliance, three here, each carrying the given text.
    ASSERT_EQ(fx.send.size(), 3u);
    MsgPtr note = DecodeReply(fx.send[0].second);
    ASSERT_TRUE(note);
    EXPECT_STREQ(note->text, "hi");
    SimulatorFree(&sim);
}

}  // namespace
