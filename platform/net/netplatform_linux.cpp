/*
 * Linux side of the network platform: adapters from getifaddrs, names from getaddrinfo, IPv4 UDP
 * sockets, and a route netlink socket that reports IPv4 address changes. NetWait polls the UDP
 * sockets together with the watch's descriptor. When the watch fires, NetWait drains the pending
 * netlink messages through NetAddrChangeSignalled, so the next poll wakes only on new changes.
 * Reads never wait: NetUdpRead passes MSG_DONTWAIT and reports a datagram's full length even when
 * it was cut. NetDropFramesInKernel builds a classic BPF program that discards datagrams by their
 * first payload word before any read sees them.
 */
#include "netplatform.h"
#include "netplatform_priv.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/filter.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <new>

namespace {

// Folds the getifaddrs list, which has one entry per address of each interface, into one
// NetAdapter per interface index.
int QueryGetifaddrs(std::vector<NetAdapter>* out)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return -1;
    // Keyed by interface index so the result comes out in index order; the
    // first IPv4 entry of an interface wins.
    std::map<uint32_t, NetAdapter> byIndex;
    for (const ifaddrs* ifa = list; ifa; ifa = ifa->ifa_next) {
        // An entry whose name maps to no index gives 0 and is skipped.
        const uint32_t index = if_nametoindex(ifa->ifa_name);
        if (index == 0)
            continue;
        auto [it, inserted] = byIndex.try_emplace(index, NetAdapter{index, false, false, 0});
        NetAdapter& a = it->second;
        // Every entry of the interface sets up again from its flags. Up needs both IFF_UP and
        // IFF_RUNNING, so an interface that is configured but not running counts as down.
        a.up = (ifa->ifa_flags & IFF_UP) && (ifa->ifa_flags & IFF_RUNNING);
        if (!a.hasIpv4 && ifa->ifa_addr && ifa->ifa_addr->sa_family == AF_INET) {
            a.hasIpv4 = true;
            // s_addr is kept as it is, in network order, which is the wire order used throughout;
            // address stays 0 while hasIpv4 is false.
            a.address = reinterpret_cast<const sockaddr_in*>(ifa->ifa_addr)->sin_addr.s_addr;
        }
    }
    freeifaddrs(list);
    // out is cleared only after getifaddrs succeeded, so a failure leaves the caller's previous
    // list in place.
    out->clear();
    for (const auto& [index, adapter] : byIndex)
        out->push_back(adapter);
    return 0;
}

// Takes the first IPv4 answer. SOCK_DGRAM keeps getaddrinfo from listing the same address once per
// socket type.
int ResolveGetaddrinfo(const char* host, uint32_t* address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &result) != 0 || !result)
        return -1;
    *address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(result);
    return 0;
}

}  // namespace

int NetSystemAdapters(std::vector<NetAdapter>* out) { return QueryGetifaddrs(out); }

// Owns the netlink descriptor that NetAddrChangeOpen opens and NetAddrChangeClose closes.
struct NetAddrWatch {
    int fd;
};

NetAddrWatch* NetAddrChangeOpen()
{
    // Nonblocking, so the drain in NetAddrChangeSignalled stops at the first empty read instead of
    // waiting.
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return nullptr;
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    // Joins the IPv4 address group: the kernel sends a message whenever an IPv4 address is added
    // to or removed from an interface.
    addr.nl_groups = RTMGRP_IPV4_IFADDR;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return nullptr;
    }
    // When the allocation fails the descriptor is closed before nullptr is returned.
    auto* watch = new (std::nothrow) NetAddrWatch{fd};
    if (!watch)
        close(fd);
    return watch;
}

