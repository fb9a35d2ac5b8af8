// The platform services the transport and the device operations need:
// UDP sockets, the IPv4 adapter list, address-change notification, a 32-bit
// millisecond tick counter and the host-name resolver. One header, one
// implementation per system: netplatform_linux.cpp (POSIX sockets,
// getifaddrs, netlink) and netplatform_windows.cpp (Winsock 2, IP Helper
// looked up at run time, GetTickCount). The adapter query and the resolver
// have replaceable hooks so unit tests can take the platform's place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A socket handle: a descriptor on Linux, a SOCKET on Windows; kNoSocket
// when there is none.
using NetSocket = intptr_t;
inline constexpr NetSocket kNoSocket = -1;

// Starts and stops the socket library (Winsock 2.0 on Windows, nothing on
// Linux); every NetStartup that returned true pairs with one NetCleanup.
bool NetStartup();
void NetCleanup();

// A UDP socket with SO_REUSEADDR and SO_BROADCAST, its receive buffer made
// at least `receiveBuffer` bytes where the system lets us, bound to
// address:port (network-order address, host-order port). A failed bind keeps
// the socket: it may still send. kNoSocket when none could be created.
NetSocket NetUdpOpen(uint32_t address, uint16_t port, int receiveBuffer);
// Shuts the socket down and closes it; kNoSocket is ignored.
void NetUdpClose(NetSocket s);
// One datagram to address:port: the bytes sent, or -1.
int NetUdpSendTo(NetSocket s, const uint8_t* data, size_t length, uint32_t address, uint16_t port);

enum class NetRead { Datagram, Nothing, Failed };
// One datagram without waiting. Datagram: its first `capacity` bytes in
// `data`, its full length in *length (more than `capacity` for one that did
// not fit: it was read and dropped), the sender in *from/*fromPort. Nothing:
// no datagram was waiting. Failed: the read failed.
NetRead NetUdpRead(NetSocket s, uint8_t* data, int32_t capacity, int64_t* length, uint32_t* from,
                   uint16_t* fromPort);

struct NetAddrWatch;
// Waits at most `timeoutMs` (0: not at all) until one of the sockets is
// readable or, with `watch` given, the address-change watch has news. Sets
// readable[i] for each readable socket and *changed for the watch (whose
// news it has then taken: the next wait starts from a reset state). Returns
// the number of sockets readable (0 on time-out), or -1 when the wait
// failed. An interrupted wait is simply repeated.
int NetWait(const NetSocket* sockets, int count, NetAddrWatch* watch, int timeoutMs, bool* readable,
            bool* changed);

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

// Address-change watch: on Linux a non-blocking NETLINK_ROUTE socket
// subscribed to IPv4 address events; on Windows an event object that
// NotifyAddrChange signals. Null when unavailable.
NetAddrWatch* NetAddrChangeOpen();
// True when at least one change was reported since the last call; the
// watch is reset and (on Windows) armed again for the next change.
bool NetAddrChangeSignalled(NetAddrWatch* watch);
void NetAddrChangeClose(NetAddrWatch* watch);

// Milliseconds from a monotonic clock, 32 bits (wraps after ~49 days):
// CLOCK_MONOTONIC truncated on Linux, GetTickCount on Windows.
uint32_t NetTickMs();

// First IPv4 address of a host name or dotted text, network order. Returns
// 0, or -1 when nothing was found.
int NetResolveIpv4(const char* host, uint32_t* address);
void NetSetResolver(int (*resolve)(const char* host, uint32_t* address));  // null: getaddrinfo

// Keeps every datagram whose first four bytes are one of `magics` (as on the
// wire) out of a UDP socket: the kernel drops it before it wakes anyone.
// Linux only (a socket filter); on Windows it always answers false.
// Datagrams shorter than a magic still arrive. At most eight magics. Returns
// false when the filter could not be attached (the socket then reads them).
//
// With `addressed` and `mac` given, datagrams that start with the magic
// `addressed` are also dropped unless the six bytes at offset 8 (the frame
// header's MAC) are `mac`; those too short to hold a MAC still arrive. The
// new filter replaces the socket's old one at once; datagrams queued before
// stay queued.
bool NetDropFramesInKernel(NetSocket fd, const char (*magics)[4], int count,
                           const char* addressed = nullptr, const uint8_t* mac = nullptr);
// Takes the filter off again: the socket reads everything.
void NetDetachKernelFilter(NetSocket fd);

// Dotted-decimal text of a network-order address into a 16-byte buffer.
const char* NetFormatIpv4(uint32_t address, char text[16]);
