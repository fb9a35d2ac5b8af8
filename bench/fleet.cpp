// The reference figures for `cvcom apply` to many appliances (scripts/bench
// fleet): the time of one discovery, and the time of one exchange of the
// kinds apply sends (group reads and writes, single parameters), spread
// over the whole fleet, against the same cvappliance in the lab. The script
// times the apply itself and counts its requests in the appliances'
// request log: apply costs at best one discovery plus its requests times
// one exchange.
//
// The sum of round trips is a mean times a count, so the mean is the
// reference; the median is printed beside it (on a loaded machine the two
// part: preemption lands in the mean), and the client's CPU per exchange,
// which load hardly moves.
//
//   bench_fleet [--discovery] [--count 254] [--password tulip] [--rounds 300]
#include "channel.h"
#include "device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

double NowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

double CpuUs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    std::string password = "tulip";
    int rounds = 300, count = 254;
    bool discovery = false;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--discovery")
            discovery = true;
        else if (opt == "--password" && i + 1 < argc)
            password = argv[++i];
        else if (opt == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (opt == "--count" && i + 1 < argc)
            count = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 64;
        }
    }
    if (!std::getenv("LAB_ID")) {
        std::fprintf(stderr,
                     "bench_fleet broadcasts: run it inside the lab (scripts/bench fleet)\n");
        return 64;
    }
    ChannelOpen();
    if (discovery) {
        constexpr uint32_t kCapacity = 1000;
        std::vector<uint8_t> macs(kCapacity * 6);
        uint32_t found = kCapacity;
        const double d0 = NowUs();
        const int32_t drc = DevDiscover(&found, macs.data(), nullptr, nullptr, nullptr);
        std::printf("discovery_us=%.0f appliances=%u result=%d\n", NowUs() - d0, found, drc);
    }

    // cvappliance numbers its appliances 02:43:56:00:00:01, ...
    std::vector<DeviceContext> fleet(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        DevInit(&fleet[size_t(n)]);
        const uint32_t v = uint32_t(n) + 1;
        const uint8_t m[6] = {0x02, 0x43, 0x56, uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        DevSelect(&fleet[size_t(n)], m);
        if (DevLogin(&fleet[size_t(n)], "admin", password.c_str(), nullptr) != PUBLIC_SUCCESS) {
            std::fprintf(stderr, "login to appliance %d failed\n", n + 1);
            return 1;
        }
    }
    DeviceContext ctx = fleet[0];
    // What apply sends: group reads and writes, single parameters.
    uint32_t u1, u2, u3;
    int32_t i1, i4;
    char t1[301], t2[301];
    const std::vector<std::function<int32_t()>> ops = {
        [&] { return DevGetLan(&ctx, &u1, &u2); },
        [&] { return DevGetDnsConfig(&ctx, &u1, t1, 301, t2, 301, &i1, &u2, &u3, &i4); },
        [&] { return DevSetDnsConfig(&ctx, 0, "", "", 1, 0, 0, 0); },
        [&] { return DevGetIntParm(&ctx, 0x8400, 0x8410, 10, &i1); },
        [&] { return DevSetIntParm(&ctx, 0x8400, 0x8410, 10, 1); },
        [&] {
            int32_t n = 300;
            return DevGetStringParm(&ctx, 0x9A00, 0x9218, &n, reinterpret_cast<uint8_t*>(t1));
        },
        [&] {
            return DevSetStringParm(&ctx, 0x9A00, 0x9218, -1,
                                    reinterpret_cast<const uint8_t*>("internet"));
        },
    };
    for (int i = 0; i < 50; ++i)
        (void)ops[0]();
    int failures = 0;
    std::vector<double> samples;
    const double t0 = NowUs(), c0 = CpuUs();
    for (int r = 0; r < rounds; ++r) {
        // One appliance per round, as apply serves one appliance for many
        // requests: the transport's filter follows the MAC once per round.
        ctx = fleet[size_t(r) % fleet.size()];
        for (const auto& op : ops) {
            const double s0 = NowUs();
            if (op() != PUBLIC_SUCCESS)
                ++failures;
            samples.push_back(NowUs() - s0);
        }
    }
    const double mean = (NowUs() - t0) / double(samples.size());
    const double cpu = (CpuUs() - c0) / double(samples.size());
    std::printf("exchange_mean_us=%.1f exchange_median_us=%.1f cpu_us=%.1f exchanges=%zu\n"
                "failures=%d\n",
                mean, Median(samples), cpu, samples.size(), failures);
    ChannelClose();
    return failures ? 1 : 0;
}
