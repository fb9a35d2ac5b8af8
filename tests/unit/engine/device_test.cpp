/*
 * Checks the device-level API (reads, writes, login, reboot, reset and discovery) against a
 * FakeAppliance. The appliance decodes each request from the bytes actually sent, logs it and
 * answers from its store. The Device fixture makes the appliance the network's responder, selects
 * it in a logged-in context and seeds the LAN address and mask. Tests then check the items of the
 * last logged request, their order, types and values, and what each call returns and writes to its
 * outputs. The Discovery fixture instead replays canned discovery replies at chosen delays to test
 * capacity, duplicates, overflow and the 100-byte name records.
 */
#include "device.h"
#include "fake_net.h"
#include "netplatform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return Bytes{a, b, c, d}; }
// Packs the octets in memory order, so the value's bytes are a, b, c, d on any host. This matches
// the four bytes Ip builds for item comparisons.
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

    // DevSelect picks the appliance by its MAC. The user name and password later travel as the
    // community admin:secret, which the appliance checks on every request.
    Fixture()
    {
        net.responder = [this](const Message& r) { dev.Answer(net, r); };
        DevInit(&ctx);
        DevSelect(&ctx, dev.mac);
        std::strcpy(ctx.userName, "admin");
        std::strcpy(ctx.password, "secret");
        dev.SetInt(0x0A60, 0x0A30, VT_IPADDRESS, int32_t(IpValue(10, 0, 0, 1)));
        dev.SetInt(0x0A60, 0x0A40, VT_IPADDRESS, int32_t(IpValue(255, 255, 255, 0)));
    }
    // The newest request the appliance decoded. The reference lasts until the log is cleared or
    // the appliance is destroyed.
    const Message& Last() const { return *dev.log.back(); }
};

using Device = Fixture;

// The read asks for all six WAN items as nulls in one PDU_GET, in this fixed order. The write
// sends the same items in the same order with typed values, and an empty password goes out as an
// empty octet string.
TEST_F(Device, WanReadAndWriteItemsInOrder)
{
    dev.SetInt(0x8A00, 0x8A70, VT_ENUMERATED, 2);
    dev.SetText(0x8200, 0x8220, "pppuser");
    dev.SetText(0x8200, 0x8230, "ppppass");
    dev.SetInt(0x8A00, 0x8A30, VT_IPADDRESS, int32_t(IpValue(192, 168, 0, 1)));
    dev.SetInt(0x8A00, 0x8A40, VT_IPADDRESS, int32_t(IpValue(255, 255, 0, 0)));
    dev.SetInt(0x8A00, 0x8A60, VT_IPADDRESS, int32_t(IpValue(192, 168, 0, 254)));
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
        {0x8A00, 0x8A70, VT_NULL, {}}, {0x8200, 0x8220, VT_NULL, {}},
        {0x8200, 0x8230, VT_NULL, {}}, {0x8A00, 0x8A30, VT_NULL, {}},
        {0x8A00, 0x8A40, VT_NULL, {}}, {0x8A00, 0x8A60, VT_NULL, {}}};
    EXPECT_EQ(ItemsOf(Last()), reads);

    ASSERT_EQ(DevSetWan(&ctx, 1, "u", "", IpValue(1, 2, 3, 4), IpValue(255, 0, 0, 0),
                        IpValue(1, 2, 3, 5)),
              PUBLIC_SUCCESS);
    EXPECT_EQ(Last().pdu->type, PDU_SET);
    const std::vector<SeenItem> writes = {{0x8A00, 0x8A70, VT_ENUMERATED, Le32(1)},
                                          {0x8200, 0x8220, VT_OCTET_STRING, Text("u")},
                                          {0x8200, 0x8230, VT_OCTET_STRING, {}},
                                          {0x8A00, 0x8A30, VT_IPADDRESS, Ip(1, 2, 3, 4)},
                                          {0x8A00, 0x8A40, VT_IPADDRESS, Ip(255, 0, 0, 0)},
                                          {0x8A00, 0x8A60, VT_IPADDRESS, Ip(1, 2, 3, 5)}};
    EXPECT_EQ(ItemsOf(Last()), writes);
}

