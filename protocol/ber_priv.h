// BER primitives for the SNMPv1 message layout; codec internals.
//
// Writers prepend (the frame is built back to front) and return RC_OK, or
// RC_BAD_ARGUMENT when the piece does not fit the buffer. Readers consume
// from the cursor and return RC_OK or RC_BAD_DATA; every length is checked
// against the bytes left before anything is read.
#pragma once

#include "bytebuffer.h"

#include <cstdint>

// Identifiers of the message layout's own elements (a value's identifier is
// its VALUE_ type code).
enum : uint8_t {
    BER_INTEGER = 0x02,
    BER_OCTET_STRING = 0x04,
    BER_OBJECT_ID = 0x06,
    BER_SEQUENCE = 0x30,
};

[[nodiscard]] int32_t BerPutLength(ByteBuffer* buf, uint32_t length);
[[nodiscard]] int32_t BerPutHeader(ByteBuffer* buf, uint8_t identifier, uint32_t length);
[[nodiscard]] int32_t BerPutInteger(ByteBuffer* buf, uint8_t identifier, int32_t value);
// RC_BAD_DATA for fewer than two sub-identifiers.
[[nodiscard]] int32_t BerPutOid(ByteBuffer* buf, const uint32_t* subIds, uint32_t count);
[[nodiscard]] int32_t BerPutOctets(ByteBuffer* buf, uint8_t identifier, const uint8_t* bytes,
                                   uint32_t n);

// Short or long form, any number of length octets; a length that does not
// fit 31 bits or runs past the buffer's end is RC_BAD_DATA.
[[nodiscard]] int32_t BerGetLength(ByteBuffer* buf, uint32_t* length);
// Identifier byte and length; the length must not run past the buffer's end.
[[nodiscard]] int32_t BerGetHeader(ByteBuffer* buf, uint8_t* identifier, uint32_t* length);
// Content of `length` bytes as a sign-extended 32-bit integer.
[[nodiscard]] int32_t BerGetIntegerContent(ByteBuffer* buf, uint32_t length, int32_t* value);
// Identifier must match, then the integer.
[[nodiscard]] int32_t BerGetInteger(ByteBuffer* buf, uint8_t identifier, int32_t* value);
// OID content of `length` bytes into subIds (room for kMaxOidParts).
[[nodiscard]] int32_t BerGetOidContent(ByteBuffer* buf, uint32_t length, uint32_t* subIds,
                                       uint32_t* count);
