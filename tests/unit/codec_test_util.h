// Helpers for codec tests: hex parsing and frame round trips.
#pragma once

#include "message.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// Bridges test byte vectors and the codec's ByteBuffer calls: Hex builds input from
// whitespace-separated hex tokens, Encode copies an encoded message out and frees its buffer, and
// Decode copies bytes into a fresh buffer for MsgDecode, with DecodeRc freeing the message and
// keeping only the result code.
inline std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte)
        out.push_back(uint8_t(std::stoul(byte, nullptr, 16)));
    return out;
}

inline std::vector<uint8_t> Encode(Message* msg, int32_t* rc = nullptr)
{
    ByteBuffer* buf = nullptr;
    const int32_t r = MsgEncode(msg, &buf);
    if (rc)
        *rc = r;
    std::vector<uint8_t> out;
    if (buf) {
        // Only the unread part is copied, from BufUnread for BufRemaining bytes; when no buffer
        // comes back the vector stays empty.
        out.assign(BufUnread(buf), BufUnread(buf) + BufRemaining(buf));
        BufFree(&buf);
    }
    return out;
}

// Decodes bytes; returns the result code and stores the message (or null).
inline int32_t Decode(const std::vector<uint8_t>& bytes, Message** out)
{
    ByteBuffer* buf = BufCreate(int32_t(bytes.size()));
    if (!bytes.empty())
        std::copy(bytes.begin(), bytes.end(), buf->data);
    const int32_t rc = MsgDecode(out, buf);
    BufFree(&buf);
    return rc;
}

inline int32_t DecodeRc(const std::vector<uint8_t>& bytes)
{
    Message* msg = nullptr;
    const int32_t rc = Decode(bytes, &msg);
    MsgFree(&msg);
    return rc;
}
