// The lab support library, inside a one-lan lab: programs in namespaces,
// their exit status and logs, group stop, port waiting and datagram counting.
#include "lab_support.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace {

// Reads /proc/<pid>/stat, where the state letter follows the ") " that closes the command name.
// rfind finds the last one, in case the name itself contains ") ". For "1234 (sleep) S ...",
// text[close + 2] is 'S' and the result is true. An unreadable file gives empty text and false,
// and a zombie ('Z') also counts as not alive.
bool ProcessAlive(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(") ");
    return close != std::string::npos && text[close + 2] != 'Z';
}

// Polls the file every 10 ms and returns the first positive integer in it, or -1 if none appears.
int ReadPid(const std::string& path)
{
    // Up to 10 s: a loaded CI machine may start the shell slowly.
    for (int i = 0; i < 1000; ++i) {
        std::ifstream in(path);
        int pid = 0;
        // The file may exist but still be empty while the shell writes it; then the read fails and
        // the loop tries again.
        if (in >> pid && pid > 0)
            return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// Sends one datagram from this process (the PC namespace).
void SendUdp(const std::string& bindAddr, const std::string& to, int port, const std::string& data)
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, bindAddr.c_str(), &local.sin_addr);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    sockaddr_in dst{};
    dst.sin_family = AF_INET;
    dst.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, to.c_str(), &dst.sin_addr);
    EXPECT_EQ(sendto(s, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&dst), sizeof dst),
              static_cast<ssize_t>(data.size()));
    close(s);
}

// A process ended by a signal reports 128 plus the signal number, like a shell: 143 for SIGTERM,
// 137 for SIGKILL.
TEST(LabProcess, ReportsExitStatus)
{
    struct Case {
        const char* script;
        int status;
    } cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"kill -TERM $$", 128 + SIGTERM},
        {"kill -KILL $$", 128 + SIGKILL},
    };
    for (const Case& c : cases) {
        LabProcess p("", {"sh", "-c", c.script});
        ASSERT_TRUE(p.Wait(5000)) << c.script;
        EXPECT_EQ(p.ExitStatus(), c.status) << c.script;
        EXPECT_FALSE(p.Running()) << c.script;
        // Once the process has ended there is nothing to signal, so Signal reports false.
        EXPECT_FALSE(p.Signal(SIGTERM)) << c.script;
    }
}

// A program that cannot be executed reports 127, the shell's status for "command not found", and
// is not running.
TEST(LabProcess, ProgramThatCannotStartReports127)
{
    LabProcess p("", {"/nonexistent/program"});
    EXPECT_FALSE(p.Running());
    EXPECT_EQ(p.ExitStatus(), 127);
}

TEST(LabProcess, StopEscalatesToKillAndTakesTheWholeGroup)
{
    // Both the shell and its child ignore SIGTERM: only SIGKILL to the group
    // ends them.
    const std::string pidFile = LabEnv("LAB_DIR") + "/stop-child.pid";
    // The child's pid is written to pidFile so the test can check it after the shell is gone. wait
    // keeps the shell alive as long as sleep runs.
    LabProcess p("", {"sh", "-c", "trap '' TERM; sleep 300 & echo $! > " + pidFile + "; wait"});
    int child = ReadPid(pidFile);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(p.Running());
    // 137 shows that SIGTERM did not end the shell and the kill followed.
    EXPECT_EQ(p.Stop(), 128 + SIGKILL);
    // The child was never signalled on its own, so its end shows that the kill went to the whole
    // process group.
    EXPECT_FALSE(ProcessAlive(child));
}

TEST(LabProcess, StopEndsAGracefulProgramWithTerm)
{
    LabProcess p("", {"sleep", "300"});
    EXPECT_TRUE(p.Running());
    // A program that honours SIGTERM stops there, with 128 + 15.
    EXPECT_EQ(p.Stop(), 128 + SIGTERM);
}

