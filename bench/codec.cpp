// bench_codec: frame and payload codec against net-snmp's SNMPv1 codec.
//
// Three frames: (a) the read request of one parameter, (b) the DNS write with
// seven items, (c) discovery (command encoded, hand-built response decoded).
// For (a) and (b) the same SNMPv1 message is also built and parsed with
// net-snmp's library in the same run, so the ratio printed at the end
// compares like with like on the same machine state.
//
// "encode" is what a request costs the library: build the message, encode
// it, free everything. "decode" is what a reply costs: decode the datagram,
// take every value out, free. Heap allocations per frame are counted by
// interposing malloc in this binary (counter "allocs").
//
// net-snmp cannot carry BOOLEAN (1) or ENUMERATED (10) in a varbind, so its
// DNS write uses INTEGER for those two items: same sizes, same work.
#include "message.h"

#include <benchmark/benchmark.h>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Allocation counter -----------------------------------------------------------

extern "C" void* __libc_malloc(size_t);
// These are glibc's own allocator entry points. The definitions below replace malloc, calloc and
// realloc in this binary, count each call and forward it.
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {
// Counts calls, not bytes: each malloc, calloc and realloc adds one, and free adds nothing.
// Relaxed order suffices because only the running total is read.
std::atomic<uint64_t> g_allocations{0};
}

extern "C" void* malloc(size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}

extern "C" void* calloc(size_t n, size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}

extern "C" void* realloc(void* p, size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}