// Reads and discards every pending netlink message without looking at its contents, and reports
// whether there was at least one. The drain matters: messages left in the socket would keep
// NetWait's poll reporting the watch as ready.
bool NetAddrChangeSignalled(NetAddrWatch* watch)
{
    if (!watch)
        return false;
    bool any = false;
    char scratch[8192];
    for (;;) {
        const ssize_t n = recv(watch->fd, scratch, sizeof scratch, MSG_DONTWAIT);
        if (n > 0) {
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // ENOBUFS: events were lost, which still means something changed.
        if (n < 0 && errno == ENOBUFS) {
            any = true;
            continue;
        }
        // A zero return, EAGAIN or any other error ends the drain.
        break;
    }
    return any;
}

void NetAddrChangeClose(NetAddrWatch* watch)
{
    if (!watch)
        return;
    close(watch->fd);
    delete watch;
}

// Nothing to set up on Linux; these pair with WSAStartup and WSACleanup on the Windows side.
bool NetStartup() { return true; }
void NetCleanup() { }

NetSocket NetUdpOpen(uint32_t address, uint16_t port, int receiveBuffer)
{
    // The socket itself stays blocking; NetUdpRead asks for MSG_DONTWAIT on each read instead.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return kNoSocket;
    const int one = 1;
    // SO_REUSEADDR lets another socket bind the same port; SO_BROADCAST must be set before sendto
    // may target a broadcast address.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    // SO_RCVBUFFORCE passes the system limit when we may; otherwise take
    // what the limit allows.
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &receiveBuffer, sizeof receiveBuffer) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = address;
    (void)bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return fd;
}

void NetUdpClose(NetSocket s)
{
    // kNoSocket, the failure value of NetUdpOpen, is ignored, so the result of a failed open can
    // be passed here without a check.
    if (s == kNoSocket)
        return;
    shutdown(int(s), SHUT_RDWR);
    close(int(s));
}

