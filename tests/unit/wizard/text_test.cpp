// The wizard's UTF-8 to Latin-1 conversion of what is typed, at each edge of
// Latin-1 and of UTF-8.
#include "logic/text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One character or byte sequence: whether the conversion must accept it, and the Latin-1 bytes
// expected when it does.
struct Latin1Case {
    const char* what;
    std::string utf8;  // what the desktop hands over
    bool accepted;
    std::string latin1;  // the bytes sent, when accepted
};

// Googletest uses this overload to print a parameter in failure messages; printing only the label
// keeps raw bytes out of the output.
void PrintTo(const Latin1Case& c, std::ostream* os) { *os << c.what; }

class Latin1Conversion : public ::testing::TestWithParam<Latin1Case> { };

TEST_P(Latin1Conversion, AcceptsLatin1AndRefusesTheRest)
{
    const Latin1Case& c = GetParam();
    // Framed by ASCII so that a character is neither swallowed nor doubled.
    std::string latin1 = "stale";
    const bool ok = Utf8ToLatin1("a" + c.utf8 + "z", &latin1);
    EXPECT_EQ(ok, c.accepted);
    // On refusal only the first byte is checked: the "a" before the faulty sequence must already
    // have been written.
    if (c.accepted)
        EXPECT_EQ(latin1, "a" + c.latin1 + "z");
    else
        EXPECT_EQ(latin1.substr(0, 1), "a") << "the characters before the fault are kept";
}

// Two-byte sequences led by C2 cover U+0080..U+00BF and those led by C3 cover U+00C0..U+00FF, so
// C3 BF gives the byte FF. Any lead from C4 upward encodes a code point beyond U+00FF. C0 and C1
// can only begin overlong forms. A continuation byte (80..BF) on its own, or a lead followed by
// anything but a continuation byte, is not UTF-8.
INSTANTIATE_TEST_SUITE_P(Characters, Latin1Conversion,
                         ::testing::Values(
                             // Latin-1: ASCII, the whole of C2 xx (U+0080..U+00BF) and C3 xx.
                             Latin1Case{"Nul", std::string(1, '\0'), true, std::string(1, '\0')},
                             Latin1Case{"Delete_U007F", "\x7F", true, "\x7F"},
                             Latin1Case{"FirstC1Control_U0080", "\xC2\x80", true, "\x80"},
                             Latin1Case{"LastC1Control_U009F", "\xC2\x9F", true, "\x9F"},
                             Latin1Case{"NoBreakSpace_U00A0", "\xC2\xA0", true, "\xA0"},
                             Latin1Case{"Pound_U00A3", "\xC2\xA3", true, "\xA3"},
                             Latin1Case{"InvertedQuestion_U00BF", "\xC2\xBF", true, "\xBF"},
                             Latin1Case{"AGrave_U00C0", "\xC3\x80", true, "\xC0"},
                             Latin1Case{"SharpS_U00DF", "\xC3\x9F", true, "\xDF"},
                             Latin1Case{"YDiaeresis_U00FF", "\xC3\xBF", true, "\xFF"},
                             Latin1Case{"Mixed", "Gr\xC3\xBC\xC3\x9F \xC2\xA3\xC2\xA0", true,
                                        "Gr\xFC\xDF \xA3\xA0"},
                             // Outside Latin-1.
                             Latin1Case{"AMacron_U0100", "\xC4\x80", false, ""},
                             Latin1Case{"LastTwoByte_U07FF", "\xDF\xBF", false, ""},
                             Latin1Case{"Euro_U20AC", "\xE2\x82\xAC", false, ""},
                             Latin1Case{"Replacement_UFFFD", "\xEF\xBF\xBD", false, ""},
                             Latin1Case{"FourByte_U1F600", "\xF0\x9F\x98\x80", false, ""},
                             // Not UTF-8.
                             Latin1Case{"OverlongAscii_C1BF", "\xC1\xBF", false, ""},
                             Latin1Case{"OverlongNul_C080", "\xC0\x80", false, ""},
                             Latin1Case{"LoneContinuation_80", "\x80", false, ""},
                             Latin1Case{"RawLatin1Byte_A3", "\xA3", false, ""},
                             Latin1Case{"LeadThenAscii_C2_41", "\xC2\x41", false, ""},
                             Latin1Case{"LeadThenLead_C2_C3", "\xC2\xC3\xBF", false, ""},
                             Latin1Case{"InvalidByte_FF", "\xFF", false, ""}),
                         [](const auto& info) { return std::string(info.param.what); });

// A lead byte with no continuation at the very end is refused, and the bytes before it are kept.
TEST(Latin1Conversion, LeadByteAtTheEndIsRefused)
{
    std::string latin1;
    EXPECT_FALSE(Utf8ToLatin1("ab\xC2", &latin1));
    EXPECT_EQ(latin1, "ab");
    // This call reuses the output that already holds "ab"; only the refusal is checked here, not
    // what the output holds afterwards.
    EXPECT_FALSE(Utf8ToLatin1("\xC3", &latin1));
}

}  // namespace
