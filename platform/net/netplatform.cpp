/*
 * Linux side of the network platform: adapters come from getifaddrs, host names from getaddrinfo,
 * address changes from a netlink socket drained without blocking, ticks from CLOCK_MONOTONIC, and
 * dropping datagrams from a classic BPF program attached to the socket. The adapter query and the
 * resolver are called through two function pointers that start at the system-backed versions.
 * NetSetAdapterQuery and NetSetResolver replace them, and passing null restores the default.
 */
#include "netplatform.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/filter.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace {

int QueryGetifaddrs(std::vector<NetAdapter>* out)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return -1;
    // Keyed by interface index so the result comes out in index order; the
    // first IPv4 entry of an interface wins.
    std::map<uint32_t, NetAdapter> byIndex;
    for (const ifaddrs* ifa = list; ifa; ifa = ifa->ifa_next) {
        // Entries whose name no longer maps to an index, for example an interface that vanished
        // during the walk, are skipped.
        const uint32_t index = if_nametoindex(ifa->ifa_name);
        if (index == 0)
            continue;
        auto [it, inserted] = byIndex.try_emplace(index, NetAdapter{index, false, false, 0});
        NetAdapter& a = it->second;
        // An interface can appear once per address family, and `up` is overwritten by each of its
        // entries, so the last entry's flags stand.
        a.up = (ifa->ifa_flags & IFF_UP) && (ifa->ifa_flags & IFF_RUNNING);
        if (!a.hasIpv4 && ifa->ifa_addr && ifa->ifa_addr->sa_family == AF_INET) {
            a.hasIpv4 = true;
            a.address = reinterpret_cast<const sockaddr_in*>(ifa->ifa_addr)->sin_addr.s_addr;
        }
    }
    freeifaddrs(list);
    out->clear();
    for (const auto& [index, adapter] : byIndex)
        out->push_back(adapter);
    return 0;
}

// Asks for IPv4 only. SOCK_DGRAM keeps getaddrinfo from listing the same address once per socket
// type. The first result is taken.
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

int (*g_adapterQuery)(std::vector<NetAdapter>*) = QueryGetifaddrs;
int (*g_resolver)(const char*, uint32_t*) = ResolveGetaddrinfo;

}  // namespace

int NetListAdapters(std::vector<NetAdapter>* out) { return g_adapterQuery(out); }

void NetSetAdapterQuery(int (*query)(std::vector<NetAdapter>* out))
{
    g_adapterQuery = query ? query : QueryGetifaddrs;
}

int NetAddrChangeOpen()
{
    // The socket is non-blocking so NetAddrChangeSignalled can drain it without waiting. It
    // subscribes only to IPv4 address add and remove events.
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return -1;
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = RTMGRP_IPV4_IFADDR;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Every pending message is read and thrown away, since only whether anything arrived matters, and
// the next call starts from an empty queue.
bool NetAddrChangeSignalled(int fd)
{
    if (fd < 0)
        return false;
    bool any = false;
    char scratch[8192];
    for (;;) {
        const ssize_t n = recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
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
        // EAGAIN (the queue is empty), a zero-length read or any other error ends the drain.
        break;
    }
    return any;
}

void NetAddrChangeClose(int fd)
{
    if (fd >= 0)
        close(fd);
}

uint32_t NetTickMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds and milliseconds are summed in 64 bits and then truncated, so after 4294967296 ms
    // (about 49.7 days) the count starts again from 0.
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

int NetResolveIpv4(const char* host, uint32_t* address)
{
    if (!host || !address)
        return -1;
    return g_resolver(host, address);
}

void NetSetResolver(int (*resolve)(const char* host, uint32_t* address))
{
    g_resolver = resolve ? resolve : ResolveGetaddrinfo;
}

const char* NetFormatIpv4(uint32_t address, char text[16])
{
    in_addr a{};
    a.s_addr = address;
    // On failure the buffer holds "?", so callers always get printable text.
    if (!inet_ntop(AF_INET, &a, text, 16))
        std::strcpy(text, "?");
    return text;
}

namespace {

// Builds a big-endian word to match BPF_ABS loads, which read packet bytes in network order: the
// bytes 'A','B','C','D' give 0x41424344.
uint32_t Word(const uint8_t* b)
{
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

}  // namespace

bool NetDropFramesInKernel(int fd, const char (*magics)[4], int count, const char* addressed,
                           const uint8_t* mac)
{
    constexpr int kMostMagics = 8;
    // The program has 12 + count instructions (3 for the length check and load, one per magic, 7
    // for the addressed test, and keep and drop), so eight magics fill the kMostMagics + 12 array
    // exactly.
    if (count < 0 || count > kMostMagics || (addressed && !mac))
        return false;
    // A UDP socket's filter sees the UDP header first: the payload starts at
    // byte 8, and the length counts the header. The frame's MAC follows its
    // magic and flags word.
    constexpr uint32_t kUdpHeader = 8;
    constexpr uint32_t kMacAt = kUdpHeader + 8;
    constexpr uint32_t kMacEnd = kMacAt + 6;
    sock_filter code[kMostMagics + 12];
    int n = 0;
    // Jump offsets are filled in once the program's shape is known: every
    // path ends at one of the two returns at the end.
    code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0);
    const int shortCheck = n;
    // Datagrams shorter than the UDP header plus a 4-byte magic jump to keep. The true branch
    // falls through, at offset 0.
    code[n++] = BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kUdpHeader + 4, 0, 0);
    code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kUdpHeader);
    const int firstMagic = n;
    // A matching magic jumps to drop. A mismatch falls through to the next test, and after the
    // last test to the addressed check or to keep.
    for (int i = 0; i < count; ++i)
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K,
                             Word(reinterpret_cast<const uint8_t*>(magics[i])), 0, 0);
    int addressedAt = -1, lengthAt = -1, macHighAt = -1, macLowAt = -1;
    // With the addressed magic, a mismatch keeps the datagram, and so does a length under 22 (8
    // header + 8 magic and flags + 6 MAC). Otherwise the high four MAC bytes and then the low two
    // must both equal `mac` to reach keep.
    if (addressed) {
        addressedAt = n;
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K,
                             Word(reinterpret_cast<const uint8_t*>(addressed)), 0, 0);
        code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0);
        lengthAt = n;
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kMacEnd, 0, 0);
        code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kMacAt);
        macHighAt = n;
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Word(mac), 0, 0);
        code[n++] = BPF_STMT(BPF_LD | BPF_H | BPF_ABS, kMacAt + 4);
        macLowAt = n;
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(mac[4]) << 8 | mac[5], 0, 0);
    }
    const int keep = n;
    // 0xFFFFFFFF keeps the whole datagram; 0 drops it.
    code[n++] = BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFF);
    const int drop = n;
    code[n++] = BPF_STMT(BPF_RET | BPF_K, 0);
    // A BPF offset counts the instructions skipped after the jumping one, hence target - from - 1:
    // from 1 to keep at 3 gives 1. At most 20 instructions keep every offset within uint8_t.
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
    const sock_fprog program{static_cast<unsigned short>(n), code};
    return setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0;
}

// The result is ignored, since a socket without a filter already reads everything.
void NetDetachKernelFilter(int fd)
{
    const int unused = 0;
    (void)setsockopt(fd, SOL_SOCKET, SO_DETACH_FILTER, &unused, sizeof unused);
}
