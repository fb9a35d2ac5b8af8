// Helpers for C++ lab tests: programs that scripts/lab runs inside the PC
// namespace of a private network-namespace lab (see docs/lab.md).
//
// A lab test opens real sockets that broadcast to 255.255.255.255, so its
// first act is RequireLabNamespace(): it refuses to run in the machine's own
// namespace. Everything else here starts programs in the lab's namespaces
// (PC or LAN, through `ip netns exec`), runs administration commands
// (`ip`, `ss`) and counts datagrams on a LAN link with tcpdump.
//
// Failures of the environment (a missing LAB_* variable, a program that
// cannot be started) are reported on stderr; RequireLabNamespace and LabEnv
// abort, since no test can go on without them.
#pragma once

#include <string>
#include <vector>

// Aborts with a clear message unless this process runs in a network namespace
// other than the machine's own (that of PID 1) and LAB_ID is set.
void RequireLabNamespace();

// The value of a LAB_* variable; aborts with a clear message when it is unset
// or empty.
std::string LabEnv(const char* name);
// The value of a variable, "" when unset.
std::string LabEnvOptional(const char* name);

// A program started in a lab namespace, in its own process group, stdout and
// stderr appended to a log file in LAB_DIR. Signal/Stop/Kill act on the whole
// group, so helpers the program forks go with it. The destructor stops it.
class LabProcess {
public:
    LabProcess() = default;
    // ns: the namespace name (LAB_LAN1_NS, ...); "" runs it in this process's
    // own namespace. logName: base name of the log file ("" = argv[0]'s base
    // name); a numbered suffix keeps logs of several runs apart.
    LabProcess(const std::string& ns, const std::vector<std::string>& argv,
               const std::string& logName = "");
    ~LabProcess();
    LabProcess(LabProcess&& other) noexcept;
    LabProcess& operator=(LabProcess&& other) noexcept;
    LabProcess(const LabProcess&) = delete;
    LabProcess& operator=(const LabProcess&) = delete;

    int Pid() const { return pid_; }
    bool Running();
    // Sends sig to the process group; false when it has already ended.
    bool Signal(int sig);
    // SIGTERM, up to 2 s to end, then SIGKILL. Returns ExitStatus().
    int Stop();
    // SIGKILL and reap. Returns ExitStatus().
    int Kill();
    // Waits up to timeoutMs (< 0: forever) for the end; true when it ended.
    bool Wait(int timeoutMs);
    // Exit code, 128 + signal number when a signal ended it, 127 when it could
    // not be started, -1 while it runs (or before it was started).
    int ExitStatus() const { return status_; }
    const std::string& LogPath() const { return logPath_; }
    // The log file's current content.
    std::string Log() const;

private:
    void Reset() noexcept;
    bool Reap(bool block);
    void KillStragglers();

    int pid_ = -1;
    int status_ = -1;
    bool groupDone_ = false;
    std::string logPath_;
};

// Runs argv in namespace ns ("" = this one) to its end and returns its exit
// status (as LabProcess::ExitStatus). stdout goes to *output when given, else
// to this process's stdout; stderr passes through.
int RunIn(const std::string& ns, const std::vector<std::string>& argv,
          std::string* output = nullptr);

// Waits until a UDP socket in namespace ns ("" = this one) is bound to port.
bool WaitUdpPort(const std::string& ns, int port, int timeoutMs);

// One datagram as tcpdump -n -e shows it.
struct CapturedDatagram {
    std::string srcMac, dstMac;
    std::string srcAddr, dstAddr;
    int srcPort = 0, dstPort = 0;
    int length = 0;    // UDP payload length
    std::string line;  // the whole tcpdump line
};

// Parses one line of `tcpdump -n -e` output; false for anything but a UDP/IPv4
// datagram line.
bool ParseTcpdumpLine(const std::string& line, CapturedDatagram* out);

// Counts UDP datagrams on one interface of a lab namespace: runs
// `tcpdump -i iface -n -l -e --immediate-mode udp port PORT` there. The
// constructor returns once tcpdump captures (or aborts the test run when it
// cannot start within 10 s).
class UdpCapture {
public:
    UdpCapture(const std::string& ns, const std::string& iface, int port = 8888);
    ~UdpCapture() = default;
    UdpCapture(UdpCapture&&) noexcept = default;
    UdpCapture& operator=(UdpCapture&&) noexcept = default;

    // Everything captured so far.
    std::vector<CapturedDatagram> Datagrams() const;
    // Datagrams whose source / destination address equals src / dst
    // ("" matches any).
    int Count(const std::string& src = "", const std::string& dst = "") const;
    // Waits up to timeoutMs until Count(src, dst) >= n; true when reached.
    bool WaitForCount(int n, int timeoutMs, const std::string& src = "",
                      const std::string& dst = "") const;
    // Ends the capture; what was captured stays readable.
    void Stop();

private:
    LabProcess tcpdump_;
};

// One datagram the library's transport read, as its trace file tells it
// ("Receive on socket [S] from ADDR: LENGTH"): a test that opens the trace
// (TraceOpen) sees what reached the engine, including what it passed over.
struct TracedRead {
    std::string from;
    int length = 0;
};
// The reads a trace file shows, in order; none when the file is missing.
std::vector<TracedRead> TracedReads(const std::string& traceFile);
