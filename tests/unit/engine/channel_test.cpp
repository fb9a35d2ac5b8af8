#include "fake_net.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const uint8_t kMac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const uint8_t kOtherMac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x56};

// Sends a read of one item to kMac and returns the request the channel keeps.
const Message& SendRead(FakeNet&)
{
    Message* msg = MsgCreate();
    MsgSetAddress(msg, kMac);
    (void)MsgSetCredentials(msg, "admin", "secret");
    (void)MsgAddItem(msg, 0x0A60, 0x0A30, VALUE_NULL, nullptr, 0);
    EXPECT_EQ(ChannelSendRequest(ChannelGet(), &msg), RC_OK);
    EXPECT_EQ(msg, nullptr);
    return *ChannelGet()->lastRequest;
}

ParamItem* IpValue()
{
    Message holder{};
    const uint32_t ip = 0x0100000A;
    (void)MsgAddItem(&holder, 0x0A60, 0x0A30, VALUE_IPADDRESS, &ip, 4);
    return holder.items;
}

int32_t Receive(Message** reply) { return ChannelReceiveReply(ChannelGet(), reply); }

struct PassOver {
    const char* what;
    std::function<Bytes(const Message& req, const FakeNet& net)> frame;
};

Bytes WithMagic(Bytes b, const char* magic)
{
    std::memcpy(b.data(), magic, 4);
    return b;
}

TEST(Channel, PassedOverFramesNeverAnswerAndNeverExtendTheWait)
{
    const std::vector<PassOver> cases = {
        {"own command back", [](const Message&, const FakeNet& net) { return net.sent.back(); }},
        {"other host's command",
         [](const Message& r, const FakeNet&) {
             return WithMagic(ReplyFrame(r, 0, {IpValue()}), "OBCC");
         }},
        {"notification",
         [](const Message& r, const FakeNet&) {
             return WithMagic(ReplyFrame(r, 0, {IpValue()}), "OBCN");
         }},
        {"other MAC",
         [](const Message& r, const FakeNet&) { return ReplyFrame(r, 0, {IpValue()}, kOtherMac); }},
        {"PDU type not GetResponse",
         [](const Message& r, const FakeNet&) {
             Bytes b = ReplyFrame(r, 0, {IpValue()});
             *std::find(b.begin() + 14, b.end(), uint8_t(PDU_RESPONSE)) = PDU_GET;
             return b;
         }},
        {"old request id",
         [](const Message& r, const FakeNet&) {
             Message copy = r;
             PduHeader pdu = *r.pdu;
             pdu.requestId -= 1;
             copy.pdu = &pdu;
             return ReplyFrame(copy, 0, {IpValue()});
         }},
        {"undecodable",
         [](const Message&, const FakeNet&) { return Bytes{'O', 'B', 'C', 'R', 0, 0}; }},
    };
    for (const auto& c : cases) {
        FakeNet net;
        const Message& req = SendRead(net);
        const Bytes frame = c.frame(req, net);
        // The same frame keeps arriving every 50 ms for 10 s.
        for (int i = 0; i < 200; ++i)
            net.inbox.push_back({net.now + 50u * uint32_t(i + 1), frame, 1});
        const uint32_t start = net.now;
        Message* reply = nullptr;
        EXPECT_EQ(Receive(&reply), RC_TIMEOUT) << c.what;
        EXPECT_EQ(reply, nullptr);
        EXPECT_GE(net.now - start, kReplyWaitMs) << c.what;
        EXPECT_LE(net.now - start, kReplyWaitMs + 100) << c.what;
    }
}

TEST(Channel, EachComparedFlagBitMatters)
{
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (bit == FRAME_WRITE)
            continue;  // a reply with it does not even decode
        FakeNet net;
        const Message& req = SendRead(net);
        // Without items the encoder leaves FRAME_PDU clear: a bare reply.
        net.Deliver(bit == FRAME_PDU ? ReplyFrame(Message{}, 0, {}, req.address, req.flags ^ bit)
                                     : ReplyFrame(req, 0, {IpValue()}, nullptr, req.flags ^ bit));
        Message* reply = nullptr;
        const int32_t rc = Receive(&reply);
        const bool compared = (bit & FRAME_COMPARED_BITS) != 0;
        if (compared) {
            EXPECT_EQ(rc, RC_TIMEOUT) << std::hex << bit;
        } else if (rc == RC_OK) {
            SUCCEED();
        } else {
            // Undefined bits may announce fields the frame lacks; the only
            // bits that must be ignored are BLOCK16 and the undefined ones.
            EXPECT_TRUE(bit == FRAME_BLOCK16 || (bit & 0x7FF0F800)) << std::hex << bit;
        }
        MsgFree(&reply);
    }
}

