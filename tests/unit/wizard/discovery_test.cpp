// FillDeviceList and SelectAppliance over the scripted ICCvComIf: what is
// listed, in which order, the duplicate-MAC rule, and the status line of a
// search that did not complete.
#include "fake_cvcom.h"
#include "logic/discovery.h"

#include <gtest/gtest.h>

namespace {

// All test devices share their first five MAC bytes and firmware "4081"; only the last byte, the
// product and the device name change.
FakeDevice Device(uint8_t last, const char* product, const char* device = "office")
{
    return {{0x00, 0x0A, 0x1B, 0x2C, 0x3D, last}, product, "4081", device};
}

// The line of a listed Corvane 5x named "office" with firmware 4081.
std::string CorvaneLine(const char* mac)
{
    // The expected list line for a device built by Device() with a listed product and the default
    // name.
    return std::string(mac) +
        " \tCorvane 5x            \toffice                                    \t4081"
        "             (0)";
}

TEST(FillDeviceList, ListsKnownProductsSortedAndSkipsTheRest)
{
    FakeCvCom com;
    // The input is out of order, holds an unlisted product, and repeats MAC ...:01; the repeat is
    // not dropped because the entry just before it was not listed.
    com.devices = {Device(0x02, "Corvane 5x"), Device(0x01, "Corvane S200"),
                   Device(0x03, "Unknown box"), Device(0x01, "Corvane 5x")};
    const DeviceList list = FillDeviceList(&com);
    // FillDeviceList asks the interface for at most 254 entries.
    EXPECT_EQ(com.listCapacity, 254);
    EXPECT_EQ(list.rc, 0);
    // returned counts all four answers, skipped ones included, while lines holds only the two
    // listed, sorted by MAC.
    EXPECT_EQ(list.returned, 4);
    EXPECT_EQ(list.status, "");
    EXPECT_EQ(list.lines,
              (std::vector<std::string>{CorvaneLine("00:0A:1B:2C:3D:01"),
                                        CorvaneLine("00:0A:1B:2C:3D:02")}));
}

struct DuplicateCase {
    const char* name;
    std::vector<FakeDevice> devices;
    size_t lines;
};

// An entry is dropped only when the entry just before it in the answer was listed and has the same
// MAC. Traced: in three equal entries the second is dropped, so the third follows an entry that
// was not listed and stays.
const DuplicateCase kDuplicates[] = {
    {"TwoInARowGiveOne", {Device(1, "Corvane 5x"), Device(1, "Corvane 5x")}, 1},
    {"ThreeInARowGiveTwo",
     {Device(1, "Corvane 5x"), Device(1, "Corvane 5x"), Device(1, "Corvane 5x")},
     2},
    // Only the entry listed just before counts.
    {"SkippedEntryBetween",
     {Device(1, "Corvane 5x"), Device(2, "Unknown box"), Device(1, "Corvane 5x")},
     2},
    {"OtherMacBetween",
     {Device(1, "Corvane 5x"), Device(2, "Corvane 5x"), Device(1, "Corvane 5x")},
     3},
};

class DuplicateTable : public testing::TestWithParam<DuplicateCase> { };

TEST_P(DuplicateTable, SameMacAsTheEntryListedJustBefore)
{
    FakeCvCom com;
    com.devices = GetParam().devices;
    EXPECT_EQ(FillDeviceList(&com).lines.size(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(FillDeviceList, DuplicateTable, testing::ValuesIn(kDuplicates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FillDeviceList, BlankDeviceNameAndControlCharacters)
{
    FakeCvCom com;
    com.devices = {Device(1, "Corvane 5x", "   "), Device(2, "Corvane 5x", "<b>x</b>\r\n")};
    const DeviceList list = FillDeviceList(&com);
    ASSERT_EQ(list.lines.size(), 2u);
    EXPECT_EQ(list.lines[0],
              "00:0A:1B:2C:3D:01 \tCorvane 5x            \t[Unnamed Device]       "
              "\t4081             (0)");
    EXPECT_EQ(list.lines[1],
              "00:0A:1B:2C:3D:02 \tCorvane 5x            \t<b>x</b>??"
              "                                \t4081             (0)");
}

TEST(FillDeviceList, FullListStillShownAndSaidIncomplete)
{
    FakeCvCom com;
    // Exactly as many answers as the requested capacity.
    for (int i = 0; i < 254; ++i)
        com.devices.push_back(Device(uint8_t(i), "Corvane 5x"));
    // With result 4 all 254 lines are still listed, and the status names the result as
    // CV_DATA_INCOMPLETE.
    com.listResult = 4;
    const DeviceList list = FillDeviceList(&com);
    EXPECT_EQ(list.rc, 4);
    EXPECT_EQ(list.lines.size(), 254u);
    EXPECT_EQ(list.status,
              "List incomplete: more than 254 appliances answered (CV_DATA_INCOMPLETE).");
}

TEST(FillDeviceList, FailedSearchListsWhatCameAndNamesTheResult)
{
    FakeCvCom com;
    com.devices = {Device(1, "Corvane 5x"), Device(2, "Corvane 5x")};
    // With result 3 the lines already received are kept. rfind(text, 0) == 0 checks that the
    // status starts with text.
    com.listResult = 3;
    const DeviceList list = FillDeviceList(&com);
    EXPECT_EQ(list.lines.size(), 2u);
    EXPECT_EQ(list.status.rfind("Search failed: CV_COMMUNICATION_BROKEN - list incomplete", 0), 0u)
        << list.status;

    com.devices.clear();
    // With no answers the same failure ends after the result name with "." instead of "- list
    // incomplete".
    const DeviceList none = FillDeviceList(&com);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.status.rfind("Search failed: CV_COMMUNICATION_BROKEN.", 0), 0u) << none.status;
}

// A search that nobody answered says so, and what to check.
TEST(FillDeviceList, NobodyAnsweringSaysWhatToCheck)
{
    FakeCvCom com;
    // Result 0 with no answers gives a hint of what to check; a single answer leaves the status
    // empty.
    const DeviceList none = FillDeviceList(&com);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.status.rfind("No appliance answered. Check that ", 0), 0u) << none.status;
    EXPECT_NE(none.status.find("switched on"), std::string::npos);

    com.devices = {Device(1, "Corvane 5x")};
    EXPECT_EQ(FillDeviceList(&com).status, "");
}

TEST(FillDeviceList, RefusedCallTrustsNoCount)
{
    FakeCvCom com;
    com.devices = {Device(1, "Corvane 5x")};
    // When the call itself is refused, no lines are built and returned is 0, even though a device
    // is scripted.
    com.listResult = 1;
    const DeviceList list = FillDeviceList(&com);
    EXPECT_TRUE(list.lines.empty());
    EXPECT_EQ(list.returned, 0);

    com.listResult = 0;
    // A count above the capacity is clamped to 254, so the tables are never read past their end.
    com.listCount = 9999;  // never read beyond the tables
    EXPECT_EQ(FillDeviceList(&com).returned, 254);
}

TEST(FillDeviceList, UnregisteredLibraryStatusSaysHowToRegister)
{
    // With E_FAIL the status says the library is not registered and quotes the given registration
    // command unchanged.
    const std::string status =
        ComUnavailableStatus(E_FAIL, "/opt/cv/bin/cvregsvr /opt/cv/lib/libCvComIf.so");
    EXPECT_NE(status.find("not registered"), std::string::npos);
    EXPECT_NE(status.find("/opt/cv/bin/cvregsvr /opt/cv/lib/libCvComIf.so"), std::string::npos);
}

TEST(SelectAppliance, SendsTheChosenMacAndGivesTheResult)
{
    FakeCvCom com;
    const uint8_t mac[6] = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x7F};
    // The six MAC bytes are passed through unchanged, one call per SelectAppliance, and the fake's
    // result comes back as the return value (0, then 3).
    EXPECT_EQ(SelectAppliance(&com, mac), 0);
    ASSERT_EQ(com.selected.size(), 1u);
    EXPECT_EQ(com.selected[0], (std::array<uint8_t, 6>{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x7F}));
    com.selectResult = 3;
    EXPECT_EQ(SelectAppliance(&com, mac), 3);
}

}  // namespace
