/*
 * Exercises the request channel on the fake network. Each test builds a FakeNet, which installs
 * itself as the channel's transport and clock and opens the shared channel that ChannelGet
 * returns. The test then sends a request with ChannelSendRequest and queues timed datagrams for
 * ChannelReceiveReply to sort through. The cases check which frames are passed over: wrong magic,
 * MAC, flag bits, PDU type, request id, or size. They also check that passed-over frames never
 * stretch the 5000 ms wait, how the wait ends across the 32-bit tick wrap, and that channels from
 * ChannelCreate keep their own counters and matches.
 */
#include "device.h"
#include "fake_net.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Destination of every read built here. kOtherMac differs only in its last byte, so a reply
// stamped with it is one byte away from the right one.
const uint8_t kMac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const uint8_t kOtherMac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x56};

// Sends a read of one item to kMac and returns the request the channel keeps.
const Message& SendRead(FakeNet&)
{
    // ChannelSendRequest takes the message by address and the next checks expect the caller's
    // pointer nulled. The channel keeps the request as lastRequest, with its PDU and request id
    // filled in.
    Message* msg = MsgCreate();
    MsgSetAddress(msg, kMac);
    (void)MsgSetCredentials(msg, "admin", "secret");
    (void)MsgAddItem(msg, 0x0A60, 0x0A30, VALUE_NULL, nullptr, 0);
    EXPECT_EQ(ChannelSendRequest(ChannelGet(), &msg), RC_OK);
    EXPECT_EQ(msg, nullptr);
    // The returned reference is whatever lastRequest holds now, so it stands for this read only
    // until the next request on the shared channel replaces it.
    return *ChannelGet()->lastRequest;
}

// Builds one IP-address item with the same subject and item as the read, holding the 32-bit word
// 0x0100000A. The holder is only a list head and is dropped without MsgFree. The item is then
// linked into a reply by ReplyFrame and freed with that reply.
ParamItem* IpValue()
{
    Message holder{};
    const uint32_t ip = 0x0100000A;
    (void)MsgAddItem(&holder, 0x0A60, 0x0A30, VALUE_IPADDRESS, &ip, 4);
    return holder.items;
}

// Receives on the shared channel only. Tests with a channel of their own call ChannelReceiveReply
// directly.
int32_t Receive(Message** reply) { return ChannelReceiveReply(ChannelGet(), reply); }

// One junk scenario: a label for failure messages, and a builder that turns the pending request
// and the fake's sent frames into the bytes to deliver.
struct PassOver {
    const char* what;
    std::function<Bytes(const Message& req, const FakeNet& net)> frame;
};

// Overwrites only the first four bytes of an otherwise valid reply. b must hold at least four
// bytes.
Bytes WithMagic(Bytes b, const char* magic)
{
    std::memcpy(b.data(), magic, 4);
    return b;
}

// Returns an octet-string item of n 't' bytes. It is used to grow a reply until the encoded frame
// reaches a chosen size.
ParamItem* TextValue(size_t n)
{
    Message holder{};
    const std::string text(n, 't');
    if (MsgAddItem(&holder, 0x0A60, 0x0A30, VALUE_OCTET_STRING, text.data(), int32_t(n)) != RC_OK)
        ADD_FAILURE() << "item of " << n << " bytes";
    return holder.items;
}

// A reply of exactly 2048 bytes (the most a frame may have) followed by one
// more byte: read as far as it fits, it would pass for a reply (to a
// discovery: from a third appliance).
Bytes OversizedReply(const Message& request)
{
    // A last byte of 3 keeps this appliance apart from the MACs ending in 1 and 2 that the
    // discovery cases use.
    const uint8_t third[6] = {0, 1, 2, 3, 4, 3};
    // Tries growing payloads until one encodes to exactly 2048 bytes. A request with a PDU gets a
    // read reply; a discovery, which has none, gets a discovery reply. The extra zero byte then
    // makes the datagram one byte too long, though its first 2048 bytes would decode.
    for (size_t n = 1900; n < 2048; ++n) {
        Bytes b = request.pdu ? ReplyFrame(request, 0, {TextValue(n)})
                              : DiscoveryReply(third, std::string(n, 'd'), "Corvane 5x", "1.0");
        if (b.size() == 2048) {
            b.push_back(0);
            return b;
        }
    }
    ADD_FAILURE() << "no 2048-byte reply";
    return {};
}

