// Frames: Message records, MsgEncode and MsgDecode.
//
// Encoding writes back to front into a 2048-byte buffer (payload, time,
// blocks, text, writable fields, header), so the wire order is the reverse of
// the writing order. Any piece that does not fit fails the whole encoding with
// RC_BAD_ARGUMENT. Decoding reads front to back and rejects, with RC_BAD_DATA,
// anything the flags announce but the datagram does not hold.
#include "ber.h"
#include "frame_io.h"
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
    const uint32_t f = msg->flags;
    if ((f & FRAME_TIME) && FramePutBe32(buf, uint32_t(std::time(nullptr))) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_BLOCK128) && FramePutBlock(buf, msg->block128, 128) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_BLOCK16) && FramePutBlock(buf, msg->block16, 16) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_TEXT) && FramePutString(buf, msg->text) != 0)
        return RC_BAD_ARGUMENT;
    if (f & FRAME_WRITE) {
        if ((f & FRAME_DEVICE_NAME) && FramePutString(buf, msg->deviceName) != 0)
            return RC_BAD_ARGUMENT;
        if (FramePutWords(buf, msg, f) != 0)
            return RC_BAD_ARGUMENT;
    }
    if (FramePutHeader(buf, msg, msg->direction ? "OBCC" : "OBCR") != 0)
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
    FrameGetBe32(buf, &msg->flags);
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
    if ((f & FRAME_NUMBER) && FrameGetBe32(buf, &msg->number) != 0)
        return RC_BAD_DATA;
    struct {
        uint32_t bit;
        char** field;
    } strings[] = {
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
    if ((f & FRAME_TEXT) && (!command || (f & FRAME_BLOCK16)) &&
        FrameGetBlock(buf, &msg->block16, 16) != 0)
        return RC_BAD_DATA;
    if ((f & FRAME_BLOCK128) && FrameGetBlock(buf, &msg->block128, 128) != 0)
        return RC_BAD_DATA;
    uint32_t stamp;
    if ((f & FRAME_TIME) && FrameGetBe32(buf, &stamp) != 0)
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
