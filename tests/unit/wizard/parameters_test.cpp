// Named parameters over the scripted ICCvComIf: the whole catalogue with
// the ids as they cross the interface (signed 16-bit), the type codes each
// way, the single repeat on result 1, and the string window.
#include "fake_cvcom.h"
#include "logic/parameters.h"

#include <gtest/gtest.h>

namespace {

// Checks GetParmByName and SetParmByName against FakeCvCom, which scripts each call's result and
// logs every call with its ids, type code, value and text. A catalogue table gives for each name
// the subject and item ids sent, the type code or string form used when reading and when writing,
// and which names cannot be written. Other tests pin the rules around the calls: unknown names
// give 1 with no traffic, only result 1 is repeated and only once, a failed read gives 0 or an
// empty string, string reads go through a 300-byte window, and written text or numbers are
// converted to the entry's form.
constexpr int kNoWrite = -1;
constexpr int kString = -2;

// ids are int16_t, so the ones above 0x7FFF are written as the negative values that cross the
// interface.
struct CatalogueCase {
    const char* name;
    int16_t subject, item;
    int readType;   // kString for string entries
    int writeType;  // kString, or kNoWrite
};

// Names are matched exactly, case included; each row gives the ids sent and the type code used in
// each direction.
const CatalogueCase kCatalogue[] = {
    {"DeviceName", 0x0200, 0x02B0, kString, kString},
    {"HLServerAddr", 0x0200, 0x02E1, kString, kString},
    {"HLServerPort", 0x0200, 0x02E2, 0, 64},
    {"HLDomainToken", 0x0200, 0x02E7, kString, kString},
    {"HLClientID", 0x0200, 0x02E5, kString, kString},
    {"HLHeartBeat", 0x0200, 0x02E3, 2, 2},
    {"HLWebProxyAddr", 0x0200, 0x02ED, kString, kString},
    {"HLWebProxyAccount", 0x0200, 0x02EE, kString, kString},
    {"HLWebProxyPassword", 0x0200, 0x02EF, kString, kString},
    {"HLClientNatAddr", 0x0200, 0x02E8, kString, kString},
    {"DHCPonLAN", -31744, -31728, 10, 10},
    {"MasterDNSIP", -32000, -31920, 64, 64},
    {"MasterDNSDomain", -32000, -31919, kString, kString},
    {"MasterDNSSubnet", -32000, -31917, kString, kString},
    {"PrimaryDNSIP", -32000, -31951, 64, 64},
    {"SecondaryDNSIP", -32000, -31952, 64, 64},
    {"DNSServerAccess", -32000, -31904, 10, 10},
    {"DNSUseISPAssigned", -32000, -31968, 1, 1},
    {"DNSProxy", -32000, -31984, 1, 1},
    {"WAN_Mode", -30208, -30096, 10, kNoWrite},
    {"LAN2IP", 0x0A60, 0x0A30, 64, 64},
    {"LAN2MASK", 0x0A60, 0x0A40, 64, 64},
    {"LAN2IPGW", 0x0A60, 0x0A60, 64, 64},
    {"LAN2Mode", 0x0A60, 0x0A02, 1, 1},
    {"WAN2IP", -26112, -26064, 64, 64},
    {"WAN2MASK", -26112, -26048, 64, 64},
    {"WAN2GW", -26112, -26016, 64, 64},
    {"WAN2Mode", -26112, -26000, 64, 64},
    {"WAN2MobilePIN", -26112, -25936, kString, kString},
    {"WAN2APN", -26112, -28136, kString, kString},
    {"WAN2UserName", -28160, -28128, kString, kString},
    {"WAN2PW", -28160, -28112, kString, kString},
    {"WAN2WIFISSID", -26112, -25920, kString, kString},
    {"WAN2WIFIKEY", -26112, -25919, kString, kString},
};

class CatalogueTable : public testing::TestWithParam<CatalogueCase> { };

TEST_P(CatalogueTable, ReadSendsTheIdsAndReadType)
{
    const CatalogueCase& c = GetParam();
    FakeCvCom com;
    // A single scripted result 0 means one call that succeeds; the fake's values show up in v.
    com.parmResults = {0};
    com.intValue = 7;
    com.stringValue = "text";
    ParmValue v;
    EXPECT_EQ(GetParmByName(&com, c.name, &v), 0);
    ASSERT_EQ(com.parmCalls.size(), 1u);
    const ParmCall& call = com.parmCalls[0];
    EXPECT_EQ(call.subject, c.subject);
    EXPECT_EQ(call.item, c.item);
    if (c.readType == kString) {
        EXPECT_EQ(call.op, ParmCall::GetString);
        EXPECT_EQ(v, ParmValue(std::string("text")));
    } else {
        EXPECT_EQ(call.op, ParmCall::GetInt);
        EXPECT_EQ(call.type, c.readType);
        // A numeric entry reads into the int32_t alternative of ParmValue, a string entry into the
        // std::string one.
        EXPECT_EQ(v, ParmValue(int32_t(7)));
    }
}

TEST_P(CatalogueTable, WriteSendsTheIdsAndWriteType)
{
    const CatalogueCase& c = GetParam();
    FakeCvCom com;
    com.parmResults = {0};
    // -5 checks that a negative value reaches the call unchanged.
    const ParmValue value =
        c.writeType == kString ? ParmValue(std::string("abc")) : ParmValue(int32_t(-5));
    const int32_t rc = SetParmByName(&com, c.name, value);
    // A read-only entry gives 1 before any call is made.
    if (c.writeType == kNoWrite) {
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(com.Traffic(), 0u);
        return;
    }
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(com.parmCalls.size(), 1u);
    const ParmCall& call = com.parmCalls[0];
    EXPECT_EQ(call.subject, c.subject);
    EXPECT_EQ(call.item, c.item);
    if (c.writeType == kString) {
        EXPECT_EQ(call.op, ParmCall::SetString);
        // For a string write, value carries the byte length of the text, 3 for "abc".
        EXPECT_EQ(call.value, 3);
        EXPECT_EQ(call.text, "abc");
    } else {
        EXPECT_EQ(call.op, ParmCall::SetInt);
        EXPECT_EQ(call.type, c.writeType);
        EXPECT_EQ(call.value, -5);
    }
}

INSTANTIATE_TEST_SUITE_P(Parameters, CatalogueTable, testing::ValuesIn(kCatalogue),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Parameters, UnknownNamesAreRefusedWithoutTraffic)
{
    FakeCvCom com;
    com.parmResults = {0, 0};
    ParmValue v = std::string("stale");
    // "DnsProxy" differs from the catalogue's "DNSProxy" only in case, so it counts as unknown.
    EXPECT_EQ(GetParmByName(&com, "DnsProxy", &v), 1);  // names compare case included
    // The output is reset to int 0 even though it held a string.
    EXPECT_EQ(v, ParmValue(int32_t(0)));
    EXPECT_EQ(SetParmByName(&com, "NoSuchName", int32_t(1)), 1);
    EXPECT_EQ(com.Traffic(), 0u);
}

struct RetryCase {
    const char* name;
    std::deque<int32_t> results;
    int32_t rc;
    size_t calls;
};

// Only result 1 leads to one more call; any other result, and the result of the repeat, is
// returned as is.
const RetryCase kRetries[] = {
    {"FirstSucceeds", {0}, 0, 1},       {"OneThenSuccess", {1, 0}, 0, 2},
    {"OneTwice", {1, 1}, 1, 2},         {"ThreeIsNotRepeated", {3, 0}, 3, 1},
    {"TwoIsNotRepeated", {2, 0}, 2, 1}, {"OneThenThree", {1, 3}, 3, 2},
};

class RetryTable : public testing::TestWithParam<RetryCase> { };

TEST_P(RetryTable, OnlyResult1IsMadeOnceMore)
{
    const RetryCase& c = GetParam();
    // One numeric entry and one string entry, so both kinds of call follow the same repeat rule.
    for (const char* name : {"MasterDNSIP", "WAN2APN"}) {
        FakeCvCom com;
        com.parmResults = c.results;
        com.intValue = 0x0100000A;
        com.stringValue = "apn";
        ParmValue v;
        EXPECT_EQ(GetParmByName(&com, name, &v), c.rc) << name;
        EXPECT_EQ(com.parmCalls.size(), c.calls) << name;
        if (c.rc != 0) {
            EXPECT_TRUE(v == ParmValue(int32_t(0)) || v == ParmValue(std::string())) << name;
        }

        FakeCvCom writer;
        writer.parmResults = c.results;
        // Text "1" works for both entries: the numeric one parses it, the string one sends it as
        // it is.
        EXPECT_EQ(SetParmByName(&writer, name, std::string("1")), c.rc) << name;
        EXPECT_EQ(writer.parmCalls.size(), c.calls) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Parameters, RetryTable, testing::ValuesIn(kRetries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Parameters, FailedReadGivesTheNeutralValue)
{
    FakeCvCom com;
    com.parmResults = {3};
    ParmValue v;
    EXPECT_EQ(GetParmByName(&com, "DNSProxy", &v), 3);
    EXPECT_EQ(v, ParmValue(int32_t(0)));
    com.parmResults = {2};
    EXPECT_EQ(GetParmByName(&com, "DeviceName", &v), 2);
    // A failed string read leaves an empty string, not the old value.
    EXPECT_EQ(v, ParmValue(std::string()));
}

TEST(Parameters, StringWindow)
{
    FakeCvCom com;
    ParmValue v;
    // Size 0: the bytes before the first zero.
    com.parmResults = {0};
    com.stringValue = std::string("ab\0cd", 5);
    com.stringSize = 0;
    EXPECT_EQ(GetParmByName(&com, "DeviceName", &v), 0);
    EXPECT_EQ(v, ParmValue(std::string("ab")));
    // Each string read offers a 300-byte buffer; a size of 0 coming back means the text ends at
    // the first zero byte.
    EXPECT_EQ(com.parmCalls[0].value, 300);  // size offered

    // Size 0 into a fresh buffer: empty.
    com.parmResults = {0};
    com.stringValue = "";
    EXPECT_EQ(GetParmByName(&com, "DeviceName", &v), 0);
    EXPECT_EQ(v, ParmValue(std::string()));

    // Size above 0: exactly that many bytes.
    com.parmResults = {0};
    com.stringValue = "abcdef";
    com.stringSize = 4;
    EXPECT_EQ(GetParmByName(&com, "DeviceName", &v), 0);
    EXPECT_EQ(v, ParmValue(std::string("abcd")));

    // At most the 300 bytes the library fills.
    com.parmResults = {0};
    com.stringValue = std::string(400, 'x');
    // Any size below 0 leads to the whole buffer being read, capped at 300 bytes.
    com.stringSize = -1;
    EXPECT_EQ(GetParmByName(&com, "DeviceName", &v), 0);
    EXPECT_EQ(std::get<std::string>(v).size(), 300u);

    // The repeat offers the whole window again.
    com.parmCalls.clear();
    com.parmResults = {1, 0};
    com.stringValue = "x";
    EXPECT_EQ(GetParmByName(&com, "DeviceName", &v), 0);
    ASSERT_EQ(com.parmCalls.size(), 2u);
    EXPECT_EQ(com.parmCalls[1].value, 300);
}

TEST(Parameters, StringWrites)
{
    FakeCvCom com;
    com.parmResults = {0, 0, 0};
    EXPECT_EQ(SetParmByName(&com, "WAN2APN", std::string()), 0);
    EXPECT_EQ(com.parmCalls[0].value, 0);
    EXPECT_EQ(com.parmCalls[0].text, "");
    // The length is the byte count, 4 here, and the byte above 0x7F is sent unchanged.
    EXPECT_EQ(SetParmByName(&com, "DeviceName", std::string("gw-\xE9")), 0);
    EXPECT_EQ(com.parmCalls[1].value, 4);
    EXPECT_EQ(com.parmCalls[1].text, "gw-\xE9");
    // A number written to a string entry is sent as its decimal text.
    EXPECT_EQ(SetParmByName(&com, "WAN2MobilePIN", int32_t(1234)), 0);  // a number as its text
    EXPECT_EQ(com.parmCalls[2].text, "1234");
}

TEST(Parameters, IntegerWritesFromText)
{
    FakeCvCom com;
    com.parmResults = {0};
    EXPECT_EQ(SetParmByName(&com, "DHCPonLAN", std::string("2")), 0);
    EXPECT_EQ(com.parmCalls[0].value, 2);
    // Text that does not parse as a number, or empty text, gives 1 with no call, so the log still
    // holds only the first write.
    EXPECT_EQ(SetParmByName(&com, "DHCPonLAN", std::string("two")), 1);
    EXPECT_EQ(SetParmByName(&com, "DHCPonLAN", std::string("")), 1);
    EXPECT_EQ(com.parmCalls.size(), 1u);
}

}  // namespace
