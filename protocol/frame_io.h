// Field writers and readers of the frame layout, shared by the PC's codec and
// the appliance simulator's command reader and reply writer. Writers prepend
// (frames are built back to front); all return 0 or -1 and change nothing
// on failure.
#pragma once

#include "bytebuffer.h"
#include "message.h"

#include <cstdlib>
#include <cstring>

// 32-bit number, big-endian on the wire.
inline int FramePutBe32(ByteBuffer* buf, uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    return BufPrepend(buf, b, 4);
}

// NUL-terminated string; a missing one goes out empty.
inline int FramePutString(ByteBuffer* buf, const char* s)
{
    if (!s)
        s = "";
    const size_t len = std::strlen(s) + 1;
    if (len > size_t(buf->position))
        return -1;
    return BufPrepend(buf, s, int32_t(len));
}

// Fixed-size block; a missing one goes out as zeros.
inline int FramePutBlock(ByteBuffer* buf, const uint8_t* block, int32_t n)
{
    if (block)
        return BufPrepend(buf, block, n);
    if (n > buf->position)
        return -1;
    buf->position -= n;
    std::memset(buf->data + buf->position, 0, size_t(n));
    return 0;
}

inline int FrameGetBe32(ByteBuffer* buf, uint32_t* v)
{
    uint8_t b[4];
    if (BufRead(buf, b, 4) != 0)
        return -1;
    *v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return 0;
}

// Fixed-size block into a new allocation (freed with std::free).
inline int FrameGetBlock(ByteBuffer* buf, uint8_t** out, int32_t n)
{
    if (BufRemaining(buf) < n)
        return -1;
    auto* block = static_cast<uint8_t*>(std::malloc(size_t(n)));
    if (!block)
        return -1;
    BufRead(buf, block, n);
    *out = block;
    return 0;
}

// The fixed 4-byte fields (number, word3, word2, word1, written back to
// front) that `flags` announces.
inline int FramePutWords(ByteBuffer* buf, const Message* msg, uint32_t flags)
{
    if ((flags & FRAME_NUMBER) && FramePutBe32(buf, msg->number) != 0)
        return -1;
    if ((flags & FRAME_WORD3) && BufPrepend(buf, msg->word3, 4) != 0)
        return -1;
    if ((flags & FRAME_WORD2) && BufPrepend(buf, msg->word2, 4) != 0)
        return -1;
    if ((flags & FRAME_WORD1) && BufPrepend(buf, msg->word1, 4) != 0)
        return -1;
    return 0;
}

// Address, flags and magic: the 14 bytes every frame starts with.
inline int FramePutHeader(ByteBuffer* buf, const Message* msg, const char magic[4])
{
    if (BufPrepend(buf, msg->address, 6) != 0 || FramePutBe32(buf, msg->flags) != 0 ||
        BufPrepend(buf, magic, 4) != 0)
        return -1;
    return 0;
}
