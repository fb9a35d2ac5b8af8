// CCvComIf end to end, as a client meets it: the real libCvComIf.so is
// registered with cvregsvr in a private registry, created by ProgID through
// the runtime, and drives cvappliance in LAN1 through all twenty methods.
// The appliance holds 1000-byte texts, which the configuration reads must
// cut to 300 characters and a terminator.
#include "cvcomif.h"

#include "comrt.h"
#include "lab_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The appliance's MAC, the same one main writes into the simulator's config; SetUp selects it, and
// the list test expects it as the first and only record.
constexpr uint8_t kMac[6] = {0x02, 0x43, 0x56, 0x00, 0x01, 0x00};
// Fill byte for output buffers: any byte still equal to it after a call was not written, which is
// how these tests measure how far a method wrote.
constexpr uint8_t kSentinel = 0xAB;
// 1000 characters, which main stores in four appliance parameters so that reads have more text
// than the 300 characters they may return.
const std::string kLong(1000, 'x');

int32_t Ip(const char* dotted)
{
    in_addr a{};
    inet_pton(AF_INET, dotted, &a);
    int32_t v;
    std::memcpy(&v, &a, 4);  // wire order in memory
    return v;
}

// A text buffer that shows how far a method wrote.
struct TextBuffer {
    // 2000 sentinel bytes, far past the 301-byte limit, so a write that runs long shows up as a
    // changed byte after index 300.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(2000, kSentinel);
    // Passed as the method's size argument; it starts at a marker value so Bounded can tell
    // whether the method wrote to it.
    int32_t size = 0x5A5A;
    uint8_t* data() { return bytes.data(); }
    std::string Text() const { return std::string(reinterpret_cast<const char*>(bytes.data())); }
    // Written no further than 301 bytes: 300 characters and the terminator.
    bool Bounded() const
    {
        // A terminator must lie in bytes 0..300, so at most 300 characters come before it.
        if (std::memchr(bytes.data(), 0, 301) == nullptr)
            return false;
        // Every byte from index 301 on must still hold the sentinel.
        for (size_t i = 301; i < bytes.size(); ++i)
            if (bytes[i] != kSentinel)
                return false;
        return size == 0x5A5A;  // the size argument untouched
    }
};

// On failure EXPECT only records it, since gtest's ASSERT needs a void function; obj is then
// returned as it stands, null if untouched, and the callers assert on that.
ICCvComIf* Create()
{
    ICCvComIf* obj = nullptr;
    EXPECT_EQ(CoCreateInstanceByProgID("CvComIf.CCvComIf", nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ICCvComIf, reinterpret_cast<void**>(&obj)),
              S_OK);
    return obj;
}

// Each test gets a fresh object that has already selected the appliance and logged in as admin;
// TearDown releases it.
class Automation : public ::testing::Test {
protected:
    void SetUp() override
    {
        obj_ = Create();
        ASSERT_NE(obj_, nullptr);
        int32_t rc = -1;
        uint8_t mac[6];
        // CvComSelectDevice takes a non-const pointer, so the constant MAC is copied first.
        std::memcpy(mac, kMac, 6);
        ASSERT_EQ(obj_->CvComSelectDevice(mac, &rc), S_OK);
        ASSERT_EQ(rc, 0);
        ASSERT_EQ(obj_->CvComLoginToDevice("admin", "tulip", nullptr, &rc), S_OK);
        ASSERT_EQ(rc, 0);
    }
    void TearDown() override
    {
        if (obj_)
            obj_->Release();
    }
    ICCvComIf* obj_ = nullptr;
};

