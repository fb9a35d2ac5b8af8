// Asking on the terminal; see secrets.h.
#include "secrets.h"

#include "results.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The controlling terminal, opened for one question and closed again.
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

bool HaveTerminal()
{
    Terminal t;
    return t.ok() && ::isatty(t.fd());
}

int PromptSecret(const std::string& prompt, std::string* secret, std::string* error)
{
    Terminal t;
    if (!t.ok()) {
        *error = "no terminal to ask for the password on";
        return kExitIo;
    }
    termios old{};
    const bool haveAttrs = ::tcgetattr(t.fd(), &old) == 0;
    if (haveAttrs) {
        termios quiet = old;
        quiet.c_lflag &= tcflag_t(~ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(t.fd(), TCSAFLUSH, &quiet);
    }
    t.Write(prompt);
    const bool got = t.ReadLine(secret);
    if (haveAttrs)
        ::tcsetattr(t.fd(), TCSAFLUSH, &old);
    if (!got) {
        *error = "no password entered";
        return kExitIo;
    }
    return 0;
}

bool ConfirmOnTerminal(const std::string& question)
{
    Terminal t;
    if (!t.ok())
        return false;
    t.Write(question);
    std::string answer;
    if (!t.ReadLine(&answer))
        return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
}
