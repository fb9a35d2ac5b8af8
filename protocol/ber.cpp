/*
 * Encodes and decodes the BER pieces of a message on a ByteBuffer. Writers prepend, moving the
 * cursor toward 0, so each value's content goes in first and its header in front of it. Every
 * writer ends in BerPutHeader and reports a full buffer as RC_BAD_ARGUMENT. Readers advance the
 * cursor from the front and check each length against BufRemaining before touching bytes,
 * reporting RC_BAD_DATA. The integer and OID content readers expect the caller to have read the
 * header with BerGetHeader first.
 */
#include "ber_priv.h"

#include "message.h"
#include "result.h"

int32_t BerPutLength(ByteBuffer* buf, uint32_t length)
{
    // Short form: a length below 128 is its own single byte, so 5 becomes 05.
    if (length < 0x80)
        return BufPrependByte(buf, uint8_t(length)) == 0 ? RC_OK : RC_BAD_ARGUMENT;
    uint8_t n = 0;
    // Long form: the length's bytes are prepended lowest first, so they end up big-endian,
    // followed by a count byte with the top bit set. For example, 300 = 0x12C gives 82 01 2C.
    do {
        if (BufPrependByte(buf, uint8_t(length & 0xFF)) != 0)
            return RC_BAD_ARGUMENT;
        length >>= 8;
        ++n;
    } while (length != 0);
    return BufPrependByte(buf, uint8_t(0x80 | n)) == 0 ? RC_OK : RC_BAD_ARGUMENT;
}

int32_t BerPutHeader(ByteBuffer* buf, uint8_t identifier, uint32_t length)
{
    // The length goes in before the identifier because the frame grows toward the front, and the
    // identifier must end up first.
    if (int32_t rc = BerPutLength(buf, length))
        return rc;
    return BufPrependByte(buf, identifier) == 0 ? RC_OK : RC_BAD_ARGUMENT;
}

int32_t BerPutInteger(ByteBuffer* buf, uint8_t identifier, int32_t value)
{
    // Fewest bytes that keep the sign: emit low bytes while the rest is
    // outside -128..127, then the rest itself.
    const int32_t start = buf->position;
    while (value < -128 || value > 127) {
        if (BufPrependByte(buf, uint8_t(value & 0xFF)) != 0)
            return RC_BAD_ARGUMENT;
        value >>= 8;  // arithmetic shift (defined since C++20)
    }
    if (BufPrependByte(buf, uint8_t(value & 0xFF)) != 0)
        return RC_BAD_ARGUMENT;
    // The content length is how far the cursor moved since start. For example, 128 prepends 80
    // then 00 (length 2, so it stays positive), and -129 prepends 7F then FF.
    return BerPutHeader(buf, identifier, uint32_t(start - buf->position));
}

static uint32_t Base128Size(uint32_t v)
{
    uint32_t n = 1;
    // Counts 7-bit groups: 127 needs 1, 128 needs 2, and a full 32-bit value needs 5.
    while (v >>= 7)
        ++n;
    return n;
}

int32_t BerPutOid(ByteBuffer* buf, const uint32_t* subIds, uint32_t count)
{
    if (count < 2)
        return RC_BAD_DATA;
    // The joined first value is computed in 32 bits, as the wire has no room
    // for more anyway.
    const uint32_t first = 40u * subIds[0] + subIds[1];
    // Size the content first, so the bytes go in without a check each.
    uint64_t total = Base128Size(first);
    for (uint32_t i = 2; i < count; ++i)
        total += Base128Size(subIds[i]);
    // The room is checked before any byte is written, because put writes through a raw pointer
    // with no check. The sum is 64-bit, so many sizes cannot wrap it.
    if (total > uint64_t(buf->position))
        return RC_BAD_ARGUMENT;
    uint8_t* p = buf->data + buf->position;
    // Writes one sub-identifier in base 128. The last group goes first with its top bit clear, and
    // earlier groups carry 0x80, so 200 becomes 81 48.
    auto put = [&p](uint32_t v) {
        *--p = uint8_t(v & 0x7F);
        for (v >>= 7; v != 0; v >>= 7)
            *--p = uint8_t(0x80 | (v & 0x7F));
    };
    // Sub-identifiers go in from last to third, then the joined first pair, because each one is
    // prepended. For example, 1.3.6 becomes 2B 06 (40 * 1 + 3 = 0x2B).
    for (uint32_t i = count; i-- > 2;)
        put(subIds[i]);
    put(first);
    // p has already written total bytes below the old cursor; the cursor is moved once to match.
    buf->position -= int32_t(total);
    return BerPutHeader(buf, BER_OBJECT_ID, uint32_t(total));
}

