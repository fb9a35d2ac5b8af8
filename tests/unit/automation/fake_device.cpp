// The fake device operations; see fake_device.h.
#include "fake_device.h"

#include "channel.h"
#include "device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The single state shared by every fake operation. Each operation appends to calls and reads
// result, intValue, smallValue, text and bytes from it. Tests reach it through Fake().
FakeDevice g_fake;

// The returned reference is valid only until the next push_back, so every caller fills it in at
// once.
FakeCall& Record(const DeviceContext* ctx, const char* op)
{
    g_fake.calls.push_back(FakeCall{op, {}, {}, {}, ctx->channel});
    return g_fake.calls.back();
}

// Lets tests tell a null text from an empty one.
std::string Show(const char* s) { return s ? s : "<null>"; }

// A text into a buffer of `size` bytes: cut to size - 1 and terminated.
void PutText(char* dst, int32_t size)
{
    // A null buffer or a size of 0 or less writes nothing, and a size of 1 writes only the
    // terminator. For example, a text of "server" with size 4 gives "ser".
    if (!dst || size <= 0)
        return;
    size_t n = std::min(g_fake.text.size(), static_cast<size_t>(size - 1));
    std::memcpy(dst, g_fake.text.data(), n);
    dst[n] = 0;
}

// Outputs are written only for a successful read, as a reply with an error
// status leaves them alone.
bool Ok() { return g_fake.result == 0; }

}  // namespace

FakeDevice& Fake() { return g_fake; }
// Replaces the whole state with a default FakeDevice, which clears calls and every canned value,
// but keeps the two channel counters.
void FakeReset()
{
    int32_t opens = g_fake.channelOpens, closes = g_fake.channelCloses;
    g_fake = FakeDevice{};
    // Channels belong to objects, which may outlive a test.
    g_fake.channelOpens = opens;
    g_fake.channelCloses = closes;
}

// Every attempt is counted, including a failing one. A nonzero channelOpenResult is returned with
// *channel left null.
int32_t ChannelCreate(Channel** channel)
{
    *channel = nullptr;
    ++g_fake.channelOpens;
    if (g_fake.channelOpenResult != 0)
        return g_fake.channelOpenResult;
    *channel = new Channel{};
    (*channel)->replyWaitMs = 5000;
    return 0;
}

// A null channel is neither counted nor freed. Setting *channel to null makes a second call
// harmless.
void ChannelFree(Channel** channel)
{
    if (!*channel)
        return;
    ++g_fake.channelCloses;
    delete *channel;
    *channel = nullptr;
}

// Zeroing leaves the context with no channel, so DevReplyWait reports 0 until one is attached.
void DevInit(DeviceContext* ctx) { std::memset(ctx, 0, sizeof *ctx); }

// The call is recorded even when it fails, but the context changes only when result is 0.
int32_t DevSetRetries(DeviceContext* ctx, int32_t retries)
{
    Record(ctx, "DevSetRetries").ints = {retries};
    if (g_fake.result == 0)
        ctx->retries = retries;
    return g_fake.result;
}

// The wait is stored only on success and only when a channel exists. It is kept as uint32_t, so a
// negative ms wraps.
int32_t DevSetReplyWait(DeviceContext* ctx, int32_t ms)
{
    Record(ctx, "DevSetReplyWait").ints = {ms};
    if (g_fake.result == 0 && ctx->channel)
        ctx->channel->replyWaitMs = uint32_t(ms);
    return g_fake.result;
}

// Reads only and records no call.
int32_t DevReplyWait(const DeviceContext* ctx)
{
    return ctx->channel ? int32_t(ctx->channel->replyWaitMs) : 0;
}

// Records the requested count and whether names were asked for. A count of 0 or a null MAC table
// returns 1 and leaves the count unchanged. Entry i gets byte b = 0x10 * b + i % 16, so entry 2 is
// 02 12 22 32 42 52. Texts go in 100-byte slots, and the firmware and device-name buffers are
// written whenever productNames is non-null. When more devices are present than fit, the return is
// 4 regardless of result.
int32_t DevDiscoverWith(DeviceContext* ctx, uint32_t* count, uint8_t* macTable, char* productNames,
                        char* firmwareRevisions, char* deviceNames)
{
    FakeCall& c = Record(ctx, "DevDiscover");
    c.ints = {*count};
    c.texts = {productNames ? "names" : "<null>"};
    if (*count == 0 || !macTable)
        return 1;
    uint32_t n = std::min(*count, g_fake.devicesPresent);
    for (uint32_t i = 0; i < n; ++i) {
        for (int b = 0; b < 6; ++b)
            macTable[6 * i + b] = static_cast<uint8_t>(0x10 * b + i % 16);
        if (productNames) {
            std::snprintf(productNames + 100 * i, 100, "product %u", i);
            std::snprintf(firmwareRevisions + 100 * i, 100, "fw %u", i);
            std::snprintf(deviceNames + 100 * i, 100, "device %u", i);
        }
    }
    *count = n;
    if (g_fake.devicesPresent > n)
        return 4;
    return g_fake.result;
}

