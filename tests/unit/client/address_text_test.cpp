// Address texts: one spelling for IPv4 and MAC, every doubtful text refused.
#include "address_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Packs the four octets in memory order, so each expected value matches ParseIpv4 whatever the
// host byte order.
int32_t FromBytes(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t bytes[4] = {a, b, c, d};
    int32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

TEST(Ipv4, FirstOctetAtTheLowestAddress)
{
    int32_t v = 0;
    // ParseIpv4 stores the first octet at the lowest address of the int32_t.
    ASSERT_TRUE(ParseIpv4("192.168.0.1", &v));
    EXPECT_EQ(v, FromBytes(192, 168, 0, 1));
    EXPECT_EQ(FormatIpv4(FromBytes(192, 168, 0, 1)), "192.168.0.1");
    EXPECT_EQ(FormatIpv4(FromBytes(10, 0, 0, 255)), "10.0.0.255");
}

TEST(Ipv4, EdgesOfTheOctetRange)
{
    int32_t v = 0x55;
    ASSERT_TRUE(ParseIpv4("0.0.0.0", &v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(ParseIpv4("255.255.255.255", &v));
    // All four octets at 255 make every bit set, which is -1 as int32_t.
    EXPECT_EQ(v, -1);
    ASSERT_TRUE(ParseIpv4("010.001.0.1", &v));  // leading zeros are decimal, not octal
    EXPECT_EQ(v, FromBytes(10, 1, 0, 1));
}

struct BadIpv4 {
    const char* what;
    std::string_view text;  // "1.2.3.4" with one thing changed
};

// Prints only the description, because the text of one case holds a zero byte.
void PrintTo(const BadIpv4& c, std::ostream* os) { *os << c.what; }

class Ipv4Refused : public ::testing::TestWithParam<BadIpv4> { };

TEST_P(Ipv4Refused, AndLeavesTheValueAlone)
{
    // 0x55 is a marker: a refused text must leave the output untouched.
    int32_t v = 0x55;
    EXPECT_FALSE(ParseIpv4(GetParam().text, &v));
    EXPECT_EQ(v, 0x55);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Ipv4Refused,
    ::testing::Values(BadIpv4{"octet 256 does not wrap to 0", "1.2.3.256"},
                      BadIpv4{"octet 511 does not wrap to 255", "1.2.3.511"},
                      BadIpv4{"first octet 256", "256.2.3.4"}, BadIpv4{"four digits", "1.2.3.0004"},
                      BadIpv4{"three octets", "1.2.3"}, BadIpv4{"five octets", "1.2.3.4.5"},
                      BadIpv4{"empty last octet", "1.2.3."}, BadIpv4{"empty first octet", ".2.3.4"},
                      BadIpv4{"empty middle octet", "1..3.4"},
                      BadIpv4{"trailing blank", "1.2.3.4 "}, BadIpv4{"leading blank", " 1.2.3.4"},
                      BadIpv4{"letter", "1.2.x.4"}, BadIpv4{"minus sign", "1.2.3.-4"},
                      BadIpv4{"plus sign", "+1.2.3.4"}, BadIpv4{"hex prefix", "0x1.2.3.4"},
                      BadIpv4{"prefix length", "1.2.3.4/24"}, BadIpv4{"comma", "1,2.3.4"},
                      BadIpv4{"zero byte after", std::string_view("1.2.3.4\0", 8)},
                      BadIpv4{"one number", "16909060"}, BadIpv4{"empty", ""}),
    [](const auto& info) {
        // Builds the test name from the description with every non-alphanumeric character turned
        // into '_', because gtest names allow only letters, digits and underscores: "three octets"
        // becomes "three_octets".
        std::string n;
        for (char c : std::string(info.param.what))
            n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

TEST(Mac, UpperCaseTwoDigitsColons)
{
    const uint8_t mac[6] = {0, 0x0b, 0xc0, 0xff, 0x10, 0x01};
    // FormatMac defaults to upper case with two digits per byte and colons; MacCase::Lower gives
    // the same text in lower case, and ParseMac reads it back to the same bytes.
    EXPECT_EQ(FormatMac(mac), "00:0B:C0:FF:10:01");
    // The simulator's spelling: the same text in lower case, read back alike.
    EXPECT_EQ(FormatMac(mac, MacCase::Lower), "00:0b:c0:ff:10:01");
    uint8_t back[6] = {};
    ASSERT_TRUE(ParseMac("00:0b:c0:ff:10:01", back));
    EXPECT_EQ(std::memcmp(back, mac, 6), 0);
}

// The uint32_t form the simulator's store holds is the same wire-order text.
TEST(Ipv4, UnsignedFormIsTheSameText)
{
    const uint8_t bytes[4] = {192, 0, 2, 255};
    uint32_t u;
    std::memcpy(&u, bytes, 4);
    EXPECT_EQ(FormatIpv4(u), "192.0.2.255");
    uint32_t back = 0x55;
    ASSERT_TRUE(ParseIpv4("192.0.2.255", &back));
    EXPECT_EQ(back, u);
    // A refused text leaves back as it was.
    EXPECT_FALSE(ParseIpv4("192.0.2.256", &back));
    EXPECT_EQ(back, u);
}

TEST(Mac, ParsesEitherSeparatorAnyCase)
{
    const uint8_t want[6] = {0x02, 0x43, 0x56, 0x0a, 0xff, 0x01};
    // Either ':' or '-' separates the bytes, as long as one kind is used throughout, and hex
    // digits may be in either case.
    for (const char* text : {"02:43:56:0a:FF:01", "02-43-56-0A-ff-01"}) {
        uint8_t mac[6] = {};
        ASSERT_TRUE(ParseMac(text, mac)) << text;
        EXPECT_EQ(std::memcmp(mac, want, 6), 0) << text;
    }
}

TEST(Mac, RefusesAnythingElseAndLeavesTheBytesAlone)
{
    // "02:43:56:0a:FF:01" with one thing changed.
    const char* bad[] = {"02:43:56:0a:FF",
                         "02:43:56:0a:FF:01:02",
                         "02:43:56:0a:FF:0G",
                         "02:43-56:0a:FF:01",
                         "2:43:56:0a:FF:011",
                         "02 43 56 0a FF 01",
                         "",
                         "02:43:56:0a:FF:01 ",
                         "0243560aff01",
                         "02.43.56.0a.FF.01",
                         "02:43:56:0a:FF:-1",
                         "02-43-56-0a-FF:01",
                         "02:43:56:0a:FF:1",
                         "002:43:56:0a:FF:01",
                         "02::43:56:0a:FF:01"};
    for (const char* t : bad) {
        // Every byte starts as 9; only the first and last are checked for being left alone.
        uint8_t mac[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_FALSE(ParseMac(t, mac)) << t;
        EXPECT_EQ(mac[0], 9) << t;
        EXPECT_EQ(mac[5], 9) << t;
    }
}

}  // namespace
