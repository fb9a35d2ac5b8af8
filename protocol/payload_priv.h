// Payload codec internals: the BER payload of a frame as one piece, and the
// helpers that release what a Message holds. Shared by the frame codec and
// the appliance simulator's command reader and reply writer; not for clients.
#pragma once

#include "bytebuffer.h"
#include "message.h"

#include <cstddef>
#include <cstdint>

// True for the type codes the codec can carry.
bool IsSupportedValueType(uint8_t type);
// True for the supported types held as a 32-bit number (integer-like types
// and IpAddress).
bool IsNumberValueType(uint8_t type);

// Releases a header's community text (which may live inside the header).
void PduFreeCommunity(PduHeader* pdu);
// Releases the message's PDU header, wherever it lives.
void PduFree(Message* msg);
// Room behind a PduHeader for a community text that needs no allocation.
constexpr size_t kInlineCommunity = 64;
// Frees one item (name and value) without touching `next`.
void ItemFree(ParamItem* item);
// Frees an item list from its head and nulls the head.
void ItemListFree(ParamItem** head);

// Writes the BER payload of msg (header and items) back to front into buf.
// RC_OK; RC_BAD_DATA without a PDU header or for an unsupported value type;
// RC_BAD_ARGUMENT when it does not fit.
[[nodiscard]] int32_t PayloadEncode(const Message* msg, ByteBuffer* buf);
// Reads the BER payload from buf (it must run to buf's end) into msg and
// appends its items to msg's list. RC_OK, or RC_BAD_DATA for anything
// malformed, including memory running out while copying out of the frame.
[[nodiscard]] int32_t PayloadDecode(Message* msg, ByteBuffer* buf);
