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
#include <utility>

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

// The walkers unroll the table at compile time: each field becomes one test
// of the flags against constant bits, as hand-written code would be.

// Bits that must all be set for a field to be present in a kind of frame; a
// field that never is needs a bit no flags word has.
constexpr uint64_t kNeverPresent = uint64_t(1) << 32;

constexpr uint64_t PresenceBits(const FrameField& field, FrameKind kind)
{
    switch (field.rule[kind]) {
    case FieldRule::Never:
        return kNeverPresent;
    case FieldRule::Announced:
        return field.flag;
    case FieldRule::Writable:
        return field.flag | FRAME_WRITE;
    case FieldRule::BehindText:
        return FRAME_TEXT;
    case FieldRule::BehindTextAndOwn:
        return FRAME_TEXT | field.flag;
    }
    return kNeverPresent;
}

constexpr int32_t BlockSize(FieldShape shape) { return shape == FieldShape::Block16 ? 16 : 128; }

// Writes field kIndex if the flags announce it for kKind; true on failure.
template <FrameKind kKind, size_t kIndex>
static bool PutField(ByteBuffer* buf, const Message* msg, uint32_t flags)
{
    constexpr FrameField field = kFrameFields[kIndex];
    constexpr uint64_t need = PresenceBits(field, kKind);
    if constexpr (need & kNeverPresent) {
        return false;
    } else {
        if ((flags & need) != need)
            return false;
        const uint8_t* member = reinterpret_cast<const uint8_t*>(msg) + field.member;
        if constexpr (field.shape == FieldShape::Word) {
            return BufPrepend(buf, member, 4) != 0;
        } else if constexpr (field.shape == FieldShape::Number) {
            uint32_t v;
            std::memcpy(&v, member, 4);
            return PutBe32(buf, v) != 0;
        } else if constexpr (field.shape == FieldShape::String) {
            const char* s;
            std::memcpy(&s, member, sizeof s);
            if (!s)
                s = "";
            const size_t n = std::strlen(s) + 1;
            return n > size_t(buf->position) || BufPrepend(buf, s, int32_t(n)) != 0;
        } else if constexpr (field.shape == FieldShape::TimeStamp) {
            return PutBe32(buf, uint32_t(std::time(nullptr))) != 0;
        } else {
            const uint8_t* block;
            std::memcpy(&block, member, sizeof block);
            return PutBlock(buf, block, BlockSize(field.shape)) != 0;
        }
    }
}

// Reads field kIndex if the flags announce it for kKind; true on failure.
template <FrameKind kKind, size_t kIndex>
static bool GetField(ByteBuffer* buf, Message* msg, uint32_t flags)
{
    constexpr FrameField field = kFrameFields[kIndex];
    constexpr uint64_t need = PresenceBits(field, kKind);
    if constexpr (need & kNeverPresent) {
        return false;
    } else {
        if ((flags & need) != need)
            return false;
        uint8_t* member = reinterpret_cast<uint8_t*>(msg) + field.member;
        if constexpr (field.shape == FieldShape::Word) {
            return BufRead(buf, member, 4) != 0;
        } else if constexpr (field.shape == FieldShape::Number) {
            uint32_t v = 0;
            if (GetBe32(buf, &v) != 0)
                return true;
            std::memcpy(member, &v, 4);
            return false;
        } else if constexpr (field.shape == FieldShape::String) {
            return BufReadString(buf, reinterpret_cast<char**>(member)) != 0;
        } else if constexpr (field.shape == FieldShape::TimeStamp) {
            uint32_t stamp;
            return GetBe32(buf, &stamp) != 0;
        } else {
            return GetBlock(buf, reinterpret_cast<uint8_t**>(member), BlockSize(field.shape)) != 0;
        }
    }
}

// Back to front: the last field first.
template <FrameKind kKind, size_t... kIndex>
static int PutFields(ByteBuffer* buf, const Message* msg, std::index_sequence<kIndex...>)
{
    constexpr size_t n = sizeof...(kIndex);
    const uint32_t flags = msg->flags;
    return (PutField<kKind, n - 1 - kIndex>(buf, msg, flags) || ...) ? -1 : 0;
}

template <FrameKind kKind, size_t... kIndex>
static int GetFields(ByteBuffer* buf, Message* msg, std::index_sequence<kIndex...>)
{
    const uint32_t flags = msg->flags;
    return (GetField<kKind, kIndex>(buf, msg, flags) || ...) ? -1 : 0;
}

// The bits of which a frame of kKind needs at least one to hold any field,
// with or without FRAME_WRITE: a frame with none of them skips the walk (a
// discovery command, a plain request or reply).
template <FrameKind kKind> constexpr uint32_t AnyFieldBits(bool write)
{
    uint32_t bits = 0;
    for (const FrameField& field : kFrameFields) {
        const uint64_t need = PresenceBits(field, kKind);
        if ((need & kNeverPresent) || ((need & FRAME_WRITE) && !write))
            continue;
        bits |= uint32_t(need) & ~uint32_t(FRAME_WRITE);
    }
    return bits;
}

template <FrameKind kKind> static bool MayHoldFields(uint32_t flags)
{
    constexpr uint32_t plain = AnyFieldBits<kKind>(false), written = AnyFieldBits<kKind>(true);
    return (flags & ((flags & FRAME_WRITE) ? written : plain)) != 0;
}

template <FrameKind kKind> static int PutFieldsOf(ByteBuffer* buf, const Message* msg)
{
    if (!MayHoldFields<kKind>(msg->flags))
        return 0;
    return PutFields<kKind>(buf, msg, std::make_index_sequence<kFrameFields.size()>());
}

template <FrameKind kKind> static int GetFieldsOf(ByteBuffer* buf, Message* msg)
{
    if (!MayHoldFields<kKind>(msg->flags))
        return 0;
    return GetFields<kKind>(buf, msg, std::make_index_sequence<kFrameFields.size()>());
}

int FramePutFields(ByteBuffer* buf, const Message* msg, FrameKind kind)
{
    switch (kind) {
    case FRAME_KIND_COMMAND:
        return PutFieldsOf<FRAME_KIND_COMMAND>(buf, msg);
    case FRAME_KIND_COMMAND_DECODED:
        return PutFieldsOf<FRAME_KIND_COMMAND_DECODED>(buf, msg);
    case FRAME_KIND_REPLY:
        return PutFieldsOf<FRAME_KIND_REPLY>(buf, msg);
    }
    return -1;
}

int FrameGetFields(ByteBuffer* buf, Message* msg, FrameKind kind)
{
    switch (kind) {
    case FRAME_KIND_COMMAND:
        return GetFieldsOf<FRAME_KIND_COMMAND>(buf, msg);
    case FRAME_KIND_COMMAND_DECODED:
        return GetFieldsOf<FRAME_KIND_COMMAND_DECODED>(buf, msg);
    case FRAME_KIND_REPLY:
        return GetFieldsOf<FRAME_KIND_REPLY>(buf, msg);
    }
    return -1;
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
    if (PutFieldsOf<FRAME_KIND_COMMAND>(buf, msg) != 0 ||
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
    if ((command ? GetFieldsOf<FRAME_KIND_COMMAND_DECODED>(buf, msg)
                 : GetFieldsOf<FRAME_KIND_REPLY>(buf, msg)) != 0)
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
