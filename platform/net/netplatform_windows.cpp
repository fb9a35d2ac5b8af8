// Windows: Winsock 2, IP Helper and the tick counter.
//
// The adapter list comes from GetAdaptersAddresses and CancelIPChangeNotify
// is taken, both looked up at run time in "iphlpapi.dll", so a system
// without them still runs on the fallback socket alone. NotifyAddrChange
// signals an event object on the next IPv4 address change; the watch is
// polled without waiting and armed again after each change it reports.
#include "netplatform.h"
#include "netplatform_priv.h"

// windows.h and winsock2.h come before the IP Helper headers that use them.
#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>
#include <mstcpip.h>
#include <mswsock.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

using GetAdaptersAddressesFn = ULONG(WINAPI*)(ULONG, ULONG, void*, IP_ADAPTER_ADDRESSES*, ULONG*);
using CancelIPChangeNotifyFn = BOOL(WINAPI*)(OVERLAPPED*);

// Skip anycast, multicast and DNS-server addresses and friendly names.
constexpr ULONG kAdapterFlags = 0x2E;

HMODULE IpHelper()
{
    static HMODULE module = LoadLibraryA("iphlpapi.dll");
    return module;
}

template <typename Fn> Fn IpHelperEntry(const char* name)
{
    HMODULE module = IpHelper();
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

int QueryGetAdaptersAddresses(std::vector<NetAdapter>* out)
{
    auto query = IpHelperEntry<GetAdaptersAddressesFn>("GetAdaptersAddresses");
    if (!query)
        return -1;
    // Start empty and grow to the size asked for while the buffer is too small.
    std::vector<unsigned char> buffer;
    ULONG size = 0;
    ULONG status;
    for (;;) {
        auto* first =
            buffer.empty() ? nullptr : reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
        status = query(AF_INET, kAdapterFlags, nullptr, first, &size);
        if (status != ERROR_BUFFER_OVERFLOW || size <= buffer.size())
            break;
        try {
            buffer.resize(size);
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
    out->clear();
    if (status == ERROR_NO_DATA)
        return 0;
    if (status != ERROR_SUCCESS)
        return -1;
    for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
        NetAdapter adapter{a->IfIndex, a->OperStatus == IfOperStatusUp, false, 0};
        // Only the first unicast address counts, and only when it is IPv4.
        const IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress;
        if (u && u->Address.lpSockaddr && u->Address.lpSockaddr->sa_family == AF_INET) {
            adapter.hasIpv4 = true;
            adapter.address =
                reinterpret_cast<const sockaddr_in*>(u->Address.lpSockaddr)->sin_addr.s_addr;
        }
        out->push_back(adapter);
    }
    return 0;
}

int ResolveGethostbyname(const char* host, uint32_t* address)
{
    if (!NetStartup())
        return -1;
    int rc = -1;
    const hostent* h = gethostbyname(host);
    if (h && h->h_addrtype == AF_INET && h->h_length == 4 && h->h_addr_list && h->h_addr_list[0]) {
        std::memcpy(address, h->h_addr_list[0], 4);
        rc = 0;
    }
    NetCleanup();
    return rc;
}

}  // namespace

int NetSystemAdapters(std::vector<NetAdapter>* out) { return QueryGetAdaptersAddresses(out); }

struct NetAddrWatch {
    HANDLE event;
    OVERLAPPED overlapped;
    HANDLE notifyHandle;
    bool armed;
};

namespace {

void Arm(NetAddrWatch* watch)
{
    std::memset(&watch->overlapped, 0, sizeof watch->overlapped);
    watch->overlapped.hEvent = watch->event;
    watch->notifyHandle = nullptr;
    const DWORD rc = NotifyAddrChange(&watch->notifyHandle, &watch->overlapped);
    watch->armed = rc == ERROR_IO_PENDING || rc == NO_ERROR;
}

}  // namespace

NetAddrWatch* NetAddrChangeOpen()
{
    auto* watch = new (std::nothrow) NetAddrWatch{};
    if (!watch)
        return nullptr;
    watch->event = WSACreateEvent();
    if (watch->event == WSA_INVALID_EVENT) {
        delete watch;
        return nullptr;
    }
    Arm(watch);
    return watch;
}

bool NetAddrChangeSignalled(NetAddrWatch* watch)
{
    if (!watch || WaitForSingleObject(watch->event, 0) != WAIT_OBJECT_0)
        return false;
    WSAResetEvent(watch->event);
    Arm(watch);
    return true;
}

void NetAddrChangeClose(NetAddrWatch* watch)
{
    if (!watch)
        return;
    if (watch->armed) {
        if (auto cancel = IpHelperEntry<CancelIPChangeNotifyFn>("CancelIPChangeNotify"))
            cancel(&watch->overlapped);
    }
    WSACloseEvent(watch->event);
    delete watch;
}

bool NetStartup()
{
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 0), &data) == 0;
}

