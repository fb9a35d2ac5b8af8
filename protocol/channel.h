// Channel: the request engine.
//
// A process has one shared Channel (ChannelOpen, ChannelGet) and may have
// any number of private ones (ChannelCreate): an automation object keeps
// its own, so objects on several threads never share a request counter, a
// last request or sockets. A Channel is used by one thread at a time.
//
// Sends one command, then waits up to the channel's reply wait (5000 ms
// unless its owner sets another; in receive slices of 100 ms, so a wait ends
// within one slice after it is due) for the one response that answers it. Passed over: commands (our own
// broadcast coming back, other hosts), notifications, frames from another
// MAC, frames whose compared flag bits differ, PDUs that are not a
// GetResponse with the request's id, and datagrams that hold no frame
// (undecodable, empty, or longer than 2048 bytes). Passed-over datagrams
// never extend the wait; only a failed read (RC_SOCKET) ends it early.
// Requests are strictly sequential; only the last one can be answered.
//
// Ownership: ChannelSendRequest takes the request (it stays as lastRequest
// until the next request or ChannelClose); ChannelReceiveReply hands the
// reply to the caller.
#pragma once

#include "message.h"
#include "transport.h"

#include <cstdint>

constexpr uint32_t kReplyWaitMs = 5000;
constexpr uint32_t kReceiveSliceMs = 100;
// The reply waits an owner may set: from 1 ms to 10 minutes.
constexpr uint32_t kMinReplyWaitMs = 1;
constexpr uint32_t kMaxReplyWaitMs = 600000;

struct Channel {
    int32_t requestCounter;
    void* transport;       // what TransportOps::open returned
    Message* lastRequest;  // owned
    const TransportOps* ops;
    uint32_t replyWaitMs;  // kReplyWaitMs from creation on
};

// A new channel with its own transport in *channel: 0, or RC_BAD_DATA (and
// null) when memory runs out. The caller owns it.
int32_t ChannelCreate(Channel** channel);
// Closes the transport and frees the last request and the channel; sets
// *channel to null. Null or an already freed channel: nothing to do.
void ChannelFree(Channel** channel);

// Opens the process-wide channel: 0; 1 when one is open already (it is
// shared and left unchanged); 5 when memory runs out.
int32_t ChannelOpen();
// Closes the process-wide channel (ChannelFree); 0.
int32_t ChannelClose();
// The open process-wide channel, or null.
Channel* ChannelGet();

// Sets how long ChannelReceiveReply waits: 0, or RC_BAD_ARGUMENT (nothing
// changed) for a null channel or a wait outside kMinReplyWaitMs ..
// kMaxReplyWaitMs.
[[nodiscard]] int32_t ChannelSetReplyWait(Channel* channel, uint32_t ms);

int32_t ChannelSendRequest(Channel* channel, Message** request);
int32_t ChannelReceiveReply(Channel* channel, Message** reply);

// Test seams, for every channel of the process. Null restores the defaults
// (sockets, CLOCK_MONOTONIC). Changing the transport takes effect for
// channels opened or created later. Set them before any thread uses a
// channel.
void ChannelSetTransportOps(const TransportOps* ops);
void ChannelSetTickSource(uint32_t (*tick)());