// Has no return value and never reads result, which is why CvComSelectDevice reports 0 in the
// dispatch tests.
void DevSelect(DeviceContext* ctx, const uint8_t mac[6])
{
    Record(ctx, "DevSelect").ints = {mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]};
    std::memcpy(ctx->mac, mac, 6);
}

// The user name and password are copied into the context regardless of result, cut to the size of
// each field.
int32_t DevLogin(DeviceContext* ctx, const char* userName, const char* password,
                 const char* newPassword)
{
    FakeCall& c = Record(ctx, "DevLogin");
    c.texts = {Show(userName), Show(password), Show(newPassword)};
    std::snprintf(ctx->userName, sizeof ctx->userName, "%s", userName);
    std::snprintf(ctx->password, sizeof ctx->password, "%s", password);
    return g_fake.result;
}

// Records only the op, not the new password.
int32_t DevChangePassword(DeviceContext* ctx, const char*)
{
    return Record(ctx, "DevChangePassword"), g_fake.result;
}

// Both outputs get intValue, which is what the tests compare ip and mask with. They are written
// only on success.
int32_t DevGetLan(DeviceContext* ctx, uint32_t* ip, uint32_t* mask)
{
    Record(ctx, "DevGetLan");
    if (Ok())
        *ip = *mask = static_cast<uint32_t>(g_fake.intValue);
    return g_fake.result;
}

int32_t DevSetLan(DeviceContext* ctx, uint32_t ip, uint32_t mask)
{
    Record(ctx, "DevSetLan").ints = {ip, mask};
    return g_fake.result;
}

int32_t DevGetWan(DeviceContext* ctx, int32_t* mode, char* pppUser, int32_t pppUserSize,
                  char* pppPassword, int32_t pppPasswordSize, uint32_t* ip, uint32_t* mask,
                  uint32_t* gateway)
{
    // Records the two buffer sizes. On failure every output is left as the caller set it.
    Record(ctx, "DevGetWan").sizes = {pppUserSize, pppPasswordSize};
    if (!Ok())
        return g_fake.result;
    *mode = g_fake.smallValue;
    // Both texts are the same canned text, each cut to its own buffer.
    PutText(pppUser, pppUserSize);
    PutText(pppPassword, pppPasswordSize);
    *ip = *mask = *gateway = static_cast<uint32_t>(g_fake.intValue);
    return 0;
}

int32_t DevSetWan(DeviceContext* ctx, int32_t mode, const char* pppUser, const char* pppPassword,
                  uint32_t ip, uint32_t mask, uint32_t gateway)
{
    FakeCall& c = Record(ctx, "DevSetWan");
    c.ints = {mode, ip, mask, gateway};
    c.texts = {Show(pppUser), Show(pppPassword)};
    return g_fake.result;
}

int32_t DevGetFlConfig(DeviceContext* ctx, int32_t* currentMode, int32_t* capableModes,
                       int32_t* state, char* server, int32_t serverSize)
{
    Record(ctx, "DevGetFlConfig").sizes = {serverSize};
    if (!Ok())
        return g_fake.result;
    *currentMode = *capableModes = *state = g_fake.smallValue;
    PutText(server, serverSize);
    return 0;
}

int32_t DevSetFlConfig(DeviceContext* ctx, int32_t mode, int32_t state, const char* server)
{
    FakeCall& c = Record(ctx, "DevSetFlConfig");
    c.ints = {mode, state};
    c.texts = {Show(server)};
    return g_fake.result;
}

