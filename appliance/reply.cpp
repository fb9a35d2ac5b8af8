// Writing replies back to front, as the PC's own encoder does for commands.
#include "reply.h"

#include "frame_io.h"

#include <cstring>
#include <ctime>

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
    if ((f & FRAME_TIME) && FramePutBe32(buf, uint32_t(std::time(nullptr))) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_BLOCK128) && FramePutBlock(buf, msg->block128, 128) != 0)
        return RC_BAD_ARGUMENT;
    if (f & FRAME_TEXT) {
        if (FramePutBlock(buf, msg->block16, 16) != 0 || FramePutString(buf, msg->text) != 0)
            return RC_BAD_ARGUMENT;
    }
    if ((f & FRAME_INFO2) && FramePutString(buf, msg->info2) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_FIRMWARE) && FramePutString(buf, msg->firmwareRevision) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_PRODUCT_NAME) && FramePutString(buf, msg->productName) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_DEVICE_NAME) && FramePutString(buf, msg->deviceName) != 0)
        return RC_BAD_ARGUMENT;
    if ((f & FRAME_INFO1) && FramePutString(buf, msg->info1) != 0)
        return RC_BAD_ARGUMENT;
    if (FramePutWords(buf, msg, f) != 0 ||
        FramePutHeader(buf, msg, msg->notification ? "OBCN" : "OBCR") != 0)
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
