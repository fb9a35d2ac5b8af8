// Channel: the process-wide request engine.
//
// Sends one command, then waits up to 5000 ms (in receive slices of 100 ms)
// for the one response that answers it. Passed over: commands (our own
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

struct Channel {
    int32_t requestCounter;
    void* transport;       // what TransportOps::open returned
    Message* lastRequest;  // owned
    const TransportOps* ops;
};

// Opens the process-wide channel: 0; 1 when one is open already (it is
// shared and left unchanged); 5 when memory runs out.
int32_t ChannelOpen();
// Closes the transport and frees the last request and the channel; 0.
int32_t ChannelClose();
// The open channel, or null.
Channel* ChannelGet();

int32_t ChannelSendRequest(Channel* channel, Message** request);
int32_t ChannelReceiveReply(Channel* channel, Message** reply);

// Test seams. Null restores the defaults (sockets, CLOCK_MONOTONIC).
// Changing the transport takes effect at the next ChannelOpen.
void ChannelSetTransportOps(const TransportOps* ops);
void ChannelSetTickSource(uint32_t (*tick)());