int32_t BerPutOctets(ByteBuffer* buf, uint8_t identifier, const uint8_t* bytes, uint32_t n)
{
    // n is compared with the room first, so the cast to int32_t cannot turn a large n negative.
    if (n > uint32_t(buf->position) || BufPrepend(buf, bytes, int32_t(n)) != 0)
        return RC_BAD_ARGUMENT;
    return BerPutHeader(buf, identifier, n);
}

int32_t BerGetLength(ByteBuffer* buf, uint32_t* length)
{
    uint8_t first;
    if (BufRead(buf, &first, 1) != 0)
        return RC_BAD_DATA;
    if (first < 0x80) {
        *length = first;
    } else {
        // Any number of length octets; accumulate without wrapping and
        // reject anything larger than the datagram could hold.
        const uint32_t n = first & 0x7Fu;
        // All n length octets must be present: 82 01 2C needs two more bytes and yields 300.
        if (n > uint32_t(BufRemaining(buf)))
            return RC_BAD_DATA;
        uint64_t v = 0;
        for (uint32_t i = 0; i < n; ++i) {
            // The octets are peeked at through data + position. The cursor moves past them only
            // once all are accepted, so a rejected length leaves it just after the first length
            // byte.
            v = (v << 8) | buf->data[buf->position + int32_t(i)];
            if (v > uint64_t(INT32_MAX))
                return RC_BAD_DATA;
        }
        buf->position += int32_t(n);
        *length = uint32_t(v);
    }
    // Both forms end here: the content must fit in what remains after the header.
    return *length > uint32_t(BufRemaining(buf)) ? RC_BAD_DATA : RC_OK;
}

int32_t BerGetHeader(ByteBuffer* buf, uint8_t* identifier, uint32_t* length)
{
    if (BufRead(buf, identifier, 1) != 0)
        return RC_BAD_DATA;
    return BerGetLength(buf, length);
}

int32_t BerGetIntegerContent(ByteBuffer* buf, uint32_t length, int32_t* value)
{
    // The length is checked here too, so this reader holds its bounds even when called directly.
    if (length > uint32_t(BufRemaining(buf)))
        return RC_BAD_DATA;
    const uint8_t* p = BufUnread(buf);
    uint32_t v = 0;
    if (length > 0) {
        // For example, content FF 7F: sign extension gives 0xFFFFFFFF, and one shift yields
        // 0xFFFFFF7F, which is -129. An empty content gives 0.
        v = uint32_t(int32_t(int8_t(p[0])));  // sign-extend the first byte
        for (uint32_t i = 1; i < length; ++i)
            v = (v << 8) | p[i];  // bytes beyond four push the oldest out
    }
    buf->position += int32_t(length);
    *value = int32_t(v);
    return RC_OK;
}

int32_t BerGetInteger(ByteBuffer* buf, uint8_t identifier, int32_t* value)
{
    uint8_t id;
    uint32_t length;
    // A header with another identifier is RC_BAD_DATA, and the cursor has already moved past that
    // header.
    if (BerGetHeader(buf, &id, &length) != RC_OK || id != identifier)
        return RC_BAD_DATA;
    return BerGetIntegerContent(buf, length, value);
}

int32_t BerGetOidContent(ByteBuffer* buf, uint32_t length, uint32_t* subIds, uint32_t* count)
{
    if (length == 0 || length > uint32_t(BufRemaining(buf)))
        return RC_BAD_DATA;
    const uint8_t* p = BufUnread(buf);
    const uint8_t* const end = p + length;
    // The first content byte splits into the first two sub-identifiers, so 2B (43) gives 1 and 3.
    subIds[0] = p[0] / 40u;
    subIds[1] = p[0] % 40u;
    uint32_t n = 2;
    for (++p; p < end;) {
        // subIds has room for kMaxOidParts entries; one more sub-identifier is RC_BAD_DATA rather
        // than a write past the array.
        if (n == kMaxOidParts)
            return RC_BAD_DATA;
        uint32_t b = *p++;
        uint32_t v = b & 0x7Fu;
        while (b & 0x80) {
            // A group that runs past the content, or past 32 bits, is malformed.
            if (p == end || v > (UINT32_MAX >> 7))
                return RC_BAD_DATA;
            b = *p++;
            // For example, 81 48: v starts at 1, then (1 << 7) | 0x48 = 200.
            v = (v << 7) | (b & 0x7Fu);
        }
        subIds[n++] = v;
    }
    // The cursor and *count change only on success; on failure subIds may be partly filled.
    buf->position += int32_t(length);
    *count = n;
    return RC_OK;
}
