// cvcom's value parsing (every bad value is refused before anything is
// sent) and its exit statuses.
#include "results.h"
#include "values.h"

#include <gtest/gtest.h>

namespace {

// ParseInteger accepts decimal with an optional + or - and 0x hex. Both ends of [min, max] are
// inclusive, as "0" and "255" show. Trailing letters, an empty text, a lone sign and a bare 0x are
// refused.
TEST(Integer, RangeSignAndHex)
{
    struct {
        const char* text;
        int64_t min, max;
        bool ok;
        int64_t value;
    } cases[] = {
        {"0", 0, 255, true, 0},
        {"255", 0, 255, true, 255},
        {"256", 0, 255, false, 0},
        {"-1", 0, 255, false, 0},
        {"0x8300", 0, 65535, true, 0x8300},
        {"-32000", -32768, 65535, true, -32000},
        {"12a", 0, 1000, false, 0},
        {"", 0, 1, false, 0},
        {"-", -5, 5, false, 0},
        {"0x", 0, 5, false, 0},
        {"+7", 0, 9, true, 7},
        {"99999999999999999", 0, INT64_MAX, false, 0},
        {"4294967295", 0, 4294967295LL, true, 4294967295LL},
    };
    for (const auto& c : cases) {
        // Starts at -99 so a parse that reports success but never writes is caught; v is checked
        // only on success.
        int64_t v = -99;
        EXPECT_EQ(ParseInteger(c.text, c.min, c.max, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// A parameter id is "subject:item", two 16-bit numbers. Each may be hex, decimal or negative. A
// negative number is read as signed 16-bit: -32000 + 65536 = 33536 = 0x8300, and 2608 = 0x0A30.
TEST(ParamId, HexDecimalAndSignedForms)
{
    uint16_t s = 0, i = 0;
    ASSERT_TRUE(ParseParamId("0x8300:0x8350", &s, &i));
    EXPECT_EQ(s, 0x8300);
    EXPECT_EQ(i, 0x8350);
    ASSERT_TRUE(ParseParamId("-32000:2608", &s, &i));
    EXPECT_EQ(s, 0x8300);
    EXPECT_EQ(i, 0x0A30);
    // A single number, a value over 16 bits, a third part and an empty subject are all refused.
    EXPECT_FALSE(ParseParamId("0x8300", &s, &i));
    EXPECT_FALSE(ParseParamId("0x18300:1", &s, &i));
    EXPECT_FALSE(ParseParamId("1:2:3", &s, &i));
    EXPECT_FALSE(ParseParamId(":1", &s, &i));
    // Formats as two four-digit upper-case hex numbers with 0x prefixes.
    EXPECT_EQ(FormatParamId(0x0A60, 0x8A70), "0x0A60:0x8A70");
}

TEST(Flags, AndWanModes)
{
    int32_t v = -1;
    // Flag words are accepted in mixed case; only the words map, so "2" and an empty text are
    // refused.
    EXPECT_TRUE(ParseFlag("ON", &v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(ParseFlag("false", &v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(ParseFlag("2", &v));
    EXPECT_FALSE(ParseFlag("", &v));

    // WAN modes take a name (PPPoE → 2, static → 0) or a number up to 255; 256 and unknown words
    // are refused. WanModeName reverses the names and prints unknown codes as decimal.
    EXPECT_TRUE(ParseWanMode("PPPoE", &v));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(ParseWanMode("static", &v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(ParseWanMode("7", &v));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(ParseWanMode("dhcpx", &v));
    EXPECT_FALSE(ParseWanMode("256", &v));
    EXPECT_EQ(WanModeName(1), "dhcp");
    EXPECT_EQ(WanModeName(9), "9");
}

// The Linux build's ANSI code page is Latin-1.
TEST(AnsiText, IsLatin1BothWays)
{
    // Latin-1 0xE9 becomes the two UTF-8 bytes C3 A9, and the reverse must hold as well.
    EXPECT_EQ(Utf8FromAnsi("caf\xE9"), "caf\xC3\xA9");
    std::string l;
    ASSERT_TRUE(AnsiFromUtf8("caf\xC3\xA9 \xC2\xA0", &l));
    EXPECT_EQ(l, "caf\xE9 \xA0");
    // Characters above U+00FF and broken UTF-8, whether a lead byte with no continuation or with
    // an ASCII byte after it, make AnsiFromUtf8 return false.
    EXPECT_FALSE(AnsiFromUtf8("\xE2\x82\xAC", &l));  // the euro sign has no Latin-1 byte
    EXPECT_FALSE(AnsiFromUtf8("\xC3", &l));          // cut short
    EXPECT_FALSE(AnsiFromUtf8("\xC3\x41", &l));
}

// TextFromBytes stops at the first zero byte, and takes all n bytes when there is none, so a full
// buffer needs no terminator.
TEST(TextFromBytes, StopsAtZeroOrEnd)
{
    const uint8_t b[5] = {'a', 'b', 0, 'c', 'd'};
    EXPECT_EQ(TextFromBytes(b, 5), "ab");
    const uint8_t full[3] = {'x', 'y', 'z'};
    EXPECT_EQ(TextFromBytes(full, 3), "xyz");
}

// Result codes 0 to 63 pass through as the exit status. 64 and above and negative codes become 70,
// which keeps 64 for usage errors.
TEST(ExitStatus, TheResultCodeItselfOrUnknown)
{
    EXPECT_EQ(ExitStatusFor(0), 0);
    EXPECT_EQ(ExitStatusFor(3), 3);
    EXPECT_EQ(ExitStatusFor(5), 5);
    EXPECT_EQ(ExitStatusFor(63), 63);
    EXPECT_EQ(ExitStatusFor(64), 70) << "64 is the usage status";
    EXPECT_EQ(ExitStatusFor(99), 70);
    EXPECT_EQ(ExitStatusFor(-4), 70);
}

}  // namespace
