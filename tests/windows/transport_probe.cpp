// transport_probe.exe: the socket transport on Windows as the lab's driver
// sees it from outside. Opens a transport, prints the adapters it found
// and the sockets it opened, then prints what each receive of a datagram
// returns, until 2 s pass without one after the first (10 s at most):
//   adapter <index> <up> <address>
//   interfaces <n>
//   ready
//   datagram <result code> <length>
// The driver sends the datagrams from the LAN side after "ready". A
// broadcast may come in twice here: on the socket of its interface and on
// the fallback socket.
#include "netplatform.h"
#include "transport.h"

#include <cstdio>
#include <vector>

int main()
{
    std::vector<NetAdapter> adapters;
    if (NetListAdapters(&adapters) == 0) {
        for (const NetAdapter& a : adapters) {
            char text[16];
            std::printf("adapter %u %d %s\n", unsigned(a.index), int(a.up),
                        a.hasIpv4 ? NetFormatIpv4(a.address, text) : "-");
        }
    }
    Transport* t = TransportOpen();
    if (!t)
        return 2;
    std::printf("interfaces %d\nready\n", int(t->interfaceCount));
    std::fflush(stdout);
    // Receives wait 100 ms each.
    int seen = 0;
    int quiet = 0;
    for (int slice = 0; slice < 100 && (seen == 0 || quiet < 20); ++slice) {
        uint8_t data[2048];
        int32_t length = 0;
        const int32_t rc = TransportReceiveDatagram(t, data, sizeof data, &length, nullptr);
        if (rc == RC_TIMEOUT) {
            ++quiet;
            continue;
        }
        quiet = 0;
        ++seen;
        std::printf("datagram %d %d\n", int(rc), int(length));
        std::fflush(stdout);
    }
    TransportClose(&t);
    return seen > 0 ? 0 : 1;
}
