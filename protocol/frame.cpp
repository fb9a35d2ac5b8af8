// Frames: Message records, the frame layout walkers, MsgEncode and MsgDecode.
//
// Encoding writes back to front into a 2048-byte buffer (payload, the
// optional fields from the last to the first, header), so the wire order is
// the reverse of the writing order. Any piece that does not fit fails the
// whole encoding with RC_BAD_ARGUMENT. Decoding reads front to back and
// rejects, with RC_BAD_DATA, anything the flags announce but the datagram
// does not hold. Which fields a frame holds is the table of frame_priv.h.
#include "frame_priv.h"
#include "message.h"
#include "payload_priv.h"

#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

static const uint8_t kBroadcastMac[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
static const uint8_t kZeroMac[6] = {};

// One allocation holds the message, its PDU header and the header's inline
// community text: most frames need no more than this and their items.
struct MessageBlock {
    Message msg;
    PduHeader pdu;
    char community[kInlineCommunity];
};
static_assert(offsetof(MessageBlock, community) == offsetof(MessageBlock, pdu) + sizeof(PduHeader),
              "the inline community must follow the header directly");

Message* MsgCreate()
{
    auto* block = static_cast<MessageBlock*>(std::malloc(sizeof(MessageBlock)));
    if (!block)
        return nullptr;
    Message* msg = &block->msg;
    *msg = Message{};
    msg->reserve = &block->pdu;
    msg->direction = 1;
    std::memcpy(msg->address, kBroadcastMac, 6);
    return msg;
}

void MsgFree(Message** msg)
{
    if (!msg || !*msg)
        return;
    Message* m = *msg;
    std::free(m->info1);
    std::free(m->deviceName);
    std::free(m->productName);
    std::free(m->firmwareRevision);
    std::free(m->info2);
    std::free(m->text);
    std::free(m->block16);
    std::free(m->block128);
    PduFree(m);
    ItemListFree(&m->items);
    std::free(m);
    *msg = nullptr;
}

void MsgSetAddress(Message* msg, const uint8_t mac[6]) { std::memcpy(msg->address, mac, 6); }

void MsgGetAddress(const Message* msg, uint8_t mac[6])
{
    if (mac)
        std::memcpy(mac, msg->address, 6);
}

void MsgSetFlags(Message* msg, uint32_t flags) { msg->flags = flags; }

uint32_t MsgGetFlags(const Message* msg) { return msg->flags; }

// A bounded "%s" copy that, like the platform's original, leaves the result
// unterminated when the string fills the destination.
static void CopyBounded(const char* s, char* dst, int32_t size)
{
    if (!dst || size <= 0)
        return;
    if (!s)
        s = "(null)";
    const size_t len = std::strlen(s);
    if (len < size_t(size))
        std::memcpy(dst, s, len + 1);
    else
        std::memcpy(dst, s, size_t(size));
}

void MsgGetDeviceName(const Message* msg, char* dst, int32_t size)
{
    CopyBounded(msg->deviceName, dst, size);
}

void MsgGetProductName(const Message* msg, char* dst, int32_t size)
{
    CopyBounded(msg->productName, dst, size);
}

void MsgGetFirmwareRevision(const Message* msg, char* dst, int32_t size)
{
    CopyBounded(msg->firmwareRevision, dst, size);
}

void MsgGetSourceAddress(const Message* msg, uint32_t* address)
{
    if (address)
        *address = msg->sourceAddress;
}

// Frame layout ----------------------------------------------------------------

static bool FieldPresent(const FrameField& field, uint32_t flags, FrameKind kind)
{
    switch (field.rule[kind]) {
    case FieldRule::Never:
        return false;
    case FieldRule::Announced:
        return (flags & field.flag) != 0;
    case FieldRule::Writable:
        return (flags & field.flag) && (flags & FRAME_WRITE);
    case FieldRule::BehindText:
        return (flags & FRAME_TEXT) != 0;
    case FieldRule::BehindTextAndOwn:
        return (flags & FRAME_TEXT) && (flags & field.flag);
    }
    return false;
}

static int PutBe32(ByteBuffer* buf, uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    return BufPrepend(buf, b, 4);
}

static int GetBe32(ByteBuffer* buf, uint32_t* v)
{
    uint8_t b[4];
    if (BufRead(buf, b, 4) != 0)
        return -1;
    *v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return 0;
}

// A missing block goes out as zeros.
static int PutBlock(ByteBuffer* buf, const uint8_t* block, int32_t n)
{
    if (block)
        return BufPrepend(buf, block, n);
    if (n > buf->position)
        return -1;
    buf->position -= n;
    std::memset(buf->data + buf->position, 0, size_t(n));
    return 0;
}

// Into a new allocation (freed with std::free).
static int GetBlock(ByteBuffer* buf, uint8_t** out, int32_t n)
{
    if (BufRemaining(buf) < n)
        return -1;
    auto* block = static_cast<uint8_t*>(std::malloc(size_t(n)));
    if (!block)
        return -1;
    (void)BufRead(buf, block, n);
    *out = block;
    return 0;
}

int FramePutHeader(ByteBuffer* buf, const Message* msg, const char magic[4])
{
    if (BufPrepend(buf, msg->address, 6) != 0 || PutBe32(buf, msg->flags) != 0 ||
        BufPrepend(buf, magic, 4) != 0)
        return -1;
    return 0;
}

int FrameGetHeader(ByteBuffer* buf, Message* msg)
{
    if (BufRemaining(buf) < kFrameHeader)
        return -1;
    const uint8_t* magic = BufUnread(buf);
    if (std::memcmp(magic, FRAME_MAGIC_COMMAND, 4) == 0) {
        msg->direction = 1;
    } else if (std::memcmp(magic, FRAME_MAGIC_RESPONSE, 4) == 0) {
        msg->direction = 0;
    } else if (std::memcmp(magic, FRAME_MAGIC_NOTIFICATION, 4) == 0) {
        msg->direction = 0;
        msg->notification = 1;
    } else {
        return -1;
    }
    buf->position += 4;
    (void)GetBe32(buf, &msg->flags);
    (void)BufRead(buf, msg->address, 6);
    return 0;
}

int FramePutFields(ByteBuffer* buf, const Message* msg, FrameKind kind)
{
    const uint32_t flags = msg->flags;
    if (!(flags & FRAME_FIELD_BITS))
        return 0;
    const auto* base = reinterpret_cast<const uint8_t*>(msg);
    for (size_t i = std::size(kFrameFields); i-- > 0;) {
        const FrameField& field = kFrameFields[i];
        if (!FieldPresent(field, flags, kind))
            continue;
        const uint8_t* member = base + field.member;
        int rc = 0;
        switch (field.shape) {
        case FieldShape::Word:
            rc = BufPrepend(buf, member, 4);
            break;
        case FieldShape::Number: {
            uint32_t v;
            std::memcpy(&v, member, 4);
            rc = PutBe32(buf, v);
            break;
        }
        case FieldShape::String: {
            const char* s;
            std::memcpy(&s, member, sizeof s);
            if (!s)
                s = "";
            const size_t n = std::strlen(s) + 1;
            rc = n > size_t(buf->position) ? -1 : BufPrepend(buf, s, int32_t(n));
            break;
        }
        case FieldShape::Block16:
        case FieldShape::Block128: {
            const uint8_t* block;
            std::memcpy(&block, member, sizeof block);
            rc = PutBlock(buf, block, field.shape == FieldShape::Block16 ? 16 : 128);
            break;
        }
        case FieldShape::TimeStamp:
            rc = PutBe32(buf, uint32_t(std::time(nullptr)));
            break;
        }
        if (rc != 0)
            return -1;
    }
    return 0;
}

int FrameGetFields(ByteBuffer* buf, Message* msg, FrameKind kind)
{
    const uint32_t flags = msg->flags;
    if (!(flags & FRAME_FIELD_BITS))
        return 0;
    auto* base = reinterpret_cast<uint8_t*>(msg);
    for (const FrameField& field : kFrameFields) {
        if (!FieldPresent(field, flags, kind))
            continue;
        uint8_t* member = base + field.member;
        int rc = 0;
        switch (field.shape) {
        case FieldShape::Word:
            rc = BufRead(buf, member, 4);
            break;
        case FieldShape::Number: {
            uint32_t v = 0;
            rc = GetBe32(buf, &v);
            std::memcpy(member, &v, 4);
            break;
        }
        case FieldShape::String:
            rc = BufReadString(buf, reinterpret_cast<char**>(member));
            break;
        case FieldShape::Block16:
        case FieldShape::Block128:
            rc = GetBlock(buf, reinterpret_cast<uint8_t**>(member),
                          field.shape == FieldShape::Block16 ? 16 : 128);
            break;
        case FieldShape::TimeStamp: {
            uint32_t stamp;
            rc = GetBe32(buf, &stamp);
            break;
        }
        }
        if (rc != 0)
            return -1;
    }
    return 0;
}

// Encoding ------------------------------------------------------------------

static int32_t EncodeFrame(Message* msg, ByteBuffer* buf)
{
    if (msg->items) {
        if (!msg->pdu)
            return RC_BAD_DATA;
        msg->flags |= FRAME_PDU;
        if (int32_t rc = PayloadEncode(msg, buf))
            return rc;
    }
    if (FramePutFields(buf, msg, FRAME_KIND_COMMAND) != 0 ||
        FramePutHeader(buf, msg, msg->direction ? FRAME_MAGIC_COMMAND : FRAME_MAGIC_RESPONSE) != 0)
        return RC_BAD_ARGUMENT;
    return RC_OK;
}

int32_t MsgEncode(Message* msg, ByteBuffer** out)
{
    *out = nullptr;
    uint8_t scratch[kMaxFrame];
    ByteBuffer work{kMaxFrame, kMaxFrame, scratch};
    if (int32_t rc = EncodeFrame(msg, &work))
        return rc;
    const int32_t n = BufRemaining(&work);
    ByteBuffer* buf = BufCreate(n);
    if (!buf)
        return RC_NO_MEMORY;
    std::memcpy(buf->data, BufUnread(&work), size_t(n));
    *out = buf;
    return RC_OK;
}

// Decoding ------------------------------------------------------------------

static int32_t DecodeFrame(Message* msg, ByteBuffer* buf)
{
    if (FrameGetHeader(buf, msg) != 0)
        return RC_BAD_DATA;
    const uint32_t f = msg->flags;
    const bool command = msg->direction != 0;
    if (!command && ((f & FRAME_WRITE) || std::memcmp(msg->address, kBroadcastMac, 6) == 0))
        return RC_BAD_DATA;
    if (std::memcmp(msg->address, kZeroMac, 6) == 0)
        return RC_BAD_DATA;
    if (FrameGetFields(buf, msg, command ? FRAME_KIND_COMMAND_DECODED : FRAME_KIND_REPLY) != 0)
        return RC_BAD_DATA;
    if (f & FRAME_PDU)
        return PayloadDecode(msg, buf);
    return RC_OK;
}

int32_t MsgDecode(Message** out, ByteBuffer* buf)
{
    *out = nullptr;
    Message* msg = MsgCreate();
    if (!msg)
        return RC_NO_MEMORY;
    // Memory running out while copying a string, block or item out of the
    // frame rejects the frame like any other reason (RC_BAD_DATA).
    if (int32_t rc = DecodeFrame(msg, buf)) {
        assert(rc == RC_BAD_DATA);
        MsgFree(&msg);
        return rc;
    }
    // A decoded payload has its header and at least one item.
    assert(!(msg->flags & FRAME_PDU) || (msg->pdu && msg->items));
    *out = msg;
    return RC_OK;
}
