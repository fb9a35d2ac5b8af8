// Device context, discovery, selection, login and password change.
#include "channel.h"
#include "device.h"
#include "request_priv.h"

#include <cstring>

namespace {

bool FitsCredential(const char* text)
{
    return text && std::strlen(text) < size_t(kCredentialSize);
}

}  // namespace

void DevInit(DeviceContext* ctx) { std::memset(ctx, 0, sizeof *ctx); }

void DevSelect(DeviceContext* ctx, const uint8_t mac[6]) { std::memcpy(ctx->mac, mac, 6); }

int32_t DevDiscover(uint32_t* count, uint8_t* macTable, char* productNames, char* firmwareRevisions,
                    char* deviceNames)
{
    DeviceContext shared;
    DevInit(&shared);
    return DevDiscoverWith(&shared, count, macTable, productNames, firmwareRevisions, deviceNames);
}

int32_t DevSetRetries(DeviceContext* ctx, int32_t retries)
{
    if (retries < 0 || retries > kMaxRetries)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    ctx->retries = retries;
    return PUBLIC_SUCCESS;
}

int32_t DevSetReplyWait(DeviceContext* ctx, int32_t ms)
{
    Channel* channel = ContextChannel(ctx);
    if (!channel)
        return PUBLIC_COMMUNICATION_BROKEN;
    if (ms <= 0 || ChannelSetReplyWait(channel, uint32_t(ms)) != RC_OK)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    return PUBLIC_SUCCESS;
}

int32_t DevReplyWait(const DeviceContext* ctx)
{
    const Channel* channel = ContextChannel(ctx);
    return channel ? int32_t(channel->replyWaitMs) : 0;
}

namespace {

// One broadcast and its answers, added to the `found` entries already in the
// tables (an appliance heard before is not added again). PUBLIC_SUCCESS after
// a full wait without a new answer.
int32_t DiscoveryRound(Channel* channel, uint32_t capacity, uint32_t* found, uint8_t* macTable,
                       char* productNames, char* firmwareRevisions, char* deviceNames)
{
    Message* msg = MsgCreate();
    if (!msg)
        return PUBLIC_RESOURCE_LACK;
    MsgSetFlags(msg, FRAME_DISCOVERY);
    if (ChannelSendRequest(channel, &msg) != RC_OK)
        return PUBLIC_COMMUNICATION_BROKEN;

    for (;;) {
        Message* reply = nullptr;
        const int32_t rc = ChannelReceiveReply(channel, &reply);
        if (rc != RC_OK)
            return rc == RC_TIMEOUT ? PUBLIC_SUCCESS : PUBLIC_COMMUNICATION_BROKEN;
        uint8_t mac[6];
        MsgGetAddress(reply, mac);
        bool known = false;
        for (uint32_t i = 0; i < *found && !known; ++i)
            known = std::memcmp(macTable + 6 * size_t(i), mac, 6) == 0;
        if (known) {
            MsgFree(&reply);
            continue;
        }
        if (*found == capacity) {
            MsgFree(&reply);
            return PUBLIC_DATA_INCOMPLETE;
        }
        std::memcpy(macTable + 6 * size_t(*found), mac, 6);
        const size_t record = size_t(kNameRecordSize) * *found;
        if (productNames)
            MsgGetProductName(reply, productNames + record, kNameRecordSize);
        if (firmwareRevisions)
            MsgGetFirmwareRevision(reply, firmwareRevisions + record, kNameRecordSize);
        if (deviceNames)
            MsgGetDeviceName(reply, deviceNames + record, kNameRecordSize);
        ++*found;
        MsgFree(&reply);
    }
}

}  // namespace

int32_t DevDiscoverWith(DeviceContext* ctx, uint32_t* count, uint8_t* macTable, char* productNames,
                        char* firmwareRevisions, char* deviceNames)
{
    if (!count || *count == 0 || !macTable)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    const uint32_t capacity = *count;
    Channel* channel = ContextChannel(ctx);
    *count = 0;
    if (!channel)
        return PUBLIC_COMMUNICATION_BROKEN;

    // A lost command or answer hides an appliance from one round: a later
    // round finds it, and one that finds nobody new ends the search.
    uint32_t found = 0;
    int32_t result = PUBLIC_SUCCESS;
    for (int32_t round = 0; round <= ctx->retries; ++round) {
        const uint32_t before = found;
        if (round > 0)
            ++ctx->resends;
        result = DiscoveryRound(channel, capacity, &found, macTable, productNames,
                                firmwareRevisions, deviceNames);
        if (result != PUBLIC_SUCCESS || found == before)
            break;
    }
    *count = found;
    return result;
}

int32_t DevChangePassword(DeviceContext* ctx, const char* newPassword)
{
    if (!newPassword)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    const RequestItem item[] = {WriteText(PARAM_LOGIN_PASSWORD, newPassword)};
    // Never repeated: a repeat carrying the old password would be refused
    // once the first one took effect.
    return PublicResult(RunRequest(ctx, RequestKind::WriteOnce, item, {}));
}

int32_t DevLogin(DeviceContext* ctx, const char* userName, const char* password,
                 const char* newPassword)
{
    // Credentials that do not fit the context are refused rather than cut:
    // a cut password would authenticate as someone else's.
    if (!FitsCredential(userName) || !FitsCredential(password) ||
        (newPassword && !FitsCredential(newPassword)))
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    std::strcpy(ctx->userName, userName);
    std::strcpy(ctx->password, password);
    if (newPassword && *newPassword) {
        const int32_t result = DevChangePassword(ctx, newPassword);
        if (result == PUBLIC_SUCCESS)
            std::strcpy(ctx->password, newPassword);
        return result;
    }
    uint32_t ip = 0, mask = 0;
    const int32_t rc = LanRead(ctx, &ip, &mask);
    return JudgeCredentialProof(rc) != CredentialProof::None ? PUBLIC_SUCCESS : PublicResult(rc);
}
