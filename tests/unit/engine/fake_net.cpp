/*
 * Supplies the fake transport and clock that the channel and device tests run on. It also holds
 * helpers that build wire frames, and an appliance that answers requests. A FakeNet installs its
 * transport callbacks and tick source and opens the shared channel when built, and undoes all
 * three when destroyed. The callbacks reach the newest FakeNet through a global. Send records each
 * frame and hands the shared channel's last request to the responder, which can queue answers.
 * Receive returns queued datagrams in arrival order and advances the fake clock. FakeAppliance
 * decodes what was sent, applies gets and sets to its store, and queues a reply built by
 * ReplyFrame.
 */
#include "fake_net.h"
#include "payload_priv.h"  // ItemFree

#include <algorithm>
#include <cstring>

namespace {

// The FakeNet built most recently. Open returns it as the transport handle, so Send and Receive
// get it back as t.
FakeNet* g_net = nullptr;

void* Open(void*) { return g_net; }
void Close(void*, void*) { }

int32_t Send(void*, void* t, const ByteBuffer* frame)
{
    auto* net = static_cast<FakeNet*>(t);
    // Every frame is recorded before sendResult is applied, so a failed send still shows in
    // net.sent.
    net->sent.emplace_back(BufUnread(frame), BufUnread(frame) + BufRemaining(frame));
    if (net->sendResult != RC_OK)
        return net->sendResult;
    // The responder runs synchronously and only while the shared channel holds a last request. Any
    // replies it queues are in the inbox before Send returns.
    if (net->responder && ChannelGet() && ChannelGet()->lastRequest)
        net->responder(*ChannelGet()->lastRequest);
    return RC_OK;
}

int32_t Receive(void*, void* t, uint8_t* data, int32_t capacity, int32_t* length,
                SenderAddress* sender)
{
    auto* net = static_cast<FakeNet*>(t);
    *length = 0;
    if (net->receiveError != RC_OK)
        return net->receiveError;
    // A datagram due within the next 100 ms is taken; otherwise the poll uses up 100 ms and times
    // out. The signed difference works across the wrap: at 0x00000010 with now 0xFFFFFFF0 gives
    // 32.
    if (!net->inbox.empty() && int32_t(net->inbox.front().at - net->now) <= 100) {
        FakeNet::Pending p = std::move(net->inbox.front());
        net->inbox.pop_front();
        // The clock moves to the arrival time, but never backward for a datagram that was already
        // due.
        if (int32_t(p.at - net->now) > 0)
            net->now = p.at;
        // As a datagram socket does: what fits is copied, the length is the whole.
        if (!p.bytes.empty())
            std::memcpy(data, p.bytes.data(), std::min(p.bytes.size(), size_t(capacity)));
        *length = int32_t(p.bytes.size());
        if (sender)
            *sender = SenderAddress{p.source, 8888};
        return RC_OK;
    }
    net->now += 100;
    return RC_TIMEOUT;
}

// Reads 0 when no FakeNet exists.
uint32_t Tick() { return g_net ? g_net->now : 0; }

const TransportOps kOps = {Open, Close, Send, Receive, nullptr};

}  // namespace

// The callbacks and tick source are in place before ChannelOpen runs.
FakeNet::FakeNet()
{
    g_net = this;
    ChannelSetTransportOps(&kOps);
    ChannelSetTickSource(Tick);
    ChannelOpen();
}

FakeNet::~FakeNet()
{
    ChannelClose();
    ChannelSetTransportOps(nullptr);
    ChannelSetTickSource(nullptr);
    g_net = nullptr;
}

void FakeNet::Deliver(Bytes bytes, uint32_t delayMs, uint32_t source)
{
    // Inserts before the first datagram due strictly later. The inbox stays sorted by arrival
    // time, and datagrams due together keep the order they were delivered in.
    const uint32_t at = now + delayMs;
    auto pos = std::find_if(inbox.begin(), inbox.end(),
                            [&](const Pending& p) { return int32_t(p.at - at) > 0; });
    inbox.insert(pos, {at, std::move(bytes), source});
}

