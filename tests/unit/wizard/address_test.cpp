// Address conversions, what an address group holds and the page address checks.
#include "logic/address.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int32_t FromBytes(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t bytes[4] = {a, b, c, d};
    int32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

// One row for IpTextToLong: the input, the expected return value and the expected memory bytes;
// failing rows expect all zero bytes, so a failure must also clear the output.
struct TextToLongCase {
    const char* text;
    bool ok;
    uint8_t bytes[4];
};

// Parsing is lenient about layout (empty parts count 0, parts past the fourth are dropped, padding
// spaces are skipped) but strict about values: a part above 255, a non-digit or an oversized
// number fails rather than wrapping, e.g. 300 would otherwise become 300 - 256 = 44.
const TextToLongCase kTextToLong[] = {
    {"192.168.0.1", true, {0xC0, 0xA8, 0x00, 0x01}},
    {"10.0.0.1", true, {10, 0, 0, 1}},
    {"10.0.0.", true, {10, 0, 0, 0}},             // an empty part counts 0
    {"", true, {0, 0, 0, 0}},                     //
    {"1.2.3.4.5", true, {1, 2, 3, 4}},            // parts after the fourth ignored
    {"192.168.0  .1  ", true, {192, 168, 0, 1}},  // boxes pad their texts
    {"255.255.255.0", true, {255, 255, 255, 0}},  //
    {"10.0.0.300", false, {0, 0, 0, 0}},          // never 10.0.0.44
    {"256.0.0.1", false, {0, 0, 0, 0}},           // never 0.0.0.1
    {"10.a.0.1", false, {0, 0, 0, 0}},            //
    {"99999999999.0.0.1", false, {0, 0, 0, 0}},   //
};

class IpTextToLongTable : public testing::TestWithParam<TextToLongCase> { };

TEST_P(IpTextToLongTable, BytesInAddressOrderAndNoWrap)
{
    const TextToLongCase& c = GetParam();
    // Starting at -1 (all bytes 0xFF) means a call that never writes the output fails every row,
    // including the ones that expect zero.
    int32_t v = -1;
    EXPECT_EQ(IpTextToLong(c.text, &v), c.ok);
    EXPECT_EQ(v, FromBytes(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]));
}

// Without a name generator the rows are reported by index into kTextToLong.
INSTANTIATE_TEST_SUITE_P(Address, IpTextToLongTable, testing::ValuesIn(kTextToLong));

TEST(Address, ValueToOctetsAndDottedText)
{
    const std::array<std::string, 4> o = LongToOctets(FromBytes(0xC0, 0xA8, 0x00, 0x01));
    EXPECT_EQ(o, (std::array<std::string, 4>{"192", "168", "0", "1"}));
    EXPECT_EQ(LongToIpText(FromBytes(10, 0, 0, 1)), "10.0.0.1");
    EXPECT_EQ(LongToIpText(FromBytes(255, 255, 255, 255)), "255.255.255.255");
}

// A text counts as a host name whenever it is not exactly four dotted parts of digits from 0 to
// 255: three parts, a 300, a trailing letter and a fifth part all qualify, but the empty text does
// not.
TEST(Address, IsHostName)
{
    EXPECT_FALSE(IsHostName(""));
    EXPECT_FALSE(IsHostName("10.1.2.3"));
    EXPECT_TRUE(IsHostName("10.1.2"));
    EXPECT_TRUE(IsHostName("10.1.2.300"));
    EXPECT_TRUE(IsHostName("fl.example.com"));
    EXPECT_TRUE(IsHostName("10.1.2.3a"));
    EXPECT_TRUE(IsHostName("10.1.2.3.4"));
}

