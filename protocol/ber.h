// BER primitives for the SNMPv1 message layout.
//
// Writers prepend (the frame is built back to front) and return 0, or
// RC_BAD_ARGUMENT when the piece does not fit the buffer. Readers consume
// from the cursor and return 0 or RC_BAD_DATA; every length is checked
// against the bytes left before anything is read.
#pragma once

#include "bytebuffer.h"

#include <cstdint>

int32_t BerPutLength(ByteBuffer* buf, uint32_t length);
int32_t BerPutHeader(ByteBuffer* buf, uint8_t identifier, uint32_t length);
int32_t BerPutInteger(ByteBuffer* buf, uint8_t identifier, int32_t value);
// Fails with RC_BAD_DATA for fewer than two sub-identifiers.
int32_t BerPutOid(ByteBuffer* buf, const uint32_t* subIds, uint32_t count);
int32_t BerPutOctets(ByteBuffer* buf, uint8_t identifier, const uint8_t* bytes, uint32_t n);

int32_t BerGetLength(ByteBuffer* buf, uint32_t* length);
// Identifier byte and length; the length must not run past the buffer's end.
int32_t BerGetHeader(ByteBuffer* buf, uint8_t* identifier, uint32_t* length);
// Content of `length` bytes as a sign-extended 32-bit integer.
int32_t BerGetIntegerContent(ByteBuffer* buf, uint32_t length, int32_t* value);
// Identifier must match, then the integer.
int32_t BerGetInteger(ByteBuffer* buf, uint8_t identifier, int32_t* value);
// OID content of `length` bytes into subIds (room for kMaxOidParts).
int32_t BerGetOidContent(ByteBuffer* buf, uint32_t length, uint32_t* subIds, uint32_t* count);
