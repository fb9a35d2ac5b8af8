// Reading commands front to back; every length is checked before reading.
#include "command.h"

#include "frame_priv.h"
#include "payload_priv.h"

#include <cstring>

// Order matters: the header alone tells a response or notification apart, so only real commands
// reach the command-only field rules, and the BER payload is decoded only when FRAME_PDU announces
// one.
static int32_t ReadFields(Message* msg, ByteBuffer* buf)
{
    if (FrameGetHeader(buf, msg) != 0)
        return CMD_MALFORMED;
    if (msg->direction == 0)
        return CMD_NOT_COMMAND;
    static const uint8_t zero[6] = {};
    if (std::memcmp(msg->address, zero, 6) == 0)
        return CMD_MALFORMED;
    if (FrameGetFields(buf, msg, FRAME_KIND_COMMAND) != 0)
        return CMD_MALFORMED;
    if ((msg->flags & FRAME_PDU) && PayloadDecode(msg, buf) != RC_OK)
        return CMD_MALFORMED;
    return CMD_OK;
}

int32_t CommandRead(const uint8_t* bytes, int32_t length, Message** out)
{
    *out = nullptr;
    if (!bytes || length < kFrameHeader || length > kMaxFrame)
        return CMD_MALFORMED;
    ByteBuffer view{length, 0, const_cast<uint8_t*>(bytes)};  // read-only use
    Message* msg = MsgCreate();
    if (!msg)
        return CMD_MALFORMED;
    const int32_t rc = ReadFields(msg, &view);
    // Any failure frees the partly filled message, so *out stays null and the caller never owns a
    // half-read command.
    if (rc != CMD_OK) {
        MsgFree(&msg);
        return rc;
    }
    *out = msg;
    return CMD_OK;
}
