// Device operations: discovery, selection, login and every configuration
// read and write, each one or a few request/reply exchanges through the
// DeviceContext's Channel (the process-wide one unless the context names its
// own) to the MAC in the context, authenticated with the credentials stored
// there. Every operation returns a public result code
// (the PUBLIC_ codes of result.h, which clients know as CV_).
//
// Text outputs take the size of the caller's buffer and are written whole
// with one terminating zero, and nothing behind it: the rest of the buffer
// keeps what it held. A text longer than size - 1 bytes is cut to that
// length (an output of size 0 or a null buffer receives nothing). Only
// DevGetStringParm returns raw bytes without a terminator.
//
// The choices a client sees besides the appliance's own answers:
// - DevLogin with a user name or password (or new password) of more than 99
//   characters: PUBLIC_SYNTAX_OR_SEMANTIC_ERROR, nothing stored, nothing sent.
// - DevGetIntParm with type VALUE_OCTET_STRING or VALUE_OBJECT_ID:
//   PUBLIC_SYNTAX_OR_SEMANTIC_ERROR without traffic (the value does not fit
//   32 bits); with VALUE_ANY on an item that answers with a text or an
//   identifier: PUBLIC_COMMUNICATION_BROKEN, the output untouched.
// - DevSetIntParm with type VALUE_OBJECT_ID: PUBLIC_SYNTAX_OR_SEMANTIC_ERROR
//   without traffic (a 32-bit value is no identifier).
//
// IPv4 values are 32-bit integers whose bytes in memory are the address in
// wire order.
#pragma once

#include <cstdint>

constexpr int32_t kCredentialSize = 100;  // 99 characters and the terminator
constexpr int32_t kNameRecordSize = 100;  // discovery name tables

struct Channel;

// What became of the last request a context sent (DeviceContext::lastOutcome).
enum ExchangeOutcome : int32_t {
    EXCHANGE_NONE = 0,             // nothing sent yet, or the request could not be sent
    EXCHANGE_ANSWERED = 1,         // an answer came (whatever it said)
    EXCHANGE_UNANSWERED = 2,       // a repeatable request: no answer to any of its sends
    EXCHANGE_UNANSWERED_ONCE = 3,  // a request never repeated (reboot, factory reset,
                                   // password change): sent once, no answer; its
                                   // effect is unknown
};

// Resends a context may be asked for per request: 0 to this many.
constexpr int32_t kMaxRetries = 100;

struct DeviceContext {
    uint8_t mac[6];
    char userName[kCredentialSize];
    char password[kCredentialSize];
    // Not owned. Null: the process-wide Channel (ChannelGet). Contexts with
    // their own Channel may work on several threads at once, one thread per
    // context.
    Channel* channel;
    // Requests that are safe to repeat (reads, writes of values, discovery)
    // are sent again, as new requests, up to this many times when no answer
    // comes within the Channel's wait. 0: each request is sent once.
    int32_t retries;
    // Requests sent again since DevInit, counted by the device operations.
    int32_t resends;
    ExchangeOutcome lastOutcome;
};

// All zero: no device selected, empty credentials, the process-wide Channel,
// no retries.
void DevInit(DeviceContext* ctx);

// Discovery: `*count` in = capacity n of the tables, out = entries filled.
// With retries the discovery is broadcast again, up to `retries` times, as
// long as the previous round brought an appliance not heard before.
// macTable holds n * 6 bytes; the name tables n * 100 bytes each, or null.
// PUBLIC_SUCCESS after a full wait without a new answer;
// PUBLIC_SYNTAX_OR_SEMANTIC_ERROR for capacity 0 or no MAC table (*count
// untouched); PUBLIC_COMMUNICATION_BROKEN when sending or receiving failed;
// PUBLIC_DATA_INCOMPLETE when more devices answered than the tables hold;
// PUBLIC_RESOURCE_LACK when memory runs out before anything was sent. Every
// counted entry is a device that answered.
[[nodiscard]] int32_t DevDiscover(uint32_t* count, uint8_t* macTable, char* productNames,
                                  char* firmwareRevisions, char* deviceNames);
// The same through the context's Channel; the context's MAC and credentials
// play no part.
[[nodiscard]] int32_t DevDiscoverWith(DeviceContext* ctx, uint32_t* count, uint8_t* macTable,
                                      char* productNames, char* firmwareRevisions,
                                      char* deviceNames);
