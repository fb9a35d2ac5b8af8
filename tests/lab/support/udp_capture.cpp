// Counting datagrams on a lab link: tcpdump runs in the LAN namespace and
// writes one line per datagram (line-buffered, immediate mode, so a line
// appears as soon as the datagram passes) to its log in LAB_DIR; the counts
// are read back from that log.
#include "lab_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// The header comment shows the datagram over two lines, but with -e tcpdump writes it as one line,
// and that single line is what the regex must match.
bool ParseTcpdumpLine(const std::string& line, CapturedDatagram* out)
{
    // 12:00:00.000000 02:..:01 > ff:..:ff, ethertype IPv4 (0x0800), length 60:
    //     10.1.2.1.40000 > 255.255.255.255.8888: UDP, length 18
    static const std::regex pattern(
        R"(^\S+ ([0-9a-f:]{17}) > ([0-9a-f:]{17}), ethertype IPv4 \(0x0800\), length \d+: )"
        R"((\d+\.\d+\.\d+\.\d+)\.(\d+) > (\d+\.\d+\.\d+\.\d+)\.(\d+): UDP, length (\d+)\s*$)");
    std::smatch m;
    // regex_match needs the whole line to fit. Tcpdump's status lines, non-IPv4 frames and non-UDP
    // lines therefore return false, and *out is left untouched.
    if (!std::regex_match(line, m, pattern))
        return false;
    out->srcMac = m[1];
    out->dstMac = m[2];
    out->srcAddr = m[3];
    out->srcPort = std::stoi(m[4]);
    out->dstAddr = m[5];
    out->dstPort = std::stoi(m[6]);
    out->length = std::stoi(m[7]);
    out->line = line;
    return true;
}

// The log name becomes "tcpdump-" plus the interface; LabProcess adds a numbered suffix, so
// several captures on one link keep separate logs.
UdpCapture::UdpCapture(const std::string& ns, const std::string& iface, int port)
    : tcpdump_(ns,
               {"tcpdump", "-i", iface, "-n", "-l", "-e", "--immediate-mode", "udp", "port",
                std::to_string(port)},
               "tcpdump-" + iface)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        // The check looks for tcpdump's "listening on" notice, which reaches the log because the
        // log holds stderr too. The log is read before the liveness check, so a tcpdump that
        // printed the notice still counts as started.
        if (tcpdump_.Log().find("listening on") != std::string::npos)
            return;
        if (!tcpdump_.Running() || Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::fprintf(stderr, "lab support: tcpdump on %s in %s did not start:\n%s\n", iface.c_str(),
                 ns.empty() ? "this namespace" : ns.c_str(), tcpdump_.Log().c_str());
    std::fflush(stderr);
    // Aborting ends the whole test run, not just this test, since no later count could be trusted.
    std::abort();
}

std::vector<CapturedDatagram> UdpCapture::Datagrams() const
{
    std::vector<CapturedDatagram> result;
    // The whole log is re-read and re-parsed on every call. The cost grows with the capture, but
    // the result always includes lines written since the last call.
    std::istringstream lines(tcpdump_.Log());
    std::string line;
    // One record is reused across lines; a successful parse overwrites every field, so no value
    // carries over from the previous datagram.
    CapturedDatagram d;
    while (std::getline(lines, line)) {
        if (ParseTcpdumpLine(line, &d))
            result.push_back(d);
    }
    return result;
}

int UdpCapture::Count(const std::string& src, const std::string& dst) const
{
    int n = 0;
    for (const CapturedDatagram& d : Datagrams()) {
        if ((src.empty() || d.srcAddr == src) && (dst.empty() || d.dstAddr == dst))
            ++n;
    }
    return n;
}

bool UdpCapture::WaitForCount(int n, int timeoutMs, const std::string& src,
                              const std::string& dst) const
{
    // With n <= 0 this returns true at once. A timeout of 0 or less still checks the count once
    // before giving up, and checks repeat every 10 ms.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Count(src, dst) < n) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The log file stays on disk, so Datagrams and Count still work after Stop.
void UdpCapture::Stop() { tcpdump_.Stop(); }
