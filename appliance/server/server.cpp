// The simulator's event loop: poll over the receive sockets, the control
// socket and a self-pipe for signals, with a timer queue for delayed
// datagrams. Single-threaded: the core is not locked.
#include "server.h"

#include "control.h"
#include "netutil.h"
#include "reqlog.h"
#include "state.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <queue>
#include <vector>

namespace {

// The self-pipe is file-scope because a signal handler cannot reach the `Server`. The handler
// writes one byte, and the event loop ends when it sees it.
int gSignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char c = 1;
    // The pipe is non-blocking, so the handler never blocks even if earlier bytes were not read. A
    // lost byte does not matter because one byte is enough.
    [[maybe_unused]] ssize_t n = write(gSignalPipe[1], &c, 1);
}

// A datagram waiting to be sent. `due` is in monotonic ms, and `alt` asks for the second source
// address.
struct Pending {
    int64_t due;
    uint64_t seq;  // keeps equal-time datagrams in order
    std::vector<uint8_t> bytes;
    bool alt;
    sockaddr_in dest;
    // Combined with `std::greater`, this makes the priority queue a min-heap: the earliest `due`
    // comes out first, and equal times come out by `seq`. For two datagrams due at 1000 with seq 4
    // and 5, seq 4 leaves first.
    bool operator>(const Pending& o) const { return due != o.due ? due > o.due : seq > o.seq; }
};

// All state of one run. `rx` receives commands; `tx` and `alt` send; `timers` holds delayed
// datagrams; `ready` is the FIFO of datagrams waiting for send-buffer space.
struct Server {
    Simulator* sim = nullptr;
    ServerOptions opt;
    int rx = -1, tx = -1, alt = -1, control = -1, logFd = -1;
    std::priority_queue<Pending, std::vector<Pending>, std::greater<Pending>> timers;
    std::deque<Pending> ready;
    // Given to every queued datagram, delayed or not, so the queue order follows the order of
    // queuing.
    uint64_t seq = 0;
    uint64_t sent = 0, sendErrors = 0;
};

sockaddr_in Broadcast()
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(8888);
    sa.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    return sa;
}

// Each entry is one `write` of a whole line. The result is not checked, and nothing is written
// when no log is open.
void WriteLog(Server& s, const LogEntry& e)
{
    if (s.logFd < 0)
        return;
    const std::string line = LogLine(e, WallMs());
    [[maybe_unused]] ssize_t n = write(s.logFd, line.data(), line.size());
}

void Save(Server& s, const Appliance* a)
{
    if (s.opt.stateDir.empty())
        return;
    // `AtomicWriteFile` returns an errno-style code, which is printed with `strerror`. The server
    // keeps running after a failed save.
    const int32_t rc = AtomicWriteFile(StatePath(s.opt.stateDir, a), StateSerialize(a), 0600);
    if (rc != 0)
        std::fprintf(stderr, "cvappliance: saving %s failed: %s\n",
                     FormatMac(a->mac, MacCase::Lower).c_str(), std::strerror(rc));
}

void Queue(Server& s, int64_t now, Outgoing&& o, const sockaddr_in& dest)
{
    // `due` is `now` plus the delay. With now = 1000 and delayMs = 6000, the datagram is due at
    // 7000 and waits in `timers`; a delay of 0 goes straight to `ready`.
    Pending p{now + o.delayMs, s.seq++, std::move(o.bytes), o.altSource, dest};
    if (o.delayMs > 0)
        s.timers.push(std::move(p));
    else
        s.ready.push_back(std::move(p));
}

// Sends what is ready until the socket's buffer is full.
void Flush(Server& s)
{
    // The queue is sent strictly in order. On a full buffer the front datagram stays put for a
    // later `Flush`, and EINTR retries the same datagram. Any other error counts it and drops it,
    // so one bad datagram cannot block the rest.
    while (!s.ready.empty()) {
        Pending& p = s.ready.front();
        // Without a second socket, `alt` datagrams leave from `tx` like any other.
        const int fd = p.alt && s.alt >= 0 ? s.alt : s.tx;
        const ssize_t n = sendto(fd, p.bytes.data(), p.bytes.size(), 0,
                                 reinterpret_cast<const sockaddr*>(&p.dest), sizeof p.dest);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS))
            return;  // wait for POLLOUT
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ++s.sendErrors;
            if (!s.opt.quiet)
                std::fprintf(stderr, "cvappliance: send: %s\n", std::strerror(errno));
        } else {
            ++s.sent;
        }
        s.ready.pop_front();
    }
}

