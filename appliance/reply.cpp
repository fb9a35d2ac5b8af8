// Writing replies back to front, as the PC's own encoder does for commands.
#include "reply.h"

#include <cstring>
#include <ctime>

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
    buf->position -= n;
    std::memset(buf->data + buf->position, 0, size_t(n));
    return 0;
}

static int32_t EncodeInto(Message* msg, ByteBuffer* buf)
{
    if (msg->flags & FRAME_WRITE)
        return RC_BAD_DATA;
    if (msg->pdu && msg->items)
        msg->flags |= FRAME_PDU;
    else
        msg->flags &= ~uint32_t(FRAME_PDU);
    const uint32_t f = msg->flags;
    if (f & FRAME_PDU) {
        if (int32_t rc = PayloadEncode(msg, buf))
            return rc;
    }
    if ((f & FRAME_TIME) && PutBe32(buf, uint32_t(std::time(nullptr))) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_BLOCK128) && PutBlock(buf, msg->block128, 128) != 0)
        return RC_BAD_ARGUMENT;
    if (f & FRAME_TEXT) {
        if (PutBlock(buf, msg->block16, 16) != 0 || PutString(buf, msg->text) != 0)
            return RC_BAD_ARGUMENT;
    }
    if ((f & FRAME_INFO2) && PutString(buf, msg->info2) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_FIRMWARE) && PutString(buf, msg->firmwareRevision) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_PRODUCT_NAME) && PutString(buf, msg->productName) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_DEVICE_NAME) && PutString(buf, msg->deviceName) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_INFO1) && PutString(buf, msg->info1) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_NUMBER) && PutBe32(buf, msg->number) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_WORD3) && BufPrepend(buf, msg->word3, 4) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_WORD2) && BufPrepend(buf, msg->word2, 4) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_WORD1) && BufPrepend(buf, msg->word1, 4) != 0)
        return RC_BAD_ARGUMENT;
    if (BufPrepend(buf, msg->address, 6) != 0 || PutBe32(buf, f) != 0 ||
        BufPrepend(buf, msg->notification ? "OBCN" : "OBCR", 4) != 0)
        return RC_BAD_ARGUMENT;
    return RC_OK;
}

int32_t ReplyEncode(Message* msg, std::vector<uint8_t>* out)
{
    out->clear();
    ByteBuffer* buf = BufCreate(kMaxFrame);
    if (!buf)
        return RC_NO_MEMORY;
    BufSetPosition(buf, kMaxFrame);
    const int32_t rc = EncodeInto(msg, buf);
    if (rc == RC_OK)
        out->assign(BufUnread(buf), BufUnread(buf) + BufRemaining(buf));
    BufFree(&buf);
    return rc;
}
