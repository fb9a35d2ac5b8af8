// Linux stand-ins for the platform services the transport and the device
// operations need: the IPv4 adapter list, address-change notification, a
// 32-bit millisecond tick counter and the host-name resolver. Each has a
// replaceable hook so unit tests can take the platform's place.
#pragma once

#include <cstdint>
#include <vector>

struct NetAdapter {
    uint32_t index;    // interface index
    bool up;           // IFF_UP and IFF_RUNNING
    bool hasIpv4;      // the adapter has an IPv4 address
    uint32_t address;  // its first IPv4 address, network order
};

// Adapters in index order with their first IPv4 address. Returns 0, or -1
// when the adapter query is unavailable (the transport then uses its
// fallback socket only).
int NetListAdapters(std::vector<NetAdapter>* out);
void NetSetAdapterQuery(int (*query)(std::vector<NetAdapter>* out));  // null: getifaddrs

// Address-change listener: a non-blocking NETLINK_ROUTE socket subscribed to
// IPv4 address events. Returns the descriptor or -1.
int NetAddrChangeOpen();
// True when at least one event waited; reads them all, so the next call
// starts from a reset state.
bool NetAddrChangeSignalled(int fd);
void NetAddrChangeClose(int fd);

// Milliseconds from CLOCK_MONOTONIC, truncated to 32 bits (wraps after ~49 days).
uint32_t NetTickMs();

// First IPv4 address of a host name or dotted text, network order. Returns
// 0, or -1 when nothing was found.
int NetResolveIpv4(const char* host, uint32_t* address);
void NetSetResolver(int (*resolve)(const char* host, uint32_t* address));  // null: getaddrinfo

// Keeps every datagram whose first four bytes are one of `magics` (as on the
// wire) out of a UDP socket: the kernel drops it before it wakes anyone.
// Datagrams shorter than a magic still arrive. At most eight magics. Returns
// false when the filter could not be attached (the socket then reads them).
//
// With `addressed` and `mac` given, datagrams that start with the magic
// `addressed` are also dropped unless the six bytes at offset 8 (the frame
// header's MAC) are `mac`; those too short to hold a MAC still arrive. The
// new filter replaces the socket's old one at once; datagrams queued before
// stay queued.
bool NetDropFramesInKernel(int fd, const char (*magics)[4], int count,
                           const char* addressed = nullptr, const uint8_t* mac = nullptr);
// Takes the filter off again: the socket reads everything.
void NetDetachKernelFilter(int fd);

// Dotted-decimal text of a network-order address into a 16-byte buffer.
const char* NetFormatIpv4(uint32_t address, char text[16]);