TEST_F(Automation, DeviceListsFindTheAppliance)
{
    // Room for 300 six-byte records. The count passed in is the capacity, and on return it holds
    // the number found. macs[6] staying sentinel shows that only one record was written.
    std::vector<uint8_t> macs(300 * 6, kSentinel);
    int32_t count = 1000, rc = -1;
    ASSERT_EQ(obj_->CvComGetDeviceList(&count, macs.data(), &rc), S_OK);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::memcmp(macs.data(), kMac, 6), 0);
    EXPECT_EQ(macs[6], kSentinel);

    std::vector<uint8_t> products(300 * 100, kSentinel), firmware(300 * 100, kSentinel),
        names(300 * 100, kSentinel);
    // A capacity of 5 still returns the single device, together with its 100-byte product,
    // firmware and name records.
    count = 5;
    ASSERT_EQ(obj_->CvComGetDeviceListExt(&count, macs.data(), products.data(), firmware.data(),
                                          names.data(), &rc),
              S_OK);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(reinterpret_cast<char*>(products.data()), "VEL7K-4G Router");
    EXPECT_STREQ(reinterpret_cast<char*>(firmware.data()), "4.4.4150");
    EXPECT_EQ(products[99], 0) << "whole zero-padded record";
    EXPECT_EQ(products[100], kSentinel);

    // With zero capacity the call still returns S_OK but reports rc 1, and count stays 0.
    count = 0;
    ASSERT_EQ(obj_->CvComGetDeviceList(&count, macs.data(), &rc), S_OK);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(count, 0);
}

