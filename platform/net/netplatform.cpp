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
        const uint32_t index = if_nametoindex(ifa->ifa_name);
        if (index == 0)
            continue;
        auto [it, inserted] = byIndex.try_emplace(index, NetAdapter{index, false, false, 0});
        NetAdapter& a = it->second;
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
    if (!inet_ntop(AF_INET, &a, text, 16))
        std::strcpy(text, "?");
    return text;
}

bool NetDropFramesInKernel(int fd, const char (*magics)[4], int count)
{
    constexpr int kMostMagics = 8;
    if (count < 0 || count > kMostMagics)
        return false;
    // A UDP socket's filter sees the UDP header first: the payload starts at
    // byte 8, and the length counts the header.
    constexpr uint32_t kUdpHeader = 8;
    sock_filter code[kMostMagics + 5];
    int n = 0;
    const auto jumps = uint8_t(count);
    code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0);
    code[n++] = BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kUdpHeader + 4, 0, uint8_t(jumps + 1));
    code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kUdpHeader);
    for (int i = 0; i < count; ++i) {
        const auto* m = reinterpret_cast<const uint8_t*>(magics[i]);
        const uint32_t word =
            uint32_t(m[0]) << 24 | uint32_t(m[1]) << 16 | uint32_t(m[2]) << 8 | m[3];
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, word, uint8_t(count - i), 0);
    }
    code[n++] = BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFF);  // keep
    code[n++] = BPF_STMT(BPF_RET | BPF_K, 0);           // drop
    const sock_fprog program{static_cast<unsigned short>(n), code};
    return setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0;
}
