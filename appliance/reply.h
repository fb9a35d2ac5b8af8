// Reply encoder: responses ("OBCR") and notifications ("OBCN").
//
// The PC's encoder writes commands only and never the product, firmware or
// info strings, so the appliance writes its own frames: every field the flags
// announce, in the order the PC decodes them (words, number, info1, device
// name, product name, firmware, info2, text and, behind a text, always the
// 16-byte block; block128, time stamp, and last the BER payload). A reply
// never carries FRAME_WRITE.
#pragma once

#include "message.h"

#include <cstdint>
#include <vector>

// Encodes msg as a response (msg->notification 0) or notification (1).
// FRAME_PDU follows whether msg has a PDU header with items. Unset strings go
// out empty, unset blocks as zeros. Returns 0, 1 when the frame would exceed
// 2048 bytes, 5 for an unsupported item type or FRAME_WRITE in the flags.
int32_t ReplyEncode(Message* msg, std::vector<uint8_t>* out);
