#include "alloc_seam.h"
#include "device.h"
#include "fake_net.h"
#include "netplatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>

namespace {

Bytes TextBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes IpBytes(uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return Bytes{a, b, c, d}; }
uint32_t IpValue(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    uint32_t v;
    const uint8_t bytes[4] = {a, b, c, d};
    std::memcpy(&v, bytes, 4);
    return v;
}

// A fake network with one appliance answering and a logged-in context.
struct Fixture : testing::Test {
    FakeNet net;
    FakeAppliance dev;
    DeviceContext ctx{};

    Fixture()
    {
        net.responder = [this](const Message& r) { dev.Answer(net, r); };
        DevInit(&ctx);
        DevSelect(&ctx, dev.mac);
        std::strcpy(ctx.userName, "admin");
        std::strcpy(ctx.password, "secret");
        dev.SetInt(0x0A60, 0x0A30, VALUE_IPADDRESS, int32_t(IpValue(10, 0, 0, 1)));
        dev.SetInt(0x0A60, 0x0A40, VALUE_IPADDRESS, int32_t(IpValue(255, 255, 255, 0)));
    }
    const Message& Last() const { return *dev.log.back(); }
};

using Device = Fixture;

TEST_F(Device, WanReadAndWriteItemsInOrder)
{
    dev.SetInt(0x8A00, 0x8A70, VALUE_ENUMERATED, 2);
    dev.SetText(0x8200, 0x8220, "pppuser");
    dev.SetText(0x8200, 0x8230, "ppppass");
    dev.SetInt(0x8A00, 0x8A30, VALUE_IPADDRESS, int32_t(IpValue(192, 168, 0, 1)));
    dev.SetInt(0x8A00, 0x8A40, VALUE_IPADDRESS, int32_t(IpValue(255, 255, 0, 0)));
    dev.SetInt(0x8A00, 0x8A60, VALUE_IPADDRESS, int32_t(IpValue(192, 168, 0, 254)));
    int32_t mode = -1;
    char user[301], pass[301];
    uint32_t ip = 0, mask = 0, gw = 0;
    ASSERT_EQ(DevGetWan(&ctx, &mode, user, 301, pass, 301, &ip, &mask, &gw), PUBLIC_SUCCESS);
    EXPECT_EQ(mode, 2);
    EXPECT_STREQ(user, "pppuser");
    EXPECT_STREQ(pass, "ppppass");
    EXPECT_EQ(ip, IpValue(192, 168, 0, 1));
    EXPECT_EQ(gw, IpValue(192, 168, 0, 254));
    EXPECT_EQ(Last().pdu->type, PDU_GET);
    EXPECT_STREQ(Last().pdu->community, "admin:secret");
    const std::vector<SeenItem> reads = {
        {0x8A00, 0x8A70, VALUE_NULL, {}}, {0x8200, 0x8220, VALUE_NULL, {}},
        {0x8200, 0x8230, VALUE_NULL, {}}, {0x8A00, 0x8A30, VALUE_NULL, {}},
        {0x8A00, 0x8A40, VALUE_NULL, {}}, {0x8A00, 0x8A60, VALUE_NULL, {}}};
    EXPECT_EQ(ItemsOf(Last()), reads);

    ASSERT_EQ(DevSetWan(&ctx, 1, "u", "", IpValue(1, 2, 3, 4), IpValue(255, 0, 0, 0),
                        IpValue(1, 2, 3, 5)),
              PUBLIC_SUCCESS);
    EXPECT_EQ(Last().pdu->type, PDU_SET);
    const std::vector<SeenItem> writes = {{0x8A00, 0x8A70, VALUE_ENUMERATED, Le32(1)},
                                          {0x8200, 0x8220, VALUE_OCTET_STRING, TextBytes("u")},
                                          {0x8200, 0x8230, VALUE_OCTET_STRING, {}},
                                          {0x8A00, 0x8A30, VALUE_IPADDRESS, IpBytes(1, 2, 3, 4)},
                                          {0x8A00, 0x8A40, VALUE_IPADDRESS, IpBytes(255, 0, 0, 0)},
                                          {0x8A00, 0x8A60, VALUE_IPADDRESS, IpBytes(1, 2, 3, 5)}};
    EXPECT_EQ(ItemsOf(Last()), writes);
}

TEST_F(Device, DnsWriteItems)
{
    ASSERT_EQ(DevSetDnsConfig(&ctx, IpValue(10, 0, 0, 2), "corp", "10.0.0.0/8", 1,
                              IpValue(8, 8, 8, 8), IpValue(9, 9, 9, 9), 3),
              PUBLIC_SYNTAX_OR_SEMANTIC_ERROR)
        << "the fake does not know these items";
    const std::vector<SeenItem> writes = {
        {0x8300, 0x8350, VALUE_IPADDRESS, IpBytes(10, 0, 0, 2)},
        {0x8300, 0x8351, VALUE_OCTET_STRING, TextBytes("corp")},
        {0x8300, 0x8353, VALUE_OCTET_STRING, TextBytes("10.0.0.0/8")},
        {0x8300, 0x8320, VALUE_BOOLEAN, Le32(1)},
        {0x8300, 0x8331, VALUE_IPADDRESS, IpBytes(8, 8, 8, 8)},
        {0x8300, 0x8330, VALUE_IPADDRESS, IpBytes(9, 9, 9, 9)},
        {0x8300, 0x8360, VALUE_ENUMERATED, Le32(3)}};
    EXPECT_EQ(ItemsOf(Last()), writes);
}

TEST_F(Device, LoginStoresCredentialsAndTreatsNoSuchNameAsSuccess)
{
    EXPECT_EQ(DevLogin(&ctx, "admin", "wrong", nullptr), PUBLIC_AUTHENTICATION_FAILED);
    EXPECT_STREQ(ctx.password, "wrong") << "kept whatever the outcome";
    EXPECT_EQ(DevLogin(&ctx, "admin", "secret", ""), PUBLIC_SUCCESS)
        << "empty new password: plain login";
    dev.store.clear();
    EXPECT_EQ(DevLogin(&ctx, "admin", "secret", nullptr), PUBLIC_SUCCESS)
        << "noSuchName proves the login";
    const std::string tooLong(100, 'x');
    const size_t before = net.sent.size();
    EXPECT_EQ(DevLogin(&ctx, tooLong.c_str(), "secret", nullptr), PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_EQ(DevLogin(&ctx, "admin", "secret", tooLong.c_str()), PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_EQ(net.sent.size(), before) << "nothing sent";
}

TEST_F(Device, PasswordChange)
{
    dev.SetText(0x0400, 0x0011, "secret");
    dev.forceStatus = ERR_BAD_VALUE;
    EXPECT_EQ(DevLogin(&ctx, "admin", "secret", "short"), PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_STREQ(ctx.password, "secret") << "a refused change keeps the old password";
    dev.forceStatus = 0;
    EXPECT_EQ(DevLogin(&ctx, "admin", "secret", "longer-pw1"), PUBLIC_SUCCESS);
    EXPECT_STREQ(ctx.password, "longer-pw1");
    const std::vector<SeenItem> item = {
        {0x0400, 0x0011, VALUE_OCTET_STRING, TextBytes("longer-pw1")}};
    EXPECT_EQ(ItemsOf(Last()), item);
}

TEST_F(Device, FerrylinkFallsBackToTheServerAddress)
{
    dev.SetInt(0x8500, 0x85C0, VALUE_ENUMERATED, 1);
    dev.SetInt(0x8500, 0x85C3, VALUE_ENUMERATED, 3);
    dev.SetInt(0x8500, 0x85C1, VALUE_ENUMERATED, 2);
    dev.SetInt(0x8500, 0x85C2, VALUE_IPADDRESS, int32_t(IpValue(0xC0, 0xA8, 0x00, 0x0A)));
    int32_t mode = 0, capable = 0, state = 0;
    char server[301] = "untouched";
    ASSERT_EQ(DevGetFlConfig(&ctx, &mode, &capable, &state, server, sizeof server), PUBLIC_SUCCESS);
    EXPECT_EQ(capable, 3);
    EXPECT_STREQ(server, "192.168.0.10");

    dev.SetText(0x8500, 0x85C5, "fl.example.test");
    ASSERT_EQ(DevGetFlConfig(&ctx, &mode, &capable, &state, server, sizeof server), PUBLIC_SUCCESS);
    EXPECT_STREQ(server, "fl.example.test");
}

TEST_F(Device, FerrylinkWriteWithUnresolvableHost)
{
    dev.SetInt(0x8500, 0x85C0, VALUE_ENUMERATED, 0);
    dev.SetInt(0x8500, 0x85C1, VALUE_ENUMERATED, 0);
    dev.SetInt(0x8500, 0x85C2, VALUE_IPADDRESS, 0);
    NetSetResolver([](const char* host, uint32_t* a) {
        if (std::strcmp(host, "fl.example.test") != 0)
            return -1;
        *a = IpValue(10, 9, 8, 7);
        return 0;
    });
    EXPECT_EQ(DevSetFlConfig(&ctx, 1, 2, "unknown.invalid"), PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_EQ(dev.store[std::make_pair(uint16_t(0x8500), uint16_t(0x85C0))].bytes, Le32(1))
        << "mode and state were written first";
    EXPECT_EQ(DevSetFlConfig(&ctx, 1, 2, "fl.example.test"), PUBLIC_SUCCESS);
    EXPECT_EQ(dev.store[std::make_pair(uint16_t(0x8500), uint16_t(0x85C2))].bytes,
              IpBytes(10, 9, 8, 7));
    NetSetResolver(nullptr);
}

TEST_F(Device, HarborlineServerChangeResetsBinding)
{
    dev.SetText(0x0200, 0x02E1, "old.example.test");
    dev.SetInt(0x0200, 0x02E6, VALUE_ENUMERATED, 0);
    dev.SetText(0x0200, 0x02E7, "tok");
    dev.SetText(0x0200, 0x02E5, "id");
    dev.SetInt(0x0200, 0x02FB, VALUE_INTEGER, 7);

    auto wrote02FB = [&] {
        for (const Message* m : dev.log)
            for (const SeenItem& i : ItemsOf(*m))
                if (i.item == 0x02FB)
                    return true;
        return false;
    };
    ASSERT_EQ(DevSetHlConfig(&ctx, "old.example.test", 1, "tok", "id"), PUBLIC_SUCCESS);
    EXPECT_FALSE(wrote02FB()) << "same address";
    ASSERT_EQ(DevSetHlConfig(&ctx, "new.example.test", 1, "tok", "id"), PUBLIC_SUCCESS);
    EXPECT_TRUE(wrote02FB()) << "new address";
    EXPECT_EQ(dev.store[std::make_pair(uint16_t(0x0200), uint16_t(0x02FB))].bytes, Le32(0));

    for (Message*& m : dev.log)
        MsgFree(&m);
    dev.log.clear();
    // The read of the current address fails (a value of another type), the
    // write succeeds: the address counts as empty, so no reset.
    dev.SetInt(0x0200, 0x02E1, VALUE_INTEGER, 1);
    EXPECT_EQ(DevSetHlConfig(&ctx, "other.example.test", 1, "tok", "id"), PUBLIC_SUCCESS);
    EXPECT_FALSE(wrote02FB()) << "failed read";
}

TEST_F(Device, RebootSucceedsWithoutAnswer)
{
    net.responder = nullptr;  // the appliance restarts silently
    EXPECT_EQ(DevReboot(&ctx), PUBLIC_SUCCESS);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0].size(), 14u);
    EXPECT_EQ(net.sent[0][7], FRAME_WRITE);
}

TEST_F(Device, RebootWithLoginNeedsTheRightPassword)
{
    std::strcpy(ctx.password, "wrong");
    EXPECT_EQ(DevRebootWithLogin(&ctx), PUBLIC_AUTHENTICATION_FAILED);
    EXPECT_EQ(net.sent.size(), 1u) << "no reboot command after status 6";
    std::strcpy(ctx.password, "secret");
    dev.store.clear();  // noSuchName: still reboots
    EXPECT_EQ(DevRebootWithLogin(&ctx), PUBLIC_SUCCESS);
    EXPECT_EQ(net.sent.back().size(), 14u);
}

// What the answer to the proof read says, by error status, for both paths
// that prove credentials: a login, and a reboot after login.
TEST_F(Device, CredentialProofByErrorStatus)
{
    const struct {
        int32_t status;
        int32_t login, reboot;  // public results
        bool rebooted;
    } rows[] = {
        {2, 0, 0, true},   // noSuchName: the appliance lacks the item, not the login
        {3, 0, 1, false},  // badValue: proves a login; no reboot on a refused item
        {4, 0, 1, false},  // readOnly: likewise
        {6, 2, 2, false},  // noAccess: wrong credentials
        {5, 3, 3, false},  // genErr
        {1, 3, 3, false},  // tooBig
    };
    for (const auto& row : rows) {
        dev.forceStatus = row.status;
        EXPECT_EQ(DevLogin(&ctx, "admin", "secret", nullptr), row.login) << row.status;
        net.sent.clear();
        EXPECT_EQ(DevRebootWithLogin(&ctx), row.reboot) << row.status;
        const bool rebooted = net.sent.size() == 2 && net.sent[1].size() == 14;
        EXPECT_EQ(rebooted, row.rebooted) << row.status;
    }
}

TEST_F(Device, PartialOutputsOnShortReply)
{
    dev.SetInt(0x0A60, 0x0A40, VALUE_INTEGER, 5);  // wrong type for the mask
    uint32_t ip = 0, mask = 0xDEADBEEF;
    EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), PUBLIC_COMMUNICATION_BROKEN);
    EXPECT_EQ(ip, IpValue(10, 0, 0, 1)) << "first output written";
    EXPECT_EQ(mask, 0xDEADBEEFu) << "later output untouched";
}

TEST_F(Device, SingleParameters)
{
    dev.SetInt(0x8300, 0x8360, VALUE_ENUMERATED, 4);
    int32_t v = 0;
    EXPECT_EQ(DevGetIntParm(&ctx, uint16_t(int16_t(-32000)), 0x8360, VALUE_INTEGER, &v),
              PUBLIC_COMMUNICATION_BROKEN);
    EXPECT_EQ(DevGetIntParm(&ctx, 0x8300, 0x8360, 0, &v), PUBLIC_SUCCESS);
    EXPECT_EQ(v, 4);
    // "Any type" still means any integer-like type: a text must not land in
    // the 4-byte output.
    dev.SetText(0x0200, 0x02E2, std::string(64, 'x'));
    v = 77;
    EXPECT_EQ(DevGetIntParm(&ctx, 0x0200, 0x02E2, 0, &v), PUBLIC_COMMUNICATION_BROKEN);
    EXPECT_EQ(v, 77);
    const size_t before = net.sent.size();
    EXPECT_EQ(DevGetIntParm(&ctx, 0x8300, 0x8360, VALUE_OCTET_STRING, &v),
              PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_EQ(DevGetIntParm(&ctx, 0x8300, 0x8360, VALUE_OBJECT_ID, &v),
              PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_EQ(net.sent.size(), before);

    dev.SetText(0x0200, 0x02B0, std::string(25, 'n'));
    uint8_t buf[64];
    int32_t length = 10;
    EXPECT_EQ(DevGetStringParm(&ctx, 0x0200, 0x02B0, &length, buf), PUBLIC_SUCCESS);
    EXPECT_EQ(length, 10);
    length = 50;
    EXPECT_EQ(DevGetStringParm(&ctx, 0x0200, 0x02B0, &length, buf), PUBLIC_SUCCESS);
    EXPECT_EQ(length, 25);

    EXPECT_EQ(
        DevSetStringParm(&ctx, 0x0200, 0x02B0, -1, reinterpret_cast<const uint8_t*>("abc\0def")),
        PUBLIC_SUCCESS);
    EXPECT_EQ(dev.store[std::make_pair(uint16_t(0x0200), uint16_t(0x02B0))].bytes,
              TextBytes("abc"));
    EXPECT_EQ(DevSetIntParm(&ctx, 0x8300, 0x8360, VALUE_NULL, 9), PUBLIC_SUCCESS);
    EXPECT_EQ(ItemsOf(Last())[0].type, VALUE_NULL);
}

TEST_F(Device, BoundedTextOutput)
{
    dev.SetText(0x0200, 0x02E1, std::string(1000, 's'));
    dev.SetText(0x0200, 0x02E7, "t");
    dev.SetText(0x0200, 0x02E5, "c");
    char server[301];
    std::memset(server, 'z', sizeof server);
    char token[301], client[301];
    ASSERT_EQ(DevGetHlConfig(&ctx, server, 301, token, 301, client, 301), PUBLIC_SUCCESS);
    EXPECT_EQ(std::strlen(server), 300u);
    EXPECT_STREQ(client, "c");
}

// A text output is the text and one terminating zero; the rest of the
// caller's buffer keeps what it held (here a canary).
TEST_F(Device, TextOutputsEndAtTheirTerminator)
{
    dev.SetInt(0x8500, 0x85C0, VALUE_ENUMERATED, 1);
    dev.SetInt(0x8500, 0x85C3, VALUE_ENUMERATED, 3);
    dev.SetInt(0x8500, 0x85C1, VALUE_ENUMERATED, 2);
    dev.SetInt(0x8500, 0x85C2, VALUE_IPADDRESS, int32_t(IpValue(0xC0, 0xA8, 0x00, 0x0A)));
    dev.SetInt(0x8A00, 0x8A70, VALUE_ENUMERATED, 2);
    dev.SetText(0x8200, 0x8220, "pppuser");
    dev.SetText(0x8200, 0x8230, "ppppass");
    dev.SetInt(0x8A00, 0x8A30, VALUE_IPADDRESS, 0);
    dev.SetInt(0x8A00, 0x8A40, VALUE_IPADDRESS, 0);
    dev.SetInt(0x8A00, 0x8A60, VALUE_IPADDRESS, 0);
    dev.SetText(0x0200, 0x02E1, "hl.example.test");
    dev.SetText(0x0200, 0x02E7, "token");
    dev.SetText(0x0200, 0x02E5, "client");

    int32_t a = 0, b = 0, c = 0;
    uint32_t ip = 0, mask = 0, gw = 0;
    char other[301], third[301];
    struct Case {
        const char* what;
        std::function<int32_t(char*)> read;  // into a 301-byte buffer
        const char* text;
    };
    const Case cases[] = {
        {"Ferrylink server by address",
         [&](char* out) { return DevGetFlConfig(&ctx, &a, &b, &c, out, 301); }, "192.168.0.10"},
        {"Ferrylink server by host name",
         [&](char* out) {
             dev.SetText(0x8500, 0x85C5, "fl.example.test");
             const int32_t rc = DevGetFlConfig(&ctx, &a, &b, &c, out, 301);
             dev.store.erase({0x8500, 0x85C5});
             return rc;
         },
         "fl.example.test"},
        {"PPP user name",
         [&](char* out) { return DevGetWan(&ctx, &a, out, 301, other, 301, &ip, &mask, &gw); },
         "pppuser"},
        {"Harborline server",
         [&](char* out) { return DevGetHlConfig(&ctx, out, 301, other, 301, third, 301); },
         "hl.example.test"},
    };
    for (const Case& k : cases) {
        char out[301];
        std::memset(out, 'z', sizeof out);
        ASSERT_EQ(k.read(out), PUBLIC_SUCCESS) << k.what;
        const size_t n = std::strlen(k.text);
        EXPECT_EQ(std::string(out, n), k.text) << k.what;
        EXPECT_EQ(out[n], '\0') << k.what;
        EXPECT_EQ(std::count(out + n + 1, out + sizeof out, 'z'),
                  std::ptrdiff_t(sizeof out - n - 1))
            << k.what << ": written behind the terminator";
    }
}

TEST_F(Device, IntegerWriteRefusesAnIdentifierType)
{
    // A 32-bit value is no OBJECT IDENTIFIER (6): refused before any traffic.
    EXPECT_EQ(DevSetIntParm(&ctx, 0x8300, 0x8360, 6, 9), 1);
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(Device, FactoryResetOnTheRoot)
{
    EXPECT_EQ(DevResetConfig(&ctx), PUBLIC_SUCCESS);
    EXPECT_EQ(Last().pdu->type, PDU_RESET);
    ASSERT_NE(Last().items, nullptr);
    EXPECT_EQ(Last().items->name.count, kParamRootLength);
    EXPECT_EQ(Last().items->type, VALUE_NULL);
}

// Discovery -------------------------------------------------------------------

struct Discovery : testing::Test {
    FakeNet net;
    std::vector<std::pair<int, Bytes>> answers;  // delay, frame
    Discovery()
    {
        net.responder = [this](const Message&) {
            for (auto& [delay, frame] : answers)
                net.Deliver(frame, uint32_t(delay));
        };
    }
    void Answer(uint8_t last, const std::string& product = "Corvane 5x", int delay = 10)
    {
        const uint8_t mac[6] = {0, 1, 2, 3, 4, last};
        answers.emplace_back(delay, DiscoveryReply(mac, "dev", product, "1.0"));
    }
};

TEST_F(Discovery, CapacityZeroSendsNothing)
{
    uint32_t count = 0;
    uint8_t macs[6];
    EXPECT_EQ(DevDiscover(&count, macs, nullptr, nullptr, nullptr),
              PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(Discovery, NobodyAnswers)
{
    uint32_t count = 5;
    uint8_t macs[30];
    const uint32_t start = net.now;
    EXPECT_EQ(DevDiscover(&count, macs, nullptr, nullptr, nullptr), PUBLIC_SUCCESS);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(net.now - start, kReplyWaitMs);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0],
              (Bytes{'O', 'B', 'C', 'C', 0, 0, 3, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(Discovery, DuplicatesListedOnceAndOverflowReported)
{
    Answer(1);
    Answer(1, "Corvane 5x", 20);  // the same appliance on a second interface
    Answer(2, "Corvane 5x", 4000);
    uint32_t count = 2;
    uint8_t macs[12];
    std::vector<char> names(200, 0);
    ASSERT_EQ(DevDiscover(&count, macs, names.data(), nullptr, nullptr), PUBLIC_SUCCESS);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(macs[5], 1);
    EXPECT_EQ(macs[11], 2);
    EXPECT_STREQ(names.data() + 100, "Corvane 5x");

    Answer(3);
    count = 2;
    EXPECT_EQ(DevDiscover(&count, macs, nullptr, nullptr, nullptr), PUBLIC_DATA_INCOMPLETE);
    EXPECT_EQ(count, 2u);
}

TEST_F(Discovery, NameRecordsOf99And100Characters)
{
    Answer(1, std::string(99, 'p'));
    Answer(2, std::string(100, 'q'));
    uint32_t count = 2;
    uint8_t macs[12];
    std::vector<char> names(200, 'z');
    ASSERT_EQ(DevDiscover(&count, macs, names.data(), nullptr, nullptr), PUBLIC_SUCCESS);
    EXPECT_EQ(names[98], 'p');
    EXPECT_EQ(names[99], '\0') << "99 characters keep their terminator";
    EXPECT_EQ(names[199], 'q') << "100 characters fill the record without one";
}

// Memory running out before anything was received lists no device: the
// count says 0, whatever the capacity was.
TEST_F(Discovery, OutOfMemoryListsNoDevice)
{
    Answer(1);
    const struct {
        int32_t succeed;  // allocations that still succeed
        int32_t result;
        size_t sent;
    } rows[] = {
        {0, 5, 0},  // no request message: CV_RESOURCE_LACK
        {1, 3, 0},  // no frame to send: the send failed, CV_COMMUNICATION_BROKEN
    };
    for (const auto& row : rows) {
        net.sent.clear();
        uint32_t count = 3;
        uint8_t macs[18];
        std::memset(macs, 0, sizeof macs);
        {
            AllocFailure fail(row.succeed);
            EXPECT_EQ(DevDiscover(&count, macs, nullptr, nullptr, nullptr), row.result)
                << row.succeed;
            EXPECT_GT(fail.refused(), 0) << row.succeed;
        }
        EXPECT_EQ(count, 0u) << row.succeed;
        EXPECT_EQ(net.sent.size(), row.sent) << row.succeed;
    }
}

}  // namespace
