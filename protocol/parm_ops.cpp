// Single parameters by subject and item id, reboot and factory reset.
#include "channel.h"
#include "device.h"
#include "request.h"

int32_t DevGetIntParm(DeviceContext* ctx, uint16_t subject, uint16_t item, uint8_t type,
                      int32_t* value)
{
    // These types carry more than the 32 bits the output holds.
    if (type == VT_OCTET_STRING || type == VT_OBJECT_ID || !value)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    const RequestItem items[] = {Want(subject, item, type)};
    const ReplyValue out[] = {{value}};
    return PublicResult(RunRequest(ctx, RequestKind::Read, items, out));
}

int32_t DevSetIntParm(DeviceContext* ctx, uint16_t subject, uint16_t item, uint8_t type,
                      int32_t value)
{
    // A NULL type sends a NULL value.
    const RequestItem items[] = {{subject, item, type, type == VT_NULL ? nullptr : &value, 4}};
    return PublicResult(RunRequest(ctx, RequestKind::Write, items, {}));
}

int32_t DevGetStringParm(DeviceContext* ctx, uint16_t subject, uint16_t item, int32_t* length,
                         uint8_t* bytes)
{
    if (!length || !bytes)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    const RequestItem items[] = {Want(subject, item, VT_OCTET_STRING)};
    const ReplyValue out[] = {{bytes, 0, length}};
    return PublicResult(RunRequest(ctx, RequestKind::Read, items, out));
}

int32_t DevSetStringParm(DeviceContext* ctx, uint16_t subject, uint16_t item, int32_t length,
                         const uint8_t* bytes)
{
    if (!bytes)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    const RequestItem items[] = {{subject, item, VT_OCTET_STRING, bytes, length}};
    return PublicResult(RunRequest(ctx, RequestKind::Write, items, {}));
}

int32_t DevReboot(DeviceContext* ctx)
{
    Channel* channel = ChannelGet();
    if (!channel)
        return PUBLIC_COMMUNICATION_BROKEN;
    Message* msg = MsgCreate();
    if (!msg)
        return PUBLIC_RESOURCE_LACK;
    MsgSetAddress(msg, ctx->mac);
    MsgSetFlags(msg, FRAME_WRITE);
    int32_t rc = ChannelSendRequest(channel, &msg);
    if (rc == RC_OK) {
        Message* reply = nullptr;
        rc = ChannelReceiveReply(channel, &reply);
        MsgFree(&reply);
        // The appliance may restart before it answers.
        if (rc == RC_TIMEOUT)
            rc = RC_OK;
    }
    return PublicResult(rc);
}

int32_t DevRebootWithLogin(DeviceContext* ctx)
{
    uint32_t ip = 0;
    const RequestItem items[] = {Want(0x0A60, 0x0A30, VT_IPADDRESS)};
    const ReplyValue out[] = {{&ip}};
    const int32_t rc = RunRequest(ctx, RequestKind::Read, items, out);
    // noSuchName still proves the credentials.
    if (rc == RC_OK || rc == ERR_NO_SUCH_NAME)
        return DevReboot(ctx);
    return PublicResult(rc);
}

int32_t DevResetConfig(DeviceContext* ctx)
{
    return PublicResult(RunRequest(ctx, RequestKind::Reset, {}, {}));
}
