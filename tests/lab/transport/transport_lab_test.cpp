// The socket transport on real links: which sockets open, where each
// request goes out, what a receive returns.
#include "lab_support.h"
#include "netplatform.h"
#include "trace.h"
#include "transport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens the transport when constructed and closes it in the destructor. The conversion operator
// lets it be passed straight to the C Transport* functions.
struct TransportPtr {
    Transport* t = TransportOpen();
    ~TransportPtr() { TransportClose(&t); }
    Transport* operator->() const { return t; }
    operator Transport*() const { return t; }
};

// A 14-byte frame to send.
ByteBuffer* Frame()
{
    // The caller owns the buffer and frees it with BufFree, as SendFrame and SendFrameTo do right
    // after sending.
    ByteBuffer* buf = BufCreate(14);
    std::memcpy(buf->data, "OBCC\0\0\x03\x80\xff\xff\xff\xff\xff\xff", 14);
    return buf;
}

int32_t SendFrame(Transport* t)
{
    ByteBuffer* buf = Frame();
    const int32_t rc = TransportSend(t, buf);
    BufFree(&buf);
    return rc;
}

// A command to one appliance: the 14-byte header with its MAC.
int32_t SendFrameTo(Transport* t, const uint8_t mac[6])
{
    ByteBuffer* buf = Frame();
    // Bytes 8 to 13 hold the addressed MAC. In Frame they are all 0xff, which is the discovery
    // case used by SendFrame.
    std::memcpy(buf->data + 8, mac, 6);
    const int32_t rc = TransportSend(t, buf);
    BufFree(&buf);
    return rc;
}

// Every datagram waiting on t, each as its first `n` bytes.
std::vector<std::string> ReceiveAll(Transport* t, size_t n)
{
    std::vector<std::string> got;
    for (;;) {
        ByteBuffer* buf = nullptr;
        // The loop stops at the first result other than RC_OK, whether a timeout or bad data, so a
        // bad datagram ends the drain early. A zero-length datagram can therefore never become an
        // empty string here.
        if (TransportReceive(t, &buf, nullptr) != RC_OK)
            return got;
        // The copy is capped at n bytes. The names lambda reads each string's last byte, so n must
        // cover the full test datagram for that byte to be its naming letter.
        got.emplace_back(reinterpret_cast<const char*>(buf->data),
                         std::min(n, size_t(BufRemaining(buf))));
        BufFree(&buf);
    }
}

// Sends one raw UDP datagram from a LAN namespace to the broadcast address,
// port 8888: `start`, then `size` bytes `fill`.
void SendFromLan(const std::string& ns, size_t size, char fill = 'x', const std::string& start = "")
{
    // `start` is placed unescaped inside a Python bytes literal. Callers therefore pass Python
    // escapes, which is why the C++ sources write \\x80 so that Python sees \x80.
    std::ostringstream code;
    code << "import socket;s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM);"
         << "s.setsockopt(socket.SOL_SOCKET,socket.SO_BROADCAST,1);"
         << "s.sendto(b'" << start << "'+b'" << fill << "'*" << size
         << ",('255.255.255.255',8888))";
    // A failing ASSERT_EQ inside a void helper returns only from the helper; the calling test goes
    // on, with the failure recorded.
    ASSERT_EQ(RunIn(ns, {"/usr/bin/python3", "-c", code.str()}), 0);
}

std::string TraceText(const std::string& path)
{
    // A missing trace file gives an empty string, so the find checks fail with the text shown.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Lab : public testing::Test {
protected:
    // Every test of this file first refuses to run outside the lab's namespace.
    void SetUp() override { RequireLabNamespace(); }
};

using TwoLans = Lab;
using AddressChange = Lab;
using OneLan = Lab;
using NoInterface = Lab;

TEST_F(TwoLans, EachRequestLeavesOncePerInterface)
{
    UdpCapture lan1(LabEnv("LAB_LAN1_NS"), LabEnv("LAB_LAN1_IF"));
    UdpCapture lan2(LabEnv("LAB_LAN2_NS"), LabEnv("LAB_LAN2_IF"));
    TransportPtr t;
    ASSERT_EQ(t->interfaceCount, 2);
    ASSERT_GE(t->fallbackSocket, 0);
    ASSERT_EQ(SendFrame(t), RC_OK);
    ASSERT_EQ(SendFrame(t), RC_OK);
    // Filtering by source address checks that each link's copy left from the PC's address on that
    // link.
    EXPECT_TRUE(lan1.WaitForCount(2, 3000, LabEnv("LAB_PC_ADDR1"), "255.255.255.255"));
    EXPECT_TRUE(lan2.WaitForCount(2, 3000, LabEnv("LAB_PC_ADDR2"), "255.255.255.255"));
    // The pause gives late copies, such as one sent through the fallback socket, time to show up
    // before the exact count.
    usleep(300 * 1000);
    EXPECT_EQ(lan1.Count(), 2) << "once per request, nothing through the fallback socket";
    EXPECT_EQ(lan2.Count(), 2);
}