void NetCleanup() { WSACleanup(); }

NetSocket NetUdpOpen(uint32_t address, uint16_t port, int receiveBuffer)
{
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET)
        return kNoSocket;
    const BOOL one = TRUE;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&one), sizeof one);
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&one), sizeof one);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer),
               sizeof receiveBuffer);
    // Reads never block: a wait decides when there is something to read.
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    // An ICMP "port unreachable" for an earlier send must not fail a later
    // read (WSAECONNRESET), as it never does on Linux.
    BOOL reportReset = FALSE;
    DWORD unused = 0;
    WSAIoctl(s, SIO_UDP_CONNRESET, &reportReset, sizeof reportReset, nullptr, 0, &unused, nullptr,
             nullptr);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = address;
    (void)bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return NetSocket(s);
}

void NetUdpClose(NetSocket s)
{
    if (s == kNoSocket)
        return;
    shutdown(SOCKET(s), SD_BOTH);
    closesocket(SOCKET(s));
}

int NetUdpSendTo(NetSocket s, const uint8_t* data, size_t length, uint32_t address, uint16_t port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    const int sent = sendto(SOCKET(s), reinterpret_cast<const char*>(data), int(length), 0,
                            reinterpret_cast<sockaddr*>(&to), sizeof to);
    return sent == SOCKET_ERROR ? -1 : sent;
}

NetRead NetUdpRead(NetSocket s, uint8_t* data, int32_t capacity, int64_t* length, uint32_t* from,
                   uint16_t* fromPort)
{
    sockaddr_in sender{};
    int senderLength = sizeof sender;
    const int got = recvfrom(SOCKET(s), reinterpret_cast<char*>(data), capacity, 0,
                             reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (got == SOCKET_ERROR) {
        switch (WSAGetLastError()) {
        case WSAEWOULDBLOCK:
        case WSAEINTR:
            return NetRead::Nothing;
        case WSAEMSGSIZE:
            // Longer than the buffer: Winsock drops the rest without saying
            // how long it was. One byte more than fits says "did not fit".
            *length = int64_t(capacity) + 1;
            *from = sender.sin_addr.s_addr;
            *fromPort = ntohs(sender.sin_port);
            return NetRead::Datagram;
        default:
            return NetRead::Failed;
        }
    }
    *length = got;
    *from = sender.sin_addr.s_addr;
    *fromPort = ntohs(sender.sin_port);
    return NetRead::Datagram;
}

int NetWait(const NetSocket* sockets, int count, NetAddrWatch* watch, int timeoutMs, bool* readable,
            bool* changed)
{
    if (count > FD_SETSIZE)
        count = FD_SETSIZE;
    if (changed)
        *changed = watch && NetAddrChangeSignalled(watch);
    if (count == 0) {
        // select() refuses an empty set.
        if (timeoutMs > 0)
            Sleep(DWORD(timeoutMs));
        return 0;
    }
    fd_set set;
    FD_ZERO(&set);
    for (int i = 0; i < count; ++i)
        FD_SET(SOCKET(sockets[i]), &set);
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    int ready;
    do {
        ready = select(0, &set, nullptr, nullptr, &limit);
    } while (ready == SOCKET_ERROR && WSAGetLastError() == WSAEINTR);
    if (ready == SOCKET_ERROR)
        return -1;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        readable[i] = FD_ISSET(SOCKET(sockets[i]), &set) != 0;
        n += readable[i];
    }
    return n;
}

uint32_t NetTickMs() { return GetTickCount(); }

int NetSystemResolve(const char* host, uint32_t* address)
{
    return ResolveGethostbyname(host, address);
}

const char* NetFormatIpv4(uint32_t address, char text[16])
{
    const auto* b = reinterpret_cast<const uint8_t*>(&address);
    std::snprintf(text, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

// Windows has no socket filter: the transport reads and passes over what
// a filter would have dropped.
bool NetDropFramesInKernel(NetSocket, const char (*)[4], int, const char*, const uint8_t*)
{
    return false;
}

void NetDetachKernelFilter(NetSocket) { }