int32_t DevGetHlConfig(DeviceContext* ctx, char* server, int32_t serverSize, char* domainToken,
                       int32_t domainTokenSize, char* clientId, int32_t clientIdSize)
{
    Record(ctx, "DevGetHlConfig").sizes = {serverSize, domainTokenSize, clientIdSize};
    if (!Ok())
        return g_fake.result;
    PutText(server, serverSize);
    PutText(domainToken, domainTokenSize);
    PutText(clientId, clientIdSize);
    return 0;
}

int32_t DevSetHlConfig(DeviceContext* ctx, const char* server, int32_t access,
                       const char* domainToken, const char* clientId)
{
    FakeCall& c = Record(ctx, "DevSetHlConfig");
    c.ints = {access};
    c.texts = {Show(server), Show(domainToken), Show(clientId)};
    return g_fake.result;
}

int32_t DevGetDnsConfig(DeviceContext* ctx, uint32_t* masterIp, char* masterDomain,
                        int32_t masterDomainSize, char* masterSubnet, int32_t masterSubnetSize,
                        int32_t* useIspDns, uint32_t* primary, uint32_t* secondary, int32_t* access)
{
    Record(ctx, "DevGetDnsConfig").sizes = {masterDomainSize, masterSubnetSize};
    if (!Ok())
        return g_fake.result;
    *masterIp = *primary = *secondary = static_cast<uint32_t>(g_fake.intValue);
    PutText(masterDomain, masterDomainSize);
    PutText(masterSubnet, masterSubnetSize);
    *useIspDns = *access = g_fake.smallValue;
    return 0;
}

int32_t DevSetDnsConfig(DeviceContext* ctx, uint32_t masterIp, const char* masterDomain,
                        const char* masterSubnet, int32_t useIspDns, uint32_t primary,
                        uint32_t secondary, int32_t access)
{
    FakeCall& c = Record(ctx, "DevSetDnsConfig");
    c.ints = {masterIp, useIspDns, primary, secondary, access};
    c.texts = {Show(masterDomain), Show(masterSubnet)};
    return g_fake.result;
}

int32_t DevGetIntParm(DeviceContext* ctx, uint16_t subject, uint16_t item, uint8_t type,
                      int32_t* value)
{
    // The values are recorded as unsigned 16-bit numbers, so a subject of -32000 shows as 0x8300.
    Record(ctx, "DevGetIntParm").ints = {subject, item, type};
    if (Ok())
        *value = g_fake.intValue;
    return g_fake.result;
}

int32_t DevSetIntParm(DeviceContext* ctx, uint16_t subject, uint16_t item, uint8_t type,
                      int32_t value)
{
    // Recorded in declaration order, which lets the dispatch tests index ints by parameter
    // position.
    Record(ctx, "DevSetIntParm").ints = {subject, item, type, value};
    return g_fake.result;
}

int32_t DevGetStringParm(DeviceContext* ctx, uint16_t subject, uint16_t item, int32_t* length,
                         uint8_t* bytes)
{
    // *length is recorded as the buffer size on the way in. On success at most that many canned
    // bytes are copied, and *length becomes the number copied.
    Record(ctx, "DevGetStringParm").ints = {subject, item, *length};
    if (!Ok())
        return g_fake.result;
    size_t n = std::min(g_fake.bytes.size(), static_cast<size_t>(*length));
    std::memcpy(bytes, g_fake.bytes.data(), n);
    *length = static_cast<int32_t>(n);
    return 0;
}

int32_t DevSetStringParm(DeviceContext* ctx, uint16_t subject, uint16_t item, int32_t length,
                         const uint8_t* bytes)
{
    FakeCall& c = Record(ctx, "DevSetStringParm");
    c.ints = {subject, item, length};
    const char* text = reinterpret_cast<const char*>(bytes);
    // A negative length reads up to the terminator, at most callerBytes bytes. Otherwise the
    // length is capped at callerBytes. CClientDrive's -1 with "abc" records "abc".
    c.texts = {length < 0
                   ? std::string(text, strnlen(text, g_fake.callerBytes))
                   : std::string(text, std::min(static_cast<size_t>(length), g_fake.callerBytes))};
    return g_fake.result;
}

int32_t DevReboot(DeviceContext* ctx) { return Record(ctx, "DevReboot"), g_fake.result; }
// CvComReboot reaches this one rather than DevReboot.
int32_t DevRebootWithLogin(DeviceContext* ctx)
{
    return Record(ctx, "DevRebootWithLogin"), g_fake.result;
}
int32_t DevResetConfig(DeviceContext* ctx) { return Record(ctx, "DevResetConfig"), g_fake.result; }