TEST_F(Device, DnsWriteItems)
{
    // The fake has none of these 0x8300 items, so the set is answered with noSuchName and fails.
    // The logged request still shows each value and the order it was written in.
    ASSERT_EQ(DevSetDnsConfig(&ctx, IpValue(10, 0, 0, 2), "corp", "10.0.0.0/8", 1,
                              IpValue(8, 8, 8, 8), IpValue(9, 9, 9, 9), 3),
              PUBLIC_SYNTAX_OR_SEMANTIC_ERROR)
        << "the fake does not know these items";
    const std::vector<SeenItem> writes = {{0x8300, 0x8350, VT_IPADDRESS, Ip(10, 0, 0, 2)},
                                          {0x8300, 0x8351, VT_OCTET_STRING, Text("corp")},
                                          {0x8300, 0x8353, VT_OCTET_STRING, Text("10.0.0.0/8")},
                                          {0x8300, 0x8320, VT_BOOLEAN, Le32(1)},
                                          {0x8300, 0x8331, VT_IPADDRESS, Ip(8, 8, 8, 8)},
                                          {0x8300, 0x8330, VT_IPADDRESS, Ip(9, 9, 9, 9)},
                                          {0x8300, 0x8360, VT_ENUMERATED, Le32(3)}};
    EXPECT_EQ(ItemsOf(Last()), writes);
}

TEST_F(Device, LoginStoresCredentialsAndTreatsNoSuchNameAsSuccess)
{
    // A wrong password is refused, yet the context keeps the tried one. After store.clear the
    // probe finds no item, and that answer still counts as a good login. Names or new passwords of
    // 100 characters are refused before any frame goes out.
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
    // forceStatus makes the appliance answer the change with ERR_BAD_VALUE. A successful change
    // writes the new text to 0x0400/0x0011 and stores it in the context.
    dev.forceStatus = ERR_BAD_VALUE;
    EXPECT_EQ(DevLogin(&ctx, "admin", "secret", "short"), PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_STREQ(ctx.password, "secret") << "a refused change keeps the old password";
    dev.forceStatus = 0;
    EXPECT_EQ(DevLogin(&ctx, "admin", "secret", "longer-pw1"), PUBLIC_SUCCESS);
    EXPECT_STREQ(ctx.password, "longer-pw1");
    const std::vector<SeenItem> item = {{0x0400, 0x0011, VT_OCTET_STRING, Text("longer-pw1")}};
    EXPECT_EQ(ItemsOf(Last()), item);
}

TEST_F(Device, FerrylinkFallsBackToTheServerAddress)
{
    // With no host name stored at 0x85C5, the server comes back as the dotted form of the 0x85C2
    // address. Once a host name exists, that name is returned instead.
    dev.SetInt(0x8500, 0x85C0, VT_ENUMERATED, 1);
    dev.SetInt(0x8500, 0x85C3, VT_ENUMERATED, 3);
    dev.SetInt(0x8500, 0x85C1, VT_ENUMERATED, 2);
    dev.SetInt(0x8500, 0x85C2, VT_IPADDRESS, int32_t(IpValue(0xC0, 0xA8, 0x00, 0x0A)));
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
    dev.SetInt(0x8500, 0x85C0, VT_ENUMERATED, 0);
    dev.SetInt(0x8500, 0x85C1, VT_ENUMERATED, 0);
    dev.SetInt(0x8500, 0x85C2, VT_IPADDRESS, 0);
    // The stub resolves only fl.example.test. The first set fails after mode and state were
    // already written; the second stores the resolved address in 0x85C2. The stub is cleared at
    // the end so later tests do not see it.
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
    EXPECT_EQ(dev.store[std::make_pair(uint16_t(0x8500), uint16_t(0x85C2))].bytes, Ip(10, 9, 8, 7));
    NetSetResolver(nullptr);
}

TEST_F(Device, HarborlineServerChangeResetsBinding)
{
    dev.SetText(0x0200, 0x02E1, "old.example.test");
    dev.SetInt(0x0200, 0x02E6, VT_ENUMERATED, 0);
    dev.SetText(0x0200, 0x02E7, "tok");
    dev.SetText(0x0200, 0x02E5, "id");
    dev.SetInt(0x0200, 0x02FB, VT_INTEGER, 7);

    // Scans every logged request, so any write of 0x02FB since the log was last cleared counts.
    auto wrote02FB = [&] {
        for (const Message* m : dev.log)
            for (const SeenItem& i : ItemsOf(*m))
                if (i.item == 0x02FB)
                    return true;
        return false;
    };
    // 0x02FB is reset to 0 only when the server read back differs from the new one. The same
    // address writes nothing there; a changed address writes 0.
    ASSERT_EQ(DevSetHlConfig(&ctx, "old.example.test", 1, "tok", "id"), PUBLIC_SUCCESS);
    EXPECT_FALSE(wrote02FB()) << "same address";
    ASSERT_EQ(DevSetHlConfig(&ctx, "new.example.test", 1, "tok", "id"), PUBLIC_SUCCESS);
    EXPECT_TRUE(wrote02FB()) << "new address";
    EXPECT_EQ(dev.store[std::make_pair(uint16_t(0x0200), uint16_t(0x02FB))].bytes, Le32(0));

    // Clearing the log lets the last check see only the requests of the third call.
    for (Message*& m : dev.log)
        MsgFree(&m);
    dev.log.clear();
    dev.store.erase({0x0200, 0x02E1});  // the read fails: treated as empty
    DevSetHlConfig(&ctx, "other.example.test", 1, "tok", "id");
    EXPECT_FALSE(wrote02FB()) << "failed read";
}

TEST_F(Device, RebootSucceedsWithoutAnswer)
{
    // A reboot is a single 14-byte frame with FRAME_WRITE in byte 7, the low byte of the
    // big-endian flag word. It carries no PDU, and the call succeeds with nothing answering.
    net.responder = nullptr;  // the appliance restarts silently
    EXPECT_EQ(DevReboot(&ctx), PUBLIC_SUCCESS);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0].size(), 14u);
    EXPECT_EQ(net.sent[0][7], FRAME_WRITE);
}