namespace {

// Reports allocations per iteration of the timed loop.
class AllocationCount {
public:
    // Takes the count when constructed, after setup, so buffers made before the timed loop are not
    // charged. For example, 3000 calls over 1000 iterations report allocs = 3.
    AllocationCount() : start_(g_allocations.load(std::memory_order_relaxed)) { }
    void Report(benchmark::State& state) const
    {
        const uint64_t n = g_allocations.load(std::memory_order_relaxed) - start_;
        state.counters["allocs"] =
            benchmark::Counter(double(n), benchmark::Counter::kAvgIterations);
    }

private:
    uint64_t start_;
};

// The frames ----------------------------------------------------------------------

const uint8_t kMac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// One item of the DNS write: the item id under kDnsSubject, the value type, the value bytes and
// their length. The same table drives the DNS write of both codecs.
struct DnsItem {
    uint16_t item;
    uint8_t type;
    const void* value;
    int32_t length;
};

const uint8_t kDns1[4] = {192, 168, 1, 53};
const uint8_t kDns2[4] = {10, 0, 0, 53};
const uint8_t kDns3[4] = {10, 0, 0, 54};
const char kDomain[] = "corp.example";
const char kSearch[] = "lab.corp.example";
// BOOLEAN and ENUMERATED values are passed as 4-byte int32_t, matching the length 4 in kDnsItems.
const int32_t kTrue = 1;
const int32_t kMode = 2;

const DnsItem kDnsItems[] = {
    {0x8350, VALUE_IPADDRESS, kDns1, 4},
    {0x8351, VALUE_OCTET_STRING, kDomain, sizeof kDomain - 1},
    {0x8353, VALUE_OCTET_STRING, kSearch, sizeof kSearch - 1},
    {0x8320, VALUE_BOOLEAN, &kTrue, 4},
    {0x8331, VALUE_IPADDRESS, kDns2, 4},
    {0x8330, VALUE_IPADDRESS, kDns3, 4},
    {0x8360, VALUE_ENUMERATED, &kMode, 4},
};
constexpr uint16_t kDnsSubject = 0x8300;

Message* BuildRead()
{
    Message* msg = MsgCreate();
    MsgSetAddress(msg, kMac);
    (void)MsgSetCredentials(msg, "", "");
    // Request id 5 and the single VALUE_NULL item match NetSnmpRead's reqid and null varbind,
    // which main relies on when it compares the two payloads byte for byte.
    msg->pdu->requestId = 5;
    (void)MsgAddItem(msg, 0x0200, 0x02B0, VALUE_NULL, nullptr, 0);
    return msg;
}

Message* BuildDnsWrite()
{
    Message* msg = MsgCreate();
    MsgSetAddress(msg, kMac);
    (void)MsgSetCredentials(msg, "admin", "secret");
    (void)MsgSetPduType(msg, PDU_SET);
    // Request id 77 and the seven items in kDnsItems order match NetSnmpDnsWrite, so both messages
    // carry the same work.
    msg->pdu->requestId = 77;
    for (const DnsItem& it : kDnsItems)
        (void)MsgAddItem(msg, kDnsSubject, it.item, it.type, it.value, it.length);
    return msg;
}

Message* BuildDiscovery()
{
    Message* msg = MsgCreate();
    // A discovery command has no items; only the flag marks it.
    MsgSetFlags(msg, FRAME_DISCOVERY);
    return msg;
}

std::vector<uint8_t> EncodeOnce(Message* (*build)())
{
    Message* msg = build();
    ByteBuffer* buf = nullptr;
    // A fixture that cannot be encoded ends the program, since the decode benchmarks would have
    // nothing to read.
    if (!msg || MsgEncode(msg, &buf) != RC_OK) {
        std::fprintf(stderr, "bench_codec: cannot encode a fixture\n");
        std::exit(1);
    }
    // Copies only the unread bytes, from the buffer's position to its end, before the buffer is
    // freed.
    std::vector<uint8_t> frame(BufUnread(buf), BufUnread(buf) + BufRemaining(buf));
    BufFree(&buf);
    MsgFree(&msg);
    return frame;
}

// A discovery response as an appliance sends it; our encoder never writes
// product or firmware strings.
std::vector<uint8_t> DiscoveryResponse()
{
    // The length 8 is given so that the header's embedded zero bytes are kept. The MAC follows,
    // then three strings, each with its terminating zero.
    std::string f("OBCR\x00\x00\x03\x80", 8);
    f.append(reinterpret_cast<const char*>(kMac), 6);
    for (const char* s : {"Hall-3 gateway", "Corvane R200", "9.6.21403"})
        f.append(s, std::strlen(s) + 1);
    return std::vector<uint8_t>(f.begin(), f.end());
}

// Takes every value, as an operation copies a reply into caller memory.
void TakeAll(Message* msg)
{
    // One byte more than the largest frame, so any single value fits.
    uint8_t scratch[kMaxFrame + 1];
    // Each call takes item 0, and the loop relies on that removing it from msg->items. length is
    // reset on each pass because MsgTakeValue gets it by pointer.
    while (msg->items) {
        int32_t length = sizeof scratch;
        (void)MsgTakeValue(msg, 0, scratch, &length);
        benchmark::DoNotOptimize(scratch);
    }
}

// Our codec -----------------------------------------------------------------------

void OursEncode(benchmark::State& state, Message* (*build)())
{
    AllocationCount allocs;
    // Building and freeing the Message happen inside the loop, so the time and allocs cover the
    // whole cost of a request, not the encode alone.
    for (auto _ : state) {
        Message* msg = build();
        ByteBuffer* buf = nullptr;
        (void)MsgEncode(msg, &buf);
        benchmark::DoNotOptimize(BufUnread(buf));
        BufFree(&buf);
        MsgFree(&msg);
    }
    allocs.Report(state);
}

void OursDecode(benchmark::State& state, const std::vector<uint8_t>& frame, char (*names)(Message*))
{
    // The buffer is filled once, outside the timed loop and before AllocationCount starts, so
    // copying the fixture is not charged.
    ByteBuffer* buf = BufCreate(int32_t(frame.size()));
    std::memcpy(buf->data, frame.data(), frame.size());
    AllocationCount allocs;
    for (auto _ : state) {
        // Rewinding to 0 lets every iteration decode the same bytes.
        buf->position = 0;
        Message* msg = nullptr;
        if (MsgDecode(&msg, buf) != RC_OK) {
            state.SkipWithError("decode failed");
            break;
        }
        // The names callback reads the discovery strings; for the read and DNS frames, NoNames
        // does nothing.
        benchmark::DoNotOptimize(names(msg));
        TakeAll(msg);
        MsgFree(&msg);
    }
    allocs.Report(state);
    BufFree(&buf);
}

char NoNames(Message*) { return 0; }

char DiscoveryNames(Message* msg)
{
    char name[64], product[64], firmware[64];
    MsgGetDeviceName(msg, name, sizeof name);
    MsgGetProductName(msg, product, sizeof product);
    MsgGetFirmwareRevision(msg, firmware, sizeof firmware);
    // XOR of the first characters gives one value to hand to DoNotOptimize, so the three reads are
    // not dropped.
    return char(name[0] ^ product[0] ^ firmware[0]);
}

// net-snmp ------------------------------------------------------------------------

netsnmp_session* Session()
{
    // Made once on first use and shared by every build and parse. snmp_sess_init fills in the
    // defaults, then the version is set to SNMPv1.
    static netsnmp_session session = [] {
        netsnmp_session s;
        snmp_sess_init(&s);
        s.version = SNMP_VERSION_1;
        return s;
    }();
    return &session;
}

// The OID is kParamRoot, then subject, item and instance 0, twelve entries in all. The fixed
// positions 9 to 11 follow the root only when kParamRootLength is 9. For example, the read gives
// root, 512, 688, 0.
void ParamOid(uint16_t subject, uint16_t item, oid out[12])
{
    for (uint32_t i = 0; i < kParamRootLength; ++i)
        out[i] = kParamRoot[i];
    out[9] = subject;
    out[10] = item;
    out[11] = 0;
}

netsnmp_pdu* NetSnmpRead()
{
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
    pdu->version = SNMP_VERSION_1;
    // The community is allocated with malloc because snmp_free_pdu frees it together with the PDU.
    pdu->community = static_cast<u_char*>(std::malloc(1));
    pdu->community[0] = ':';
    pdu->community_len = 1;
    pdu->reqid = 5;
    oid name[12];
    ParamOid(0x0200, 0x02B0, name);
    snmp_add_null_var(pdu, name, 12);
    return pdu;
}

netsnmp_pdu* NetSnmpDnsWrite()
{
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_SET);
    pdu->version = SNMP_VERSION_1;
    // Copied without its terminating zero: community_len counts only the 12 characters.
    const char community[] = "admin:secret";
    pdu->community = static_cast<u_char*>(std::malloc(sizeof community - 1));
    std::memcpy(pdu->community, community, sizeof community - 1);
    pdu->community_len = sizeof community - 1;
    pdu->reqid = 77;
    oid name[12];
    for (const DnsItem& it : kDnsItems) {
        ParamOid(kDnsSubject, it.item, name);
        if (it.type == VALUE_IPADDRESS) {
            snmp_pdu_add_variable(pdu, name, 12, ASN_IPADDRESS, it.value, 4);
        } else if (it.type == VALUE_OCTET_STRING) {
            snmp_pdu_add_variable(pdu, name, 12, ASN_OCTET_STR, it.value, size_t(it.length));
        } else {
            // BOOLEAN and ENUMERATED go in as ASN_INTEGER, read from the int32_t and widened to
            // long, with the size given as sizeof v.
            long v = *static_cast<const int32_t*>(it.value);
            snmp_pdu_add_variable(pdu, name, 12, ASN_INTEGER, &v, sizeof v);
        }
    }
    return pdu;
}

