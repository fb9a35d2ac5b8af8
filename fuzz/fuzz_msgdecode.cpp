// Fuzz target: MsgDecode on arbitrary datagrams.
//
// The input is one received datagram, in a ByteBuffer of exactly its size so
// that ASan sees any read past its end. A frame that decodes is then used the
// way the library uses replies: names copied out, the payload re-encoded and
// read back (the items must survive unchanged), the whole frame re-encoded
// and decoded again, and every value taken with a mix of expected types and
// destination sizes. Broken invariants trap, so libFuzzer keeps the input.
#include "message.h"
#include "payload_priv.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

struct MsgGuard {
    Message* msg = nullptr;
    ~MsgGuard() { MsgFree(&msg); }
};

struct BufGuard {
    ByteBuffer* buf = nullptr;
    ~BufGuard() { BufFree(&buf); }
};

int32_t DecodeBytes(const uint8_t* data, size_t size, Message** out)
{
    BufGuard in{BufCreate(int32_t(size))};
    if (!in.buf)
        return RC_NO_MEMORY;
    if (size)
        std::memcpy(in.buf->data, data, size);
    return MsgDecode(out, in.buf);
}

void ExerciseGetters(const Message* msg)
{
    // Destinations one byte larger than asked, to catch writes past size.
    char small[5];
    char large[kMaxFrame + 1];
    for (auto get : {MsgGetDeviceName, MsgGetProductName, MsgGetFirmwareRevision}) {
        std::memset(small, 0x5A, sizeof small);
        get(msg, small, 4);
        Check(small[4] == 0x5A);
        get(msg, large, kMaxFrame);
        get(msg, nullptr, 10);
    }
    uint8_t mac[6];
    MsgGetAddress(msg, mac);
    Check(std::memcmp(mac, msg->address, 6) == 0);
    uint32_t source = 1;
    MsgGetSourceAddress(msg, &source);
    Check(source == 0);
    int32_t status = 0;
    Check(MsgGetErrorStatus(msg, &status) == (msg->pdu ? RC_OK : RC_BAD_DATA));
    Check((MsgGetFlags(msg) & FRAME_PDU) == 0 || msg->pdu != nullptr);
}

// Our decoder reads the first octet of an identifier as 40 * a + b with
// b < 40, while the encoder joins the first two arcs in base 128; names whose
// joined value needs two octets therefore do not survive a round trip.
bool RoundTrips(const ObjectId& oid)
{
    return oid.count >= 2 && 40u * oid.subIds[0] + oid.subIds[1] < 128;
}

bool SameItem(const ParamItem* a, const ParamItem* b)
{
    if (a->type != b->type || a->name.count != b->name.count ||
        std::memcmp(a->name.subIds, b->name.subIds, a->name.count * 4) != 0)
        return false;
    switch (a->type) {
    case VALUE_NULL:
        return true;
    case VALUE_OCTET_STRING: {
        const std::span<const uint8_t> x = ItemOctets(a), y = ItemOctets(b);
        return std::equal(x.begin(), x.end(), y.begin(), y.end());
    }
    case VALUE_OBJECT_ID:
        return a->value.oid.count == b->value.oid.count &&
            std::memcmp(a->value.oid.subIds, b->value.oid.subIds, a->value.oid.count * 4) == 0;
    default:
        return a->value.number == b->value.number;
    }
}

// Payload alone: write it with PayloadEncode and read it back.
void PayloadRoundTrip(const Message* msg)
{
    if (!msg->pdu || !msg->items)
        return;
    for (const ParamItem* it = msg->items; it; it = it->next) {
        if (!RoundTrips(it->name) || (it->type == VALUE_OBJECT_ID && !RoundTrips(it->value.oid)))
            return;
    }
    constexpr int32_t kRoom = 4 * kMaxFrame;
    BufGuard out{BufCreate(kRoom)};
    if (!out.buf)
        return;
    out.buf->position = kRoom;
    Check(PayloadEncode(msg, out.buf) == RC_OK);

    const int32_t n = BufRemaining(out.buf);
    BufGuard in{BufCreate(n)};
    MsgGuard back{MsgCreate()};
    if (!in.buf || !back.msg)
        return;
    std::memcpy(in.buf->data, BufUnread(out.buf), size_t(n));
    Check(PayloadDecode(back.msg, in.buf) == RC_OK);
    Check(back.msg->pdu->type == msg->pdu->type);
    Check(back.msg->pdu->requestId == msg->pdu->requestId);
    Check(back.msg->pdu->errorStatus == msg->pdu->errorStatus);
    Check(back.msg->pdu->errorIndex == msg->pdu->errorIndex);
    // The community is held as C text: it ends at its first NUL.
    Check(std::strcmp(back.msg->pdu->community, msg->pdu->community) == 0);
    // A decoded list is in wire order, while the encoder writes the list head
    // last (it expects the head to be the item added last): one round trip
    // reverses the items.
    std::vector<const ParamItem*> first, second;
    for (const ParamItem* a = msg->items; a; a = a->next)
        first.push_back(a);
    for (const ParamItem* b = back.msg->items; b; b = b->next)
        second.insert(second.begin(), b);
    Check(first.size() == second.size());
    for (size_t i = 0; i < first.size(); ++i)
        Check(SameItem(first[i], second[i]));
}