// Datagrams that hold no frame: nothing at all, or more than 2048 bytes.
const std::vector<PassOver>& NoFrameDatagrams()
{
    // A function-local static, so three tests share one list. Only the oversized case looks at the
    // request, to pick which kind of reply to grow.
    static const std::vector<PassOver> cases = {
        {"empty datagram", [](const Message&, const FakeNet&) { return Bytes{}; }},
        {"a 2048-byte reply and one byte more",
         [](const Message& r, const FakeNet&) { return OversizedReply(r); }},
        {"3000 bytes", [](const Message&, const FakeNet&) { return Bytes(3000, 0x55); }},
    };
    return cases;
}

// Each junk frame is queued 200 times, 50 ms apart, covering 10 s. The receive must still time out
// exactly 5000 ms after it starts. So no passed-over frame counts as an answer, and none restarts
// the wait.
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
             // Searches from byte 14, past the magic, flag word and MAC as ResponseWithFlags lays
             // them out. The first PDU_RESPONSE byte becomes PDU_GET and the rest of the frame
             // stays valid.
             Bytes b = ReplyFrame(r, 0, {IpValue()});
             *std::find(b.begin() + 14, b.end(), uint8_t(PDU_RESPONSE)) = PDU_GET;
             return b;
         }},
        {"old request id",
         [](const Message& r, const FakeNet&) {
             // The copy has an id one lower, so the reply is well formed and comes from the right
             // MAC but answers an earlier request.
             Message copy = r;
             PduHeader pdu = *r.pdu;
             pdu.requestId -= 1;
             copy.pdu = &pdu;
             return ReplyFrame(copy, 0, {IpValue()});
         }},
        {"undecodable",
         [](const Message&, const FakeNet&) { return Bytes{'O', 'B', 'C', 'R', 0, 0}; }},
    };
    // The frameless datagrams join the list so they too are held to the full 5000 ms wait.
    std::vector<PassOver> all = cases;
    all.insert(all.end(), NoFrameDatagrams().begin(), NoFrameDatagrams().end());
    for (const auto& c : all) {
        FakeNet net;
        const Message& req = SendRead(net);
        // Built after SendRead, so a case using net.sent.back() gets the frame of the read just
        // sent.
        const Bytes frame = c.frame(req, net);
        // The same frame keeps arriving every 50 ms for 10 s.
        for (int i = 0; i < 200; ++i)
            net.inbox.push_back({net.now + 50u * uint32_t(i + 1), frame, 1});
        // The fake clock moves only inside the fake's Receive: by 100 ms per idle poll, or to a
        // datagram's arrival time. So net.now - start is the time the wait used.
        const uint32_t start = net.now;
        Message* reply = nullptr;
        EXPECT_EQ(Receive(&reply), RC_TIMEOUT) << c.what;
        EXPECT_EQ(reply, nullptr);
        EXPECT_EQ(net.now - start, 5000u) << c.what;
    }
}

// A reply differing from its read in one flag bit: passed over when the
// bit is among the compared ones (0x800D07FE) or is FRAME_WRITE (0x1, which
// no reply may carry: the frame does not decode); taken otherwise. Every
// reply carries all the fields its flags announce, so only the flag rule
// can tell them apart.
TEST(Channel, EachFlagBitOfAReply)
{
    // Expected outcome for each of the 32 flag bits, flipped on or off relative to a read whose
    // own flags are FRAME_PDU alone.
    const struct {
        uint32_t bit;
        bool taken;
    } bits[] = {
        {0x00000001, false},  // FRAME_WRITE
        {0x00000002, false},  // FRAME_PEER
        {0x00000004, false},  // FRAME_WORD1
        {0x00000008, false},  // FRAME_WORD2
        {0x00000010, false},  // FRAME_WORD3
        {0x00000020, false},  // FRAME_NUMBER
        {0x00000040, false},  // FRAME_INFO1
        {0x00000080, false},  // FRAME_DEVICE_NAME
        {0x00000100, false},  // FRAME_PRODUCT_NAME
        {0x00000200, false},  // FRAME_FIRMWARE
        {0x00000400, false},  // FRAME_INFO2
        {0x00000800, true},  {0x00001000, true}, {0x00002000, true},
        {0x00004000, true},  {0x00008000, true}, {0x00010000, false},  // FRAME_TEXT
        {0x00020000, true},                                            // FRAME_BLOCK16
        {0x00040000, false},                                           // FRAME_BLOCK128
        {0x00080000, false},                                           // FRAME_TIME
        {0x00100000, true},  {0x00200000, true}, {0x00400000, true},
        {0x00800000, true},  {0x01000000, true}, {0x02000000, true},
        {0x04000000, true},  {0x08000000, true}, {0x10000000, true},
        {0x20000000, true},  {0x40000000, true}, {0x80000000, false},  // FRAME_PDU
    };
    // OR of every tested bit. The last check proves all 32 bits appear in the table.
    uint32_t covered = 0;
    for (const auto& b : bits) {
        covered |= b.bit;
        FakeNet net;
        const Message& req = SendRead(net);
        ASSERT_EQ(req.flags, 0x80000000u) << "a read carries FRAME_PDU only";
        // XOR flips one bit. ResponseWithFlags then adds the field a set bit announces, or drops
        // the PDU when FRAME_PDU is cleared, so the frame stays complete.
        const Bytes frame = ResponseWithFlags(req, req.flags ^ b.bit, {IpValue()});
        // Well formed but for FRAME_WRITE: the flag rule alone decides.
        ByteBuffer view{int32_t(frame.size()), 0, const_cast<uint8_t*>(frame.data())};
        Message* decoded = nullptr;
        EXPECT_EQ(MsgDecode(&decoded, &view), b.bit == 0x1 ? RC_BAD_DATA : RC_OK)
            << std::hex << b.bit;
        MsgFree(&decoded);
        // Delivered at the current tick with nothing behind it, so a passed-over frame leaves the
        // channel to time out.
        net.Deliver(frame);
        Message* reply = nullptr;
        EXPECT_EQ(Receive(&reply), b.taken ? RC_OK : RC_TIMEOUT) << std::hex << b.bit;
        MsgFree(&reply);
    }
    EXPECT_EQ(covered, 0xFFFFFFFFu);
}

