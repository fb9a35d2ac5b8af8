// The socket transport on real links: which sockets open, where each
// request goes out, what a receive returns.
#include "lab_support.h"
#include "netplatform.h"
#include "trace.h"
#include "transport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct TransportPtr {
    Transport* t = TransportOpen();
    ~TransportPtr() { TransportClose(&t); }
    Transport* operator->() const { return t; }
    operator Transport*() const { return t; }
};

// A 14-byte frame to send.
ByteBuffer* Frame()
{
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

// Sends one raw UDP datagram from a LAN namespace to the broadcast address,
// port 8888: `start`, then `size` bytes `fill`.
void SendFromLan(const std::string& ns, size_t size, char fill = 'x', const std::string& start = "")
{
    std::ostringstream code;
    code << "import socket;s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM);"
         << "s.setsockopt(socket.SOL_SOCKET,socket.SO_BROADCAST,1);"
         << "s.sendto(b'" << start << "'+b'" << fill << "'*" << size
         << ",('255.255.255.255',8888))";
    ASSERT_EQ(RunIn(ns, {"/usr/bin/python3", "-c", code.str()}), 0);
}

std::string TraceText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Lab : public testing::Test {
protected:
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
    EXPECT_TRUE(lan1.WaitForCount(2, 3000, LabEnv("LAB_PC_ADDR1"), "255.255.255.255"));
    EXPECT_TRUE(lan2.WaitForCount(2, 3000, LabEnv("LAB_PC_ADDR2"), "255.255.255.255"));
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
    for (const auto& cmd : setup)
        ASSERT_EQ(RunIn("", cmd), 0);
    const std::string trace = LabEnv("LAB_DIR") + "/transport.trace";
    ASSERT_EQ(TraceOpen(trace.c_str()), 0);
    {
        TransportPtr t;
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
        auto ip = [](const char* s) {
            in_addr a{};
            inet_pton(AF_INET, s, &a);
            return a.s_addr;
        };
        *out = {{1, true, true, ip("127.0.0.1")},   {2, true, true, ip("224.0.0.1")},
                {3, true, true, ip("0.0.0.0")},     {4, true, false, 0},
                {5, true, true, ip("169.254.1.1")}, {6, false, true, ip("10.9.9.9")}};
        return 0;
    });
    {
        TransportPtr t;
        EXPECT_EQ(t->interfaceCount, 1) << "only 169.254.1.1";
    }
    NetSetAdapterQuery(nullptr);
}

TEST_F(AddressChange, NextSendReopensInterfaceSockets)
{
    UdpCapture lan2(LabEnv("LAB_LAN2_NS"), LabEnv("LAB_LAN2_IF"));
    TransportPtr t;
    ASSERT_EQ(t->interfaceCount, 1);
    ASSERT_EQ(
        RunIn("",
              {"ip", "addr", "add", LabEnv("LAB_PC_ADDR2") + "/24", "dev", LabEnv("LAB_PC_IF2")}),
        0);
    usleep(100 * 1000);
    ASSERT_EQ(SendFrame(t), RC_OK);
    EXPECT_EQ(t->interfaceCount, 2) << "reopened before sending";
    EXPECT_TRUE(lan2.WaitForCount(1, 3000, LabEnv("LAB_PC_ADDR2")));
}

TEST_F(OneLan, FallbackOnlyWhenNoAdapterList)
{
    UdpCapture lan1(LabEnv("LAB_LAN1_NS"), LabEnv("LAB_LAN1_IF"));
    NetSetAdapterQuery([](std::vector<NetAdapter>*) { return -1; });
    TransportPtr t;
    NetSetAdapterQuery(nullptr);
    ASSERT_EQ(t->interfaceCount, 0);
    ASSERT_EQ(SendFrame(t), RC_OK);
    EXPECT_TRUE(lan1.WaitForCount(1, 3000));
    usleep(300 * 1000);
    EXPECT_EQ(lan1.Count(), 1) << "once, through the fallback socket";
}

TEST_F(OneLan, WaitingDatagramIsDrainedBeforeASend)
{
    TransportPtr t;
    SendFromLan(LabEnv("LAB_LAN1_NS"), 20, 's');
    usleep(200 * 1000);
    ASSERT_EQ(SendFrame(t), RC_OK);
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
    ASSERT_EQ(SendFrame(t), RC_OK);                       // our own broadcast, back at once
    SendFromLan(LabEnv("LAB_LAN1_NS"), 16, 'c', "OBCC");  // another PC's command
    SendFromLan(LabEnv("LAB_LAN1_NS"), 16, 'r', "OBCR");  // an answer
    ByteBuffer* buf = nullptr;
    ASSERT_EQ(TransportReceive(t, &buf, nullptr), RC_OK);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf->data), 5), "OBCRr")
        << "the first datagram read is the answer";
    BufFree(&buf);
    EXPECT_EQ(TransportReceive(t, &buf, nullptr), RC_TIMEOUT);
}

TEST_F(OneLan, EmptyAndOversizedDatagramsHoldNoFrame)
{
    TransportPtr t;
    for (size_t size : {size_t(0), size_t(3000), size_t(2049)}) {
        SendFromLan(LabEnv("LAB_LAN1_NS"), size);
        ByteBuffer* buf = nullptr;
        SenderAddress from{};
        EXPECT_EQ(TransportReceive(t, &buf, &from), RC_BAD_DATA) << size;
        EXPECT_EQ(buf, nullptr);
    }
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
    EXPECT_EQ(t->interfaceCount, 0);
    EXPECT_EQ(SendFrame(t), RC_SOCKET);
    ByteBuffer* buf = nullptr;
    EXPECT_EQ(TransportReceive(t, &buf, nullptr), RC_TIMEOUT);
}

}  // namespace
