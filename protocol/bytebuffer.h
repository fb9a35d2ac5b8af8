// ByteBuffer: one byte array used both ways.
//
// Encoding builds a frame back to front: the cursor starts at the end and each
// piece is prepended, so the finished frame is [position, end). Decoding reads
// a received datagram front to back from position 0 to end.
// Invariant: 0 <= position <= end <= capacity (the capacity given at
// creation; end only ever shrinks). Every operation returns 0 on success and
// -1 on failure and changes nothing when it fails.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

struct ByteBuffer {
    int32_t end;       // number of valid bytes (the capacity for a fresh buffer)
    int32_t position;  // read or write cursor
    uint8_t* data;     // owned, capacity bytes
};

// The part of the invariant a buffer can check on itself.
inline void BufAssertValid([[maybe_unused]] const ByteBuffer* buf)
{
    assert(buf && 0 <= buf->position && buf->position <= buf->end);
}

// New buffer with position 0 and end = capacity; null when memory runs out
// or the capacity is negative.
ByteBuffer* BufCreate(int32_t capacity);
// Releases the array and the record and nulls the caller's pointer; null is fine.
void BufFree(ByteBuffer** buf);

[[nodiscard]] int BufSetPosition(ByteBuffer* buf, int32_t position);
[[nodiscard]] int BufSetEnd(ByteBuffer* buf, int32_t end);  // may only shrink, not below position
[[nodiscard]] int BufSkip(ByteBuffer* buf, int32_t n);      // n may be negative

// Reads a NUL-terminated string into a new allocation (freed with std::free).
// -1 when no NUL is left in the buffer or memory runs out.
[[nodiscard]] int BufReadString(ByteBuffer* buf, char** out);

// The per-byte operations are inline: the codec calls them for every byte.
inline int32_t BufRemaining(const ByteBuffer* buf)
{
    BufAssertValid(buf);
    return buf->end - buf->position;
}

[[nodiscard]] inline int BufPrependByte(ByteBuffer* buf, uint8_t byte)
{
    BufAssertValid(buf);
    if (buf->position == 0)
        return -1;
    buf->data[--buf->position] = byte;
    return 0;
}

[[nodiscard]] inline int BufPrepend(ByteBuffer* buf, const void* bytes, int32_t n)
{
    BufAssertValid(buf);
    if (n < 0 || n > buf->position)
        return -1;
    buf->position -= n;
    if (n > 0)
        std::memcpy(buf->data + buf->position, bytes, size_t(n));
    return 0;
}

[[nodiscard]] inline int BufRead(ByteBuffer* buf, void* dst, int32_t n)
{
    if (n < 0 || n > BufRemaining(buf))
        return -1;
    if (n > 0)
        std::memcpy(dst, buf->data + buf->position, size_t(n));
    buf->position += n;
    return 0;
}

inline uint8_t* BufUnread(const ByteBuffer* buf)  // data + position
{
    return buf->data + buf->position;
}
