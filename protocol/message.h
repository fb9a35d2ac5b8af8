// Message: one frame of the appliance protocol in memory.
//
// A frame is magic ("OBCC" command, "OBCR" response, "OBCN" notification),
// a 32-bit flags word, the appliance's MAC, the optional fields the flags
// announce, and last an optional BER payload in the SNMPv1 message layout
// (version, community "user:password", PDU with request id, error status,
// error index and the parameter items).
//
// Ownership: a Message owns every pointer it holds (strings, blocks, PDU
// header, item list). MsgFree releases all of it. Strings and blocks are
// malloc'ed so that allocation failure is a result code, not an exception.
// Item list: MsgAddItem puts an item at the head, and the encoder walks the
// list from the head writing back to front, so items go out in the order
// they were added. A decoded list is in wire order; MsgTakeValue consumes
// from the head.
#pragma once

#include "bytebuffer.h"
#include "result.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>

enum : uint32_t {
    FRAME_WRITE = 0x1,  // command carrying writable fields; never in replies
    FRAME_PEER = 0x2,   // compared when matching replies, never set here
    FRAME_WORD1 = 0x4,
    FRAME_WORD2 = 0x8,
    FRAME_WORD3 = 0x10,
    FRAME_NUMBER = 0x20,
    FRAME_INFO1 = 0x40,
    FRAME_DEVICE_NAME = 0x80,
    FRAME_PRODUCT_NAME = 0x100,
    FRAME_FIRMWARE = 0x200,
    FRAME_INFO2 = 0x400,
    FRAME_TEXT = 0x10000,
    FRAME_BLOCK16 = 0x20000,
    FRAME_BLOCK128 = 0x40000,
    FRAME_TIME = 0x80000,
    FRAME_PDU = 0x80000000,
};

// Bits a reply must repeat from its command to be taken as its answer.
constexpr uint32_t FRAME_COMPARED_BITS = 0x800D07FE;
// Flags of a discovery command: device name, product name, firmware.
constexpr uint32_t FRAME_DISCOVERY = FRAME_DEVICE_NAME | FRAME_PRODUCT_NAME | FRAME_FIRMWARE;

constexpr int32_t kMaxFrame = 2048;
constexpr int32_t kFrameHeader = 14;
constexpr uint16_t kProtocolPort = 8888;

// Value type codes: the BER identifier octet of the value. Spelt VALUE_ so
// that they never meet the COM runtime's VT_ variant types.
enum : uint8_t {
    VALUE_ANY = 0,  // reads only: take whatever type the appliance answers with
    VALUE_BOOLEAN = 1,
    VALUE_INTEGER = 2,
    VALUE_OCTET_STRING = 4,
    VALUE_NULL = 5,
    VALUE_OBJECT_ID = 6,
    VALUE_ENUMERATED = 10,
    VALUE_IPADDRESS = 64,
    VALUE_COUNTER = 65,
    VALUE_GAUGE = 66,
    VALUE_TIMETICKS = 67,
    VALUE_APP16 = 80,
};

// PDU types.
enum : uint8_t {
    PDU_GET = 0xA0,
    PDU_GET_NEXT = 0xA1,
    PDU_RESPONSE = 0xA2,
    PDU_SET = 0xA3,
    PDU_PRIVATE_F0 = 0xF0,
    PDU_PRIVATE_F1 = 0xF1,
    PDU_RESET = 0xF2,
};

constexpr uint32_t kMaxOidParts = 32;  // room of an ObjectId read from a frame

struct ObjectId {
    uint32_t count;
    uint32_t* subIds;  // owned
};

// One parameter item. The value lives in the member that its type selects:
// integer-like types and IpAddress in `number` (4 bytes as given, for
// IpAddress the address bytes in wire order); OCTET STRING in `octets`, a
// block of a 32-bit byte count followed by the bytes; OBJECT IDENTIFIER in
// `oid`; nothing for NULL or an unsupported type.
struct ParamItem {
    ObjectId name;
    uint8_t type;
    union {
        uint32_t number;
        uint8_t* octets;
        ObjectId oid;
    } value;
    ParamItem* next;
};

struct PduHeader {
    uint8_t type;     // PDU_GET for a new header
    char* community;  // owned "user:password", or null
    int32_t errorStatus;
    int32_t errorIndex;
    int32_t requestId;
};

struct Message {
    int32_t direction;     // 1 command, 0 response or notification
    int32_t notification;  // 1 for "OBCN"
    uint8_t address[6];
    uint32_t flags;
    uint8_t word1[4];  // the three words are kept as carried on the wire
    uint8_t word2[4];
    uint8_t word3[4];
    uint32_t number;  // host order
    char* info1;
    char* deviceName;
    char* productName;
    char* firmwareRevision;
    char* info2;
    char* text;
    uint8_t* block16;
    uint8_t* block128;
    PduHeader* pdu;
    ParamItem* items;
    uint32_t sourceAddress;  // sender of a received frame, network order
    // Not part of the frame: spare room that MsgCreate allocates with the
    // message for its PDU header, or null (a message made otherwise).
    void* reserve;
};