TEST(Channel, RightReplyAcceptedAfterJunk)
{
    FakeNet net;
    const Message& req = SendRead(net);
    net.Deliver(net.sent.back());                                   // own broadcast
    net.Deliver(ReplyFrame(req, 0, {IpValue()}, kOtherMac));        // another appliance
    net.Deliver(ReplyFrame(req, 0, {IpValue()}), 300, 0x0200000A);  // the answer
    Message* reply = nullptr;
    ASSERT_EQ(Receive(&reply), RC_OK);
    EXPECT_EQ(reply->sourceAddress, 0x0200000Au);
    uint32_t ip = 0;
    EXPECT_EQ(MsgTakeValue(reply, VALUE_IPADDRESS, &ip, nullptr), RC_OK);
    EXPECT_EQ(ip, 0x0100000Au);
    MsgFree(&reply);
}

TEST(Channel, ReplyWithoutPayloadToRequestWithoutItems)
{
    FakeNet net;
    Message* msg = MsgCreate();
    MsgSetAddress(msg, kMac);
    MsgSetFlags(msg, FRAME_WRITE);
    ASSERT_EQ(ChannelSendRequest(ChannelGet(), &msg), RC_OK);
    net.Deliver(ReplyFrame(*ChannelGet()->lastRequest, 0));
    Message* reply = nullptr;
    EXPECT_EQ(Receive(&reply), RC_OK);
    MsgFree(&reply);
}

TEST(Channel, WaitSurvivesTheCounterWrap)
{
    FakeNet net;
    net.now = 0u - 3000u;
    SendRead(net);
    const uint32_t start = net.now;
    Message* reply = nullptr;
    EXPECT_EQ(Receive(&reply), RC_TIMEOUT);
    EXPECT_EQ(uint32_t(net.now - start), kReplyWaitMs);
}

TEST(Channel, FailedReadEndsTheWaitAtOnce)
{
    FakeNet net;
    SendRead(net);
    net.receiveError = RC_SOCKET;
    const uint32_t start = net.now;
    Message* reply = nullptr;
    EXPECT_EQ(Receive(&reply), RC_SOCKET);
    EXPECT_EQ(net.now, start);
}

TEST(Channel, SendFailureIsReported)
{
    FakeNet net;
    net.sendResult = RC_SOCKET;
    Message* msg = MsgCreate();
    EXPECT_EQ(ChannelSendRequest(ChannelGet(), &msg), RC_SOCKET);
    EXPECT_NE(ChannelGet()->lastRequest, nullptr) << "kept until the next request";
}

TEST(Channel, RequestCounterNumbersEveryRequest)
{
    FakeNet net;
    Message* bare = MsgCreate();  // no items: carries no id but still counts
    ASSERT_EQ(ChannelSendRequest(ChannelGet(), &bare), RC_OK);
    EXPECT_EQ(ChannelGet()->requestCounter, 1);
    const Message& req = SendRead(net);
    EXPECT_EQ(req.pdu->requestId, 1);
    EXPECT_EQ(req.direction, 1);
    EXPECT_EQ(ChannelGet()->requestCounter, 2);
    ChannelGet()->requestCounter = INT32_MAX;
    const Message& wrapped = SendRead(net);
    EXPECT_EQ(wrapped.pdu->requestId, INT32_MAX);
    EXPECT_EQ(ChannelGet()->requestCounter, INT32_MIN);
}

TEST(Channel, OpenTwiceSharesTheChannel)
{
    FakeNet net;
    Channel* first = ChannelGet();
    EXPECT_EQ(ChannelOpen(), RC_BAD_ARGUMENT);
    EXPECT_EQ(ChannelGet(), first);
}

}  // namespace