// Moving hands the process over and leaves the source with pid -1. When the scope closes, only c
// still owns the process, and its destructor ends it.
TEST(LabProcess, DestructorAndMoveLeaveNoProcess)
{
    int pid = -1;
    {
        LabProcess a("", {"sleep", "300"});
        pid = a.Pid();
        LabProcess b(std::move(a));
        EXPECT_EQ(a.Pid(), -1);
        EXPECT_EQ(b.Pid(), pid);
        LabProcess c;
        c = std::move(b);
        EXPECT_TRUE(c.Running());
    }
    // By now all three objects are destroyed; the sleep must be gone, not a zombie.
    EXPECT_FALSE(ProcessAlive(pid));
}

TEST(LabProcess, RunsInTheNamedNamespaceWithItsOwnLog)
{
    const std::string cmd = "ip -o -4 addr show";
    // Both processes ask for the log name "addr". The second gets "addr.2.log" instead of
    // overwriting the first.
    LabProcess first(LabEnv("LAB_LAN1_NS"), {"sh", "-c", cmd}, "addr");
    LabProcess second(LabEnv("LAB_LAN1_NS"), {"sh", "-c", cmd}, "addr");
    ASSERT_TRUE(first.Wait(5000));
    ASSERT_TRUE(second.Wait(5000));
    EXPECT_EQ(first.ExitStatus(), 0);
    EXPECT_EQ(first.LogPath(), LabEnv("LAB_DIR") + "/addr.log");
    EXPECT_EQ(second.LogPath(), LabEnv("LAB_DIR") + "/addr.2.log");
    // The LAN1 address shows with /24 and the PC address does not, so the command ran inside
    // LAN1's namespace.
    EXPECT_NE(first.Log().find(LabEnv("LAB_LAN1_ADDR") + "/24"), std::string::npos) << first.Log();
    EXPECT_EQ(first.Log().find(LabEnv("LAB_PC_ADDR1")), std::string::npos) << first.Log();
}

TEST(RunIn, ReturnsStatusAndCapturesStdout)
{
    std::string out;
    // Only stdout is captured: "noise" went to stderr and is not in out.
    EXPECT_EQ(RunIn("", {"sh", "-c", "echo hello; echo noise >&2; exit 4"}, &out), 4);
    EXPECT_EQ(out, "hello\n");

    EXPECT_EQ(RunIn(LabEnv("LAB_LAN1_NS"),
                    {"ip", "-o", "-4", "addr", "show", "dev", LabEnv("LAB_LAN1_IF")}, &out),
              0);
    EXPECT_NE(out.find(LabEnv("LAB_LAN1_ADDR") + "/24"), std::string::npos) << out;

    // out held the ip output before this call; it comes back empty, so a failed start resets it.
    EXPECT_EQ(RunIn("", {"/nonexistent/program"}, &out), 127);
    EXPECT_EQ(out, "");
}

// WaitUdpPort follows the current binding in the given namespace. It is false before the bind,
// true while python holds the port, false for another port or for the PC namespace (""), and false
// again after the listener stops.
TEST(WaitUdpPort, FollowsABoundSocket)
{
    const std::string ns = LabEnv("LAB_LAN1_NS");
    EXPECT_FALSE(WaitUdpPort(ns, 8888, 100));
    LabProcess listener(ns,
                        {"python3", "-c",
                         "import socket, time\n"
                         "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                         "s.bind(('0.0.0.0', 8888))\n"
                         "time.sleep(300)\n"},
                        "listener");
    EXPECT_TRUE(WaitUdpPort(ns, 8888, 5000)) << listener.Log();
    EXPECT_FALSE(WaitUdpPort(ns, 8889, 100));
    EXPECT_FALSE(WaitUdpPort("", 8888, 100)) << "the port is bound in LAN1, not in the PC";
    listener.Stop();
    EXPECT_FALSE(WaitUdpPort(ns, 8888, 100));
}