// Builds the BER message; returns its bytes (they end at the buffer's end
// when net-snmp encodes in reverse, so they are copied out).
bool NetSnmpBuild(netsnmp_pdu* pdu, u_char* packet, size_t size, std::vector<uint8_t>* out)
{
    // length enters as the space in packet and offset as zero; snmp_build updates both.
    size_t length = size;
    size_t offset = 0;
    u_char* p = packet;
    if (snmp_build(&p, &length, &offset, Session(), pdu) != 0)
        return false;
    if (out) {
        // Reverse encoding leaves the message at the end of the buffer.
        const u_char* start = p + length - offset;
        // When offset stays 0, the bytes begin at p and their count is the space used, size -
        // length. For example, size 100 with 60 left gives 40 bytes.
        if (offset == 0)
            start = p, offset = size - length;
        out->assign(start, start + offset);
    }
    return true;
}

std::vector<uint8_t> NetSnmpEncodeOnce(netsnmp_pdu* (*build)())
{
    // Encoded once, outside any timing, to get the BER bytes that NetSnmpDecode parses. A failure
    // ends the program with net-snmp's error text.
    std::vector<u_char> packet(kMaxFrame);
    std::vector<uint8_t> ber;
    netsnmp_pdu* pdu = build();
    if (!NetSnmpBuild(pdu, packet.data(), packet.size(), &ber)) {
        std::fprintf(stderr, "bench_codec: net-snmp cannot build a fixture: %s\n",
                     snmp_api_errstring(snmp_errno));
        std::exit(1);
    }
    snmp_free_pdu(pdu);
    return ber;
}