void OnDatagram(Server& s, const uint8_t* bytes, int32_t length, const sockaddr_in& from)
{
    const int64_t now = NowMs();
    DatagramResult r;
    SimulatorHandle(s.sim, bytes, length, from.sin_addr.s_addr, now, &r);
    // A datagram the core could not parse is only logged and produces no reply.
    if (r.unparsed) {
        WriteLog(s, r.log);
        return;
    }
    // One destination serves all replies to this datagram: the broadcast address, or the sender's
    // address and port with `--unicast`.
    sockaddr_in dest = Broadcast();
    if (s.opt.unicast) {
        dest = from;
    }
    // Several appliances may answer one datagram. Each gets its log line and a save when its store
    // changed, and its replies are queued in order.
    for (Handled& h : r.handled) {
        WriteLog(s, h.outcome.log);
        if (h.outcome.stateChanged)
            Save(s, h.appliance);
        for (Outgoing& o : h.outcome.out)
            Queue(s, now, std::move(o), dest);
    }
}

// One datagram per wake-up, its reply sent at once: the loop's next call is
// then the poll that sleeps, where draining would first ask for a datagram
// that is not there. A burst costs one poll that returns at once per
// datagram instead.
void ReadSocket(Server& s, int fd)
{
    // `MSG_TRUNC` makes `recvfrom` return the datagram's real length even when it exceeds `buf`.
    // The length is clamped before use, so a 5000-byte datagram reaches the core as its first 4096
    // bytes.
    uint8_t buf[4096];
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n =
        recvfrom(fd, buf, sizeof buf, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromLen);
    // The sockets are non-blocking, so a wake-up with nothing to read returns EAGAIN here and is
    // ignored.
    if (n < 0)
        return;
    // A datagram larger than a frame can be is still logged as unreadable.
    OnDatagram(s, buf, int32_t(n > ssize_t(sizeof buf) ? ssize_t(sizeof buf) : n), from);
    Flush(s);
}

void OnControl(Server& s)
{
    // The accepted connection is blocking. The 2-second timeouts cap how long one stalled client
    // can hold up the single-threaded loop on each read or write.
    const int c = accept4(s.control, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0)
        return;
    timeval tv{2, 0};
    setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    std::string request;
    char buf[4096];
    // Reading stops at the first newline, at 1 MiB, or on end of file, error or timeout. Whatever
    // arrived is handed to `ControlExecute` even if it is incomplete.
    while (request.find('\n') == std::string::npos && request.size() < (1 << 20)) {
        const ssize_t n = read(c, buf, sizeof buf);
        if (n <= 0)
            break;
        request.append(buf, size_t(n));
    }
    const int64_t now = NowMs();
    ControlEffects fx;
    const std::string answer = ControlExecute(s.sim, request, now, &fx);
    for (Appliance* a : fx.changed)
        Save(s, a);
    // Datagrams from control commands are always broadcast without delay, whatever `--unicast`
    // says.
    for (auto& [a, bytes] : fx.send)
        Queue(s, now, Outgoing{std::move(bytes), 0, false}, Broadcast());
    size_t done = 0;
    while (done < answer.size()) {
        const ssize_t n = write(c, answer.data() + done, answer.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    // Closing the connection is what ends the client's read-until-EOF loop in `RunCtl`.
    close(c);
}

int OpenControl(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof sa.sun_path) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    std::memcpy(sa.sun_path, path.c_str(), path.size() + 1);
    // The unlink removes a socket file left by an earlier run. Without it, `bind` would fail
    // because the path exists.
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    // The socket is restricted to its owner after binding. The `chmod` result is not checked.
    chmod(path.c_str(), 0600);
    return fd;
}

}  // namespace