TEST_F(TwoLans, FirstAddressRulesPickTheInterfaces)
{
    // Extra interfaces whose first address is link-local, loopback-range
    // or down; only the link-local one gets a socket.
    // veth pairs stand in for adapters (both ends here; an end is running
    // only while its peer is up).
    const std::vector<std::vector<std::string>> setup = {
        {"ip", "link", "add", "cvll0", "type", "veth", "peer", "name", "cvll1"},
        {"ip", "addr", "add", "169.254.7.7/16", "dev", "cvll0"},
        {"ip", "link", "set", "cvll0", "up"},
        {"ip", "link", "set", "cvll1", "up"},
        {"ip", "link", "add", "cvlo0", "type", "veth", "peer", "name", "cvlo1"},
        {"ip", "addr", "add", "127.0.0.9/8", "dev", "cvlo0"},
        {"ip", "link", "set", "cvlo0", "up"},
        {"ip", "link", "set", "cvlo1", "up"},
        {"ip", "link", "add", "cvdn0", "type", "veth", "peer", "name", "cvdn1"},
        {"ip", "addr", "add", "10.254.254.1/24", "dev", "cvdn0"},
    };
    // Only cvll0 and cvlo0 and their peers are set up. cvdn0 gets an address but stays down, which
    // is the "down" case.
    for (const auto& cmd : setup)
        ASSERT_EQ(RunIn("", cmd), 0);
    const std::string trace = LabEnv("LAB_DIR") + "/transport.trace";
    // The trace is opened before the transport so that its interface selection is written to the
    // file.
    ASSERT_EQ(TraceOpen(trace.c_str()), 0);
    {
        // The inner block closes the transport before TraceClose and before the trace is read
        // back.
        TransportPtr t;
        // Three is the two lab links that EachRequestLeavesOncePerInterface expects under the same
        // fixture, plus cvll0; the loopback-range and down interfaces are excluded.
        EXPECT_EQ(t->interfaceCount, 3);
    }
    TraceClose();
    const std::string text = TraceText(trace);
    EXPECT_NE(text.find("using address 169.254.7.7"), std::string::npos) << text;
    EXPECT_EQ(text.find("127.0.0.9"), std::string::npos) << text;
    EXPECT_EQ(text.find("10.254.254.1"), std::string::npos) << "down interface" << text;
    EXPECT_NE(text.find("Opening fallback socket ["), std::string::npos);

    // Multicast-range and unusable first addresses, through the adapter seam.
    NetSetAdapterQuery([](std::vector<NetAdapter>* out) {
        // Gives the address in network byte order, as inet_pton stores it.
        auto ip = [](const char* s) {
            in_addr a{};
            inet_pton(AF_INET, s, &a);
            return a.s_addr;
        };
        *out = {{1, true, true, ip("127.0.0.1")},   {2, true, true, ip("224.0.0.1")},
                {3, true, true, ip("0.0.0.0")},     {4, true, false, 0},
                {5, true, true, ip("169.254.1.1")}, {6, false, true, ip("10.9.9.9")}};
        // Returning 0 offers this list as the adapter list; the FallbackOnly test returns -1
        // instead.
        return 0;
    });
    {
        TransportPtr t;
        EXPECT_EQ(t->interfaceCount, 1) << "only 169.254.1.1";
    }
    // The hook is cleared before the test ends, so later transports in this process do not use the
    // fake list.
    NetSetAdapterQuery(nullptr);
}

