// The simulator's receive filter: replies (its own broadcasts coming back)
// never reach the socket; commands and anything unreadable still do. Sent
// over the lab namespace's loopback between two sockets of this process.
#include "lab_support.h"
#include "netutil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Loopback {
    int rx = -1, tx = -1;
    sockaddr_in to{};

    Loopback()
    {
        std::string error;
        rx = OpenUdpSocket("127.0.0.1", 0, 1 << 16, &error);
        tx = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        socklen_t len = sizeof to;
        if (rx >= 0)
            getsockname(rx, reinterpret_cast<sockaddr*>(&to), &len);
    }
    ~Loopback()
    {
        for (int fd : {rx, tx})
            if (fd >= 0)
                close(fd);
    }
    void Send(const std::string& bytes)
    {
        ASSERT_EQ(
            sendto(tx, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
            ssize_t(bytes.size()));
    }
    // Everything queued on rx, in order; the last datagram sent is a marker
    // that always passes, so waiting for it proves the ones before were
    // judged.
    std::vector<std::string> Received()
    {
        std::vector<std::string> out;
        for (;;) {
            pollfd p{rx, POLLIN, 0};
            if (poll(&p, 1, 2000) != 1)
                return out;
            char buf[256];
            const ssize_t n = recv(rx, buf, sizeof buf, 0);
            if (n < 0)
                return out;
            out.emplace_back(buf, size_t(n));
            if (out.back() == "END!")
                return out;
        }
    }
};

TEST(ReplyFilter, RepliesAreDroppedAndEverythingElseArrives)
{
    RequireLabNamespace();
    Loopback lo;
    ASSERT_GE(lo.rx, 0);
    ASSERT_TRUE(DropRepliesInKernel(lo.rx));
    const std::string frame(20, '\x01');
    const std::vector<std::pair<std::string, bool>> cases = {
        {"OBCC" + frame, true},   // a command
        {"OBCR" + frame, false},  // a response
        {"OBCN" + frame, false},  // a notification
        {"OBCR", false},          // a bare response magic
        {"OBC", true},            // shorter than a magic: logged as unreadable
        {"", true},               // empty: logged as unreadable
        {"obcr" + frame, true},   // not a magic: logged as unreadable
        {"XOBCR" + frame, true},  // the magic not at the start
    };
    std::vector<std::string> expected;
    for (const auto& [bytes, passes] : cases) {
        lo.Send(bytes);
        if (passes)
            expected.push_back(bytes);
    }
    lo.Send("END!");
    expected.push_back("END!");
    EXPECT_EQ(lo.Received(), expected);
}

}  // namespace
