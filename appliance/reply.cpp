// Writing replies back to front, as the PC's own encoder does for commands.
#include "reply.h"

#include "frame_priv.h"
#include "payload_priv.h"

// The payload is written first and the header last, because the buffer fills from back to front.
// FRAME_PDU is recomputed and set only when both a PDU header and items exist.
static int32_t EncodeInto(Message* msg, ByteBuffer* buf)
{
    if (msg->flags & FRAME_WRITE)
        return RC_BAD_DATA;
    if (msg->pdu && msg->items)
        msg->flags |= FRAME_PDU;
    else
        msg->flags &= ~uint32_t(FRAME_PDU);
    if (msg->flags & FRAME_PDU) {
        if (int32_t rc = PayloadEncode(msg, buf))
            return rc;
    }
    if (FramePutFields(buf, msg, FRAME_KIND_REPLY) != 0 ||
        FramePutHeader(buf, msg,
                       msg->notification ? FRAME_MAGIC_NOTIFICATION : FRAME_MAGIC_RESPONSE) != 0)
        return RC_BAD_ARGUMENT;
    return RC_OK;
}

int32_t ReplyEncode(Message* msg, std::vector<uint8_t>* out)
{
    out->clear();
    // Bytes are copied out only on success, so the caller's vector is left empty on any error.
    uint8_t scratch[kMaxFrame];
    ByteBuffer buf{kMaxFrame, kMaxFrame, scratch};
    const int32_t rc = EncodeInto(msg, &buf);
    if (rc == RC_OK)
        out->assign(BufUnread(&buf), BufUnread(&buf) + BufRemaining(&buf));
    return rc;
}