TEST_F(Automation, OverlongApplianceTextsAreCutAt300Characters)
{
    int32_t rc = -1, ip = 0, mask = 0, gateway = 0;
    uint8_t mode = kSentinel;
    TextBuffer user, password;
    // The sizes go in as the marker value and must come back unchanged; the call writes the user
    // text into the buffer regardless of the size argument.
    ASSERT_EQ(obj_->CvComGetWanConfig(&mode, &user.size, user.data(), &password.size,
                                      password.data(), &ip, &mask, &gateway, &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(user.Bounded());
    EXPECT_EQ(user.Text(), kLong.substr(0, 300));
    EXPECT_TRUE(password.Bounded());

    uint8_t current = 0, capable = 0, state = 0;
    TextBuffer server;
    ASSERT_EQ(obj_->CvComGetFlConfig(&current, &capable, &state, &server.size, server.data(), &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(server.Bounded());
    EXPECT_EQ(server.Text(), kLong.substr(0, 300));

    TextBuffer hlServer, domain, client;
    // Port and heartbeat start at the marker, and the test expects the port to be left at that
    // value by this read.
    int16_t port = 0x5A5A;
    uint8_t access = kSentinel;
    int32_t heartbeat = 0x5A5A;
    ASSERT_EQ(obj_->CvComGetHlConfig(&hlServer.size, hlServer.data(), &port, &access, &domain.size,
                                     domain.data(), &client.size, client.data(), &heartbeat, &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(hlServer.Bounded() && domain.Bounded() && client.Bounded());
    EXPECT_EQ(hlServer.Text(), kLong.substr(0, 300));
    EXPECT_EQ(port, 0x5A5A);

    int32_t master = 0, primary = 0, secondary = 0;
    uint8_t useIsp = 0, dnsAccess = 0;
    TextBuffer dnsDomain, subnet;
    ASSERT_EQ(obj_->CvComGetDnsConfig(&master, &dnsDomain.size, dnsDomain.data(), &subnet.size,
                                      subnet.data(), &useIsp, &primary, &secondary, &dnsAccess,
                                      &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(dnsDomain.Bounded() && subnet.Bounded());
    EXPECT_EQ(dnsDomain.Text(), kLong.substr(0, 300));

    // The single-parameter read honours its size instead.
    std::vector<uint8_t> raw(2000, kSentinel);
    // Here size is the buffer length: exactly 1000 bytes come back, size stays 1000 and raw[1000]
    // is untouched, so the 300-character cut does not apply.
    int32_t size = 1000;
    ASSERT_EQ(obj_->CvComGetStringParm(0x0200, 0x02E1, &size, raw.data(), &rc), S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(size, 1000);
    EXPECT_EQ(raw[1000], kSentinel);
}

TEST_F(Automation, WritesReadBack)
{
    int32_t rc = -1;
    // Ip keeps the same byte order on both sides, so the read-back comparisons are byte-exact.
    ASSERT_EQ(obj_->CvComSetLanIpAddr(Ip("10.9.8.7"), Ip("255.255.0.0"), &rc), S_OK);
    ASSERT_EQ(rc, 0);
    int32_t ip = 0, mask = 0;
    ASSERT_EQ(obj_->CvComGetLanIpAddr(&ip, &mask, &rc), S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(ip, Ip("10.9.8.7"));
    EXPECT_EQ(mask, Ip("255.255.0.0"));

    ASSERT_EQ(obj_->CvComSetWanConfig(2, "pppuser", "ppppass", Ip("192.168.7.2"),
                                      Ip("255.255.255.0"), Ip("192.168.7.1"), &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    // Mode goes in the middle of three sentinels so that a wider write would show up in mode[0] or
    // mode[2].
    uint8_t mode[3] = {kSentinel, kSentinel, kSentinel};
    TextBuffer user, password;
    int32_t wanIp = 0, wanMask = 0, gateway = 0;
    ASSERT_EQ(obj_->CvComGetWanConfig(&mode[1], &user.size, user.data(), &password.size,
                                      password.data(), &wanIp, &wanMask, &gateway, &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(mode[1], 2);
    EXPECT_EQ(mode[0], kSentinel);
    EXPECT_EQ(mode[2], kSentinel) << "one byte only";
    EXPECT_EQ(user.Text(), "pppuser");
    EXPECT_EQ(password.Text(), "ppppass");
    EXPECT_EQ(gateway, Ip("192.168.7.1"));

    uint8_t current = 0, capable = 0, state = 0;
    TextBuffer server;
    // Reading first lets the set below write back the current mode and state unchanged, so only
    // the server text changes.
    ASSERT_EQ(obj_->CvComGetFlConfig(&current, &capable, &state, &server.size, server.data(), &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(obj_->CvComSetFlConfig(current, state, "fl.example.net", &rc), S_OK);
    ASSERT_EQ(rc, 0);
    TextBuffer server2;
    ASSERT_EQ(
        obj_->CvComGetFlConfig(&current, &capable, &state, &server2.size, server2.data(), &rc),
        S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(server2.Text(), "fl.example.net");

    ASSERT_EQ(obj_->CvComSetHlConfig("hl.example.net", 443, 1, "token-1", "client-1", 60, &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    TextBuffer hlServer, domain, client;
    int16_t port = 0;
    uint8_t access = 0;
    int32_t heartbeat = 0;
    ASSERT_EQ(obj_->CvComGetHlConfig(&hlServer.size, hlServer.data(), &port, &access, &domain.size,
                                     domain.data(), &client.size, client.data(), &heartbeat, &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(hlServer.Text(), "hl.example.net");
    EXPECT_EQ(domain.Text(), "token-1");
    EXPECT_EQ(client.Text(), "client-1");

    int32_t master = 0, primary = 0, secondary = 0;
    uint8_t useIsp = 0, dnsAccess = 0;
    // Read first so useIsp and dnsAccess can be written back as they were.
    TextBuffer dnsDomain, subnet;
    ASSERT_EQ(obj_->CvComGetDnsConfig(&master, &dnsDomain.size, dnsDomain.data(), &subnet.size,
                                      subnet.data(), &useIsp, &primary, &secondary, &dnsAccess,
                                      &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(obj_->CvComSetDnsConfig(Ip("10.1.1.1"), "lab.example", "10.1.1.0/24", useIsp,
                                      Ip("9.9.9.9"), Ip("1.1.1.1"), dnsAccess, &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    TextBuffer dnsDomain2, subnet2;
    ASSERT_EQ(obj_->CvComGetDnsConfig(&master, &dnsDomain2.size, dnsDomain2.data(), &subnet2.size,
                                      subnet2.data(), &useIsp, &primary, &secondary, &dnsAccess,
                                      &rc),
              S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(master, Ip("10.1.1.1"));
    EXPECT_EQ(dnsDomain2.Text(), "lab.example");
    EXPECT_EQ(subnet2.Text(), "10.1.1.0/24");
    EXPECT_EQ(secondary, Ip("1.1.1.1"));

    // Subject 0x8A00 and item 0x8A70 (WAN mode) as the negative shorts they are.
    const int16_t wanSubject = static_cast<int16_t>(0x8A00), wanItem = static_cast<int16_t>(0x8A70);
    // The third argument is a type code that must match the item's: reading with the same 10 gets
    // the value back, while reading with 2 gets rc 3.
    ASSERT_EQ(obj_->CvComSetIntParm(wanSubject, wanItem, 10, 1, &rc), S_OK);
    ASSERT_EQ(rc, 0);
    int32_t value = -1;
    ASSERT_EQ(obj_->CvComGetIntParm(wanSubject, wanItem, 10, &value, &rc), S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(obj_->CvComGetIntParm(wanSubject, wanItem, 2, &value, &rc), S_OK);
    EXPECT_EQ(rc, 3) << "INTEGER expected, ENUMERATED held";

    uint8_t token[] = "domain-token-xyz";
    ASSERT_EQ(obj_->CvComSetStringParm(0x0200, 0x02E7, -1, token, &rc), S_OK);
    ASSERT_EQ(rc, 0);
    uint8_t got[8];
    std::memset(got, kSentinel, sizeof got);
    // size asks for four bytes: exactly four are copied, size stays 4, and no terminator is added.
    int32_t size = 4;
    ASSERT_EQ(obj_->CvComGetStringParm(0x0200, 0x02E7, &size, got, &rc), S_OK);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 4), "doma");
    EXPECT_EQ(got[4], kSentinel) << "no terminator";
}

TEST_F(Automation, WrongCredentialsAndDispatch)
{
    int32_t rc = -1;
    // A wrong password gives rc 2, and the object keeps it, so later calls fail with rc 2 as well
    // until a new login replaces it.
    ASSERT_EQ(obj_->CvComLoginToDevice("admin", "wrong", nullptr, &rc), S_OK);
    EXPECT_EQ(rc, 2);
    int32_t ip = 0, mask = 0;
    ASSERT_EQ(obj_->CvComGetLanIpAddr(&ip, &mask, &rc), S_OK);
    EXPECT_EQ(rc, 2) << "the stored wrong password is sent";

    // Through IDispatch, by name.
    ASSERT_EQ(obj_->CvComLoginToDevice("admin", "tulip", nullptr, &rc), S_OK);
    ASSERT_EQ(rc, 0);
    // The runtime's OLE strings are UTF-16, hence the u"" literal.
    LPOLESTR name[] = {const_cast<LPOLESTR>(u"CvComGetLanIpAddr")};
    DISPID id = 0;
    ASSERT_EQ(obj_->GetIDsOfNames(IID_NULL, name, 1, 0, &id), S_OK);
    VARIANT args[2];
    // Both arguments are 32-bit ints passed by reference, so the method writes through plVal into
    // the locals ip and mask.
    for (VARIANT& v : args) {
        VariantInit(&v);
        v.vt = VT_BYREF | VT_I4;
    }
    args[1].plVal = &ip;  // first parameter last
    args[0].plVal = &mask;
    // Two positional arguments and no named ones.
    DISPPARAMS params{args, nullptr, 2, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(obj_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
              S_OK);
    // Through IDispatch the method's rc comes back as the I4 result, with 0 meaning success; ip
    // being nonzero shows the write reached the local variable.
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 0);
    EXPECT_NE(ip, 0);
}

TEST(AutomationModule, ReleaseAndCreateAgainWorksOnAFreshChannel)
{
    // The fixture tests have released their objects, so freeing unused libraries must unload the
    // module.
    CoFreeUnusedLibraries();
    EXPECT_EQ(CoLoadedLibraryCount(), 0) << "no object lives: the library went";
    // Two rounds show that a module loaded again after unloading opens a working connection.
    for (int round = 0; round < 2; ++round) {
        ICCvComIf* a = Create();
        ICCvComIf* b = Create();
        ASSERT_TRUE(a && b);
        a->Release();  // b keeps the Channel open
        uint8_t mac[6];
        std::memcpy(mac, kMac, 6);
        int32_t rc = -1;
        // These results are not checked; only the GetLanIpAddr rc after a's release is.
        b->CvComSelectDevice(mac, &rc);
        b->CvComLoginToDevice("admin", "tulip", nullptr, &rc);
        int32_t ip = 0, mask = 0;
        ASSERT_EQ(b->CvComGetLanIpAddr(&ip, &mask, &rc), S_OK);
        EXPECT_EQ(rc, 0) << "round " << round;
        b->Release();
        // With both objects released the module unloads, so the next round's Create loads it
        // again.
        CoFreeUnusedLibraries();
        EXPECT_EQ(CoLoadedLibraryCount(), 0);
    }
}

// A suite of its own, so that it runs last: reset, then reboot.
class AutomationLast : public Automation { };

TEST_F(AutomationLast, ResetAndReboot)
{
    int32_t rc = -1;
    ASSERT_EQ(obj_->CvComResetConfig(&rc), S_OK);
    EXPECT_EQ(rc, 0);
    // The same admin credentials are expected to work again after the reset.
    ASSERT_EQ(obj_->CvComLoginToDevice("admin", "tulip", nullptr, &rc), S_OK);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(obj_->CvComReboot(&rc), S_OK);
    EXPECT_EQ(rc, 0);
}

}  // namespace

// Sets up the lab around the tests: it points the registry at the lab directory, registers the
// module, writes the appliance config and starts cvappliance in LAN1. It waits for UDP port 8888
// before running the tests, then unregisters the module. Any setup failure exits with 1 before any
// test runs.
int main(int argc, char** argv)
{
    RequireLabNamespace();
    ::testing::InitGoogleTest(&argc, argv);

    const std::string dir = LabEnv("LAB_DIR");
    const std::string registry = dir + "/registry.json";
    ::setenv("CVCOM_REGISTRY", registry.c_str(), 1);
    if (RunIn("", {CVREGSVR_PATH, CVCOMIF_PATH}) != 0) {
        std::fprintf(stderr, "lab_automation: cvregsvr could not register %s\n", CVCOMIF_PATH);
        return 1;
    }

    const std::string config = dir + "/appliances.json";
    // Two parameters are keyed by subject.item code and two by name, each given the 1000-character
    // text. The temporary stream is flushed and closed at the end of the statement, before the
    // simulator reads the file.
    std::ofstream(config) << R"({"appliances": [{"preset": "vel7k", "mac": "02:43:56:00:01:00",
        "params": {"0x8200.0x8220": ")"
                          << kLong << R"(", "0x8500.0x85C5": ")" << kLong
                          << R"(", "HLServerAddr": ")" << kLong << R"(", "MasterDNSDomain": ")"
                          << kLong << R"("}}]})";
    LabProcess simulator(LabEnv("LAB_LAN1_NS"), {CVAPPLIANCE_PATH, "--config", config},
                         "cvappliance");
    // The simulator's log is printed so a startup failure can be diagnosed.
    if (!WaitUdpPort(LabEnv("LAB_LAN1_NS"), 8888, 10000)) {
        std::fprintf(stderr, "lab_automation: cvappliance did not start:\n%s\n",
                     simulator.Log().c_str());
        return 1;
    }

    int result = RUN_ALL_TESTS();

    // A failed unregistration fails the run even when every test passed.
    if (RunIn("", {CVREGSVR_PATH, "-u", CVCOMIF_PATH}) != 0) {
        std::fprintf(stderr, "lab_automation: cvregsvr -u failed\n");
        result = 1;
    }
    return result;
}
