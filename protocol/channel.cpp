// Channels: request numbering, sending and reply matching.
//
// State of the process-wide one: closed (g_channel null) -> ChannelOpen ->
// open -> ChannelClose -> closed. A private one lives from ChannelCreate to
// ChannelFree. While open, every ChannelSendRequest replaces lastRequest and
// ChannelReceiveReply matches frames against it. The wait is measured as the
// unsigned difference of two 32-bit ticks, so the counter's wrap-around
// neither shortens nor lengthens it.
#include "channel.h"

#include "frame_priv.h"
#include "netplatform.h"

#include <cstdlib>
#include <cstring>

namespace {

Channel* g_channel = nullptr;
const TransportOps* g_ops = nullptr;
uint32_t (*g_tick)() = NetTickMs;

const uint8_t kBroadcastMac[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The frame half of the reply rules, read off the 14 header bytes before
// anything is decoded: our own broadcast coming back, other hosts' commands,
// notifications, other appliances' answers and frames whose compared flag
// bits differ are passed over for the price of a few compares. (A datagram
// shorter than the header would not decode either.)
bool HeaderAnswers(const uint8_t* data, int32_t length, const Message* request)
{
    if (length < kFrameHeader || std::memcmp(data, FRAME_MAGIC_RESPONSE, 4) != 0)
        return false;
    const uint32_t flags =
        uint32_t(data[4]) << 24 | uint32_t(data[5]) << 16 | uint32_t(data[6]) << 8 | data[7];
    if ((flags ^ request->flags) & FRAME_COMPARED_BITS)
        return false;
    return std::memcmp(request->address, kBroadcastMac, 6) == 0 ||
        std::memcmp(data + 8, request->address, 6) == 0;
}

// The PDU half, on the decoded frame: a payload must be a GetResponse
// carrying the request's id; a frame without one needs no id.
bool PduAnswers(const Message* frame, const Message* request)
{
    return !frame->pdu ||
        (frame->pdu->type == PDU_RESPONSE && request->pdu &&
         frame->pdu->requestId == request->pdu->requestId);
}

}  // namespace

void ChannelSetTransportOps(const TransportOps* ops) { g_ops = ops; }

void ChannelSetTickSource(uint32_t (*tick)()) { g_tick = tick ? tick : NetTickMs; }

int32_t ChannelCreate(Channel** out)
{
    *out = nullptr;
    auto* channel = static_cast<Channel*>(std::calloc(1, sizeof(Channel)));
    if (!channel)
        return RC_BAD_DATA;
    channel->ops = g_ops ? g_ops : SocketTransportOps();
    channel->replyWaitMs = kReplyWaitMs;
    channel->transport = channel->ops->open(channel->ops->context);
    if (!channel->transport) {
        std::free(channel);
        return RC_BAD_DATA;
    }
    *out = channel;
    return RC_OK;
}

void ChannelFree(Channel** channel)
{
    if (!channel || !*channel)
        return;
    Channel* c = *channel;
    c->ops->close(c->ops->context, c->transport);
    MsgFree(&c->lastRequest);
    std::free(c);
    *channel = nullptr;
}

int32_t ChannelOpen()
{
    if (g_channel)
        return RC_BAD_ARGUMENT;
    return ChannelCreate(&g_channel);
}

int32_t ChannelClose()
{
    ChannelFree(&g_channel);
    return RC_OK;
}

Channel* ChannelGet() { return g_channel; }

int32_t ChannelSetReplyWait(Channel* channel, uint32_t ms)
{
    if (!channel || ms < kMinReplyWaitMs || ms > kMaxReplyWaitMs)
        return RC_BAD_ARGUMENT;
    channel->replyWaitMs = ms;
    return RC_OK;
}

int32_t ChannelSendRequest(Channel* channel, Message** request)
{
    Message* msg = *request;
    *request = nullptr;
    if (!channel || !msg) {
        MsgFree(&msg);
        return RC_BAD_ARGUMENT;
    }
    MsgFree(&channel->lastRequest);
    channel->lastRequest = msg;

    // Counted in unsigned arithmetic: the id wraps instead of overflowing.
    const int32_t id = channel->requestCounter;
    channel->requestCounter = int32_t(uint32_t(id) + 1u);

    msg->direction = 1;
    if (msg->items && !msg->pdu && MsgSetPduType(msg, PDU_GET) != RC_OK)
        return RC_NO_MEMORY;
    if (msg->pdu)
        msg->pdu->requestId = id;

    ByteBuffer* frame = nullptr;
    int32_t rc = MsgEncode(msg, &frame);
    if (rc == RC_OK)
        rc = channel->ops->send(channel->ops->context, channel->transport, frame);
    BufFree(&frame);
    return rc;
}

int32_t ChannelReceiveReply(Channel* channel, Message** reply)
{
    *reply = nullptr;
    if (!channel || !channel->lastRequest)
        return RC_BAD_ARGUMENT;
    const Message* request = channel->lastRequest;
    const uint32_t start = g_tick();
    const uint32_t wait = channel->replyWaitMs;
    auto expired = [&] { return uint32_t(g_tick() - start) >= wait; };

    uint8_t data[kMaxFrame];
    for (;;) {
        int32_t length = 0;
        SenderAddress sender{};
        const int32_t rc = channel->ops->receive(channel->ops->context, channel->transport, data,
                                                 kMaxFrame, &length, &sender);
        if (rc != RC_OK) {
            if (rc == RC_TIMEOUT && !expired())
                continue;
            return rc;
        }
        // A datagram longer than any frame is passed over like an undecodable
        // one (an empty one does not decode): some host's noise, not a
        // broken socket, and the reply may still follow.
        ByteBuffer datagram{length, 0, data};
        Message* frame = nullptr;
        if (length <= kMaxFrame && HeaderAnswers(data, length, request) &&
            MsgDecode(&frame, &datagram) == RC_OK) {
            frame->sourceAddress = sender.address;
            if (PduAnswers(frame, request)) {
                *reply = frame;
                return RC_OK;
            }
            MsgFree(&frame);
        }
        if (expired())
            return RC_TIMEOUT;
    }
}