TEST_F(AddressChange, NextSendReopensInterfaceSockets)
{
    UdpCapture lan2(LabEnv("LAB_LAN2_NS"), LabEnv("LAB_LAN2_IF"));
    TransportPtr t;
    // Only one interface exists before the address is added to LAB_PC_IF2.
    ASSERT_EQ(t->interfaceCount, 1);
    ASSERT_EQ(
        RunIn("",
              {"ip", "addr", "add", LabEnv("LAB_PC_ADDR2") + "/24", "dev", LabEnv("LAB_PC_IF2")}),
        0);
    // The short pause lets the new address take effect before the send that should notice it.
    usleep(100 * 1000);
    ASSERT_EQ(SendFrame(t), RC_OK);
    // The count changes during SendFrame itself; no new TransportOpen happens.
    EXPECT_EQ(t->interfaceCount, 2) << "reopened before sending";
    EXPECT_TRUE(lan2.WaitForCount(1, 3000, LabEnv("LAB_PC_ADDR2")));
}

TEST_F(OneLan, FallbackOnlyWhenNoAdapterList)
{
    UdpCapture lan1(LabEnv("LAB_LAN1_NS"), LabEnv("LAB_LAN1_IF"));
    // A query that returns -1 leaves the open with no adapter list, so only the fallback socket is
    // opened.
    NetSetAdapterQuery([](std::vector<NetAdapter>*) { return -1; });
    TransportPtr t;
    // The hook is cleared right after the open, so only TransportOpen sees the failing query.
    NetSetAdapterQuery(nullptr);
    ASSERT_EQ(t->interfaceCount, 0);
    ASSERT_EQ(SendFrame(t), RC_OK);
    EXPECT_TRUE(lan1.WaitForCount(1, 3000));
    usleep(300 * 1000);
    // Exactly one copy shows that the fallback socket sent the frame once and nothing else went
    // out.
    EXPECT_EQ(lan1.Count(), 1) << "once, through the fallback socket";
}

TEST_F(OneLan, WaitingDatagramIsDrainedBeforeASend)
{
    TransportPtr t;
    SendFromLan(LabEnv("LAB_LAN1_NS"), 20, 's');
    // The pause lets the 's' datagram wait on the transport's socket before the send, which is
    // expected to discard it.
    usleep(200 * 1000);
    ASSERT_EQ(SendFrame(t), RC_OK);
    // The loop reads until RC_TIMEOUT. The PC's own broadcast may come back, but a datagram
    // starting with 's' would be the stale one.
    for (;;) {
        ByteBuffer* buf = nullptr;
        const int32_t rc = TransportReceive(t, &buf, nullptr);
        if (rc == RC_TIMEOUT)
            break;
        ASSERT_EQ(rc, RC_OK);
        EXPECT_NE(buf->data[0], 's') << "the stale datagram came back";
        BufFree(&buf);
    }
}

TEST_F(OneLan, CommandsNeverReachTheEngine)
{
    TransportPtr t;
    // Like the command from the LAN, this frame starts with "OBCC", so the receive below must skip
    // both.
    ASSERT_EQ(SendFrame(t), RC_OK);                       // our own broadcast, back at once
    SendFromLan(LabEnv("LAB_LAN1_NS"), 16, 'c', "OBCC");  // another PC's command
    SendFromLan(LabEnv("LAB_LAN1_NS"), 16, 'r', "OBCR");  // an answer
    ByteBuffer* buf = nullptr;
    ASSERT_EQ(TransportReceive(t, &buf, nullptr), RC_OK);
    // "OBCR" is the four-byte start and 'r' is the first fill byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf->data), 5), "OBCRr")
        << "the first datagram read is the answer";
    BufFree(&buf);
    // A timeout here shows that both command frames were dropped rather than merely read later.
    EXPECT_EQ(TransportReceive(t, &buf, nullptr), RC_TIMEOUT);
}

