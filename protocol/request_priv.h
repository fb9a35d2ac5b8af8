// The request skeleton shared by every addressed device operation: build a
// command to the context's MAC with its credentials, add the items, send,
// wait for the reply, check its error status and take the values back.
// Internal to the device operations.
#pragma once

#include "device.h"
#include "message.h"
#include "param_items.h"

#include <cassert>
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
// updated; otherwise a text of at most size - 1 bytes and its terminator,
// nothing written behind the terminator.
struct ReplyValue {
    void* dst;
    int32_t size = 0;
    int32_t* length = nullptr;
};

// The Channel a context's requests go through: its own, else the
// process-wide one (null when none is open).
Channel* ContextChannel(const DeviceContext* ctx);

// Writes a text output as every operation does: the text, cut to size - 1
// bytes, and one terminating zero; nothing behind it. Nothing for size 0.
void WriteTextOut(char* dst, int32_t size, const char* text);

// Read: GetRequest, items go out as NULL and their values come back.
// Write: SetRequest with the items' values. WriteOnce: the same, for a
// write whose repeat is not harmless (the password). Reset: the
// factory-reset PDU with the one item named by the parameter root (the
// items are ignored).
enum class RequestKind { Read, Write, WriteOnce, Reset };

// Whether a request of this kind may be sent again when its answer is lost:
// reads, and writes of values (the same value twice leaves the same state).
bool RequestRepeatable(RequestKind kind);

// Runs one exchange. A repeatable request that gets no answer within the
// wait is sent again, as a new request, up to ctx->retries times (each
// counted in ctx->resends); ctx->lastOutcome says how it ended. Returns the
// library code (RC_) or the reply's non-zero error status (ERR_); the first
// failure wins, outputs taken before it stay written.
[[nodiscard]] int32_t RunRequest(DeviceContext* ctx, RequestKind kind,
                                 std::span<const RequestItem> items,
                                 std::span<const ReplyValue> outputs);

// The LAN read of DevGetLan, giving the library code: a login proves its
// credentials with it.
[[nodiscard]] int32_t LanRead(DeviceContext* ctx, uint32_t* ip, uint32_t* mask);

// Request items of the fixed parameters, typed by the parameter table.
inline RequestItem ReadOf(const ParamId& p) { return {p.subject, p.item, p.type, nullptr, 0}; }
inline RequestItem WriteNumber(const ParamId& p, const int32_t& v)
{
    assert(p.type != VALUE_OCTET_STRING && p.type != VALUE_IPADDRESS);
    return {p.subject, p.item, p.type, &v, 4};
}
inline RequestItem WriteAddress(const ParamId& p, const uint32_t& v)
{
    assert(p.type == VALUE_IPADDRESS);
    return {p.subject, p.item, p.type, &v, 4};
}
inline RequestItem WriteText(const ParamId& p, const char* text)
{
    assert(p.type == VALUE_OCTET_STRING);
    return {p.subject, p.item, p.type, text ? text : "", -1};
}

// What the answer to a read made with the stored credentials says about
// them. The appliance checks the credentials before it looks at the items,
// so an answer that faults only the item still proves them. Both login paths
// judge by this: a login takes every proof; a reboot after login goes ahead
// on a read answered or an item unknown (older appliances lack the LAN
// items), never on an item refused.
enum class CredentialProof {
    None,         // no answer, or an answer that refuses or fails the request
    ItemRead,     // RC_OK
    ItemUnknown,  // ERR_NO_SUCH_NAME
    ItemRefused,  // ERR_BAD_VALUE or ERR_READ_ONLY
};
CredentialProof JudgeCredentialProof(int32_t code);

// Records how a request sent once ended, from the code of its receive
// (RC_OK: answered; RC_TIMEOUT: unanswered).
void NoteOutcome(DeviceContext* ctx, int32_t receiveCode, bool repeatable);
