// The socket transport.
//
// Sockets: one per usable interface (first IPv4 address, not 0.0.0.0, not
// 127/8, not 224/3 and above), bound to address:8888, plus a fallback bound
// to 0.0.0.0:8888. Every socket has SO_REUSEADDR and SO_BROADCAST and a
// receive buffer large enough for a few hundred appliances answering one
// discovery at once.
//
// Send: drain whatever is waiting, reopen the per-interface sockets if an
// address changed, send once on each per-interface socket; only when none
// accepted the datagram, send on the fallback socket.
// Receive: wait up to 100 ms on all sockets, prefer the fallback socket.
#include "transport.h"

#include "frame_priv.h"
#include "message.h"
#include "netplatform.h"
#include "result.h"
#include "trace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxWaitSockets = 64;
constexpr int kReceiveBuffer = 4 << 20;

constexpr uint32_t kAnyAddress = 0;                 // 0.0.0.0
constexpr uint32_t kBroadcastAddress = 0xFFFFFFFF;  // 255.255.255.255

NetSocket OpenSocket(uint32_t address)
{
    return NetUdpOpen(address, kProtocolPort, kReceiveBuffer);
}

uint32_t HostOrder(uint32_t networkOrder)
{
    const auto* b = reinterpret_cast<const uint8_t*>(&networkOrder);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

bool IsUsableAddress(uint32_t networkOrder)
{
    const uint32_t a = HostOrder(networkOrder);
    return a != 0 && (a >> 24) != 127 && (a >> 29) != 7;
}

void OpenInterfaceSockets(Transport* t)
{
    std::vector<NetAdapter> adapters;
    if (NetListAdapters(&adapters) != 0)
        return;
    for (const NetAdapter& adapter : adapters) {
        if (!adapter.up || !adapter.hasIpv4 || !IsUsableAddress(adapter.address))
            continue;
        const NetSocket fd = OpenSocket(adapter.address);
        if (fd == kNoSocket)
            continue;
        auto* grown = static_cast<NetSocket*>(
            std::realloc(t->interfaceSockets, sizeof(NetSocket) * size_t(t->interfaceCount + 1)));
        if (!grown) {
            NetUdpClose(fd);
            return;
        }
        t->interfaceSockets = grown;
        char text[16];
        Trace("Opening socket #%d [%d] for interface %d using address %s\n", t->interfaceCount,
              int(fd), int(adapter.index), NetFormatIpv4(adapter.address, text));
        t->interfaceSockets[t->interfaceCount++] = fd;
    }
}

void CloseInterfaceSockets(Transport* t)
{
    for (int32_t i = 0; i < t->interfaceCount; ++i)
        NetUdpClose(t->interfaceSockets[i]);
    std::free(t->interfaceSockets);
    t->interfaceSockets = nullptr;
    t->interfaceCount = 0;
}

// The fallback socket first, then each distinct per-interface socket, at most 64.
int BuildWaitSet(const Transport* t, NetSocket* set)
{
    int n = 0;
    auto add = [&](NetSocket fd) {
        if (fd == kNoSocket || n == kMaxWaitSockets)
            return;
        for (int i = 0; i < n; ++i)
            if (set[i] == fd)
                return;
        set[n++] = fd;
    };
    add(t->fallbackSocket);
    for (int32_t i = 0; i < t->interfaceCount; ++i)
        add(t->interfaceSockets[i]);
    return n;
}

// Discards every datagram already waiting, one per ready socket per round,
// until none is ready. The address-change watch is asked in the first
// round's wait, so a send costs no extra call to learn of a change; true
// when it had news.
bool DrainAndCheckAddresses(Transport* t)
{
    NetSocket set[kMaxWaitSockets];
    bool readable[kMaxWaitSockets];
    const int n = BuildWaitSet(t, set);
    uint8_t scratch[kMaxFrame];
    bool changed = false;
    for (NetAddrWatch* watch = t->addrWatch;; watch = nullptr) {
        bool news = false;
        const int ready = NetWait(set, n, watch, 0, readable, &news);
        changed = changed || news;
        if (ready <= 0)
            break;
        for (int i = 0; i < n; ++i) {
            if (!readable[i])
                continue;
            int64_t length = 0;
            uint32_t from = 0;
            uint16_t port = 0;
            (void)NetUdpRead(set[i], scratch, sizeof scratch, &length, &from, &port);
        }
    }
    t->fallbackPending = false;
    return changed;
}

bool SendOn(NetSocket fd, const ByteBuffer* frame)
{
    const int sent = NetUdpSendTo(fd, BufUnread(frame), size_t(BufRemaining(frame)),
                                  kBroadcastAddress, kProtocolPort);
    Trace("Sending on socket [%d] to %s: %d\n", int(fd), "255.255.255.255", sent);
    return sent >= 0;
}

// Makes the fallback socket's filter follow the appliance the frame names
// (bytes 8 to 13 of its header). Only when the MAC changes: one setsockopt
// per appliance, not per request.
void FollowFrameMac(Transport* t, const ByteBuffer* frame)
{
    static constexpr uint8_t kAnyMac[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    if (!t->commandsDropped || BufRemaining(frame) < kFrameHeader)
        return;
    const uint8_t* mac = BufUnread(frame) + 8;
    const bool any = std::memcmp(mac, kAnyMac, 6) == 0;
    if (any ? !t->filterHasMac : t->filterHasMac && std::memcmp(mac, t->filterMac, 6) == 0)
        return;
    const bool attached = any ? NetDropFramesInKernel(t->fallbackSocket, &FRAME_MAGIC_COMMAND, 1)
                              : NetDropFramesInKernel(t->fallbackSocket, &FRAME_MAGIC_COMMAND, 1,
                                                      FRAME_MAGIC_RESPONSE, mac);
    // A filter that could not be replaced may still hold another MAC and
    // drop the wanted reply: go without one, as where none can be attached.
    if (!attached) {
        NetDetachKernelFilter(t->fallbackSocket);
        t->commandsDropped = false;
        t->filterHasMac = false;
        return;
    }
    t->filterHasMac = !any;
    if (t->filterHasMac)
        std::memcpy(t->filterMac, mac, 6);
}

}  // namespace

Transport* TransportOpen()
{
    auto* t = static_cast<Transport*>(std::calloc(1, sizeof(Transport)));
    if (!t)
        return nullptr;
    t->fallbackSocket = kNoSocket;
    t->netStarted = NetStartup();
    t->addrWatch = NetAddrChangeOpen();
    OpenInterfaceSockets(t);
    t->fallbackSocket = OpenSocket(kAnyAddress);
    Trace("Opening fallback socket [%d]\n", int(t->fallbackSocket));
    // No command is ever for us: our own broadcast would come back here on
    // every send, and other PCs' commands at any time.
    t->commandsDropped = t->fallbackSocket != kNoSocket &&
        NetDropFramesInKernel(t->fallbackSocket, &FRAME_MAGIC_COMMAND, 1);
    return t;
}

void TransportClose(Transport** transport)
{
    if (!transport || !*transport)
        return;
    Transport* t = *transport;
    NetUdpClose(t->fallbackSocket);
    NetAddrChangeClose(t->addrWatch);
    CloseInterfaceSockets(t);
    if (t->netStarted)
        NetCleanup();
    std::free(t);
    *transport = nullptr;
}

int32_t TransportSend(Transport* t, const ByteBuffer* frame)
{
    FollowFrameMac(t, frame);
    if (DrainAndCheckAddresses(t)) {
        CloseInterfaceSockets(t);
        OpenInterfaceSockets(t);
    }
    bool sent = false;
    for (int32_t i = 0; i < t->interfaceCount; ++i)
        sent = SendOn(t->interfaceSockets[i], frame) || sent;
    if (!sent && t->fallbackSocket != kNoSocket)
        sent = SendOn(t->fallbackSocket, frame);
    // Unless the kernel drops it, our broadcast comes back on the fallback
    // socket at once.
    t->fallbackPending = sent && t->fallbackSocket != kNoSocket && !t->commandsDropped;
    return sent ? RC_OK : RC_SOCKET;
}

int32_t TransportReceiveDatagram(Transport* t, uint8_t* data, int32_t capacity, int32_t* length,
                                 SenderAddress* sender)
{
    *length = 0;
    NetSocket fd = kNoSocket;
    NetRead read = NetRead::Nothing;
    int64_t got = 0;
    uint32_t from = 0;
    uint16_t fromPort = 0;
    if (t->fallbackPending) {
        t->fallbackPending = false;
        read = NetUdpRead(t->fallbackSocket, data, capacity, &got, &from, &fromPort);
        if (read != NetRead::Nothing)
            fd = t->fallbackSocket;  // a datagram, or a failed read
    }
    if (fd == kNoSocket) {
        NetSocket set[kMaxWaitSockets];
        bool readable[kMaxWaitSockets];
        const int n = BuildWaitSet(t, set);
        if (NetWait(set, n, nullptr, 100, readable, nullptr) <= 0)
            return RC_TIMEOUT;
        for (int i = 0; i < n && fd == kNoSocket; ++i) {
            if (readable[i])
                fd = set[i];  // the fallback socket is first in the set
        }
        read = NetUdpRead(fd, data, capacity, &got, &from, &fromPort);
        // Readiness that no datagram backs (another reader took it): nothing
        // arrived after all.
        if (read == NetRead::Nothing)
            return RC_TIMEOUT;
    }
    if (TraceEnabled()) {
        char text[16];
        Trace("Receive on socket [%d] from %s: %d\n", int(fd), NetFormatIpv4(from, text),
              read == NetRead::Datagram ? int(std::min<int64_t>(got, INT32_MAX)) : -1);
    }
    if (read != NetRead::Datagram)
        return RC_SOCKET;
    *length = int32_t(std::min<int64_t>(got, INT32_MAX));
    if (sender)
        *sender = SenderAddress{from, fromPort};
    return RC_OK;
}

int32_t TransportReceive(Transport* t, ByteBuffer** out, SenderAddress* sender)
{
    *out = nullptr;
    ByteBuffer* buf = BufCreate(kMaxFrame);
    if (!buf)
        return RC_NO_MEMORY;
    int32_t length = 0;
    const int32_t rc = TransportReceiveDatagram(t, buf->data, kMaxFrame, &length, sender);
    if (rc == RC_OK && (length == 0 || length > kMaxFrame)) {
        BufFree(&buf);
        return RC_BAD_DATA;
    }
    if (rc != RC_OK) {
        BufFree(&buf);
        return rc;
    }
    buf->end = length;
    *out = buf;
    return RC_OK;
}

namespace {
void* OpsOpen(void*) { return TransportOpen(); }
void OpsClose(void*, void* t)
{
    auto* transport = static_cast<Transport*>(t);
    TransportClose(&transport);
}
int32_t OpsSend(void*, void* t, const ByteBuffer* frame)
{
    return TransportSend(static_cast<Transport*>(t), frame);
}
int32_t OpsReceive(void*, void* t, uint8_t* data, int32_t capacity, int32_t* length,
                   SenderAddress* sender)
{
    return TransportReceiveDatagram(static_cast<Transport*>(t), data, capacity, length, sender);
}
const TransportOps kSocketOps = {OpsOpen, OpsClose, OpsSend, OpsReceive, nullptr};
}  // namespace

const TransportOps* SocketTransportOps() { return &kSocketOps; }