TEST_F(OneLan, AnswersOfOtherAppliancesNeverReachATransportAskingOne)
{
    const uint8_t macA[6] = {0x02, 0x43, 0x56, 0x00, 0x00, 0x0A};
    const uint8_t macB[6] = {0x02, 0x43, 0x56, 0x00, 0x00, 0x0B};
    // All three transports hear the same broadcasts; each one filters by the MAC its own last
    // request named.
    TransportPtr asksA, asksB, discovers;
    ASSERT_EQ(SendFrameTo(asksA, macA), RC_OK);
    ASSERT_EQ(SendFrameTo(asksB, macB), RC_OK);
    ASSERT_EQ(SendFrame(discovers), RC_OK);  // to ff:ff:ff:ff:ff:ff
    // Each datagram ends in a letter that names it; `start` is its header.
    struct Case {
        const char* start;
        char name;
        bool toA, toB;
    } cases[] = {
        {"OBCR\\x80\\0\\0\\0\\x02\\x43\\x56\\0\\0\\x0A", 'a', true, false},
        {"OBCR\\x80\\0\\0\\0\\x02\\x43\\x56\\0\\0\\x0B", 'b', false, true},
        // The MAC's last two bytes differ from A's only in the last one.
        {"OBCR\\x80\\0\\0\\0\\x02\\x43\\x56\\0\\0\\x0C", 'c', false, false},
        // The first four bytes of the MAC differ, the last two are A's.
        {"OBCR\\x80\\0\\0\\0\\x12\\x43\\x56\\0\\0\\x0A", 'd', false, false},
        // A notification is no answer: the engine judges it.
        {"OBCN\\x80\\0\\0\\0\\x02\\x43\\x56\\0\\0\\x0B", 'n', true, true},
        // Too short to hold a MAC: the engine judges it.
        {"OBCR\\x80\\0\\0\\0", 's', true, true},
    };
    for (const Case& c : cases)
        SendFromLan(LabEnv("LAB_LAN1_NS"), 1, c.name, c.start);
    // The pause gives all six datagrams time to reach every transport before the drains.
    usleep(200 * 1000);
    // Each datagram is reduced to its last byte, the fill letter, which works because every one is
    // sent with a single fill byte.
    auto names = [](const std::vector<std::string>& got) {
        std::string n;
        for (const std::string& d : got)
            n += d.back();
        return n;
    };
    // The expected strings follow the order of `cases`, so each transport must also receive the
    // datagrams in sending order.
    std::string wantA, wantB, wantAll;
    for (const Case& c : cases) {
        wantA += c.toA ? std::string(1, c.name) : "";
        wantB += c.toB ? std::string(1, c.name) : "";
        wantAll += c.name;
    }
    EXPECT_EQ(names(ReceiveAll(asksA, 64)), wantA);
    EXPECT_EQ(names(ReceiveAll(asksB, 64)), wantB);
    EXPECT_EQ(names(ReceiveAll(discovers, 64)), wantAll) << "a discovery hears every answer";

    // Asking another appliance moves the filter along; a discovery lifts it.
    ASSERT_EQ(SendFrameTo(asksA, macB), RC_OK);
    ASSERT_EQ(SendFrame(asksB), RC_OK);
    SendFromLan(LabEnv("LAB_LAN1_NS"), 1, 'a', cases[0].start);
    SendFromLan(LabEnv("LAB_LAN1_NS"), 1, 'b', cases[1].start);
    usleep(200 * 1000);
    EXPECT_EQ(names(ReceiveAll(asksA, 64)), "b");
    EXPECT_EQ(names(ReceiveAll(asksB, 64)), "ab");
}

TEST_F(OneLan, EmptyAndOversizedDatagramsHoldNoFrame)
{
    TransportPtr t;
    // Each size has to be refused on its own: zero bytes, and two sizes above the 2048 bytes
    // accepted below.
    for (size_t size : {size_t(0), size_t(3000), size_t(2049)}) {
        SendFromLan(LabEnv("LAB_LAN1_NS"), size);
        ByteBuffer* buf = nullptr;
        SenderAddress from{};
        EXPECT_EQ(TransportReceive(t, &buf, &from), RC_BAD_DATA) << size;
        // On RC_BAD_DATA the output buffer stays null, so the caller has nothing to free.
        EXPECT_EQ(buf, nullptr);
    }
    // 2048 bytes is accepted, so it is the largest size these checks show to be allowed.
    SendFromLan(LabEnv("LAB_LAN1_NS"), 2048);
    ByteBuffer* buf = nullptr;
    SenderAddress from{};
    ASSERT_EQ(TransportReceive(t, &buf, &from), RC_OK);
    EXPECT_EQ(BufRemaining(buf), 2048);
    char text[16];
    EXPECT_EQ(std::string(NetFormatIpv4(from.address, text)), LabEnv("LAB_LAN1_ADDR"));
    BufFree(&buf);
}

TEST_F(NoInterface, NoRouteFailsTheSend)
{
    TransportPtr t;
    // With no interface sockets and no route, the send fails with RC_SOCKET instead of falling
    // back quietly, and a receive then just times out.
    EXPECT_EQ(t->interfaceCount, 0);
    EXPECT_EQ(SendFrame(t), RC_SOCKET);
    ByteBuffer* buf = nullptr;
    EXPECT_EQ(TransportReceive(t, &buf, nullptr), RC_TIMEOUT);
}

}  // namespace