void NetSnmpEncode(benchmark::State& state, netsnmp_pdu* (*build)())
{
    u_char packet[kMaxFrame];
    AllocationCount allocs;
    for (auto _ : state) {
        netsnmp_pdu* pdu = build();
        // The result is ignored inside the timed loop; NetSnmpEncodeOnce has already built the
        // same messages successfully.
        NetSnmpBuild(pdu, packet, sizeof packet, nullptr);
        benchmark::DoNotOptimize(packet);
        snmp_free_pdu(pdu);
    }
    allocs.Report(state);
}

void NetSnmpDecode(benchmark::State& state, const std::vector<uint8_t>& ber)
{
    // A mutable copy, since snmp_parse takes non-const data.
    std::vector<u_char> data(ber.begin(), ber.end());
    uint8_t scratch[kMaxFrame + 1];
    AllocationCount allocs;
    for (auto _ : state) {
        // A zeroed PDU from calloc for snmp_parse to fill. snmp_free_pdu releases it together with
        // its variables, whether the parse succeeded or failed.
        netsnmp_pdu* pdu = static_cast<netsnmp_pdu*>(std::calloc(1, sizeof(netsnmp_pdu)));
        if (snmp_parse(nullptr, Session(), pdu, data.data(), data.size()) != 0) {
            snmp_free_pdu(pdu);
            state.SkipWithError("net-snmp parse failed");
            break;
        }
        // Does for each varbind what TakeAll does for each item: NULL gives nothing, INTEGER is
        // cut to 4 bytes like the int32_t values, and anything else is copied by val_len.
        for (netsnmp_variable_list* v = pdu->variables; v; v = v->next_variable) {
            switch (v->type) {
            case ASN_NULL:
                break;
            case ASN_INTEGER: {
                const int32_t n = int32_t(*v->val.integer);
                std::memcpy(scratch, &n, 4);
                break;
            }
            default:
                std::memcpy(scratch, v->val.string, v->val_len);
                break;
            }
            benchmark::DoNotOptimize(scratch);
        }
        snmp_free_pdu(pdu);
    }
    allocs.Report(state);
}

// Fixtures and registration -------------------------------------------------------

struct Fixtures {
    // The frames and the discovery response are made when fx is constructed; the BER copies stay
    // empty until main fills them.
    std::vector<uint8_t> read = EncodeOnce(BuildRead);
    std::vector<uint8_t> dns = EncodeOnce(BuildDnsWrite);
    std::vector<uint8_t> discoveryResponse = DiscoveryResponse();
    std::vector<uint8_t> readBer;
    std::vector<uint8_t> dnsBer;
};

// Keeps each case's enc+dec times so main can print the ratios of one run.
// CPU time, so that the ratio does not depend on being descheduled; the
// median of repetitions when there are any.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // On a terminal it uses the default options, which include colour; otherwise it uses tabular
    // output without colour.
    explicit RatioReporter(bool color) : ConsoleReporter(color ? OO_Defaults : OO_Tabular) { }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Errored runs are left out, so a case that failed gets time 0 and drops out of the ratio
        // table.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            // Plain runs add to a sum and a count per name; of the aggregates, only the median is
            // kept.
            if (run.run_type == Run::RT_Iteration) {
                auto& slot = times_[name];
                slot.first += run.GetAdjustedCPUTime();
                slot.second += 1;
            } else if (run.aggregate_name == "median") {
                medians_[name] = run.GetAdjustedCPUTime();
            }
        }
    }

    double Time(const std::string& name) const
    {
        // The median wins when repetitions produced one; otherwise the mean of the runs is used,
        // e.g. 100 and 120 ns give 110. An unknown name gives 0.
        if (auto m = medians_.find(name); m != medians_.end())
            return m->second;
        auto it = times_.find(name);
        return it == times_.end() || it->second.second == 0 ? 0
                                                            : it->second.first / it->second.second;
    }