// Whole frame: re-encode and decode again. The encoder writes only what a
// command carries, so the second decoding may fail; it must not misbehave.
void FrameRoundTrip(Message* msg)
{
    BufGuard out;
    const int32_t rc = MsgEncode(msg, &out.buf);
    Check(rc == RC_OK || rc == RC_BAD_ARGUMENT);
    Check((rc == RC_OK) == (out.buf != nullptr));
    if (rc != RC_OK)
        return;
    Check(BufRemaining(out.buf) >= kFrameHeader && BufRemaining(out.buf) <= kMaxFrame);
    MsgGuard again;
    const int32_t rc2 = DecodeBytes(BufUnread(out.buf), size_t(BufRemaining(out.buf)), &again.msg);
    Check((rc2 == RC_OK) == (again.msg != nullptr));
}

void TakeAll(Message* msg, size_t frameSize)
{
    // Large enough for any string of the frame plus its NUL and any identifier.
    std::vector<uint8_t> dst((frameSize > kMaxFrame ? frameSize : kMaxFrame) + 8);
    unsigned i = 0;
    while (msg->items) {
        const uint8_t type = msg->items->type;
        uint32_t count = 0;
        if (type == VALUE_OCTET_STRING)
            count = uint32_t(ItemOctets(msg->items).size());
        else if (type == VALUE_OBJECT_ID)
            count = msg->items->value.oid.count;
        int32_t length = 0;
        int32_t rc = 0;
        switch (i++ % 5) {
        case 0:  // any type, room for everything
            length = type == VALUE_OBJECT_ID ? int32_t(kMaxOidParts) : int32_t(dst.size());
            rc = MsgTakeValue(msg, 0, dst.data(), &length);
            Check(rc == RC_OK);
            if (type == VALUE_OCTET_STRING || type == VALUE_OBJECT_ID)
                Check(uint32_t(length) == count);
            break;
        case 1:  // its own type, no length pointer
            rc = MsgTakeValue(msg, type, dst.data(), nullptr);
            Check(rc == RC_OK);
            if (type == VALUE_OCTET_STRING)
                Check(dst[count] == 0);
            break;
        case 2:  // a type it does not have
            rc = MsgTakeValue(msg, type == VALUE_INTEGER ? VALUE_OCTET_STRING : VALUE_INTEGER,
                              dst.data(), nullptr);
            Check(rc == RC_BAD_DATA);
            break;
        case 3:  // small room
            length = 3;
            rc = MsgTakeValue(msg, type, dst.data(), &length);
            if (type == VALUE_OBJECT_ID)
                Check(rc == (count > 3 ? RC_BAD_ARGUMENT : RC_OK));
            else
                Check(rc == RC_OK);
            if (type == VALUE_OCTET_STRING)
                Check(length == int32_t(count < 3 ? count : 3));
            break;
        default:  // nowhere to copy to
            Check(MsgTakeValue(msg, 0, nullptr, nullptr) == RC_OK);
            break;
        }
    }
    Check(MsgTakeValue(msg, 0, dst.data(), nullptr) == RC_BAD_DATA);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(INT32_MAX))
        return 0;
    MsgGuard decoded;
    const int32_t rc = DecodeBytes(data, size, &decoded.msg);
    Check(rc == RC_OK || rc == RC_BAD_DATA || rc == RC_NO_MEMORY);
    Check((rc == RC_OK) == (decoded.msg != nullptr));
    if (rc != RC_OK)
        return 0;
    ExerciseGetters(decoded.msg);
    PayloadRoundTrip(decoded.msg);
    FrameRoundTrip(decoded.msg);
    TakeAll(decoded.msg, size);
    return 0;
}
