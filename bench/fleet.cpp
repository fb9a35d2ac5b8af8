// The reference figures for `cvcom apply` to many appliances (scripts/bench
// fleet): the time of one discovery, and the median time of one exchange
// (the median over single-request reads and writes of the kinds apply
// sends, each the median of its rounds), against the same cvappliance in
// the lab. The script times the apply itself and counts its requests in
// the appliance's request log; apply costs at best one discovery plus its
// requests times one exchange.
//
//   bench_fleet --mac 02:43:56:00:00:01 --password tulip [--rounds 500]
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

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mac = "02:43:56:00:00:01", password = "tulip";
    int rounds = 500;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--mac")
            mac = argv[i + 1];
        else if (opt == "--password")
            password = argv[i + 1];
        else if (opt == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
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
    DeviceContext ctx;
    DevInit(&ctx);
    unsigned b[6];
    if (std::sscanf(mac.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) !=
        6)
        return 64;
    uint8_t m[6];
    for (int i = 0; i < 6; ++i)
        m[i] = uint8_t(b[i]);
    ChannelOpen();

    constexpr uint32_t kCapacity = 1000;
    std::vector<uint8_t> macs(kCapacity * 6);
    uint32_t count = kCapacity;
    const double d0 = NowUs();
    const int32_t drc = DevDiscover(&count, macs.data(), nullptr, nullptr, nullptr);
    const double discoveryUs = NowUs() - d0;

    DevSelect(&ctx, m);
    if (DevLogin(&ctx, "admin", password.c_str(), nullptr) != PUBLIC_SUCCESS) {
        std::fprintf(stderr, "login to %s failed\n", mac.c_str());
        return 1;
    }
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
    std::vector<double> medians;
    for (const auto& op : ops) {
        std::vector<double> samples;
        for (int r = 0; r < rounds; ++r) {
            const double t0 = NowUs();
            if (op() != PUBLIC_SUCCESS)
                ++failures;
            samples.push_back(NowUs() - t0);
        }
        medians.push_back(Median(samples));
    }
    std::printf("discovery_us=%.0f appliances=%u result=%d\n", discoveryUs, count, drc);
    std::printf("exchange_us=%.1f (per kind:", Median(medians));
    for (double us : medians)
        std::printf(" %.1f", us);
    std::printf(")\nfailures=%d\n", failures);
    ChannelClose();
    return failures ? 1 : 0;
}