// The result is a status text: empty on success, "FALSE" when rejected; spaces around each part
// are trimmed before the split is stored.
TEST(Address, SplitIpText)
{
    std::array<std::string, 4> o{"a", "b", "c", "d"};
    EXPECT_EQ(SplitIpText(" 192. 168 .0.1", &o), "");
    EXPECT_EQ(o, (std::array<std::string, 4>{"192", "168", "0", "1"}));

    // First octet 0 or 255: status FALSE, texts as they were.
    o = {"a", "b", "c", "d"};
    // A first octet of 0 or 255 is rejected without touching the boxes, while 254 is accepted.
    EXPECT_EQ(SplitIpText("0.1.2.3", &o), "FALSE");
    EXPECT_EQ(o, (std::array<std::string, 4>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitIpText("255.1.2.3", &o), "FALSE");
    EXPECT_EQ(o, (std::array<std::string, 4>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitIpText("254.1.2.3", &o), "");

    // Fewer than four parts: four empty texts.
    EXPECT_EQ(SplitIpText("10.1.2", &o), "FALSE");
    // The boxes held 254, 1, 2, 3 from the accepted split above, so this shows a short text clears
    // all four rather than leaving them unchanged.
    EXPECT_EQ(o, (std::array<std::string, 4>{"", "", "", ""}));
    o = {"a", "b", "c", "d"};
    EXPECT_EQ(SplitIpText("", &o), "FALSE");
    EXPECT_EQ(o, (std::array<std::string, 4>{"", "", "", ""}));
}

using Kind = AddressValue::Kind;

// One row for AddressValueOf: four box texts, the expected kind and, per box, whether it holds a
// number from 0 to 255.
struct ValueCase {
    const char* name;
    std::array<std::string, 4> boxes;
    Kind kind;
    std::array<bool, 4> octets;
};

// Blank or space-only boxes count as empty; some empty and the rest valid gives HalfFilled; any
// filled box that fails makes the group Invalid even when others are empty, as in
// Above255AndEmpty.
const ValueCase kValues[] = {
    {"Address", {"192", "168", "0", "1"}, Kind::Address, {true, true, true, true}},
    {"BoundsAndPadding", {"0", "255", "5  ", " 7"}, Kind::Address, {true, true, true, true}},
    {"Empty", {"", "", "", ""}, Kind::Empty, {false, false, false, false}},
    {"BlanksAreEmpty", {"   ", "", " ", ""}, Kind::Empty, {false, false, false, false}},
    {"HalfFilled", {"10", "", "", ""}, Kind::HalfFilled, {true, false, false, false}},
    {"HalfFilledAtTheEnd", {"", "", "", "7"}, Kind::HalfFilled, {false, false, false, true}},
    {"Above255", {"10", "0", "256", "1"}, Kind::Invalid, {true, true, false, true}},
    {"Above255AndEmpty", {"", "300", "", ""}, Kind::Invalid, {false, false, false, false}},
    {"NotADigit", {"10", "0x", "0", "1"}, Kind::Invalid, {true, false, true, true}},
};

class AddressValueTable : public testing::TestWithParam<ValueCase> { };

TEST_P(AddressValueTable, KindAndOctets)
{
    const ValueCase& c = GetParam();
    // Passing true checks that the enabled flag is carried into the value unchanged.
    const AddressValue v = AddressValueOf(c.boxes, true);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.octets, c.octets);
    EXPECT_TRUE(v.enabled);
}

// Rows are named after ValueCase::name, so each name must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(Address, AddressValueTable, testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Address, AddressValueCarriesTheValueInWireOrder)
{
    EXPECT_EQ(AddressValueOf({"192", "168", "0", "1"}, true).address,
              FromBytes(0xC0, 0xA8, 0x00, 0x01));
    // Padding is trimmed before the value is packed, and the address is computed even for a
    // disabled group.
    EXPECT_EQ(AddressValueOf({"10 ", " 0", "0", "53"}, false).address, FromBytes(10, 0, 0, 53));
    EXPECT_FALSE(AddressValueOf({"10", "0", "0", "53"}, false).enabled);
}

// One row for RunAddressCheck; failedBox is -1 when the group passes.
struct CheckCase {
    const char* name;
    IpBoxRule rule;
    std::array<std::string, 4> boxes;
    bool enabled;
    int failedBox;
    std::vector<bool> marks;  // up to and including the failing box
};

constexpr IpBoxRule kEnabled = IpBoxRule::EnabledMustBeValid;
constexpr IpBoxRule kAlways = IpBoxRule::MustBeValid;
constexpr IpBoxRule kFilled = IpBoxRule::FilledMustBeValid;

// EnabledMustBeValid lets a disabled group pass; MustBeValid fails a disabled group at box 0;
// FilledMustBeValid lets an empty group pass but fails a half-filled one at its first empty box.
// Checking stops at the first failure, so 255, 300, ... yields marks {true, false}; a disabled
// group's marks stay false even for valid text.
const CheckCase kChecks[] = {
    {"LanAllValid", kEnabled, {"192", "168", "0", "1"}, true, -1, {true, true, true, true}},
    {"LanEmptyBoxFailsThere", kEnabled, {"192", "168", "", "1"}, true, 2, {true, true, false}},
    {"LanDisabledGroupPasses", kEnabled, {"", "", "", ""}, false, -1, {false, false, false, false}},
    {"LanValueAbove255Fails", kEnabled, {"255", "300", "255", "0"}, true, 1, {true, false}},
    {"StaticWanDisabledGroupFails", kAlways, {"10", "0", "0", "1"}, false, 0, {false}},
    {"StaticWanEmptyFails", kAlways, {"", "", "", ""}, true, 0, {false}},
    {"OptionalGroupEmptyPasses", kFilled, {"", "", "", ""}, true, -1, {false, false, false, false}},
    {"OptionalGroupFilledPasses",
     kFilled,
     {"10", "0", "0", "1"},
     true,
     -1,
     {true, true, true, true}},
    {"OptionalGroupInvalidFails",
     kFilled,
     {"10", "0", "0", "300"},
     true,
     3,
     {true, true, true, false}},
    // Would be stored as 10.0.0.0 if the empty boxes passed.
    {"OptionalGroupHalfFilledFailsAtFirstEmptyBox",
     kFilled,
     {"10", "", "", ""},
     true,
     1,
     {true, false}},
    {"OptionalGroupHalfFilledAtTheEnd", kFilled, {"", "", "", "7"}, true, 0, {false}},
};

class AddressCheckTable : public testing::TestWithParam<CheckCase> { };

TEST_P(AddressCheckTable, FirstFailingBoxInAscendingOrder)
{
    const CheckCase& c = GetParam();
    const AddressCheckResult r = RunAddressCheck(c.rule, AddressValueOf(c.boxes, c.enabled));
    EXPECT_EQ(r.failedBox, c.failedBox);
    EXPECT_EQ(r.marks, c.marks);
}

INSTANTIATE_TEST_SUITE_P(Address, AddressCheckTable, testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