Bytes Le32(uint32_t v)
{
    Bytes b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

// The reply takes the request's MAC unless mac is given, and the request's flags minus FRAME_WRITE
// unless flags is given (UINT32_MAX means not given). Only a request with a PDU gets a response
// PDU with its id, status and values. The values are linked into the reply and freed with it, so
// each must be fresh and used once.
Bytes ReplyFrame(const Message& request, int32_t errorStatus, const std::vector<ParamItem*>& values,
                 const uint8_t* mac, uint32_t flags)
{
    Message* reply = MsgCreate();
    reply->direction = 0;
    MsgSetAddress(reply, mac ? mac : request.address);
    MsgSetFlags(reply, flags != UINT32_MAX ? flags : (request.flags & ~FRAME_WRITE));
    if (request.pdu) {
        (void)MsgSetPduType(reply, PDU_RESPONSE);
        reply->pdu->requestId = request.pdu->requestId;
        reply->pdu->errorStatus = errorStatus;
        (void)MsgSetCredentials(reply, "", "");
        // As MsgAddItem does: the head goes last on the wire.
        for (ParamItem* v : values) {
            // Prepending reverses the vector: {a, b} becomes the list b, a.
            v->next = reply->items;
            reply->items = v;
        }
    }
    ByteBuffer* buf = nullptr;
    (void)MsgEncode(reply, &buf);
    Bytes out;
    // If no buffer comes back, the frame is empty.
    if (buf)
        out.assign(BufUnread(buf), BufUnread(buf) + BufRemaining(buf));
    BufFree(&buf);
    MsgFree(&reply);
    return out;
}

// Builds a reply field by field so any flag word can be tried. The frame holds the magic,
// big-endian flags and the request's MAC, then a filler for each optional field whose bit is set.
// Last come the PDU bytes of an ordinary reply when FRAME_PDU is set. Bits without a branch here
// add no bytes.
Bytes ResponseWithFlags(const Message& request, uint32_t flags,
                        const std::vector<ParamItem*>& values)
{
    const Bytes ordinary = ReplyFrame(request, 0, values);  // header, then the payload
    Bytes b;
    b.reserve(size_t(kMaxFrame));
    auto put = [&](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            b.push_back(static_cast<const uint8_t*>(p)[i]);
    };
    const uint8_t word[4] = {uint8_t(flags >> 24), uint8_t(flags >> 16), uint8_t(flags >> 8),
                             uint8_t(flags)};
    put("OBCR", 4);
    put(word, 4);
    put(request.address, 6);
    auto bytes = [&](size_t n, uint8_t v) { b.resize(b.size() + n, v); };
    auto text = [&](const char* s) { put(s, std::strlen(s) + 1); };
    if (flags & FRAME_WORD1)
        bytes(4, 1);
    if (flags & FRAME_WORD2)
        bytes(4, 2);
    if (flags & FRAME_WORD3)
        bytes(4, 3);
    if (flags & FRAME_NUMBER)
        bytes(4, 4);
    if (flags & FRAME_INFO1)
        text("info1");
    if (flags & FRAME_DEVICE_NAME)
        text("device");
    if (flags & FRAME_PRODUCT_NAME)
        text("product");
    if (flags & FRAME_FIRMWARE)
        text("1.0");
    if (flags & FRAME_INFO2)
        text("info2");
    if (flags & FRAME_TEXT) {
        text("text");
        bytes(16, 0x16);
    }
    if (flags & FRAME_BLOCK128)
        bytes(128, 0x28);
    if (flags & FRAME_TIME)
        bytes(4, 0x7);
    // Skips the ordinary reply's kFrameHeader bytes so only its payload follows the fields written
    // here.
    if (flags & FRAME_PDU)
        b.insert(b.end(), ordinary.begin() + kFrameHeader, ordinary.end());
    return b;
}

Bytes DiscoveryReply(const uint8_t mac[6], const std::string& device, const std::string& product,
                     const std::string& firmware)
{
    // The explicit length 8 is needed because the literal contains NUL bytes.
    std::string b("OBCR\x00\x00\x03\x80", 8);
    b.append(reinterpret_cast<const char*>(mac), 6);
    for (const std::string* s : {&device, &product, &firmware}) {
        b += *s;
        b.push_back('\0');
    }
    return Bytes(b.begin(), b.end());
}

// Items with 12 sub-ids yield subject and item from sub-ids 9 and 10; other items keep 0. An octet
// string stores a 4-byte host-order length before its bytes. Null and object-id items get no
// value, and the rest become 4-byte numbers.
std::vector<SeenItem> ItemsOf(const Message& msg)
{
    std::vector<SeenItem> out;
    for (const ParamItem* it = msg.items; it; it = it->next) {
        SeenItem s{};
        if (it->name.count == 12) {
            s.subject = uint16_t(it->name.subIds[9]);
            s.item = uint16_t(it->name.subIds[10]);
        }
        s.type = it->type;
        if (it->type == VALUE_OCTET_STRING) {
            uint32_t n;
            std::memcpy(&n, it->value.octets, 4);
            s.value.assign(it->value.octets + 4, it->value.octets + 4 + n);
        } else if (it->type != VALUE_NULL && it->type != VALUE_OBJECT_ID) {
            s.value = Le32(it->value.number);
        }
        out.push_back(s);
    }
    return out;
}

void FakeAppliance::SetInt(uint16_t s, uint16_t i, uint8_t type, int32_t v)
{
    store[{s, i}] = Value{type, Le32(uint32_t(v))};
}

void FakeAppliance::SetText(uint16_t s, uint16_t i, const std::string& v)
{
    store[{s, i}] = Value{VALUE_OCTET_STRING, Bytes(v.begin(), v.end())};
}

FakeAppliance::~FakeAppliance()
{
    for (Message*& m : log)
        MsgFree(&m);
}

// Works from net.sent.back(), not sentRequest, so it gives the right result only when called from
// the responder right after a send.
void FakeAppliance::Answer(FakeNet& net, const Message& sentRequest)
{
    // Work on the request as it went out on the wire (items in wire order).
    ByteBuffer* buf = BufCreate(int32_t(net.sent.back().size()));
    std::memcpy(buf->data, net.sent.back().data(), net.sent.back().size());
    Message* copy = nullptr;
    const int32_t decoded = MsgDecode(&copy, buf);
    BufFree(&buf);
    if (decoded != RC_OK)
        return;
    log.push_back(copy);
    const Message& request = *copy;
    (void)sentRequest;
    // Requests to another MAC are logged but not answered.
    if (std::memcmp(request.address, mac, 6) != 0)
        return;
    if (!request.pdu) {  // reboot: answer without payload
        net.Deliver(ReplyFrame(request, 0));
        return;
    }
    // forceStatus overrides everything. Otherwise a missing or mismatched community gives
    // ERR_NO_ACCESS.
    int32_t status = forceStatus;
    if (!status && (!request.pdu->community || community != request.pdu->community))
        status = ERR_NO_ACCESS;
    std::vector<ParamItem*> values;
    int index = 0;
    // Items are handled in wire order. The first unknown item stops the loop with noSuchName, so a
    // set keeps only the items before it; a reset changes nothing.
    for (const SeenItem& item : ItemsOf(request)) {
        ++index;
        if (status)
            break;
        if (request.pdu->type == PDU_RESET)
            break;
        auto it = store.find({item.subject, item.item});
        if (it == store.end()) {
            status = ERR_NO_SUCH_NAME;
            break;
        }
        if (request.pdu->type == PDU_SET) {
            it->second.bytes = item.value;
            continue;
        }
        Message holder{};
        const Value& v = it->second;
        (void)MsgAddItem(&holder, item.subject, item.item, v.type, v.bytes.data(),
                         int32_t(v.bytes.size()));
        values.push_back(holder.items);
    }
    // On any error the collected values are freed and one null placeholder is sent. A set or reset
    // that produced no values gets the same placeholder.
    if (status) {
        for (ParamItem*& p : values)
            ItemFree(p);
        values.clear();
        Message holder{};
        (void)MsgAddItem(&holder, 1, 1, VALUE_NULL, nullptr, 0);  // echo placeholder
        values.push_back(holder.items);
    } else if (values.empty()) {
        Message holder{};
        (void)MsgAddItem(&holder, 1, 1, VALUE_NULL, nullptr, 0);
        values.push_back(holder.items);
    }
    net.Deliver(ReplyFrame(request, status, values));
}
