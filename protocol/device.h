// Device operations: discovery, selection, login and every configuration
// read and write, each one or a few request/reply exchanges through the
// process-wide Channel to the MAC in a DeviceContext, authenticated with the
// credentials stored there. Every operation returns a public result code
// (CV_ codes of result.h).
//
// Text outputs take the size of the caller's buffer: a text is written whole
// with its terminator when it fits, else cut to size - 1 bytes and
// terminated. IPv4 values are 32-bit integers whose bytes in memory are the
// address in wire order.
#pragma once

#include <cstdint>

constexpr int32_t kCredentialSize = 100;  // 99 characters and the terminator
constexpr int32_t kNameRecordSize = 100;  // discovery name tables

struct DeviceContext {
    uint8_t mac[6];
    char userName[kCredentialSize];
    char password[kCredentialSize];
};

// All zero: no device selected, empty credentials.
void DevInit(DeviceContext* ctx);

// Discovery: `*count` in = capacity n of the tables, out = entries filled.
// macTable holds n * 6 bytes; the name tables n * 100 bytes each, or null.
// 0 after a full wait without a new answer; 1 for capacity 0 or no MAC
// table; 3 when sending or receiving failed; 4 when more devices answered
// than the tables hold.
int32_t DevDiscover(uint32_t* count, uint8_t* macTable, char* productNames, char* firmwareRevisions,
                    char* deviceNames);
void DevSelect(DeviceContext* ctx, const uint8_t mac[6]);

// Stores the credentials (1 when one is longer than 99 characters), then
// changes the password when newPassword is non-empty, else proves the
// credentials with a LAN read.
int32_t DevLogin(DeviceContext* ctx, const char* userName, const char* password,
                 const char* newPassword);
int32_t DevChangePassword(DeviceContext* ctx, const char* newPassword);

int32_t DevGetLan(DeviceContext* ctx, uint32_t* ip, uint32_t* mask);
int32_t DevSetLan(DeviceContext* ctx, uint32_t ip, uint32_t mask);
int32_t DevGetWan(DeviceContext* ctx, int32_t* mode, char* pppUser, int32_t pppUserSize,
                  char* pppPassword, int32_t pppPasswordSize, uint32_t* ip, uint32_t* mask,
                  uint32_t* gateway);
int32_t DevSetWan(DeviceContext* ctx, int32_t mode, const char* pppUser, const char* pppPassword,
                  uint32_t ip, uint32_t mask, uint32_t gateway);
int32_t DevGetFlConfig(DeviceContext* ctx, int32_t* currentMode, int32_t* capableModes,
                       int32_t* state, char* server, int32_t serverSize);
int32_t DevSetFlConfig(DeviceContext* ctx, int32_t mode, int32_t state, const char* server);
int32_t DevGetHlConfig(DeviceContext* ctx, char* server, int32_t serverSize, char* domainToken,
                       int32_t domainTokenSize, char* clientId, int32_t clientIdSize);
int32_t DevSetHlConfig(DeviceContext* ctx, const char* server, int32_t access,
                       const char* domainToken, const char* clientId);
int32_t DevGetDnsConfig(DeviceContext* ctx, uint32_t* masterIp, char* masterDomain,
                        int32_t masterDomainSize, char* masterSubnet, int32_t masterSubnetSize,
                        int32_t* useIspDns, uint32_t* primary, uint32_t* secondary,
                        int32_t* access);
int32_t DevSetDnsConfig(DeviceContext* ctx, uint32_t masterIp, const char* masterDomain,
                        const char* masterSubnet, int32_t useIspDns, uint32_t primary,
                        uint32_t secondary, int32_t access);
// type 0 accepts any integer-like type; OCTET STRING and OBJECT IDENTIFIER
// are refused with 1 (they do not fit 32 bits).
int32_t DevGetIntParm(DeviceContext* ctx, uint16_t subject, uint16_t item, uint8_t type,
                      int32_t* value);
int32_t DevSetIntParm(DeviceContext* ctx, uint16_t subject, uint16_t item, uint8_t type,
                      int32_t value);
// Copies min(*length, value length) bytes, no terminator; *length = bytes copied.
int32_t DevGetStringParm(DeviceContext* ctx, uint16_t subject, uint16_t item, int32_t* length,
                         uint8_t* bytes);
// length < 0: the bytes are a NUL-terminated text.
int32_t DevSetStringParm(DeviceContext* ctx, uint16_t subject, uint16_t item, int32_t length,
                         const uint8_t* bytes);
int32_t DevReboot(DeviceContext* ctx);
int32_t DevRebootWithLogin(DeviceContext* ctx);
int32_t DevResetConfig(DeviceContext* ctx);
