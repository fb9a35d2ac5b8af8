// Reading commands front to back; every length is checked before reading.
#include "command.h"

#include "frame_io.h"

#include <cstdlib>
#include <cstring>

static int32_t ReadFields(Message* msg, ByteBuffer* buf)
{
    char magic[4];
    if (BufRead(buf, magic, 4) != 0)
        return CMD_MALFORMED;
    if (std::memcmp(magic, "OBCR", 4) == 0 || std::memcmp(magic, "OBCN", 4) == 0)
        return CMD_NOT_COMMAND;
    if (std::memcmp(magic, "OBCC", 4) != 0)
        return CMD_MALFORMED;
    if (FrameGetBe32(buf, &msg->flags) != 0 || BufRead(buf, msg->address, 6) != 0)
        return CMD_MALFORMED;
    static const uint8_t zero[6] = {};
    if (std::memcmp(msg->address, zero, 6) == 0)
        return CMD_MALFORMED;

    const uint32_t f = msg->flags;
    if (f & FRAME_WRITE) {
        if ((f & FRAME_WORD1) && BufRead(buf, msg->word1, 4) != 0)
            return CMD_MALFORMED;
        if ((f & FRAME_WORD2) && BufRead(buf, msg->word2, 4) != 0)
            return CMD_MALFORMED;
        if ((f & FRAME_WORD3) && BufRead(buf, msg->word3, 4) != 0)
            return CMD_MALFORMED;
        if ((f & FRAME_NUMBER) && FrameGetBe32(buf, &msg->number) != 0)
            return CMD_MALFORMED;
        if ((f & FRAME_DEVICE_NAME) && BufReadString(buf, &msg->deviceName) != 0)
            return CMD_MALFORMED;
    }
    if ((f & FRAME_TEXT) && BufReadString(buf, &msg->text) != 0)
        return CMD_MALFORMED;
    if ((f & FRAME_BLOCK16) && FrameGetBlock(buf, &msg->block16, 16) != 0)
        return CMD_MALFORMED;
    if ((f & FRAME_BLOCK128) && FrameGetBlock(buf, &msg->block128, 128) != 0)
        return CMD_MALFORMED;
    uint32_t stamp;
    if ((f & FRAME_TIME) && FrameGetBe32(buf, &stamp) != 0)
        return CMD_MALFORMED;
    if ((f & FRAME_PDU) && PayloadDecode(msg, buf) != RC_OK)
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
    if (rc != CMD_OK) {
        MsgFree(&msg);
        return rc;
    }
    *out = msg;
    return CMD_OK;
}
