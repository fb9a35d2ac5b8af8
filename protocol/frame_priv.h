// Frame layout: the one description of a frame on the wire, walked by the
// PC's encoder and decoder (frame.cpp) and by the appliance simulator's
// command reader and reply writer. Not for clients: they see Message only.
//
// A frame is the 14-byte header (magic, flags word big-endian, MAC), then the
// optional fields of kFrameFields in table order, each right behind the
// previous one with no length prefix and no alignment, and last the BER
// payload when FRAME_PDU is set.
//
// Which optional fields a frame holds depends on who wrote it, so each field
// has one rule per kind of frame (FrameKind):
// - FRAME_KIND_COMMAND: a command as the PC writes it and an appliance reads
//   it. The writable fields only under FRAME_WRITE; the strings an appliance
//   reports never (a discovery command announces them without carrying
//   them); the 16-byte block under FRAME_BLOCK16.
// - FRAME_KIND_COMMAND_DECODED: a command as the PC's decoder reads it: every
//   announced field, the 16-byte block only behind a text and announced.
// - FRAME_KIND_REPLY: a response or notification: every announced field, the
//   16-byte block always behind a text.
//
// Writers prepend (frames are built back to front) and walk the table from
// its end; readers walk it from its start. All return 0 or -1; a failed
// writer may have written part of the frame, which the caller drops.
#pragma once

#include "bytebuffer.h"
#include "message.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The four letters a frame starts with, without terminator.
inline constexpr char FRAME_MAGIC_COMMAND[4] = {'O', 'B', 'C', 'C'};
inline constexpr char FRAME_MAGIC_RESPONSE[4] = {'O', 'B', 'C', 'R'};
inline constexpr char FRAME_MAGIC_NOTIFICATION[4] = {'O', 'B', 'C', 'N'};

enum FrameKind : uint8_t {
    FRAME_KIND_COMMAND,
    FRAME_KIND_COMMAND_DECODED,
    FRAME_KIND_REPLY,
};

enum class FieldShape : uint8_t {
    Word,       // 4 bytes kept as carried
    Number,     // 4 bytes big-endian, host order in the Message
    String,     // NUL-terminated; a missing one goes out empty
    Block16,    // 16 bytes; a missing one goes out as zeros
    Block128,   // 128 bytes; a missing one goes out as zeros
    TimeStamp,  // 4 bytes big-endian: seconds since 1970 when written, skipped when read
};

enum class FieldRule : uint8_t {
    Never,
    Announced,         // its bit is set
    Writable,          // its bit and FRAME_WRITE are set
    BehindText,        // FRAME_TEXT is set
    BehindTextAndOwn,  // FRAME_TEXT and its own bit are set
};

struct FrameField {
    uint32_t flag;  // the bit that announces it
    FieldShape shape;
    uint16_t member;    // offset of its Message member; unused for the time stamp
    FieldRule rule[3];  // by FrameKind
};

// Wire order. Rules by kind: command, command as the PC decodes it, reply.
inline constexpr std::array<FrameField, 13> kFrameFields = [] {
    using enum FieldShape;
    using enum FieldRule;
    // clang-format off
    return std::array<FrameField, 13>{{
        {FRAME_WORD1,        Word,      offsetof(Message, word1),            {Writable,  Announced,        Announced}},
        {FRAME_WORD2,        Word,      offsetof(Message, word2),            {Writable,  Announced,        Announced}},
        {FRAME_WORD3,        Word,      offsetof(Message, word3),            {Writable,  Announced,        Announced}},
        {FRAME_NUMBER,       Number,    offsetof(Message, number),           {Writable,  Announced,        Announced}},
        {FRAME_INFO1,        String,    offsetof(Message, info1),            {Never,     Announced,        Announced}},
        {FRAME_DEVICE_NAME,  String,    offsetof(Message, deviceName),       {Writable,  Announced,        Announced}},
        {FRAME_PRODUCT_NAME, String,    offsetof(Message, productName),      {Never,     Announced,        Announced}},
        {FRAME_FIRMWARE,     String,    offsetof(Message, firmwareRevision), {Never,     Announced,        Announced}},
        {FRAME_INFO2,        String,    offsetof(Message, info2),            {Never,     Announced,        Announced}},
        {FRAME_TEXT,         String,    offsetof(Message, text),             {Announced, Announced,        Announced}},
        {FRAME_BLOCK16,      Block16,   offsetof(Message, block16),          {Announced, BehindTextAndOwn, BehindText}},
        {FRAME_BLOCK128,     Block128,  offsetof(Message, block128),         {Announced, Announced,        Announced}},
        {FRAME_TIME,         TimeStamp, 0,                                   {Announced, Announced,        Announced}},
    }};
    // clang-format on
}();

// Header: `magic`, msg->flags and msg->address.
[[nodiscard]] int FramePutHeader(ByteBuffer* buf, const Message* msg, const char magic[4]);
// Reads the header into msg: direction and notification from the magic,
// flags and address. -1 for fewer than 14 bytes or an unknown magic.
[[nodiscard]] int FrameGetHeader(ByteBuffer* buf, Message* msg);

// The optional fields that msg->flags announces for `kind`.
[[nodiscard]] int FramePutFields(ByteBuffer* buf, const Message* msg, FrameKind kind);
// Reads them into msg; strings and blocks are allocated (freed by MsgFree).
[[nodiscard]] int FrameGetFields(ByteBuffer* buf, Message* msg, FrameKind kind);
