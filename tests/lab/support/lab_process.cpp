// Programs in lab namespaces: LabProcess (background, own process group, log
// in LAB_DIR), RunIn (to completion, stdout captured) and WaitUdpPort.
//
// Programs start through posix_spawnp, which is safe in a test process that
// already runs threads, and through `ip netns exec NS` when a namespace is
// named. A LabProcess leads its own process group so that stopping it also
// stops whatever it forked; the group id is its pid.
#include "lab_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Children get the test process's current environment through this, so variables set before
// spawning (for example CVCOM_REGISTRY) reach them.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// With no namespace the program runs as given; otherwise it is wrapped, so {"ss", "-Hulpn"} in
// namespace ns becomes {"ip", "netns", "exec", ns, "ss", "-Hulpn"}.
std::vector<std::string> InNamespace(const std::string& ns, const std::vector<std::string>& argv)
{
    if (ns.empty())
        return argv;
    std::vector<std::string> full{"ip", "netns", "exec", ns};
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
}

// Shell-style result: a normal exit gives its code, death by a signal gives 128 plus the signal
// (SIGKILL, 9, gives 137), and anything else gives -1.
int StatusOf(int wstatus)
{
    if (WIFEXITED(wstatus))
        return WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus))
        return 128 + WTERMSIG(wstatus);
    return -1;
}

// Starts argv with stdin from /dev/null and stdout/stderr on the given
// descriptors (-1: inherited). Returns the pid, or -1 with errno's text on
// stderr.
pid_t Spawn(const std::vector<std::string>& argv, int outFd, int errFd, bool ownGroup)
{
    // The pointers refer to argv's own strings; posix_spawnp wants a null-terminated array of
    // char*, hence the const_cast and the trailing nullptr.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // Stdin comes from /dev/null so a child never reads the test's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);

    // Default dispositions and an empty mask, whatever the test runner set.
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Without these flags the mask and default dispositions above would be ignored.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 makes the child's process group id equal to its pid, which is what kill(-pid_,
        // ...) in the LabProcess methods relies on.
        posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);

    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno, so rc is what strerror gets.
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        std::fprintf(stderr, "lab support: cannot start %s: %s\n", args[0], std::strerror(rc));
        return -1;
    }
    return pid;
}