// Frame -------------------------------------------------------------------

// New command to every appliance (ff:ff:ff:ff:ff:ff), flags 0; null when
// memory runs out.
Message* MsgCreate();
// Frees everything the message owns and nulls the caller's pointer.
void MsgFree(Message** msg);

void MsgSetAddress(Message* msg, const uint8_t mac[6]);
void MsgGetAddress(const Message* msg, uint8_t mac[6]);  // null mac: no-op
void MsgSetFlags(Message* msg, uint32_t flags);
uint32_t MsgGetFlags(const Message* msg);

// Copy a string as a size-bounded "%s" does: shorter than size -> copied with
// its NUL, the rest of dst untouched; size bytes or more -> the first size
// bytes, no NUL. A missing string reads "(null)". Null dst: no-op.
void MsgGetDeviceName(const Message* msg, char* dst, int32_t size);
void MsgGetProductName(const Message* msg, char* dst, int32_t size);
void MsgGetFirmwareRevision(const Message* msg, char* dst, int32_t size);
void MsgGetSourceAddress(const Message* msg, uint32_t* address);

// Encodes a command (or, with direction 0, a response) into a new buffer
// whose unread bytes are the frame. RC_OK; RC_BAD_ARGUMENT when the frame
// would not fit 2048 bytes; RC_BAD_DATA for items without a PDU header or of
// an unsupported type; RC_NO_MEMORY when the buffer cannot be allocated.
// *out is null on failure.
[[nodiscard]] int32_t MsgEncode(Message* msg, ByteBuffer** out);
// Decodes the unread bytes of buf. RC_OK and a new message; RC_NO_MEMORY
// when the message record cannot be allocated; RC_BAD_DATA for any
// malformed frame, and also when memory runs out while copying a string,
// block or item out of the frame. *out is null on failure.
[[nodiscard]] int32_t MsgDecode(Message** out, ByteBuffer* buf);

// Parameter items and PDU header ----------------------------------------------

// Both create the PDU header when the message has none. RC_OK or
// RC_NO_MEMORY.
[[nodiscard]] int32_t MsgSetPduType(Message* msg, uint8_t type);
// The community becomes "user:password" (a missing part is empty).
[[nodiscard]] int32_t MsgSetCredentials(Message* msg, const char* user, const char* password);
// RC_OK and the header's error status, or RC_BAD_DATA without a PDU header.
[[nodiscard]] int32_t MsgGetErrorStatus(const Message* msg, int32_t* status);

// Adds an item named 1.3.6.1.4.1.3790.8888.1.subject.item.0. value null ->
// NULL item. Integer-like types and IpAddress: value points to 4 bytes.
// OCTET STRING: `length` bytes, or a NUL-terminated text when length < 0.
// OBJECT IDENTIFIER: `length` sub-identifiers. An unsupported type is kept
// and fails the encoding later. RC_OK or RC_NO_MEMORY.
[[nodiscard]] int32_t MsgAddItem(Message* msg, uint16_t subject, uint16_t item, uint8_t type,
                                 const void* value, int32_t length);
[[nodiscard]] int32_t MsgAddItemOid(Message* msg, const uint32_t* subIds, uint32_t count,
                                    uint8_t type, const void* value, int32_t length);

// Removes the first item and copies its value to dst (nothing when dst is
// null). RC_BAD_DATA when no item is left or the type differs from a
// non-zero `type`; RC_BAD_ARGUMENT when an OBJECT IDENTIFIER does not fit
// *length. OCTET STRING with length: min(*length, count) bytes, no NUL,
// *length updated; without: all bytes and a NUL.
[[nodiscard]] int32_t MsgTakeValue(Message* msg, uint8_t type, void* dst, int32_t* length);

// The bytes of an OCTET STRING item. Its value block holds the 32-bit byte
// count and then the bytes; this is the one place that reads it.
inline std::span<const uint8_t> ItemOctets(const ParamItem* item)
{
    assert(item->type == VALUE_OCTET_STRING);
    uint32_t n;
    std::memcpy(&n, item->value.octets, 4);
    return {item->value.octets + 4, n};
}

// The fixed root 1.3.6.1.4.1.3790.8888.1 of every parameter name.
inline constexpr uint32_t kParamRoot[] = {1, 3, 6, 1, 4, 1, 3790, 8888, 1};
inline constexpr uint32_t kParamRootLength = 9;
