// Transport: frames as UDP datagrams to 255.255.255.255:8888, once through
// each usable IPv4 interface, received on all of them at once.
//
// One socket per usable interface (bound to its address, port 8888) and a
// fallback socket bound to 0.0.0.0:8888. Broadcast replies arrive on the
// fallback socket, unicast replies on the socket of the address they were
// sent to. Address changes (netlink, or NotifyAddrChange) make the next send
// reopen the per-interface sockets.
//
// Cost of one exchange: the drain before a send is one poll (the netlink
// listener is in the same set); a receive polls, then reads. The fallback
// socket's kernel filter drops commands, our own broadcast among them; where
// it cannot be attached, the first receive after a send reads the fallback
// socket without waiting, since our own broadcast is back there by the time
// the send returns.
//
// While the frames sent name one appliance, the filter also drops other
// appliances' responses: with many transports in one process (one per
// automation object) a broadcast reply wakes only the transport that waits
// for it. A frame to the broadcast MAC (discovery) lifts that part again.
// The filter follows the MAC of the frame being sent, before the drain, so
// nothing let in under the old one is left for the new request.
#pragma once

#include "bytebuffer.h"
#include "netplatform.h"
#include "result.h"

#include <cstdint>

struct Transport {
    NetSocket fallbackSocket;     // kNoSocket when it could not be created
    NetSocket* interfaceSockets;  // owned, in interface order
    int32_t interfaceCount;
    NetAddrWatch* addrWatch;  // address-change watch, null when unavailable
    bool netStarted;          // NetStartup succeeded: NetCleanup on close
    // Set by a send: the next receive reads the fallback socket before
    // waiting. Taking it while it is readable is what the receive rule says
    // anyway.
    bool fallbackPending;
    bool commandsDropped;  // the fallback socket's filter is in place
    bool filterHasMac;     // the filter also drops responses not from filterMac
    uint8_t filterMac[6];
};

// Returns a ready transport, or null when memory runs out.
Transport* TransportOpen();
void TransportClose(Transport** transport);
// 0 when at least one socket accepted the datagram, RC_SOCKET otherwise.
int32_t TransportSend(Transport* transport, const ByteBuffer* frame);

struct SenderAddress {
    uint32_t address;  // network order
    uint16_t port;     // host order
};
// Reads one datagram into the caller's `data`: 0 with its first `capacity`
// bytes there and its full length in *length (0 for an empty datagram, more
// than `capacity` for one that did not fit), and the sender when `sender` is
// given; RC_TIMEOUT when nothing arrived within 100 ms; RC_SOCKET when the
// read failed. Judging the datagram is the caller's business.
int32_t TransportReceiveDatagram(Transport* transport, uint8_t* data, int32_t capacity,
                                 int32_t* length, SenderAddress* sender);
// One datagram in a new buffer: 0 and a buffer of 1 to 2048 bytes; RC_BAD_DATA
// for an empty datagram or one longer than 2048 bytes (it was read and
// dropped: no frame fits it); RC_TIMEOUT when nothing arrived within 100 ms;
// RC_SOCKET when the read failed.
int32_t TransportReceive(Transport* transport, ByteBuffer** out, SenderAddress* sender);

// The seam the request engine reaches the transport through. Unit tests
// install an in-process fake with ChannelSetTransportOps (channel.h).
// `receive` behaves as TransportReceiveDatagram.
struct TransportOps {
    void* (*open)(void* context);
    void (*close)(void* context, void* transport);
    int32_t (*send)(void* context, void* transport, const ByteBuffer* frame);
    int32_t (*receive)(void* context, void* transport, uint8_t* data, int32_t capacity,
                       int32_t* length, SenderAddress* sender);
    void* context;
};
// The real socket transport.
const TransportOps* SocketTransportOps();