// The context's retry count: 0, or PUBLIC_SYNTAX_OR_SEMANTIC_ERROR (nothing
// changed) outside 0 .. kMaxRetries.
[[nodiscard]] int32_t DevSetRetries(DeviceContext* ctx, int32_t retries);
// The reply wait of the context's Channel: PUBLIC_SUCCESS, or
// PUBLIC_SYNTAX_OR_SEMANTIC_ERROR (nothing changed) outside 1 .. 600000 ms,
// PUBLIC_COMMUNICATION_BROKEN when the context has no Channel.
[[nodiscard]] int32_t DevSetReplyWait(DeviceContext* ctx, int32_t ms);
// The wait its Channel has (5000 ms unless set), 0 without a Channel.
int32_t DevReplyWait(const DeviceContext* ctx);
void DevSelect(DeviceContext* ctx, const uint8_t mac[6]);

// Checks and stores the credentials, then changes the password when
// newPassword is non-empty (storing it on success), else proves the
// credentials with a LAN read: an answer that faults only the item
// (noSuchName, badValue, readOnly) proves them too.
[[nodiscard]] int32_t DevLogin(DeviceContext* ctx, const char* userName, const char* password,
                               const char* newPassword);
[[nodiscard]] int32_t DevChangePassword(DeviceContext* ctx, const char* newPassword);

[[nodiscard]] int32_t DevGetLan(DeviceContext* ctx, uint32_t* ip, uint32_t* mask);
[[nodiscard]] int32_t DevSetLan(DeviceContext* ctx, uint32_t ip, uint32_t mask);
[[nodiscard]] int32_t DevGetWan(DeviceContext* ctx, int32_t* mode, char* pppUser,
                                int32_t pppUserSize, char* pppPassword, int32_t pppPasswordSize,
                                uint32_t* ip, uint32_t* mask, uint32_t* gateway);
[[nodiscard]] int32_t DevSetWan(DeviceContext* ctx, int32_t mode, const char* pppUser,
                                const char* pppPassword, uint32_t ip, uint32_t mask,
                                uint32_t gateway);
[[nodiscard]] int32_t DevGetFlConfig(DeviceContext* ctx, int32_t* currentMode,
                                     int32_t* capableModes, int32_t* state, char* server,
                                     int32_t serverSize);
[[nodiscard]] int32_t DevSetFlConfig(DeviceContext* ctx, int32_t mode, int32_t state,
                                     const char* server);
[[nodiscard]] int32_t DevGetHlConfig(DeviceContext* ctx, char* server, int32_t serverSize,
                                     char* domainToken, int32_t domainTokenSize, char* clientId,
                                     int32_t clientIdSize);
[[nodiscard]] int32_t DevSetHlConfig(DeviceContext* ctx, const char* server, int32_t access,
                                     const char* domainToken, const char* clientId);
[[nodiscard]] int32_t DevGetDnsConfig(DeviceContext* ctx, uint32_t* masterIp, char* masterDomain,
                                      int32_t masterDomainSize, char* masterSubnet,
                                      int32_t masterSubnetSize, int32_t* useIspDns,
                                      uint32_t* primary, uint32_t* secondary, int32_t* access);
[[nodiscard]] int32_t DevSetDnsConfig(DeviceContext* ctx, uint32_t masterIp,
                                      const char* masterDomain, const char* masterSubnet,
                                      int32_t useIspDns, uint32_t primary, uint32_t secondary,
                                      int32_t access);
// VALUE_ANY accepts any integer-like type.
[[nodiscard]] int32_t DevGetIntParm(DeviceContext* ctx, uint16_t subject, uint16_t item,
                                    uint8_t type, int32_t* value);
[[nodiscard]] int32_t DevSetIntParm(DeviceContext* ctx, uint16_t subject, uint16_t item,
                                    uint8_t type, int32_t value);
// Copies min(*length, value length) bytes, no terminator; *length = bytes copied.
[[nodiscard]] int32_t DevGetStringParm(DeviceContext* ctx, uint16_t subject, uint16_t item,
                                       int32_t* length, uint8_t* bytes);
// length < 0: the bytes are a NUL-terminated text.
[[nodiscard]] int32_t DevSetStringParm(DeviceContext* ctx, uint16_t subject, uint16_t item,
                                       int32_t length, const uint8_t* bytes);
[[nodiscard]] int32_t DevReboot(DeviceContext* ctx);
[[nodiscard]] int32_t DevRebootWithLogin(DeviceContext* ctx);
[[nodiscard]] int32_t DevResetConfig(DeviceContext* ctx);