// Two junk frames arrive at once and the true answer comes 300 ms later from source 0x0200000A.
// The reply must report that source, and the item value 0x0100000A proves the right payload was
// decoded.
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

TEST(Channel, DatagramWithoutAFrameIsPassedOverAndTheReplyTaken)
{
    // Junk at 10 ms and the reply at 20 ms: the channel must keep reading after a datagram it
    // cannot use instead of ending the wait.
    for (const PassOver& c : NoFrameDatagrams()) {
        FakeNet net;
        const Message& req = SendRead(net);
        net.Deliver(c.frame(req, net), 10);
        net.Deliver(ReplyFrame(req, 0, {IpValue()}), 20);
        Message* reply = nullptr;
        ASSERT_EQ(Receive(&reply), RC_OK) << c.what;
        uint32_t ip = 0;
        EXPECT_EQ(MsgTakeValue(reply, VALUE_IPADDRESS, &ip, nullptr), RC_OK) << c.what;
        EXPECT_EQ(ip, 0x0100000Au) << c.what;
        MsgFree(&reply);
    }
}

TEST(Channel, DatagramWithoutAFrameNeitherCutsADiscoveryShortNorHalvesAWrite)
{
    for (const PassOver& c : NoFrameDatagrams()) {
        {
            FakeNet net;
            const uint8_t first[6] = {0, 1, 2, 3, 4, 1}, second[6] = {0, 1, 2, 3, 4, 2};
            // The responder runs inside Send, so all three datagrams are queued at 10, 20 and 30
            // ms as soon as the broadcast goes out, with the junk between the two replies.
            net.responder = [&](const Message& req) {
                net.Deliver(DiscoveryReply(first, "a", "Corvane 5x", "1.0"), 10);
                net.Deliver(c.frame(req, net), 20);
                net.Deliver(DiscoveryReply(second, "b", "Corvane 5x", "1.0"), 30);
            };
            // Room for four MACs in 24 bytes. A count of 2 proves the reply queued after the junk
            // was still collected.
            uint32_t count = 4;
            uint8_t macs[24];
            EXPECT_EQ(DevDiscover(&count, macs, nullptr, nullptr, nullptr), PUBLIC_SUCCESS)
                << c.what;
            EXPECT_EQ(count, 2u) << c.what;
        }
        {
            // Ferrylink settings take two writes: mode and state, then the host.
            FakeNet net;
            FakeAppliance dev;
            dev.SetInt(0x8500, 0x85C0, VALUE_ENUMERATED, 0);
            dev.SetInt(0x8500, 0x85C1, VALUE_ENUMERATED, 0);
            dev.SetText(0x8500, 0x85C5, "old.example.test");
            // Junk and the appliance's answer are queued for each of the two writes, so both
            // writes have to get past a frameless datagram. The stored mode and host then show
            // both writes landed.
            net.responder = [&](const Message& req) {
                net.Deliver(c.frame(req, net), 1);
                dev.Answer(net, req);
            };
            DeviceContext ctx{};
            DevInit(&ctx);
            DevSelect(&ctx, dev.mac);
            std::strcpy(ctx.userName, "admin");
            std::strcpy(ctx.password, "secret");
            EXPECT_EQ(DevSetFlConfig(&ctx, 1, 2, "fl.example.test"), PUBLIC_SUCCESS) << c.what;
            const std::string host = "fl.example.test";
            EXPECT_EQ(dev.store[std::make_pair(0x8500, 0x85C0)].bytes, Le32(1)) << c.what;
            EXPECT_EQ(dev.store[std::make_pair(0x8500, 0x85C5)].bytes,
                      Bytes(host.begin(), host.end()))
                << c.what;
        }
    }
}

