// The controlling terminal, /dev/tty, opened for one question and closed again.
#include "terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Opens /dev/tty for reading and writing on construction and closes it on destruction; without a
// controlling terminal the open fails and ok is false.
class Terminal {
public:
    Terminal() : fd_(::open("/dev/tty", O_RDWR | O_CLOEXEC)) { }
    ~Terminal()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool ok() const { return fd_ >= 0; }
    void Write(const std::string& s)
    {
        size_t done = 0;
        while (done < s.size()) {
            // Loops over partial writes, retries on EINTR and stops silently on any other error.
            const ssize_t n = ::write(fd_, s.data() + done, s.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += size_t(n);
        }
    }
    bool ReadLine(std::string* line)
    {
        line->clear();
        char c;
        for (;;) {
            // Reads one byte at a time so that nothing typed after the newline is taken from the
            // terminal. At end of input it returns true only when some characters came first;
            // carriage returns are dropped.
            const ssize_t n = ::read(fd_, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return !line->empty();
            if (c == '\n')
                return true;
            if (c != '\r')
                line->push_back(c);
        }
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool TermAvailable()
{
    Terminal t;
    // Opening /dev/tty is not enough: the descriptor must also be a terminal.
    return t.ok() && ::isatty(t.fd());
}

TermAnswer TermAsk(const std::string& prompt, bool echo, std::string* line)
{
    Terminal t;
    if (!t.ok())
        return TermAnswer::NoTerminal;
    termios old{};
    // Echo is turned off only when the current settings could be read, so that they can be put
    // back. ECHONL still shows the newline, and TCSAFLUSH discards input typed before the prompt.
    const bool quiet = !echo && ::tcgetattr(t.fd(), &old) == 0;
    if (quiet) {
        termios noEcho = old;
        noEcho.c_lflag &= tcflag_t(~ECHO);
        noEcho.c_lflag |= ECHONL;
        ::tcsetattr(t.fd(), TCSAFLUSH, &noEcho);
    }
    t.Write(prompt);
    const bool got = t.ReadLine(line);
    if (quiet)
        ::tcsetattr(t.fd(), TCSAFLUSH, &old);
    return got ? TermAnswer::Answered : TermAnswer::NoInput;
}

void TermUseUtf8() { }

bool TermWrite(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0;
}

std::vector<std::string> TermArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}
