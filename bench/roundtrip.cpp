// Round-trip latency and CPU cost of one request/reply exchange (a read of
// two items), measured in the lab: our Channel against cvappliance, and
// net-snmp's synchronous GET of two OIDs against snmpd on the same link.
//
//   bench_roundtrip --mac 02:00:00:00:00:01 --password tulip [--count 2000]
//                   [--snmp-host 10.x.y.2] [--community public]
#include "channel.h"
#include "device.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// Returns the given clock in microseconds. The same helper serves wall time (`CLOCK_MONOTONIC`)
// and the process's CPU time (`CLOCK_PROCESS_CPUTIME_ID`).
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
    // The warm-up calls are neither timed nor counted as failures.
    for (int i = 0; i < 20; ++i)
        exchange();
    std::vector<double> samples;
    samples.reserve(size_t(n));
    Figures f;
    // CPU time spans the whole loop, timing calls and vector pushes included, and is then divided
    // by n.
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
    // With n = 2000 this is index 1980. With n = 1 both terms are 0, so the single sample is also
    // the p99.
    f.p99Us = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    return f;
}

void Print(const char* name, int n, const Figures& f)
{
    std::printf(
        "%-9s exchanges=%d failures=%d median_us=%.1f p99_us=%.1f cpu_us_per_exchange=%.1f\n", name,
        n, f.failures, f.medianUs, f.p99Us, f.cpuUs);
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

}  // namespace

int main(int argc, char** argv)
{
    std::string mac = "02:00:00:00:00:01", user = "admin", password = "tulip", community = "public";
    // An empty host, when the variable is unset and no `--snmp-host` is given, skips the net-snmp
    // half.
    std::string snmpHost = getenv("LAB_LAN1_ADDR") ? getenv("LAB_LAN1_ADDR") : "";
    int count = 2000;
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
        else if (opt == "--snmp-host")
            snmpHost = v;
        else if (opt == "--community")
            community = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 64;
        }
    }
    if (!getenv("LAB_ID")) {
        std::fprintf(
            stderr,
            "bench_roundtrip broadcasts: run it inside the lab (scripts/bench-roundtrip)\n");
        return 64;
    }

    DeviceContext ctx;
    DevInit(&ctx);
    if (!ParseMac(mac.c_str(), ctx.mac)) {
        std::fprintf(stderr, "bad MAC %s\n", mac.c_str());
        return 64;
    }
    // `snprintf` cuts over-long credentials to the field's size. The credentials are only stored
    // in the context here; no `DevLogin` call is made.
    std::snprintf(ctx.userName, sizeof ctx.userName, "%s", user.c_str());
    std::snprintf(ctx.password, sizeof ctx.password, "%s", password.c_str());
    ChannelOpen();
    const Figures ours = Measure(count, [&] {
        uint32_t ip = 0, maskValue = 0;
        return DevGetLan(&ctx, &ip, &maskValue) == PUBLIC_SUCCESS;
    });
    // The channel is closed before net-snmp runs, so the two measurements never share the link at
    // the same time.
    ChannelClose();
    Print("cvcomif", count, ours);

    // Without an SNMP host the exit status reflects only our exchanges.
    if (snmpHost.empty())
        return ours.failures ? 1 : 0;

    init_snmp("bench_roundtrip");
    netsnmp_session session;
    snmp_sess_init(&session);
    const std::string peer = "udp:" + snmpHost + ":161";
    // The session keeps pointers into `peer` and `community`, which stay alive until `main`
    // returns.
    session.peername = const_cast<char*>(peer.c_str());
    session.version = SNMP_VERSION_1;
    session.community = reinterpret_cast<u_char*>(const_cast<char*>(community.c_str()));
    session.community_len = community.size();
    // A timeout of 5,000,000 us is 5 s. With no retries a lost reply counts as a failure instead
    // of being hidden by a resend.
    session.timeout = 5000000;
    session.retries = 0;
    netsnmp_session* ss = snmp_open(&session);
    if (!ss) {
        snmp_perror("snmp_open");
        return 1;
    }
    oid sysDescr[MAX_OID_LEN], sysUpTime[MAX_OID_LEN];
    size_t descrLen = MAX_OID_LEN, upLen = MAX_OID_LEN;
    read_objid(".1.3.6.1.2.1.1.1.0", sysDescr, &descrLen);
    read_objid(".1.3.6.1.2.1.1.3.0", sysUpTime, &upLen);
    const Figures theirs = Measure(count, [&] {
        netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
        snmp_add_null_var(pdu, sysDescr, descrLen);
        snmp_add_null_var(pdu, sysUpTime, upLen);
        netsnmp_pdu* response = nullptr;
        const int status = snmp_synch_response(ss, pdu, &response);
        // Success needs a reply and no SNMP error status, not just a completed send.
        const bool ok = status == STAT_SUCCESS && response && response->errstat == SNMP_ERR_NOERROR;
        if (response)
            snmp_free_pdu(response);
        return ok;
    });
    snmp_close(ss);
    Print("net-snmp", count, theirs);
    // A ratio above 1 means our exchange costs more than net-snmp's.
    std::printf("ratio median ours/net-snmp = %.2f, cpu ours/net-snmp = %.2f\n",
                ours.medianUs / theirs.medianUs, ours.cpuUs / theirs.cpuUs);
    return ours.failures || theirs.failures ? 1 : 0;
}