private:
    std::map<std::string, std::pair<double, int>> times_;
    std::map<std::string, double> medians_;
};

void PrintRatios(const RatioReporter& r)
{
    std::printf("\nencode + decode, CPU ns per frame\n%-10s %14s %14s %8s\n", "frame", "ours",
                "net-snmp", "ratio");
    // Discovery has no net-snmp counterpart, so only read and dns_write are compared. For example,
    // ours at 400 ns and net-snmp at 1000 ns prints 2.50x; a ratio above 1 means ours is faster. A
    // row is left out when either side's time is 0.
    for (const char* frame : {"read", "dns_write"}) {
        const double ours = r.Time(std::string("encode/") + frame + "/ours") +
            r.Time(std::string("decode/") + frame + "/ours");
        const double theirs = r.Time(std::string("encode/") + frame + "/netsnmp") +
            r.Time(std::string("decode/") + frame + "/netsnmp");
        if (ours > 0 && theirs > 0)
            std::printf("%-10s %14.1f %14.1f %7.2fx\n", frame, ours, theirs, theirs / ours);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The fixtures are built before anything is registered; EncodeOnce and NetSnmpEncodeOnce end
    // the program if one cannot be made.
    static Fixtures fx;
    fx.readBer = NetSnmpEncodeOnce(NetSnmpRead);
    fx.dnsBer = NetSnmpEncodeOnce(NetSnmpDnsWrite);
    // The read payload must be the very bytes our encoder writes.
    const bool same = fx.readBer.size() + kFrameHeader == fx.read.size() &&
        std::equal(fx.readBer.begin(), fx.readBer.end(), fx.read.begin() + kFrameHeader);
    // A payload mismatch is only printed as NO; the benchmarks still run.
    std::printf("read frame %zu bytes, net-snmp payload identical: %s; dns write %zu bytes "
                "(net-snmp payload %zu bytes)\n",
                fx.read.size(), same ? "yes" : "NO", fx.dns.size(), fx.dnsBer.size());

    // The names follow encode|decode/<frame>/<ours|netsnmp>, which PrintRatios rebuilds to find
    // the times, so renaming a case drops it from the table.
    benchmark::RegisterBenchmark("encode/read/ours", OursEncode, BuildRead);
    benchmark::RegisterBenchmark("decode/read/ours", OursDecode, fx.read, NoNames);
    benchmark::RegisterBenchmark("encode/read/netsnmp", NetSnmpEncode, NetSnmpRead);
    benchmark::RegisterBenchmark("decode/read/netsnmp", NetSnmpDecode, fx.readBer);
    benchmark::RegisterBenchmark("encode/dns_write/ours", OursEncode, BuildDnsWrite);
    benchmark::RegisterBenchmark("decode/dns_write/ours", OursDecode, fx.dns, NoNames);
    benchmark::RegisterBenchmark("encode/dns_write/netsnmp", NetSnmpEncode, NetSnmpDnsWrite);
    benchmark::RegisterBenchmark("decode/dns_write/netsnmp", NetSnmpDecode, fx.dnsBer);
    benchmark::RegisterBenchmark("encode/discovery/ours", OursEncode, BuildDiscovery);
    benchmark::RegisterBenchmark("decode/discovery/ours", OursDecode, fx.discoveryResponse,
                                 DiscoveryNames);

    // This reporter prints the usual table and also keeps the times that PrintRatios reads after
    // the run.
    RatioReporter reporter(isatty(STDOUT_FILENO) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