// A write with no items. ReplyFrame adds a PDU only when the request has one, so the answer
// carries no payload, and the channel must still take it.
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

// The wait ends when 5000 ms have passed on the 32-bit tick, wherever the
// tick starts: a reply at 4999 ms is taken, one at 5001 ms is not, and the
// wait ends at 5000 ms exactly.
TEST(Channel, TheWaitEndsAt5000msAlsoAcrossTheTickWrap)
{
    // Start ticks chosen so the 5000 ms window runs well before the wrap, crosses it, or ends
    // exactly on 0 (0xFFFFEC78 + 5000 = 2^32). The last case starts on the final tick.
    for (const uint32_t start : {1000u, 0xFFFFF448u /* 3000 ms before the wrap */,
                                 0xFFFFEC78u /* ends on 0 */, 0xFFFFFFFFu}) {
        for (const uint32_t replyAt : {4999u, 5001u}) {
            FakeNet net;
            net.now = start;
            const Message& req = SendRead(net);
            net.Deliver(ReplyFrame(req, 0, {IpValue()}), replyAt);
            Message* reply = nullptr;
            const int32_t rc = Receive(&reply);
            // At 4999 ms the fake's last idle poll leaves 99 ms to go, so the reply is taken and
            // the clock jumps to it. At 5001 ms the 100 ms polls reach exactly 5000 first and the
            // wait stops unread.
            if (replyAt < 5000) {
                EXPECT_EQ(rc, RC_OK) << std::hex << start;
                EXPECT_EQ(uint32_t(net.now - start), replyAt) << std::hex << start;
            } else {
                EXPECT_EQ(rc, RC_TIMEOUT) << std::hex << start;
                EXPECT_EQ(uint32_t(net.now - start), 5000u) << std::hex << start;
            }
            MsgFree(&reply);
        }
    }
}

TEST(Channel, FailedReadEndsTheWaitAtOnce)
{
    FakeNet net;
    SendRead(net);
    // The fake returns receiveError before touching its clock. An unchanged net.now therefore
    // shows the channel neither retried nor waited.
    net.receiveError = RC_SOCKET;
    const uint32_t start = net.now;
    Message* reply = nullptr;
    EXPECT_EQ(Receive(&reply), RC_SOCKET);
    EXPECT_EQ(net.now, start);
}

TEST(Channel, SendFailureIsReported)
{
    FakeNet net;
    // The fake records the frame before returning sendResult, so the failed request is still kept
    // as lastRequest.
    net.sendResult = RC_SOCKET;
    Message* msg = MsgCreate();
    EXPECT_EQ(ChannelSendRequest(ChannelGet(), &msg), RC_SOCKET);
    EXPECT_NE(ChannelGet()->lastRequest, nullptr) << "kept until the next request";
}

TEST(Channel, RequestCounterNumbersEveryRequest)
{
    FakeNet net;
    // The counter advances for every request. The first request with a PDU after this one
    // therefore gets id 1, not 0.
    Message* bare = MsgCreate();  // no items: carries no id but still counts
    ASSERT_EQ(ChannelSendRequest(ChannelGet(), &bare), RC_OK);
    EXPECT_EQ(ChannelGet()->requestCounter, 1);
    const Message& req = SendRead(net);
    EXPECT_EQ(req.pdu->requestId, 1);
    EXPECT_EQ(req.direction, 1);
    EXPECT_EQ(ChannelGet()->requestCounter, 2);
    // Shows the counter wraps: the read takes INT32_MAX as its id, and the counter moves on to
    // INT32_MIN.
    ChannelGet()->requestCounter = INT32_MAX;
    const Message& wrapped = SendRead(net);
    EXPECT_EQ(wrapped.pdu->requestId, INT32_MAX);
    EXPECT_EQ(ChannelGet()->requestCounter, INT32_MIN);
}

TEST(Channel, OpenTwiceSharesTheChannel)
{
    FakeNet net;
    Channel* first = ChannelGet();
    // A second open while the channel is open is refused and leaves the same channel in place.
    EXPECT_EQ(ChannelOpen(), RC_BAD_ARGUMENT);
    EXPECT_EQ(ChannelGet(), first);
}

