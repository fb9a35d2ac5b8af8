// Single parameters by subject and item id, reboot and factory reset.
#include "channel.h"
#include "device.h"
#include "request_priv.h"

int32_t DevGetIntParm(DeviceContext* ctx, uint16_t subject, uint16_t item, uint8_t type,
                      int32_t* value)
{
    // These types carry more than the 32 bits the output holds.
    if (type == VALUE_OCTET_STRING || type == VALUE_OBJECT_ID || !value)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    const RequestItem items[] = {{subject, item, type, nullptr, 0}};
    const ReplyValue out[] = {{value}};
    return PublicResult(RunRequest(ctx, RequestKind::Read, items, out));
}

int32_t DevSetIntParm(DeviceContext* ctx, uint16_t subject, uint16_t item, uint8_t type,
                      int32_t value)
{
    // A 32-bit value is no identifier: the item would read sub-identifiers
    // from beyond it.
    if (type == VALUE_OBJECT_ID)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    // A NULL type sends a NULL value.
    const RequestItem items[] = {{subject, item, type, type == VALUE_NULL ? nullptr : &value, 4}};
    return PublicResult(RunRequest(ctx, RequestKind::Write, items, {}));
}

int32_t DevGetStringParm(DeviceContext* ctx, uint16_t subject, uint16_t item, int32_t* length,
                         uint8_t* bytes)
{
    if (!length || !bytes)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    const RequestItem items[] = {{subject, item, VALUE_OCTET_STRING, nullptr, 0}};
    const ReplyValue out[] = {{bytes, 0, length}};
    return PublicResult(RunRequest(ctx, RequestKind::Read, items, out));
}

int32_t DevSetStringParm(DeviceContext* ctx, uint16_t subject, uint16_t item, int32_t length,
                         const uint8_t* bytes)
{
    if (!bytes)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    const RequestItem items[] = {{subject, item, VALUE_OCTET_STRING, bytes, length}};
    return PublicResult(RunRequest(ctx, RequestKind::Write, items, {}));
}

int32_t DevReboot(DeviceContext* ctx)
{
    ctx->lastOutcome = EXCHANGE_NONE;
    Channel* channel = ContextChannel(ctx);
    if (!channel)
        return PUBLIC_COMMUNICATION_BROKEN;
    Message* msg = MsgCreate();
    if (!msg)
        return PUBLIC_RESOURCE_LACK;
    MsgSetAddress(msg, ctx->mac);
    MsgSetFlags(msg, FRAME_WRITE);
    int32_t rc = ChannelSendRequest(channel, &msg);
    if (rc == RC_OK) {
        // Never repeated: a second reboot command could reach the appliance
        // as it comes back up.
        Message* reply = nullptr;
        rc = ChannelReceiveReply(channel, &reply);
        MsgFree(&reply);
        NoteOutcome(ctx, rc, false);
        // The appliance may restart before it answers.
        if (rc == RC_TIMEOUT)
            rc = RC_OK;
    }
    return PublicResult(rc);
}

int32_t DevRebootWithLogin(DeviceContext* ctx)
{
    uint32_t ip = 0;
    const RequestItem items[] = {ReadOf(PARAM_LAN_IP)};
    const ReplyValue out[] = {{&ip}};
    const int32_t rc = RunRequest(ctx, RequestKind::Read, items, out);
    const CredentialProof proof = JudgeCredentialProof(rc);
    if (proof == CredentialProof::ItemRead || proof == CredentialProof::ItemUnknown)
        return DevReboot(ctx);
    return PublicResult(rc);
}

int32_t DevResetConfig(DeviceContext* ctx)
{
    return PublicResult(RunRequest(ctx, RequestKind::Reset, {}, {}));
}