int ServerRun(Simulator* sim, const ServerOptions& options)
{
    Server s;
    s.sim = sim;
    s.opt = options;
    std::string error;
    if (s.opt.bindAddr.empty())
        s.opt.bindAddr = FirstInterfaceAddress();
    if (s.opt.bindAddr.empty()) {
        std::fprintf(stderr, "cvappliance: no IPv4 interface is up; give --bind\n");
        return 1;
    }
    // The sockets open in order, and each open runs only if the previous one succeeded. `error`
    // therefore holds the message of the first failure.
    s.rx = OpenUdpSocket("0.0.0.0", 8888, s.opt.bufferBytes, &error);
    if (s.rx >= 0)
        s.tx = OpenUdpSocket(s.opt.bindAddr, 8888, s.opt.bufferBytes, &error);
    if (s.tx >= 0 && !s.opt.bind2Addr.empty())
        s.alt = OpenUdpSocket(s.opt.bind2Addr, 8888, s.opt.bufferBytes, &error);
    if (s.rx < 0 || s.tx < 0 || (!s.opt.bind2Addr.empty() && s.alt < 0)) {
        std::fprintf(stderr, "cvappliance: %s\n", error.c_str());
        return 1;
    }
    // The filter goes on `rx` only. `tx`, bound to the same port, is also polled for input, and
    // whatever arrives there is read and handled too.
    if (!DropRepliesInKernel(s.rx) && !s.opt.quiet)
        std::fprintf(stderr, "cvappliance: no reply filter (%s); own replies are read back\n",
                     std::strerror(errno));
    if (!s.opt.logPath.empty()) {
        // With "-", the log is a `dup` of stdout, so closing `logFd` at the end leaves stdout
        // open.
        s.logFd = s.opt.logPath == "-"
            ? dup(1)
            : open(s.opt.logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (s.logFd < 0) {
            std::fprintf(stderr, "cvappliance: cannot open the log %s: %s\n", s.opt.logPath.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    if (!s.opt.controlPath.empty()) {
        s.control = OpenControl(s.opt.controlPath);
        if (s.control < 0) {
            std::fprintf(stderr, "cvappliance: cannot open the control socket %s\n",
                         s.opt.controlPath.c_str());
            return 1;
        }
    }
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    // `sa_flags` is 0, so there is no `SA_RESTART`. `poll` returns EINTR on a signal, that is
    // treated as harmless, and the byte in the pipe then ends the loop.
    struct sigaction sa { };
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A ctl client that hangs up before the answer would otherwise kill the process with SIGPIPE;
    // with SIGPIPE ignored, `write` returns EPIPE instead.
    signal(SIGPIPE, SIG_IGN);

    if (!s.opt.quiet)
        std::fprintf(stderr, "cvappliance: %zu appliance(s), replies from %s%s\n",
                     sim->appliances.size(), s.opt.bindAddr.c_str(),
                     s.opt.unicast ? " (unicast)" : " to 255.255.255.255:8888");

    // The order is fixed: [0] is the signal pipe, [1] is `rx`, [2] is `tx`, and [3] is `alt` when
    // it exists. The `events` updates below index them directly.
    std::vector<pollfd> fds = {{gSignalPipe[0], POLLIN, 0}, {s.rx, POLLIN, 0}, {s.tx, POLLIN, 0}};
    if (s.alt >= 0)
        fds.push_back({s.alt, POLLIN, 0});
    if (s.control >= 0)
        fds.push_back({s.control, POLLIN, 0});
    for (;;) {
        const int64_t now = NowMs();
        // Timers that are due move to `ready` in heap order, so equal times keep their `seq`
        // order.
        while (!s.timers.empty() && s.timers.top().due <= now) {
            s.ready.push_back(s.timers.top());
            s.timers.pop();
        }
        Flush(s);
        // With no timers, `poll` sleeps until some descriptor is ready. Otherwise it sleeps until
        // the earliest due time: due 7000 at now 6995 gives 5 ms, and an overdue timer gives 0.
        int timeout = -1;
        if (!s.timers.empty())
            timeout = int(std::max<int64_t>(0, s.timers.top().due - now));
        // POLLOUT is asked for only while datagrams wait. A writable socket would otherwise wake
        // `poll` at once on every pass.
        const short outEvents = s.ready.empty() ? 0 : POLLOUT;
        fds[2].events = short(POLLIN | outEvents);
        if (s.alt >= 0)
            fds[3].events = short(POLLIN | outEvents);
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            break;
        // The pipe is never drained, since the loop ends on the first byte.
        if (fds[0].revents & POLLIN)
            break;
        for (size_t i = 1; i < fds.size(); ++i) {
            // POLLOUT alone dispatches nothing here; the `Flush` at the top of the next pass does
            // the sending. POLLERR goes to the read path so that `recvfrom` takes the socket
            // error.
            if (!(fds[i].revents & (POLLIN | POLLERR)))
                continue;
            if (fds[i].fd == s.control)
                OnControl(s);
            else
                ReadSocket(s, fds[i].fd);
        }
    }
    // Only `ready` is sent here. Datagrams still waiting in `timers` at shutdown are never sent.
    Flush(s);
    if (!s.opt.quiet)
        std::fprintf(stderr, "cvappliance: stopping; %llu datagram(s) sent, %llu send error(s)\n",
                     static_cast<unsigned long long>(s.sent),
                     static_cast<unsigned long long>(s.sendErrors));
    // Removes the socket file so a later run or a ctl client does not find a stale path.
    if (!s.opt.controlPath.empty())
        unlink(s.opt.controlPath.c_str());
    for (int fd : {s.rx, s.tx, s.alt, s.control, s.logFd})
        if (fd >= 0)
            close(fd);
    return 0;
}
