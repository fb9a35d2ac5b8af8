/*
 * Creates, frees and moves ByteBuffers. The record and its byte array come from one malloc, so one
 * free releases both. Each cursor or end change is checked against the bounds before it is
 * applied, so a failed call leaves the buffer as it was.
 */
#include "bytebuffer.h"

#include <cstdlib>
#include <cstring>

ByteBuffer* BufCreate(int32_t capacity)
{
    if (capacity < 0)
        return nullptr;
    // A zero capacity still asks for one array byte, while end stays 0.
    auto* buf =
        static_cast<ByteBuffer*>(std::malloc(sizeof(ByteBuffer) + size_t(capacity ? capacity : 1)));
    if (!buf)
        return nullptr;
    // The array starts right after the record, in the same block.
    buf->data = reinterpret_cast<uint8_t*>(buf + 1);
    buf->end = capacity;
    buf->position = 0;
    return buf;
}

void BufFree(ByteBuffer** buf)
{
    if (!buf || !*buf)
        return;
    std::free(*buf);
    *buf = nullptr;
}

int BufSetPosition(ByteBuffer* buf, int32_t position)
{
    BufAssertValid(buf);
    if (position < 0 || position > buf->end)
        return -1;
    buf->position = position;
    return 0;
}

int BufSetEnd(ByteBuffer* buf, int32_t end)
{
    BufAssertValid(buf);
    if (end < buf->position || end > buf->end)
        return -1;
    buf->end = end;
    return 0;
}

int BufSkip(ByteBuffer* buf, int32_t n)
{
    BufAssertValid(buf);
    // Compare against the room on each side, never form position + n.
    if (n >= 0 ? n > buf->end - buf->position : -int64_t(n) > buf->position)
        return -1;
    buf->position += n;
    return 0;
}

int BufReadString(ByteBuffer* buf, char** out)
{
    BufAssertValid(buf);
    const uint8_t* start = buf->data + buf->position;
    // The search stops at end, so a string whose NUL is not inside [position, end) fails and the
    // cursor stays.
    const void* nul = std::memchr(start, 0, size_t(BufRemaining(buf)));
    if (!nul)
        return -1;
    const size_t len = size_t(static_cast<const uint8_t*>(nul) - start);
    auto* s = static_cast<char*>(std::malloc(len + 1));
    if (!s)
        return -1;
    std::memcpy(s, start, len + 1);
    // The cursor passes the NUL too: "ab" followed by its NUL moves it by 3.
    buf->position += int32_t(len + 1);
    *out = s;
    return 0;
}
