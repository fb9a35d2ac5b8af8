#include "request_priv.h"

#include "channel.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

bool IsTextLike(uint8_t type) { return type == VALUE_OCTET_STRING || type == VALUE_OBJECT_ID; }

// Takes the next value of `reply` into `out`, bounded as ReplyValue says.
int32_t TakeInto(Message* reply, uint8_t type, const ReplyValue& out)
{
    // An integer output (4 bytes) that accepts any type must not receive a
    // string or identifier: refuse those instead of overrunning the caller.
    const bool integerOut = out.size == 0 && !out.length;
    if (type == VALUE_ANY && integerOut && reply->items && IsTextLike(reply->items->type)) {
        (void)MsgTakeValue(reply, VALUE_ANY, nullptr, nullptr);
        return RC_BAD_DATA;
    }
    if (type != VALUE_OCTET_STRING || out.length || !out.dst)
        return MsgTakeValue(reply, type, out.dst, out.length);
    if (out.size <= 0)
        return MsgTakeValue(reply, type, nullptr, nullptr);
    int32_t n = out.size - 1;
    const int32_t rc = MsgTakeValue(reply, type, out.dst, &n);
    if (rc == RC_OK)
        static_cast<char*>(out.dst)[n] = '\0';
    return rc;
}

}  // namespace

Channel* ContextChannel(const DeviceContext* ctx)
{
    return ctx->channel ? ctx->channel : ChannelGet();
}

void WriteTextOut(char* dst, int32_t size, const char* text)
{
    if (!dst || size <= 0)
        return;
    const size_t n = std::min(std::strlen(text), size_t(size - 1));
    std::memcpy(dst, text, n);
    dst[n] = '\0';
}

bool RequestRepeatable(RequestKind kind)
{
    return kind == RequestKind::Read || kind == RequestKind::Write;
}

void NoteOutcome(DeviceContext* ctx, int32_t receiveCode, bool repeatable)
{
    if (receiveCode == RC_OK)
        ctx->lastOutcome = EXCHANGE_ANSWERED;
    else if (receiveCode == RC_TIMEOUT)
        ctx->lastOutcome = repeatable ? EXCHANGE_UNANSWERED : EXCHANGE_UNANSWERED_ONCE;
    else
        ctx->lastOutcome = EXCHANGE_NONE;
}

namespace {

// The command of one send: the context's MAC and credentials, the PDU of
// `kind` and the items. Null with *rc set when it cannot be built.
Message* BuildRequest(const DeviceContext* ctx, RequestKind kind,
                      std::span<const RequestItem> items, int32_t* rc)
{
    Message* msg = MsgCreate();
    if (!msg) {
        *rc = RC_NO_MEMORY;
        return nullptr;
    }
    MsgSetAddress(msg, ctx->mac);
    *rc = MsgSetCredentials(msg, ctx->userName, ctx->password);
    if (*rc == RC_OK && kind != RequestKind::Read)
        *rc =
            MsgSetPduType(msg, kind == RequestKind::Reset ? uint8_t(PDU_RESET) : uint8_t(PDU_SET));
    if (*rc == RC_OK && kind == RequestKind::Reset)
        *rc = MsgAddItemOid(msg, kParamRoot, kParamRootLength, VALUE_NULL, nullptr, 0);
    for (const RequestItem& item : items) {
        if (*rc != RC_OK || kind == RequestKind::Reset)
            break;
        if (kind == RequestKind::Read)
            *rc = MsgAddItem(msg, item.subject, item.item, VALUE_NULL, nullptr, 0);
        else
            *rc = MsgAddItem(msg, item.subject, item.item, item.type, item.value, item.length);
    }
    if (*rc != RC_OK)
        MsgFree(&msg);
    return msg;
}

}  // namespace

int32_t RunRequest(DeviceContext* ctx, RequestKind kind, std::span<const RequestItem> items,
                   std::span<const ReplyValue> outputs)
{
    // The context's credentials are texts of at most 99 characters.
    assert(std::memchr(ctx->userName, 0, sizeof ctx->userName));
    assert(std::memchr(ctx->password, 0, sizeof ctx->password));
    ctx->lastOutcome = EXCHANGE_NONE;
    Channel* channel = ContextChannel(ctx);
    if (!channel)
        return RC_SOCKET;
    const bool repeatable = RequestRepeatable(kind);
    const int32_t sends = repeatable ? 1 + ctx->retries : 1;

    Message* reply = nullptr;
    int32_t rc = RC_OK;
    for (int32_t send = 0; send < sends; ++send) {
        // Each send is a new request with a new id: a late answer to an
        // earlier one is passed over like any stale answer.
        Message* msg = BuildRequest(ctx, kind, items, &rc);
        if (!msg)
            return rc;
        if (send > 0)
            ++ctx->resends;
        rc = ChannelSendRequest(channel, &msg);
        if (rc != RC_OK)
            return rc;
        rc = ChannelReceiveReply(channel, &reply);
        if (rc != RC_TIMEOUT)
            break;
    }
    NoteOutcome(ctx, rc, repeatable);
    if (rc == RC_OK) {
        int32_t status = 0;
        rc = MsgGetErrorStatus(reply, &status);
        if (rc == RC_OK)
            rc = status;
    }
    if (rc == RC_OK && kind == RequestKind::Read) {
        for (size_t i = 0; i < items.size() && rc == RC_OK; ++i)
            rc = TakeInto(reply, items[i].type,
                          i < outputs.size() ? outputs[i] : ReplyValue{nullptr});
    }
    MsgFree(&reply);
    return rc;
}

CredentialProof JudgeCredentialProof(int32_t code)
{
    switch (code) {
    case RC_OK:
        return CredentialProof::ItemRead;
    case ERR_NO_SUCH_NAME:
        return CredentialProof::ItemUnknown;
    case ERR_BAD_VALUE:
    case ERR_READ_ONLY:
        return CredentialProof::ItemRefused;
    default:
        return CredentialProof::None;
    }
}