int NetUdpSendTo(NetSocket s, const uint8_t* data, size_t length, uint32_t address, uint16_t port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    ssize_t sent;
    // Retries when a signal interrupts the send; returns the bytes sent, or -1.
    do {
        sent = sendto(int(s), data, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? -1 : int(sent);
}

NetRead NetUdpRead(NetSocket s, uint8_t* data, int32_t capacity, int64_t* length, uint32_t* from,
                   uint16_t* fromPort)
{
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    ssize_t got;
    // MSG_TRUNC: the real length of a datagram that did not fit.
    do {
        // With MSG_TRUNC, got is the datagram's full length even when only capacity bytes were
        // copied. A 2000-byte datagram read with capacity 1500 sets length to 2000, so a length
        // above capacity means the datagram was cut.
        got = recvfrom(int(s), data, size_t(capacity), MSG_TRUNC | MSG_DONTWAIT,
                       reinterpret_cast<sockaddr*>(&sender), &senderLength);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? NetRead::Nothing : NetRead::Failed;
    *length = got;
    *from = sender.sin_addr.s_addr;
    *fromPort = ntohs(sender.sin_port);
    return NetRead::Datagram;
}

int NetWait(const NetSocket* sockets, int count, NetAddrWatch* watch, int timeoutMs, bool* readable,
            bool* changed)
{
    // At most 64 sockets are polled. readable must hold that many entries, and entries past 64 are
    // neither polled nor written.
    constexpr int kMost = 64;
    if (count > kMost)
        count = kMost;
    // The watch rides in the same poll, so a send costs no extra call to
    // learn of a change.
    pollfd set[kMost + 1];
    for (int i = 0; i < count; ++i)
        set[i] = pollfd{int(sockets[i]), POLLIN, 0};
    int total = count;
    if (watch)
        set[total++] = pollfd{watch->fd, POLLIN, 0};
    if (changed)
        *changed = false;
    int ready;
    do {
        ready = poll(set, nfds_t(total), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return -1;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        // POLLERR counts as readable so that the next read returns Failed instead of the socket
        // staying silent.
        readable[i] = (set[i].revents & (POLLIN | POLLERR)) != 0;
        n += readable[i];
    }
    // changed is set only when the watch's descriptor fired, and then from the drain, which also
    // empties the socket. The return value counts sockets only, never the watch.
    if (watch && set[count].revents && changed)
        *changed = NetAddrChangeSignalled(watch);
    return n;
}

uint32_t NetTickMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Monotonic milliseconds truncated to 32 bits, so the value wraps after 2^32 ms, about 49.7
    // days, as GetTickCount does on Windows. Differences taken in uint32_t stay right across a
    // wrap.
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

int NetSystemResolve(const char* host, uint32_t* address)
{
    return ResolveGetaddrinfo(host, address);
}

const char* NetFormatIpv4(uint32_t address, char text[16])
{
    in_addr a{};
    a.s_addr = address;
    if (!inet_ntop(AF_INET, &a, text, 16))
        std::strcpy(text, "?");
    return text;
}

namespace {

// Reads four bytes as a big-endian word, the order in which BPF_ABS loads compare, so a magic's
// characters match the payload bytes in the order they arrive.
uint32_t Word(const uint8_t* b)
{
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

}  // namespace

// Attaches a BPF program that drops datagrams whose first payload word equals one of magics. When
// addressed is given, it also drops frames with that magic unless the six bytes after the magic
// and flags word equal mac. Everything else is kept, including frames too short to test. Returns
// false for more than 8 magics, for addressed without mac, or when the kernel refuses the program.
bool NetDropFramesInKernel(NetSocket fd, const char (*magics)[4], int count, const char* addressed,
                           const uint8_t* mac)
{
    constexpr int kMostMagics = 8;
    if (count < 0 || count > kMostMagics || (addressed && !mac))
        return false;
    // A UDP socket's filter sees the UDP header first: the payload starts at
    // byte 8, and the length counts the header. The frame's MAC follows its
    // magic and flags word.
    constexpr uint32_t kUdpHeader = 8;
    constexpr uint32_t kMacAt = kUdpHeader + 8;
    constexpr uint32_t kMacEnd = kMacAt + 6;
    // Room for the largest program: 3 opening instructions, 8 magic tests, 7 for the addressed
    // check and 2 returns make 20.
    sock_filter code[kMostMagics + 12];
    int n = 0;
    // Jump offsets are filled in once the program's shape is known: every
    // path ends at one of the two returns at the end.
    code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0);
    const int shortCheck = n;
    // A datagram shorter than the UDP header plus one word jumps to keep and is left to the
    // reader.
    code[n++] = BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kUdpHeader + 4, 0, 0);
    code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kUdpHeader);
    const int firstMagic = n;
    for (int i = 0; i < count; ++i)
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K,
                             Word(reinterpret_cast<const uint8_t*>(magics[i])), 0, 0);
    int addressedAt = -1, lengthAt = -1, macHighAt = -1, macLowAt = -1;
    if (addressed) {
        addressedAt = n;
        // A frame without the addressed magic is kept; one with it goes on to the MAC test.
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K,
                             Word(reinterpret_cast<const uint8_t*>(addressed)), 0, 0);
        code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0);
        lengthAt = n;
        // A frame too short to hold the whole MAC, under 22 bytes with the UDP header, is kept.
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kMacEnd, 0, 0);
        code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kMacAt);
        macHighAt = n;
        // The MAC is compared as its first four bytes, then its last two as a half-word; a
        // mismatch in either drops the frame.
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Word(mac), 0, 0);
        code[n++] = BPF_STMT(BPF_LD | BPF_H | BPF_ABS, kMacAt + 4);
        macLowAt = n;
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(mac[4]) << 8 | mac[5], 0, 0);
    }
    const int keep = n;
    // Returning 0xFFFFFFFF keeps the whole datagram; returning 0 drops it.
    code[n++] = BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFF);
    const int drop = n;
    code[n++] = BPF_STMT(BPF_RET | BPF_K, 0);
    // BPF jumps count from the instruction after the jump, hence the -1. With two magics and no
    // addressed check, the magic test at 3 reaches drop at 6 with 6-3-1 = 2, and the length test
    // at 1 reaches keep at 5 with 5-1-1 = 3. Offsets left at 0 fall through.
    auto to = [&](int from, int target) { return uint8_t(target - from - 1); };
    code[shortCheck].jf = to(shortCheck, keep);
    for (int i = firstMagic; i < firstMagic + count; ++i)
        code[i].jt = to(i, drop);
    if (addressed) {
        code[addressedAt].jf = to(addressedAt, keep);
        code[lengthAt].jf = to(lengthAt, keep);
        code[macHighAt].jf = to(macHighAt, drop);
        code[macLowAt].jt = to(macLowAt, keep);
        code[macLowAt].jf = to(macLowAt, drop);
    }
    // program points at code on the stack; the kernel copies the instructions when the filter is
    // attached.
    const sock_fprog program{static_cast<unsigned short>(n), code};
    return setsockopt(int(fd), SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0;
}

void NetDetachKernelFilter(NetSocket fd)
{
    // The result is ignored, so the caller learns nothing whether a filter was attached or not.
    const int unused = 0;
    (void)setsockopt(int(fd), SOL_SOCKET, SO_DETACH_FILTER, &unused, sizeof unused);
}
