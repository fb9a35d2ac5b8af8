// Frames: Message records, MsgEncode and MsgDecode.
//
// Encoding writes back to front into a 2048-byte buffer (payload, time,
// blocks, text, writable fields, header), so the wire order is the reverse of
// the writing order. Any piece that does not fit fails the whole encoding with
// RC_BAD_ARGUMENT. Decoding reads front to back and rejects, with RC_BAD_DATA,
// anything the flags announce but the datagram does not hold.
#include "ber.h"
#include "message.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>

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

void MsgSetAddress(Message* msg, const uint8_t mac[6])
{
    std::memcpy(msg->address, mac, 6);
}

void MsgGetAddress(const Message* msg, uint8_t mac[6])
{
    if (mac)
        std::memcpy(mac, msg->address, 6);
}

void MsgSetFlags(Message* msg, uint32_t flags)
{
    msg->flags = flags;
}

uint32_t MsgGetFlags(const Message* msg)
{
    return msg->flags;
}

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

// Encoding ------------------------------------------------------------------

static int PutBe32(ByteBuffer* buf, uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    return BufPrepend(buf, b, 4);
}

static int PutString(ByteBuffer* buf, const char* s)
{
    if (!s)
        s = "";
    const size_t len = std::strlen(s) + 1;
    if (len > size_t(buf->position))
        return -1;
    return BufPrepend(buf, s, int32_t(len));
}

static int PutBlock(ByteBuffer* buf, const uint8_t* block, int32_t n)
{
    if (block)
        return BufPrepend(buf, block, n);
    if (n > buf->position)
        return -1;
    buf->position -= n;  // an unset block goes out as zeros
    std::memset(buf->data + buf->position, 0, size_t(n));
    return 0;
}

static int32_t EncodeFrame(Message* msg, ByteBuffer* buf)
{
    if (msg->items) {
        if (!msg->pdu)
            return RC_BAD_DATA;
        msg->flags |= FRAME_PDU;
        if (int32_t rc = PayloadEncode(msg, buf))
            return rc;
    }
    const uint32_t f = msg->flags;
    if ((f & FRAME_TIME) && PutBe32(buf, uint32_t(std::time(nullptr))) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_BLOCK128) && PutBlock(buf, msg->block128, 128) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_BLOCK16) && PutBlock(buf, msg->block16, 16) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_TEXT) && PutString(buf, msg->text) != 0)
        return RC_BAD_ARGUMENT;
    if (f & FRAME_WRITE) {
        if ((f & FRAME_DEVICE_NAME) && PutString(buf, msg->deviceName) != 0)
            return RC_BAD_ARGUMENT;
        if ((f & FRAME_NUMBER) && PutBe32(buf, msg->number) != 0)
            return RC_BAD_ARGUMENT;
        if ((f & FRAME_WORD3) && BufPrepend(buf, msg->word3, 4) != 0)
            return RC_BAD_ARGUMENT;
        if ((f & FRAME_WORD2) && BufPrepend(buf, msg->word2, 4) != 0)
            return RC_BAD_ARGUMENT;
        if ((f & FRAME_WORD1) && BufPrepend(buf, msg->word1, 4) != 0)
            return RC_BAD_ARGUMENT;
    }
    if (BufPrepend(buf, msg->address, 6) != 0 || PutBe32(buf, msg->flags) != 0 ||
        BufPrepend(buf, msg->direction ? "OBCC" : "OBCR", 4) != 0)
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

static int GetBe32(ByteBuffer* buf, uint32_t* v)
{
    uint8_t b[4];
    if (BufRead(buf, b, 4) != 0)
        return -1;
    *v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return 0;
}

static int GetBlock(ByteBuffer* buf, uint8_t** out, int32_t n)
{
    if (BufRemaining(buf) < n)
        return -1;
    auto* block = static_cast<uint8_t*>(std::malloc(size_t(n)));
    if (!block)
        return -1;
    BufRead(buf, block, n);
    *out = block;
    return 0;
}

static int32_t DecodeFrame(Message* msg, ByteBuffer* buf)
{
    if (BufRemaining(buf) < kFrameHeader)
        return RC_BAD_DATA;
    char magic[4];
    BufRead(buf, magic, 4);
    if (std::memcmp(magic, "OBCC", 4) == 0) {
        msg->direction = 1;
    } else if (std::memcmp(magic, "OBCR", 4) == 0) {
        msg->direction = 0;
    } else if (std::memcmp(magic, "OBCN", 4) == 0) {
        msg->direction = 0;
        msg->notification = 1;
    } else {
        return RC_BAD_DATA;
    }
    GetBe32(buf, &msg->flags);
    BufRead(buf, msg->address, 6);
    const uint32_t f = msg->flags;
    const bool command = msg->direction != 0;
    if (!command && ((f & FRAME_WRITE) || std::memcmp(msg->address, kBroadcastMac, 6) == 0))
        return RC_BAD_DATA;
    if (std::memcmp(msg->address, kZeroMac, 6) == 0)
        return RC_BAD_DATA;

    if ((f & FRAME_WORD1) && BufRead(buf, msg->word1, 4) != 0)
        return RC_BAD_DATA;
    if ((f & FRAME_WORD2) && BufRead(buf, msg->word2, 4) != 0)
        return RC_BAD_DATA;
    if ((f & FRAME_WORD3) && BufRead(buf, msg->word3, 4) != 0)
        return RC_BAD_DATA;
    if ((f & FRAME_NUMBER) && GetBe32(buf, &msg->number) != 0)
        return RC_BAD_DATA;
    struct { uint32_t bit; char** field; } strings[] = {
        {FRAME_INFO1, &msg->info1},
        {FRAME_DEVICE_NAME, &msg->deviceName},
        {FRAME_PRODUCT_NAME, &msg->productName},
        {FRAME_FIRMWARE, &msg->firmwareRevision},
        {FRAME_INFO2, &msg->info2},
        {FRAME_TEXT, &msg->text},
    };
    for (auto& s : strings) {
        if ((f & s.bit) && BufReadString(buf, s.field) != 0)
            return RC_BAD_DATA;
    }
    // The 16-byte block follows the text: always in replies, in commands
    // only when announced.
    if ((f & FRAME_TEXT) && (!command || (f & FRAME_BLOCK16)) && GetBlock(buf, &msg->block16, 16) != 0)
        return RC_BAD_DATA;
    if ((f & FRAME_BLOCK128) && GetBlock(buf, &msg->block128, 128) != 0)
        return RC_BAD_DATA;
    uint32_t stamp;
    if ((f & FRAME_TIME) && GetBe32(buf, &stamp) != 0)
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
    if (int32_t rc = DecodeFrame(msg, buf)) {
        MsgFree(&msg);
        return rc == RC_NO_MEMORY ? RC_BAD_DATA : rc;
    }
    *out = msg;
    return RC_OK;
}
