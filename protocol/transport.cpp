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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxWaitSockets = 64;
constexpr int kReceiveBuffer = 4 << 20;

int OpenSocket(uint32_t address)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    // SO_RCVBUFFORCE passes the system limit when we may; otherwise take
    // what the limit allows.
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &kReceiveBuffer, sizeof kReceiveBuffer) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(kProtocolPort);
    addr.sin_addr.s_addr = address;
    // A failed bind keeps the socket: it may still send.
    (void)bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return fd;
}

void CloseSocket(int fd)
{
    if (fd >= 0) {
        shutdown(fd, SHUT_RDWR);
        close(fd);
    }
}

bool IsUsableAddress(uint32_t networkOrder)
{
    const uint32_t a = ntohl(networkOrder);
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
        const int fd = OpenSocket(adapter.address);
        if (fd < 0)
            continue;
        auto* grown = static_cast<int*>(
            std::realloc(t->interfaceSockets, sizeof(int) * size_t(t->interfaceCount + 1)));
        if (!grown) {
            CloseSocket(fd);
            return;
        }
        t->interfaceSockets = grown;
        char text[16];
        Trace("Opening socket #%d [%d] for interface %d using address %s\n", t->interfaceCount, fd,
              int(adapter.index), NetFormatIpv4(adapter.address, text));
        t->interfaceSockets[t->interfaceCount++] = fd;
    }
}

void CloseInterfaceSockets(Transport* t)
{
    for (int32_t i = 0; i < t->interfaceCount; ++i)
        CloseSocket(t->interfaceSockets[i]);
    std::free(t->interfaceSockets);
    t->interfaceSockets = nullptr;
    t->interfaceCount = 0;
}

// The fallback socket first, then each distinct per-interface socket, at most 64.
int BuildPollSet(const Transport* t, pollfd* set)
{
    int n = 0;
    auto add = [&](int fd) {
        if (fd < 0 || n == kMaxWaitSockets)
            return;
        for (int i = 0; i < n; ++i)
            if (set[i].fd == fd)
                return;
        set[n++] = pollfd{fd, POLLIN, 0};
    };
    add(t->fallbackSocket);
    for (int32_t i = 0; i < t->interfaceCount; ++i)
        add(t->interfaceSockets[i]);
    return n;
}

// Discards every datagram already waiting, one per ready socket per round,
// until none is ready. The address-change listener rides in the same poll,
// so a send costs no extra call to learn of a change; true when it had news
// (all of which it has read).
bool DrainAndCheckAddresses(Transport* t)
{
    pollfd set[kMaxWaitSockets + 1];
    const int n = BuildPollSet(t, set);
    int total = n;
    if (t->addrChangeSocket >= 0)
        set[total++] = pollfd{t->addrChangeSocket, POLLIN, 0};
    uint8_t scratch[kMaxFrame];
    bool changed = false;
    for (;;) {
        const int ready = poll(set, nfds_t(total), 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        for (int i = 0; i < n; ++i) {
            if (set[i].revents & (POLLIN | POLLERR))
                (void)recv(set[i].fd, scratch, sizeof scratch, MSG_DONTWAIT);
        }
        if (total > n && set[n].revents) {
            const bool news = NetAddrChangeSignalled(t->addrChangeSocket);
            changed = changed || news;
            if (!news)  // readable with nothing to read: leave it out from now on
                total = n;
        }
    }
    t->fallbackPending = false;
    return changed;
}

bool SendOn(int fd, const ByteBuffer* frame)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kProtocolPort);
    to.sin_addr.s_addr = INADDR_BROADCAST;
    const ssize_t sent = sendto(fd, BufUnread(frame), size_t(BufRemaining(frame)), 0,
                                reinterpret_cast<sockaddr*>(&to), sizeof to);
    Trace("Sending on socket [%d] to %s: %d\n", fd, "255.255.255.255", int(sent));
    return sent >= 0;
}

// One datagram from fd without waiting: its length (MSG_TRUNC gives the real
// length of one that did not fit), or -1 with errno set.
ssize_t ReadOne(int fd, uint8_t* data, int32_t capacity, sockaddr_in* from)
{
    socklen_t fromLength = sizeof *from;
    ssize_t got;
    do {
        got = recvfrom(fd, data, size_t(capacity), MSG_TRUNC | MSG_DONTWAIT,
                       reinterpret_cast<sockaddr*>(from), &fromLength);
    } while (got < 0 && errno == EINTR);
    return got;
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
    t->fallbackSocket = -1;
    t->addrChangeSocket = NetAddrChangeOpen();
    OpenInterfaceSockets(t);
    t->fallbackSocket = OpenSocket(INADDR_ANY);
    Trace("Opening fallback socket [%d]\n", t->fallbackSocket);
    // No command is ever for us: our own broadcast would come back here on
    // every send, and other PCs' commands at any time.
    t->commandsDropped =
        t->fallbackSocket >= 0 && NetDropFramesInKernel(t->fallbackSocket, &FRAME_MAGIC_COMMAND, 1);
    return t;
}

void TransportClose(Transport** transport)
{
    if (!transport || !*transport)
        return;
    Transport* t = *transport;
    CloseSocket(t->fallbackSocket);
    NetAddrChangeClose(t->addrChangeSocket);
    CloseInterfaceSockets(t);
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
    if (!sent && t->fallbackSocket >= 0)
        sent = SendOn(t->fallbackSocket, frame);
    // Unless the kernel drops it, our broadcast comes back on the fallback
    // socket at once.
    t->fallbackPending = sent && t->fallbackSocket >= 0 && !t->commandsDropped;
    return sent ? RC_OK : RC_SOCKET;
}

int32_t TransportReceiveDatagram(Transport* t, uint8_t* data, int32_t capacity, int32_t* length,
                                 SenderAddress* sender)
{
    *length = 0;
    sockaddr_in from{};
    int fd = -1;
    ssize_t got = -1;
    if (t->fallbackPending) {
        t->fallbackPending = false;
        got = ReadOne(t->fallbackSocket, data, capacity, &from);
        if (got >= 0)
            fd = t->fallbackSocket;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            fd = t->fallbackSocket;  // a failed read
    }
    if (fd < 0) {
        pollfd set[kMaxWaitSockets];
        const int n = BuildPollSet(t, set);
        int ready;
        do {
            ready = poll(set, nfds_t(n), int(100));
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0)
            return RC_TIMEOUT;
        for (int i = 0; i < n && fd < 0; ++i) {
            if (set[i].revents)
                fd = set[i].fd;  // the fallback socket is first in the set
        }
        got = ReadOne(fd, data, capacity, &from);
        // Readiness that no datagram backs (another reader took it): nothing
        // arrived after all.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return RC_TIMEOUT;
    }
    if (TraceEnabled()) {
        char text[16];
        Trace("Receive on socket [%d] from %s: %d\n", fd, NetFormatIpv4(from.sin_addr.s_addr, text),
              int(got));
    }
    if (got < 0)
        return RC_SOCKET;
    *length = int32_t(std::min<ssize_t>(got, INT32_MAX));
    if (sender)
        *sender = SenderAddress{from.sin_addr.s_addr, ntohs(from.sin_port)};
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
