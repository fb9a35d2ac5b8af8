// Time of every device operation, and of the save sequence a kind-2
// appliance goes through (device name, LAN, WAN, the second uplink's named
// parameters, Ferrylink, Harborline, reboot), against cvappliance in the lab.
//
// The sequence's cost is compared with the sum of its round trips: the
// number of requests it sends times the median time of one exchange. Any
// idle waiting in the library shows as a ratio above 1.
//
//   bench_operations --mac 02:43:56:00:00:01 --password tulip [--rounds 50]
#include "channel.h"
#include "device.h"
#include "trace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// Reads the monotonic clock, so wall-clock adjustments during a run never stretch or shrink a
// measured interval.
double NowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

// Times each of `rounds` calls on its own. A failed call still adds its sample, so failures show
// in the count but not as missing samples. Returns the upper median of the sorted samples: with 50
// rounds that is index 25, the 26th fastest. `rounds` is at least 1 after option parsing, so the
// vector is never empty here.
double MedianUs(int rounds, const std::function<int32_t()>& op, int* failures)
{
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        const double t0 = NowUs();
        if (op() != PUBLIC_SUCCESS)
            ++*failures;
        samples.push_back(NowUs() - t0);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

uint32_t Ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t bytes[4] = {a, b, c, d};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mac = "02:43:56:00:00:01", password = "tulip";
    int rounds = 50;
    // Options are taken in pairs. An odd trailing argument without a value ends the loop and is
    // ignored without a message.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--mac")
            mac = argv[i + 1];
        else if (opt == "--password")
            password = argv[i + 1];
        else if (opt == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (opt == "--trace")
            TraceOpen(argv[i + 1]);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 64;
        }
    }
    if (!std::getenv("LAB_ID")) {
        std::fprintf(
            stderr,
            "bench_operations broadcasts: run it inside the lab (scripts/bench-operations)\n");
        return 64;
    }
    DeviceContext ctx;
    DevInit(&ctx);
    unsigned b[6];
    // Fewer than six hex fields ends the run with 64 and no message. Each field is cut to its low
    // byte by the cast below.
    if (std::sscanf(mac.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) !=
        6)
        return 64;
    for (int i = 0; i < 6; ++i)
        ctx.mac[i] = uint8_t(b[i]);
    ChannelOpen();
    // Every operation below needs a logged-in context, so a failed login ends the run before any
    // timing.
    if (DevLogin(&ctx, "admin", password.c_str(), nullptr) != PUBLIC_SUCCESS) {
        std::fprintf(stderr, "login to %s failed\n", mac.c_str());
        return 1;
    }

    int failures = 0;
    char t1[301], t2[301], t3[301];
    uint32_t u1, u2, u3;
    int32_t i1, i2, i3, i4;
    struct Op {
        const char* name;
        // `requests` is the number of exchanges the operation sends. Only operations with 1 feed
        // the per-exchange figure below.
        int requests;
        std::function<int32_t()> run;
    };
    const std::vector<Op> ops = {
        {"DevGetLan", 1, [&] { return DevGetLan(&ctx, &u1, &u2); }},
        {"DevSetLan", 1, [&] { return DevSetLan(&ctx, Ip(10, 0, 0, 1), Ip(255, 255, 255, 0)); }},
        {"DevGetWan", 1, [&] { return DevGetWan(&ctx, &i1, t1, 301, t2, 301, &u1, &u2, &u3); }},
        {"DevSetWan", 1,
         [&] {
             return DevSetWan(&ctx, 0, "", "", Ip(192, 168, 5, 2), Ip(255, 255, 255, 0),
                              Ip(192, 168, 5, 1));
         }},
        {"DevGetFlConfig", 2, [&] { return DevGetFlConfig(&ctx, &i1, &i2, &i3, t1, 301); }},
        {"DevSetFlConfig", 2, [&] { return DevSetFlConfig(&ctx, 1, 1, "fl.example.test"); }},
        {"DevGetHlConfig", 1, [&] { return DevGetHlConfig(&ctx, t1, 301, t2, 301, t3, 301); }},
        {"DevSetHlConfig", 2,
         [&] { return DevSetHlConfig(&ctx, "hl.example.test", 1, "token", "client"); }},
        {"DevGetDnsConfig", 1,
         [&] { return DevGetDnsConfig(&ctx, &u1, t1, 301, t2, 301, &i1, &u2, &u3, &i4); }},
        {"DevSetDnsConfig", 1,
         [&] {
             return DevSetDnsConfig(&ctx, Ip(10, 0, 0, 53), "lan", "10.0.0.0", 1, Ip(9, 9, 9, 9),
                                    Ip(8, 8, 8, 8), 0);
         }},
        {"DevGetIntParm", 1, [&] { return DevGetIntParm(&ctx, 0x8400, 0x8410, 10, &i1); }},
        {"DevSetIntParm", 1, [&] { return DevSetIntParm(&ctx, 0x8400, 0x8410, 10, 1); }},
        {"DevGetStringParm", 1,
         [&] {
             // The length starts at 300, one byte short of `t1`'s 301.
             int32_t n = 300;
             return DevGetStringParm(&ctx, 0x0200, 0x02B0, &n, reinterpret_cast<uint8_t*>(t1));
         }},
        {"DevSetStringParm", 1,
         [&] {
             return DevSetStringParm(&ctx, 0x0200, 0x02B0, -1,
                                     reinterpret_cast<const uint8_t*>("bench"));
         }},
    };
    // Warm up caches, the ARP entry and the simulator before measuring.
    for (int i = 0; i < 20; ++i)
        ops[0].run();
    std::printf("%-18s %10s\n", "operation", "median_us");
    // One exchange costs the median of the single-request operations.
    std::vector<double> single;
    // Eleven operations have one request. Their sorted medians give `exchangeUs` at index 11 / 2 =
    // 5, the sixth smallest.
    for (const Op& op : ops) {
        const double us = MedianUs(rounds, op.run, &failures);
        if (op.requests == 1)
            single.push_back(us);
        std::printf("%-18s %10.1f\n", op.name, us);
    }
    std::sort(single.begin(), single.end());
    const double exchangeUs = single[single.size() / 2];

    // The save sequence of a kind-2 appliance. Alternate the Harborline
    // server so every round also resets its binding (three requests).
    int requests = 0;
    // Cleared at the start of every round, so after the loop it holds only the last round's steps.
    std::vector<double> stepUs;  // per step of the last round
    double stepStart = 0;
    auto sequence = [&](int round) {
        int32_t rc = 0;
        stepUs.clear();
        stepStart = NowUs();
        // The call in each `step(...)` argument runs before `step` itself does, so each interval
        // spans that call plus any work since the previous step. `rc` keeps the first nonzero
        // result and ignores later ones.
        auto step = [&](int32_t r, int n) {
            const double now = NowUs();
            stepUs.push_back(now - stepStart);
            stepStart = now;
            requests += n;
            if (r && !rc)
                rc = r;
        };
        step(DevSetStringParm(&ctx, 0x0200, 0x02B0, -1, reinterpret_cast<const uint8_t*>("site-7")),
             1);
        step(DevSetLan(&ctx, Ip(10, 0, 0, 1), Ip(255, 255, 255, 0)), 1);
        step(DevSetWan(&ctx, 1, "", "", 0, 0, 0), 1);
        // The four addresses of the second uplink go through the integer setter, cast to
        // `int32_t`.
        const uint32_t wan2[4] = {Ip(10, 20, 0, 2), Ip(255, 255, 255, 0), Ip(10, 20, 0, 1), 0};
        const uint16_t wan2Items[4] = {0x9A30, 0x9A40, 0x9A60, 0x9A70};
        for (int i = 0; i < 4; ++i)
            step(DevSetIntParm(&ctx, 0x9A00, wan2Items[i], 64, int32_t(wan2[i])), 1);
        const struct {
            uint16_t s, i;
            const char* v;
        } texts[] = {{0x9A00, 0x9AB0, "1234"}, {0x9A00, 0x9218, "internet"},
                     {0x9200, 0x9220, "user"}, {0x9200, 0x9230, "pw"},
                     {0x9A00, 0x9AC0, "ssid"}, {0x9A00, 0x9AC1, "wifikey1"}};
        for (const auto& t : texts)
            step(DevSetStringParm(&ctx, t.s, t.i, -1, reinterpret_cast<const uint8_t*>(t.v)), 1);
        // Per round: 1 name + 1 LAN + 1 WAN + 4 integers + 6 strings + 2 Ferrylink + 3 Harborline
        // + 2 reboot = 20 requests. That count is what round 0 prints.
        step(DevSetFlConfig(&ctx, 1, 1, "fl.example.test"), 2);
        step(DevSetHlConfig(&ctx, round % 2 ? "hl-a.example.test" : "hl-b.example.test", 1, "token",
                            "client"),
             3);
        step(DevRebootWithLogin(&ctx), 2);
        return rc;
    };
    // At least 5 rounds; the default 50 gives 10.
    const int seqRounds = std::max(5, rounds / 5);
    std::vector<double> times;
    for (int r = 0; r < seqRounds; ++r) {
        const int before = requests;
        const double t0 = NowUs();
        if (sequence(r) != PUBLIC_SUCCESS)
            ++failures;
        times.push_back(NowUs() - t0);
        if (r == 0)
            std::printf("save sequence: %d requests\n", requests - before);
    }
    std::sort(times.begin(), times.end());
    const double seqUs = times[times.size() / 2];
    std::printf("last round, per step (us):");
    for (double us : stepUs)
        std::printf(" %.0f", us);
    std::printf("\n");
    // Every round adds the same fixed counts, so this is 20. With a 400 us exchange the budget is
    // 8000 us, and a 8400 us median sequence gives a ratio of 1.05.
    const double perSequence = double(requests) / seqRounds;
    const double budget = perSequence * exchangeUs;
    std::printf("save sequence median_us=%.1f round_trips=%.0f x %.1f us = %.1f us ratio=%.3f "
                "(target <= 1.10)\n",
                seqUs, perSequence, exchangeUs, budget, seqUs / budget);
    std::printf("failures=%d\n", failures);
    ChannelClose();
    return failures ? 1 : 0;
}