// A request on a channel of its own: a read with one item.
Message* ReadRequest(const uint8_t mac[6])
{
    Message* msg = MsgCreate();
    MsgSetAddress(msg, mac);
    EXPECT_EQ(MsgSetCredentials(msg, "admin", "secret"), RC_OK);
    EXPECT_EQ(MsgAddItem(msg, 0x0A60, 0x0A30, VALUE_NULL, nullptr, 0), RC_OK);
    return msg;
}

// Channels from ChannelCreate are separate from the shared one and from each other. Each numbers
// its requests from 0 and accepts only replies that match its own last request.
TEST(Channel, ChannelsOfTheirOwnNumberAndMatchOnlyTheirOwnRequests)
{
    FakeNet net;
    const uint8_t macA[6] = {2, 0, 0, 0, 0, 0xA};
    const uint8_t macB[6] = {2, 0, 0, 0, 0, 0xB};
    Channel* a = nullptr;
    Channel* b = nullptr;
    ASSERT_EQ(ChannelCreate(&a), RC_OK);
    ASSERT_EQ(ChannelCreate(&b), RC_OK);
    ASSERT_NE(a, b);
    ASSERT_NE(a, ChannelGet());

    for (int i = 0; i < 2; ++i) {
        Message* msg = ReadRequest(macA);
        ASSERT_EQ(ChannelSendRequest(a, &msg), RC_OK);
    }
    Message* msg = ReadRequest(macB);
    ASSERT_EQ(ChannelSendRequest(b, &msg), RC_OK);
    EXPECT_EQ(a->lastRequest->pdu->requestId, 1);
    EXPECT_EQ(b->lastRequest->pdu->requestId, 0) << "b counts its own requests";
    EXPECT_EQ(ChannelGet()->requestCounter, 0) << "the shared channel sent nothing";
    EXPECT_EQ(ChannelGet()->lastRequest, nullptr);

    // a's answer (id 1, MAC A) is no answer to b, whose own then is.
    net.Deliver(ReplyFrame(*a->lastRequest, 0, {IpValue()}));
    // b's reply is queued 2 ms after a's, so b has to pass over a's frame, with id 1 and MAC A,
    // before it reaches its own.
    net.Deliver(ReplyFrame(*b->lastRequest, 0, {IpValue()}), 2);
    Message* reply = nullptr;
    ASSERT_EQ(ChannelReceiveReply(b, &reply), RC_OK);
    uint8_t from[6];
    // Reading back the sender MAC confirms it was the second frame that was taken.
    MsgGetAddress(reply, from);
    EXPECT_EQ(std::memcmp(from, macB, 6), 0);
    MsgFree(&reply);

    // ChannelFree nulls the caller's pointer, which makes the later call on a do nothing.
    ChannelFree(&a);
    EXPECT_EQ(a, nullptr);
    ChannelFree(&a);  // freed already: nothing to do
    ChannelFree(&b);
}

// A context's channel field is null after DevInit, which picks the shared channel. Once it points
// to a created channel, both a LAN read and a discovery go out through that channel.
TEST(Channel, ADeviceContextWithAChannelOfItsOwnSendsThroughIt)
{
    FakeNet net;
    Channel* own = nullptr;
    ASSERT_EQ(ChannelCreate(&own), RC_OK);
    DeviceContext ctx;
    DevInit(&ctx);
    EXPECT_EQ(ctx.channel, nullptr) << "a new context uses the shared channel";
    ctx.channel = own;
    const uint8_t mac[6] = {2, 0, 0, 0, 0, 0xC};
    DevSelect(&ctx, mac);
    uint32_t ip = 0, mask = 0;
    // The responder is unset, so the read gets no answer. The request it sent is still left in
    // own->lastRequest.
    EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), PUBLIC_COMMUNICATION_BROKEN);  // nobody answers
    ASSERT_NE(own->lastRequest, nullptr);
    uint8_t to[6];
    MsgGetAddress(own->lastRequest, to);
    EXPECT_EQ(std::memcmp(to, mac, 6), 0);
    EXPECT_EQ(ChannelGet()->lastRequest, nullptr);

    uint8_t macs[6];
    uint32_t count = 1;
    EXPECT_EQ(DevDiscoverWith(&ctx, &count, macs, nullptr, nullptr, nullptr), PUBLIC_SUCCESS);
    // Two requests on own: the LAN read and the discovery broadcast. The shared channel stays
    // untouched.
    EXPECT_EQ(own->requestCounter, 2) << "the discovery went through the context's channel";
    EXPECT_EQ(ChannelGet()->lastRequest, nullptr);
    ChannelFree(&own);
}

}  // namespace
