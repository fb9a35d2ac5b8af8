// Address conversions, the octet-box rule and the page address checks.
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

struct TextToLongCase {
    const char* text;
    bool ok;
    uint8_t bytes[4];
};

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
    int32_t v = -1;
    EXPECT_EQ(IpTextToLong(c.text, &v), c.ok);
    EXPECT_EQ(v, FromBytes(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]));
}

INSTANTIATE_TEST_SUITE_P(Address, IpTextToLongTable, testing::ValuesIn(kTextToLong));

TEST(Address, ValueToOctetsAndDottedText)
{
    const std::array<std::string, 4> o = LongToOctets(FromBytes(0xC0, 0xA8, 0x00, 0x01));
    EXPECT_EQ(o, (std::array<std::string, 4>{"192", "168", "0", "1"}));
    EXPECT_EQ(LongToIpText(FromBytes(10, 0, 0, 1)), "10.0.0.1");
    EXPECT_EQ(LongToIpText(FromBytes(255, 255, 255, 255)), "255.255.255.255");
}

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

TEST(Address, SplitIpText)
{
    std::array<std::string, 4> o{"a", "b", "c", "d"};
    EXPECT_EQ(SplitIpText(" 192. 168 .0.1", &o), "");
    EXPECT_EQ(o, (std::array<std::string, 4>{"192", "168", "0", "1"}));

    // First octet 0 or 255: status FALSE, texts as they were.
    o = {"a", "b", "c", "d"};
    EXPECT_EQ(SplitIpText("0.1.2.3", &o), "FALSE");
    EXPECT_EQ(o, (std::array<std::string, 4>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitIpText("255.1.2.3", &o), "FALSE");
    EXPECT_EQ(o, (std::array<std::string, 4>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitIpText("254.1.2.3", &o), "");

    // Fewer than four parts: four empty texts.
    EXPECT_EQ(SplitIpText("10.1.2", &o), "FALSE");
    EXPECT_EQ(o, (std::array<std::string, 4>{"", "", "", ""}));
    o = {"a", "b", "c", "d"};
    EXPECT_EQ(SplitIpText("", &o), "FALSE");
    EXPECT_EQ(o, (std::array<std::string, 4>{"", "", "", ""}));
}

TEST(Address, ValidateIpBox)
{
    EXPECT_TRUE(ValidateIpBox({true, "0"}));
    EXPECT_TRUE(ValidateIpBox({true, "255"}));
    EXPECT_TRUE(ValidateIpBox({true, "5  "}));
    EXPECT_FALSE(ValidateIpBox({false, "10"}));  // disabled
    EXPECT_FALSE(ValidateIpBox({true, ""}));
    EXPECT_FALSE(ValidateIpBox({true, "   "}));
    EXPECT_FALSE(ValidateIpBox({true, "256"}));
    EXPECT_FALSE(ValidateIpBox({true, "300"}));
}

std::vector<IpBox> Boxes(std::initializer_list<const char*> texts)
{
    std::vector<IpBox> boxes;
    for (const char* t : texts)
        boxes.push_back({true, t});
    return boxes;
}

struct CheckCase {
    const char* name;
    AddressCheck check;
    std::vector<IpBox> boxes;
    int failedBox;
    size_t marksLooked;
};

const CheckCase kChecks[] = {
    {"LanAllValid",
     {4, 11, IpBoxRule::EnabledMustBeValid},
     Boxes({"192", "168", "0", "1", "255", "255", "255", "0"}),
     -1,
     8},
    {"LanEmptyBoxFailsThere",
     {4, 11, IpBoxRule::EnabledMustBeValid},
     Boxes({"192", "168", "", "1", "255", "255", "255", "0"}),
     6,
     3},
    {"LanDisabledBoxesPass",
     {4, 11, IpBoxRule::EnabledMustBeValid},
     {{false, ""},
      {false, ""},
      {false, ""},
      {false, ""},
      {true, "255"},
      {true, "0"},
      {true, "0"},
      {true, "0"}},
     -1,
     8},
    {"LanValueAbove255Fails",
     {4, 11, IpBoxRule::EnabledMustBeValid},
     Boxes({"192", "168", "0", "1", "255", "300", "255", "0"}),
     9,
     6},
    {"StaticWanDisabledBoxFails",
     {12, 15, IpBoxRule::MustBeValid},
     {{true, "10"}, {false, "0"}, {true, "0"}, {true, "1"}},
     13,
     2},
    {"OptionalGroupEmptyPasses",
     {0, 3, IpBoxRule::FilledMustBeValid},
     Boxes({"", "", "", ""}),
     -1,
     4},
    {"OptionalGroupFilledPasses",
     {24, 27, IpBoxRule::FilledMustBeValid},
     Boxes({"10", "0", "0", "1"}),
     -1,
     4},
    {"OptionalGroupInvalidFails",
     {0, 3, IpBoxRule::FilledMustBeValid},
     Boxes({"10", "0", "0", "300"}),
     3,
     4},
    // Would be stored as 10.0.0.0 if the empty boxes passed.
    {"OptionalGroupHalfFilledFailsAtFirstEmptyBox",
     {0, 3, IpBoxRule::FilledMustBeValid},
     Boxes({"10", "", "", ""}),
     1,
     2},
    {"OptionalGroupHalfFilledAtTheEnd",
     {24, 27, IpBoxRule::FilledMustBeValid},
     Boxes({"", "", "", "7"}),
     24,
     1},
};

class AddressCheckTable : public testing::TestWithParam<CheckCase> { };

TEST_P(AddressCheckTable, FirstFailingBoxInAscendingOrder)
{
    const CheckCase& c = GetParam();
    const AddressCheckResult r = RunAddressCheck(c.check, c.boxes);
    EXPECT_EQ(r.failedBox, c.failedBox);
    ASSERT_EQ(r.marks.size(), c.marksLooked);
    for (size_t i = 0; i < r.marks.size(); ++i)
        EXPECT_EQ(r.marks[i], ValidateIpBox(c.boxes[i])) << "box " << i;
}

INSTANTIATE_TEST_SUITE_P(Address, AddressCheckTable, testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
