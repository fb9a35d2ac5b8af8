// Reply encoder: responses ("OBCR") and notifications ("OBCN").
//
// The PC's encoder writes commands only and never the product, firmware or
// info strings, so the appliance writes its replies by the reply rules of
// the frame layout table (frame_priv.h): every field the flags announce and,
// behind a text, always the 16-byte block; last the BER payload. A reply
// never carries FRAME_WRITE.
#pragma once

#include "message.h"

#include <cstdint>
#include <vector>

// Encodes msg as a response (msg->notification 0) or notification (1).
// FRAME_PDU follows whether msg has a PDU header with items. Unset strings go
// out empty, unset blocks as zeros. RC_OK; RC_BAD_ARGUMENT when the frame
// would exceed 2048 bytes; RC_BAD_DATA for an unsupported item type or
// FRAME_WRITE in the flags.
[[nodiscard]] int32_t ReplyEncode(Message* msg, std::vector<uint8_t>* out);
