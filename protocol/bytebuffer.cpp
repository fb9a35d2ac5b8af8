#include "bytebuffer.h"

#include <cstdlib>
#include <cstring>

ByteBuffer* BufCreate(int32_t capacity)
{
    if (capacity < 0)
        return nullptr;
    auto* buf = static_cast<ByteBuffer*>(std::malloc(sizeof(ByteBuffer)));
    if (!buf)
        return nullptr;
    // malloc(0) may return null; keep a valid pointer for empty buffers.
    buf->data = static_cast<uint8_t*>(std::malloc(capacity > 0 ? size_t(capacity) : 1));
    if (!buf->data) {
        std::free(buf);
        return nullptr;
    }
    buf->end = capacity;
    buf->position = 0;
    return buf;
}

void BufFree(ByteBuffer** buf)
{
    if (!buf || !*buf)
        return;
    std::free((*buf)->data);
    std::free(*buf);
    *buf = nullptr;
}

int32_t BufRemaining(const ByteBuffer* buf)
{
    return buf->end - buf->position;
}

int BufSetPosition(ByteBuffer* buf, int32_t position)
{
    if (position < 0 || position > buf->end)
        return -1;
    buf->position = position;
    return 0;
}

int BufSetEnd(ByteBuffer* buf, int32_t end)
{
    if (end < buf->position || end > buf->end)
        return -1;
    buf->end = end;
    return 0;
}

int BufSkip(ByteBuffer* buf, int32_t n)
{
    // Compare against the room on each side, never form position + n.
    if (n >= 0 ? n > buf->end - buf->position : -int64_t(n) > buf->position)
        return -1;
    buf->position += n;
    return 0;
}

int BufPrependByte(ByteBuffer* buf, uint8_t byte)
{
    if (buf->position == 0)
        return -1;
    buf->data[--buf->position] = byte;
    return 0;
}

int BufPrepend(ByteBuffer* buf, const void* bytes, int32_t n)
{
    if (n < 0 || n > buf->position)
        return -1;
    buf->position -= n;
    if (n > 0)
        std::memcpy(buf->data + buf->position, bytes, size_t(n));
    return 0;
}

int BufRead(ByteBuffer* buf, void* dst, int32_t n)
{
    if (n < 0 || n > BufRemaining(buf))
        return -1;
    if (n > 0)
        std::memcpy(dst, buf->data + buf->position, size_t(n));
    buf->position += n;
    return 0;
}

int BufReadString(ByteBuffer* buf, char** out)
{
    const uint8_t* start = buf->data + buf->position;
    const void* nul = std::memchr(start, 0, size_t(BufRemaining(buf)));
    if (!nul)
        return -1;
    const size_t len = size_t(static_cast<const uint8_t*>(nul) - start);
    auto* s = static_cast<char*>(std::malloc(len + 1));
    if (!s)
        return -1;
    std::memcpy(s, start, len + 1);
    buf->position += int32_t(len + 1);
    *out = s;
    return 0;
}

uint8_t* BufUnread(const ByteBuffer* buf)
{
    return buf->data + buf->position;
}

uint8_t* BufStart(const ByteBuffer* buf)
{
    return buf->data;
}