// Creates LAB_DIR/<base>.log, or <base>.2.log, ... when taken.
int OpenLog(const std::string& base, std::string* path)
{
    const std::string dir = LabEnv("LAB_DIR");
    // O_EXCL makes each attempt fail with EEXIST when the name is taken, moving on to base.2.log,
    // base.3.log and so on up to 9999; any other error returns -1 at once with errno set.
    for (int n = 1; n < 10000; ++n) {
        *path = dir + "/" + base + (n == 1 ? "" : "." + std::to_string(n)) + ".log";
        int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

LabProcess::LabProcess(const std::string& ns, const std::vector<std::string>& argv,
                       const std::string& logName)
{
    if (argv.empty()) {
        std::fprintf(stderr, "lab support: LabProcess without a program\n");
        // 127 marks a program that never started; since status_ is then non-negative, Reap,
        // Running and Stop treat it as already finished.
        status_ = 127;
        return;
    }
    // On failure logPath_ still holds the last name tried, which the message reports.
    int fd = OpenLog(logName.empty() ? BaseName(argv[0]) : logName, &logPath_);
    if (fd < 0) {
        std::fprintf(stderr, "lab support: cannot create %s: %s\n", logPath_.c_str(),
                     std::strerror(errno));
        status_ = 127;
        return;
    }
    pid_ = Spawn(InNamespace(ns, argv), fd, fd, true);
    // The child has its own copies on descriptors 1 and 2, so the parent's copy can be closed at
    // once.
    close(fd);
    if (pid_ < 0)
        status_ = 127;
}

LabProcess::~LabProcess() { Stop(); }

LabProcess::LabProcess(LabProcess&& other) noexcept
    : pid_(other.pid_), status_(other.status_), groupDone_(other.groupDone_),
      logPath_(std::move(other.logPath_))
{
    // Leaving the source with pid -1 makes its destructor's Stop do nothing.
    other.Reset();
}

LabProcess& LabProcess::operator=(LabProcess&& other) noexcept
{
    if (this != &other) {
        // The process this object held is stopped before it takes over the other's.
        Stop();
        pid_ = other.pid_;
        status_ = other.status_;
        groupDone_ = other.groupDone_;
        logPath_ = std::move(other.logPath_);
        other.Reset();
    }
    return *this;
}

void LabProcess::Reset() noexcept
{
    pid_ = -1;
    status_ = -1;
    groupDone_ = false;
    logPath_.clear();
}

bool LabProcess::Reap(bool block)
{
    // Nothing to wait for when the program never started or its status is already recorded.
    if (pid_ < 0 || status_ >= 0)
        return true;
    int wstatus = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &wstatus, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    // Any other r is -1 (for instance ECHILD), recorded as 127 so later calls see the process as
    // finished.
    status_ = r == pid_ ? StatusOf(wstatus) : 127;
    return true;
}

// Polling without blocking also records the exit status once the leader has ended.
bool LabProcess::Running() { return pid_ > 0 && !Reap(false); }

bool LabProcess::Signal(int sig)
{
    if (!Running())
        return false;
    // A negative pid signals the whole process group, not just the leader.
    return kill(-pid_, sig) == 0;
}

bool LabProcess::Wait(int timeoutMs)
{
    // A negative timeout waits without limit; otherwise the leader is polled every 5 ms until the
    // deadline.
    if (timeoutMs < 0)
        return Reap(true);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Reap(false)) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int LabProcess::Stop()
{
    // SIGTERM goes to the group with 2 s of grace, then SIGKILL; if the leader had already ended,
    // Signal is false and only the stragglers are killed.
    if (Signal(SIGTERM) && !Wait(2000))
        return Kill();
    KillStragglers();
    return status_;
}

int LabProcess::Kill()
{
    // Only a leader not yet reaped is killed and then waited for.
    if (pid_ > 0 && status_ < 0) {
        kill(-pid_, SIGKILL);
        Reap(true);
    }
    KillStragglers();
    return status_;
}

void LabProcess::KillStragglers()
{
    // Once, right after the leader ended: later the group id may be reused.
    if (pid_ > 0 && status_ >= 0 && !groupDone_) {
        // Signal 0 probes the group: ESRCH means no member is left; 200 rounds of 10 ms give the 2
        // s.
        kill(-pid_, SIGKILL);
        groupDone_ = true;
        // SIGKILL lands asynchronously: wait (up to 2 s) until no member of
        // the group is left, so callers may rely on it being gone.
        for (int i = 0; i < 200 && !(kill(-pid_, 0) != 0 && errno == ESRCH); ++i)
            usleep(10 * 1000);
    }
}

std::string LabProcess::Log() const
{
    // An unopened file yields an empty string.
    std::ifstream in(logPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int RunIn(const std::string& ns, const std::vector<std::string>& argv, std::string* output)
{
    if (argv.empty())
        return 127;
    int pipeFds[2] = {-1, -1};
    // The pipe exists only when output is wanted; its write end is duplicated onto the child's
    // stdout, which survives exec.
    if (output && pipe2(pipeFds, O_CLOEXEC) != 0)
        return 127;
    pid_t pid = Spawn(InNamespace(ns, argv), output ? pipeFds[1] : -1, -1, false);
    if (output) {
        // The parent must close its write end, or read would never see end of file.
        close(pipeFds[1]);
        output->clear();
        char buf[4096];
        for (;;) {
            // Draining before waitpid keeps a child with more output than the pipe holds from
            // blocking; EINTR retries, any other error ends the loop.
            ssize_t n = read(pipeFds[0], buf, sizeof buf);
            if (n > 0)
                output->append(buf, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                break;
        }
        close(pipeFds[0]);
    }
    // A failed spawn still had its pipe drained (end of file at once) before 127 is returned.
    if (pid < 0)
        return 127;
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR)
            return 127;
    }
    return StatusOf(wstatus);
}

bool WaitUdpPort(const std::string& ns, int port, int timeoutMs)
{
    const std::string suffix = ":" + std::to_string(port);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::string out;
        if (RunIn(ns, {"ss", "-Hulpn"}, &out) == 0) {
            std::istringstream lines(out);
            std::string line;
            while (std::getline(lines, line)) {
                // State Recv-Q Send-Q Local:Port Peer:Port Process
                std::istringstream fields(line);
                std::string state, recvQ, sendQ, local;
                if (fields >> state >> recvQ >> sendQ >> local && local.size() > suffix.size() &&
                    local.compare(local.size() - suffix.size(), suffix.size(), suffix) == 0)
                    return true;
            }
        }
        // The deadline is checked after each try, so a zero timeout still makes one attempt; tries
        // are 50 ms apart.
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