TEST(UdpCapture, CountsDatagramsBySourceAndDestination)
{
    const std::string pc = LabEnv("LAB_PC_ADDR1");
    const std::string lan = LabEnv("LAB_LAN1_ADDR");
    UdpCapture capture(LabEnv("LAB_LAN1_NS"), LabEnv("LAB_LAN1_IF"));
    EXPECT_EQ(capture.Count(), 0);

    // Three 4-byte broadcasts, "req0" to "req2", which are the lengths checked below.
    for (int i = 0; i < 3; ++i)
        SendUdp("0.0.0.0", "255.255.255.255", 8888, "req" + std::to_string(i));
    SendUdp(pc, lan, 8888, "unicast");
    // Goes to port 9999, which the capture does not count.
    SendUdp("0.0.0.0", "255.255.255.255", 9999, "other port");

    EXPECT_TRUE(capture.WaitForCount(3, 5000, pc, "255.255.255.255"));
    EXPECT_TRUE(capture.WaitForCount(1, 5000, pc, lan));
    // The last datagram went out after the others: once it would have shown,
    // the count is final. Port 9999 is outside the capture.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(capture.Count(), 4);
    EXPECT_EQ(capture.Count("", "255.255.255.255"), 3);
    // Counts with LAN1 as the source; nothing was sent from there.
    EXPECT_EQ(capture.Count(lan), 0);

    std::vector<CapturedDatagram> all = capture.Datagrams();
    ASSERT_EQ(all.size(), 4u);
    // Datagrams come in arrival order, so all[0] is "req0" and all[3] is the 7-byte unicast, which
    // goes to LAN1's own MAC.
    EXPECT_EQ(all[0].dstMac, "ff:ff:ff:ff:ff:ff");
    EXPECT_EQ(all[0].dstPort, 8888);
    EXPECT_EQ(all[0].length, 4);
    EXPECT_EQ(all[3].length, 7);
    EXPECT_NE(all[3].dstMac, "ff:ff:ff:ff:ff:ff");

    capture.Stop();
    SendUdp("0.0.0.0", "255.255.255.255", 8888, "after stop");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // After Stop the capture takes no more datagrams, so the count stays at 4.
    EXPECT_EQ(capture.Count(), 4);
}

TEST(ParseTcpdumpLine, ReadsUdpLinesOnly)
{
    struct Case {
        const char* line;
        bool ok;
        const char* src;
        int srcPort;
        const char* dst;
        int dstPort;
        int length;
    } cases[] = {
        {"09:15:48.564404 82:e7:0b:8d:8b:7e > ff:ff:ff:ff:ff:ff, ethertype IPv4 (0x0800), "
         "length 47: 10.190.190.1.45187 > 255.255.255.255.8888: UDP, length 5",
         true, "10.190.190.1", 45187, "255.255.255.255", 8888, 5},
        {"09:15:48.792807 82:e7:0b:8d:8b:7e > da:2b:26:8a:a0:04, ethertype IPv4 (0x0800), "
         "length 1514: 10.190.190.1.47569 > 10.190.190.2.8888: UDP, length 5000",
         true, "10.190.190.1", 47569, "10.190.190.2", 8888, 5000},
        {"09:15:48.792783 82:e7:0b:8d:8b:7e > ff:ff:ff:ff:ff:ff, ethertype ARP (0x0806), "
         "length 42: Request who-has 10.190.190.2 tell 10.190.190.1, length 28",
         false, "", 0, "", 0, 0},
        {"listening on cvl058c90l1, link-type EN10MB (Ethernet), snapshot length 262144 bytes",
         false, "", 0, "", 0, 0},
        {"2 packets captured", false, "", 0, "", 0, 0},
        {"", false, "", 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        CapturedDatagram d;
        ASSERT_EQ(ParseTcpdumpLine(c.line, &d), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(d.srcMac, "82:e7:0b:8d:8b:7e");
        EXPECT_EQ(d.srcAddr, c.src);
        EXPECT_EQ(d.srcPort, c.srcPort);
        EXPECT_EQ(d.dstAddr, c.dst);
        EXPECT_EQ(d.dstPort, c.dstPort);
        EXPECT_EQ(d.length, c.length);
        EXPECT_EQ(d.line, c.line);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The guard runs before gtest starts, so no case runs outside a lab.
    RequireLabNamespace();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