TEST_F(Device, RebootWithLoginNeedsTheRightPassword)
{
    // With the wrong password only the login probe goes out. With the right one, even a noSuchName
    // answer leads on to the 14-byte reboot frame.
    std::strcpy(ctx.password, "wrong");
    EXPECT_EQ(DevRebootWithLogin(&ctx), PUBLIC_AUTHENTICATION_FAILED);
    EXPECT_EQ(net.sent.size(), 1u) << "no reboot command after status 6";
    std::strcpy(ctx.password, "secret");
    dev.store.clear();  // noSuchName: still reboots
    EXPECT_EQ(DevRebootWithLogin(&ctx), PUBLIC_SUCCESS);
    EXPECT_EQ(net.sent.back().size(), 14u);
}

TEST_F(Device, PartialOutputsOnShortReply)
{
    // The mask is stored as a plain integer, so the LAN read fails on it. Outputs are filled in
    // item order up to the first bad item, leaving mask at its sentinel.
    dev.SetInt(0x0A60, 0x0A40, VT_INTEGER, 5);  // wrong type for the mask
    uint32_t ip = 0, mask = 0xDEADBEEF;
    EXPECT_EQ(DevGetLan(&ctx, &ip, &mask), PUBLIC_COMMUNICATION_BROKEN);
    EXPECT_EQ(ip, IpValue(10, 0, 0, 1)) << "first output written";
    EXPECT_EQ(mask, 0xDEADBEEFu) << "later output untouched";
}

