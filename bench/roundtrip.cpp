// Round-trip latency and CPU cost of one request/reply exchange (a read of
// two items), measured in the lab on one link, in the same run:
//   floor     a bare 100-byte UDP ping-pong (sendto, blocking recv) against
//             an echo loop of this program in LAN 1: what the link and the
//             two kernels cost, with no protocol at all;
//   cvcomif   our Channel against cvappliance (DevGetLan);
//   net-snmp  net-snmp's synchronous GET of two OIDs against snmpd.
// Each repetition measures the three one after the other, so a change of
// background load hits all of them; the summary is the median of the
// repetitions' figures.
//
//   bench_roundtrip --mac 02:00:00:00:00:01 --password tulip [--count 2000]
//                   [--repetitions 5] [--snmp-host 10.x.y.2] [--community public]
//                   [--echo-port 7007]
//   bench_roundtrip --echo 7007        # the echo loop (in LAN 1)
#include "channel.h"
#include "device.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr size_t kFloorDatagram = 100;

double NowUs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

struct Figures {
    double medianUs = 0, p99Us = 0, cpuUs = 0;
    int failures = 0;
};

// Runs `exchange` n times after a short warm-up.
Figures Measure(int n, const std::function<bool()>& exchange)
{
    for (int i = 0; i < 20; ++i)
        exchange();
    std::vector<double> samples;
    samples.reserve(size_t(n));
    Figures f;
    const double cpu0 = NowUs(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < n; ++i) {
        const double t0 = NowUs(CLOCK_MONOTONIC);
        if (!exchange())
            ++f.failures;
        samples.push_back(NowUs(CLOCK_MONOTONIC) - t0);
    }
    f.cpuUs = (NowUs(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / n;
    std::sort(samples.begin(), samples.end());
    f.medianUs = samples[samples.size() / 2];
    f.p99Us = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    return f;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median of each figure over the repetitions.
Figures MedianOf(const std::vector<Figures>& runs)
{
    std::vector<double> median, p99, cpu;
    Figures f;
    for (const Figures& r : runs) {
        median.push_back(r.medianUs);
        p99.push_back(r.p99Us);
        cpu.push_back(r.cpuUs);
        f.failures += r.failures;
    }
    f.medianUs = Median(median);
    f.p99Us = Median(p99);
    f.cpuUs = Median(cpu);
    return f;
}

void Print(const char* name, int n, const Figures& f)
{
    std::printf(
        "%-9s exchanges=%d failures=%d median_us=%.1f p99_us=%.1f cpu_us_per_exchange=%.1f\n", name,
        n, f.failures, f.medianUs, f.p99Us, f.cpuUs);
    std::fflush(stdout);
}

bool ParseMac(const char* text, uint8_t mac[6])
{
    unsigned b[6];
    if (std::sscanf(text, "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        mac[i] = uint8_t(b[i]);
    return true;
}

// Sends every datagram back to where it came from, for ever.
int EchoLoop(int port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::perror("echo socket");
        return 1;
    }
    uint8_t data[2048];
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n =
            recvfrom(fd, data, sizeof data, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n >= 0)
            (void)sendto(fd, data, size_t(n), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }
}

// The floor: one 100-byte datagram to the echo loop and its copy back, no
// poll, nothing decoded.
struct PingPong {
    int fd = -1;
    sockaddr_in to{};
    uint8_t out[kFloorDatagram] = {}, in[2048] = {};

    bool Open(const std::string& host, int port)
    {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        const timeval limit{5, 0};
        return fd >= 0 && inet_pton(AF_INET, host.c_str(), &to.sin_addr) == 1 &&
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0;
    }
    bool Exchange()
    {
        if (sendto(fd, out, sizeof out, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
            return false;
        return recv(fd, in, sizeof in, 0) == ssize_t(sizeof out);
    }
    ~PingPong()
    {
        if (fd >= 0)
            close(fd);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    std::string mac = "02:00:00:00:00:01", user = "admin", password = "tulip", community = "public";
    std::string snmpHost = getenv("LAB_LAN1_ADDR") ? getenv("LAB_LAN1_ADDR") : "";
    int count = 2000, repetitions = 1, echoPort = 0, echoLoopPort = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const char* v = argv[i + 1];
        if (opt == "--mac")
            mac = v;
        else if (opt == "--user")
            user = v;
        else if (opt == "--password")
            password = v;
        else if (opt == "--count")
            count = std::max(1, std::atoi(v));
        else if (opt == "--repetitions")
            repetitions = std::max(1, std::atoi(v));
        else if (opt == "--snmp-host")
            snmpHost = v;
        else if (opt == "--community")
            community = v;
        else if (opt == "--echo-port")
            echoPort = std::atoi(v);
        else if (opt == "--echo")
            echoLoopPort = std::atoi(v);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 64;
        }
    }
    if (!getenv("LAB_ID")) {
        std::fprintf(
            stderr,
            "bench_roundtrip broadcasts: run it inside the lab (scripts/bench roundtrip)\n");
        return 64;
    }
    if (echoLoopPort)
        return EchoLoop(echoLoopPort);

    DeviceContext ctx;
    DevInit(&ctx);
    if (!ParseMac(mac.c_str(), ctx.mac)) {
        std::fprintf(stderr, "bad MAC %s\n", mac.c_str());
        return 64;
    }
    std::snprintf(ctx.userName, sizeof ctx.userName, "%s", user.c_str());
    std::snprintf(ctx.password, sizeof ctx.password, "%s", password.c_str());

    PingPong floor;
    const bool withFloor = echoPort && !snmpHost.empty();
    if (withFloor && !floor.Open(snmpHost, echoPort)) {
        std::perror("floor socket");
        return 1;
    }

    netsnmp_session* ss = nullptr;
    oid sysDescr[MAX_OID_LEN], sysUpTime[MAX_OID_LEN];
    size_t descrLen = MAX_OID_LEN, upLen = MAX_OID_LEN;
    const std::string peer = "udp:" + snmpHost + ":161";
    if (!snmpHost.empty()) {
        init_snmp("bench_roundtrip");
        netsnmp_session session;
        snmp_sess_init(&session);
        session.peername = const_cast<char*>(peer.c_str());
        session.version = SNMP_VERSION_1;
        session.community = reinterpret_cast<u_char*>(const_cast<char*>(community.c_str()));
        session.community_len = community.size();
        session.timeout = 5000000;
        session.retries = 0;
        ss = snmp_open(&session);
        if (!ss) {
            snmp_perror("snmp_open");
            return 1;
        }
        read_objid(".1.3.6.1.2.1.1.1.0", sysDescr, &descrLen);
        read_objid(".1.3.6.1.2.1.1.3.0", sysUpTime, &upLen);
    }

    std::vector<Figures> floors, ours, theirs;
    ChannelOpen();
    for (int rep = 0; rep < repetitions; ++rep) {
        if (repetitions > 1)
            std::printf("-- repetition %d\n", rep + 1);
        if (withFloor) {
            floors.push_back(Measure(count, [&] { return floor.Exchange(); }));
            Print("floor", count, floors.back());
        }
        ours.push_back(Measure(count, [&] {
            uint32_t ip = 0, maskValue = 0;
            return DevGetLan(&ctx, &ip, &maskValue) == PUBLIC_SUCCESS;
        }));
        Print("cvcomif", count, ours.back());
        if (ss) {
            theirs.push_back(Measure(count, [&] {
                netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
                snmp_add_null_var(pdu, sysDescr, descrLen);
                snmp_add_null_var(pdu, sysUpTime, upLen);
                netsnmp_pdu* response = nullptr;
                const int status = snmp_synch_response(ss, pdu, &response);
                const bool ok =
                    status == STAT_SUCCESS && response && response->errstat == SNMP_ERR_NOERROR;
                if (response)
                    snmp_free_pdu(response);
                return ok;
            }));
            Print("net-snmp", count, theirs.back());
        }
    }
    ChannelClose();
    if (ss)
        snmp_close(ss);

    const Figures o = MedianOf(ours);
    if (repetitions > 1) {
        std::printf("-- median of %d repetitions\n", repetitions);
        if (withFloor)
            Print("floor", count, MedianOf(floors));
        Print("cvcomif", count, o);
        if (ss)
            Print("net-snmp", count, MedianOf(theirs));
    }
    if (withFloor) {
        const Figures f = MedianOf(floors);
        std::printf("ratio median ours/floor = %.2f\n", o.medianUs / f.medianUs);
    }
    if (ss) {
        const Figures t = MedianOf(theirs);
        std::printf("ratio median ours/net-snmp = %.2f, cpu ours/net-snmp = %.2f\n",
                    o.medianUs / t.medianUs, o.cpuUs / t.cpuUs);
    }
    const Figures f = MedianOf(floors), t = MedianOf(theirs);
    return o.failures || f.failures || t.failures ? 1 : 0;
}
