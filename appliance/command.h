// Command reader: a received datagram as the PC's encoder wrote it.
//
// The PC's own decoder reads every field the flags announce, which fits
// replies but not commands: a discovery command announces three strings it
// does not carry. So commands are read by the command rules of the frame
// layout table (frame_priv.h), the ones the PC's encoder writes them by: the
// writable fields only under FRAME_WRITE, the 16-byte block under
// FRAME_BLOCK16; then the BER payload.
#pragma once

#include "message.h"

#include <cstdint>

enum : int32_t {
    CMD_OK = 0,
    CMD_NOT_COMMAND = 1,  // a well-formed start but a response or notification
    CMD_MALFORMED = 5,    // anything else that cannot be read
};

// Reads a command. Returns CMD_OK and a new Message (direction 1) in *out,
// or one of the codes above with *out null. Never reads outside `bytes`.
[[nodiscard]] int32_t CommandRead(const uint8_t* bytes, int32_t length, Message** out);