TEST_F(Device, SingleParameters)
{
    dev.SetInt(0x8300, 0x8360, VT_ENUMERATED, 4);
    int32_t v = 0;
    // Subject -32000, cast to 16 bits, is unknown to the fake, so the read fails. Type 0 then
    // accepts the enumerated value.
    EXPECT_EQ(DevGetIntParm(&ctx, uint16_t(int16_t(-32000)), 0x8360, VT_INTEGER, &v),
              PUBLIC_COMMUNICATION_BROKEN);
    EXPECT_EQ(DevGetIntParm(&ctx, 0x8300, 0x8360, 0, &v), PUBLIC_SUCCESS);
    EXPECT_EQ(v, 4);
    // "Any type" still means any integer-like type: a text must not land in
    // the 4-byte output.
    dev.SetText(0x0200, 0x02E2, std::string(64, 'x'));
    v = 77;
    EXPECT_EQ(DevGetIntParm(&ctx, 0x0200, 0x02E2, 0, &v), PUBLIC_COMMUNICATION_BROKEN);
    EXPECT_EQ(v, 77);
    // Octet-string and object-id types are refused without any request going out, which the
    // unchanged sent count proves.
    const size_t before = net.sent.size();
    EXPECT_EQ(DevGetIntParm(&ctx, 0x8300, 0x8360, VT_OCTET_STRING, &v),
              PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_EQ(DevGetIntParm(&ctx, 0x8300, 0x8360, VT_OBJECT_ID, &v), PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_EQ(net.sent.size(), before);

    dev.SetText(0x0200, 0x02B0, std::string(25, 'n'));
    uint8_t buf[64];
    // length is in and out: on entry it is the room in buf, on return the bytes copied. So 10
    // truncates the 25-byte text, and 50 returns all 25.
    int32_t length = 10;
    EXPECT_EQ(DevGetStringParm(&ctx, 0x0200, 0x02B0, &length, buf), PUBLIC_SUCCESS);
    EXPECT_EQ(length, 10);
    length = 50;
    EXPECT_EQ(DevGetStringParm(&ctx, 0x0200, 0x02B0, &length, buf), PUBLIC_SUCCESS);
    EXPECT_EQ(length, 25);

    // A length of -1 makes the value run to the first NUL, so only abc is stored.
    EXPECT_EQ(
        DevSetStringParm(&ctx, 0x0200, 0x02B0, -1, reinterpret_cast<const uint8_t*>("abc\0def")),
        PUBLIC_SUCCESS);
    EXPECT_EQ(dev.store[std::make_pair(uint16_t(0x0200), uint16_t(0x02B0))].bytes, Text("abc"));
    // VT_NULL as the type sends a null item, and the value 9 is not sent.
    EXPECT_EQ(DevSetIntParm(&ctx, 0x8300, 0x8360, VT_NULL, 9), PUBLIC_SUCCESS);
    EXPECT_EQ(ItemsOf(Last())[0].type, VT_NULL);
}

TEST_F(Device, BoundedTextOutput)
{
    dev.SetText(0x0200, 0x02E1, std::string(1000, 's'));
    dev.SetText(0x0200, 0x02E7, "t");
    dev.SetText(0x0200, 0x02E5, "c");
    char server[301];
    // The z fill would show a missing terminator. The 1000-byte name comes back as 300 characters
    // plus a NUL in the 301-byte buffer.
    std::memset(server, 'z', sizeof server);
    char token[301], client[301];
    ASSERT_EQ(DevGetHlConfig(&ctx, server, 301, token, 301, client, 301), PUBLIC_SUCCESS);
    EXPECT_EQ(std::strlen(server), 300u);
    EXPECT_STREQ(client, "c");
}

TEST_F(Device, FactoryResetOnTheRoot)
{
    // A reset is sent as PDU_RESET with one null item whose name is just the root path of
    // kParamRootLength sub-ids.
    EXPECT_EQ(DevResetConfig(&ctx), PUBLIC_SUCCESS);
    EXPECT_EQ(Last().pdu->type, PDU_RESET);
    ASSERT_NE(Last().items, nullptr);
    EXPECT_EQ(Last().items->name.count, kParamRootLength);
    EXPECT_EQ(Last().items->type, VT_NULL);
}

// Discovery -------------------------------------------------------------------

struct Discovery : testing::Test {
    FakeNet net;
    // Every canned reply as a delay and a frame. The responder requeues all of them on each send,
    // so Answer calls between two discoveries add to the next one's replies.
    std::vector<std::pair<int, Bytes>> answers;  // delay, frame
    Discovery()
    {
        net.responder = [this](const Message&) {
            for (auto& [delay, frame] : answers)
                net.Deliver(frame, uint32_t(delay));
        };
    }
    // Appliances differ only in the last MAC byte. The device name is always dev, and the product
    // name is what the name records are checked for.
    void Answer(uint8_t last, const std::string& product = "Corvane 5x", int delay = 10)
    {
        const uint8_t mac[6] = {0, 1, 2, 3, 4, last};
        answers.emplace_back(delay, DiscoveryReply(mac, "dev", product, "1.0"));
    }
};

TEST_F(Discovery, CapacityZeroSendsNothing)
{
    // Zero capacity is refused before any broadcast.
    uint32_t count = 0;
    uint8_t macs[6];
    EXPECT_EQ(DevDiscover(&count, macs, nullptr, nullptr, nullptr), PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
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
    // With no replies the discovery waits exactly kReplyWaitMs. It sends one 14-byte frame: flag
    // bits 0x380 and the all-ones MAC.
    EXPECT_EQ(net.now - start, kReplyWaitMs);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0],
              (Bytes{'O', 'B', 'C', 'C', 0, 0, 3, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(Discovery, DuplicatesListedOnceAndOverflowReported)
{
    // Appliance 1 answers twice and is listed once. Appliance 2 at 4000 ms is still inside the
    // wait. Its product name starts at offset 100 because each record is 100 bytes.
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

    // Three distinct appliances for two slots: both slots are filled, and the shortfall is
    // reported as PUBLIC_DATA_INCOMPLETE.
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
    // The z fill shows exactly which bytes each 100-byte record received.
    std::vector<char> names(200, 'z');
    ASSERT_EQ(DevDiscover(&count, macs, names.data(), nullptr, nullptr), PUBLIC_SUCCESS);
    EXPECT_EQ(names[98], 'p');
    EXPECT_EQ(names[99], '\0') << "99 characters keep their terminator";
    EXPECT_EQ(names[199], 'q') << "100 characters fill the record without one";
}

}  // namespace
