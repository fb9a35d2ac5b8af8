// The request skeleton shared by every addressed device operation: build a
// command to the context's MAC with its credentials, add the items, send,
// wait for the reply, check its error status and take the values back.
#pragma once

#include "device.h"
#include "message.h"

#include <cstdint>
#include <span>

// One item of a request. For reads only subject, item and the expected type
// count (the item goes out as NULL).
struct RequestItem {
    uint16_t subject;
    uint16_t item;
    uint8_t type;
    const void* value;  // writes: integer-like -> 4 bytes, OCTET STRING -> text
    int32_t length;     // OCTET STRING length, -1 for a NUL-terminated text
};

// Where a read puts one value. Integer-like values land as 4 bytes at dst.
// Strings: with `length` set, at most *length bytes, no terminator, *length
// updated; otherwise a text bounded to `size` bytes including its terminator.
struct ReplyValue {
    void* dst;
    int32_t size = 0;
    int32_t* length = nullptr;
};

// Read: GetRequest, items go out as NULL and their values come back.
// Write: SetRequest with the items' values. Reset: the factory-reset PDU
// with the one item named by the parameter root (the items are ignored).
enum class RequestKind { Read, Write, Reset };

// Runs one exchange. Returns the library code or the reply's non-zero error
// status (the first failure wins); outputs taken before a failure stay
// written.
int32_t RunRequest(DeviceContext* ctx, RequestKind kind, std::span<const RequestItem> items,
                   std::span<const ReplyValue> outputs);

// Values of the items the operations use.
inline RequestItem Int(uint16_t s, uint16_t i, uint8_t type, const int32_t& v)
{
    return {s, i, type, &v, 4};
}
inline RequestItem Ip(uint16_t s, uint16_t i, const uint32_t& v)
{
    return {s, i, VALUE_IPADDRESS, &v, 4};
}
inline RequestItem Text(uint16_t s, uint16_t i, const char* v)
{
    return {s, i, VALUE_OCTET_STRING, v ? v : "", -1};
}
inline RequestItem Want(uint16_t s, uint16_t i, uint8_t type) { return {s, i, type, nullptr, 0}; }
