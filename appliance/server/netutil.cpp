// Socket set-up for the simulator: reuse, broadcast and large buffers, so a
// burst of 1000 replies is not dropped; a filter that keeps our own
// broadcast replies out of the receive socket.
#include "netutil.h"

#include "netplatform.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

// Uses the monotonic clock, so timers and boot times do not jump when the wall clock is set. For
// example, tv_sec 12 and tv_nsec 345678901 give 12345 ms.
int64_t NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Uses the real-time clock, for request-log timestamps only.
int64_t WallMs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string FirstInterfaceAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return "";
    std::string found;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        if ((i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text,
                  sizeof text);
        found = text;
        break;
    }
    freeifaddrs(list);
    return found;
}

// The *FORCE option ignores the system's buffer limit but needs privilege. When it fails, the
// plain option is tried, and its own failure goes unreported, so the socket may keep a smaller
// buffer.
static void SetBuffer(int fd, int forceOpt, int opt, int bytes)
{
    if (setsockopt(fd, SOL_SOCKET, forceOpt, &bytes, sizeof bytes) != 0)
        setsockopt(fd, SOL_SOCKET, opt, &bytes, sizeof bytes);
}

int OpenUdpSocket(const std::string& addr, uint16_t port, int bufferBytes, std::string* error)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    SetBuffer(fd, SO_RCVBUFFORCE, SO_RCVBUF, bufferBytes);
    SetBuffer(fd, SO_SNDBUFFORCE, SO_SNDBUF, bufferBytes);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    // The address is parsed after the options are set, so a bad address closes the descriptor
    // before returning -1.
    if (inet_pton(AF_INET, addr.c_str(), &sa.sin_addr) != 1) {
        *error = "not an IPv4 address: " + addr;
        close(fd);
        return -1;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        *error = "bind " + addr + ":" + std::to_string(port) + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

bool DropRepliesInKernel(int fd)
{
    // Two four-byte magics: one marks a response, the other a notification.
    const char magics[][4] = {{'O', 'B', 'C', 'R'}, {'O', 'B', 'C', 'N'}};
    return NetDropFramesInKernel(fd, magics, 2);
}

bool InMainNetworkNamespace()
{
    // A network namespace is identified by the inode and device of its `/proc/<pid>/ns/net` link.
    // Two processes share a namespace exactly when both numbers match.
    struct stat self {
    }, init{};
    // PID 1 may be out of reach in a container; kernel threads (PID 2) always
    // live in the machine's own namespace.
    if (stat("/proc/self/ns/net", &self) != 0 ||
        (stat("/proc/1/ns/net", &init) != 0 && stat("/proc/2/ns/net", &init) != 0))
        return true;  // cannot tell: assume the worst
    return self.st_ino == init.st_ino && self.st_dev == init.st_dev;
}
