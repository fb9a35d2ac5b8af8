// Page 1 without device calls: the list line of each product-table row,
// cut and padded widths, appliance texts shown safely, and the choice of a
// line (what Next reads back, and the reset between appliances).
#include "logic/discovery.h"
#include "logic/navigation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Fixed MAC behind every Line() call; DeviceListLine prints it as "00:0A:1B:2C:3D:4E" at the head
// of each expected line, followed by a space and a TAB.
const uint8_t kMac[6] = {0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E};

// A 100-byte discovery record holding `text` (zero-filled).
std::vector<uint8_t> Record(const std::string& text)
{
    // The record starts as all zeros, so text shorter than 100 bytes ends at a NUL; std::min caps
    // the copy at the record size so longer text cannot write past it.
    std::vector<uint8_t> r(100, 0);
    std::memcpy(r.data(), text.data(), std::min<size_t>(text.size(), 100));
    return r;
}

// The three record vectors are temporaries that live until the full expression ends, so the
// pointers handed to DeviceListLine stay valid for the whole call.
std::string Line(const std::string& product, const std::string& firmware, const std::string& device)
{
    return DeviceListLine(kMac, Record(product).data(), Record(firmware).data(),
                          Record(device).data());
}

// One row of the product table: the product text fed in, the product column expected back, and the
// kind character expected inside the trailing parentheses.
struct RowCase {
    const char* name;
    const char* product;
    const char* display;  // the product column; "" when not listed
    // Only read when display is non-empty; rows that are not listed carry 0 here.
    char kind;
};

// Widths traced by the rows: a listed product column is normally padded to 22 characters, so a
// 23-character name keeps its first 22. Some rows cut first (to 13, 16 or 14 characters) and then
// pad to 22. The '5' rows use width 18. The ZQ row shows the column starting at "ZQ", not at the
// start of the product text.
const RowCase kRows[] = {
    {"Row1CorvaneS", "Corvane S200", "", 0},
    {"Row1MossrailS", "Mossrail S10", "", 0},
    {"Row1CarewellS", "Carewell S1", "", 0},
    {"Row1FieldbeaconS", "Fieldbeacon S3", "", 0},
    {"Row1FieldbeaconPc", "Fieldbeacon PC-2", "", 0},
    {"Row2KeepsUpTo22", "Fieldbeacon 5LW-2 extra", "Fieldbeacon 5LW-2 extr", '4'},
    {"Row2Padded", "Fieldbeacon 5LW-2", "Fieldbeacon 5LW-2     ", '4'},
    {"Row3CutTo13", "QX240-ABCDEFGHIJ", "QX240-ABCDEFG         ", '4'},
    {"Row4CutTo16", "Fieldbeacon 3000 LTE", "Fieldbeacon 3000      ", '4'},
    {"Row5HarborlineWidth18", "Harborline HL-2000-ABCDEF", "Harborline HL-2000", '5'},
    {"Row5Padded", "harborline 7", "harborline 7      ", '5'},
    {"Row6Corvane", "Corvane 5x", "Corvane 5x            ", '0'},
    {"Row6CutTo14", "Carewell Home Gateway", "Carewell Home         ", '0'},
    {"Row6Mossrail", "MOSSRAIL 20", "MOSSRAIL 20           ", '0'},
    {"Row7Vel7k", "VEL7K-LTE", "VEL7K-LTE             ", '2'},
    {"Row8Vel", "VEL500", "VEL500                ", '0'},
    {"Row9FromZq", "Xyz ZQ-12", "ZQ-12                 ", '0'},
    {"Row10Unknown", "Unknown box", "", 0},
    // Only the first 22 bytes of a record are read.
    {"JudgedByFirst22Bytes", "Generic appliance 1234 VEL", "", 0},
};

// Each kRows entry becomes its own test case, named by the lambda given to
// INSTANTIATE_TEST_SUITE_P.
class ProductRowTable : public testing::TestWithParam<RowCase> { };

TEST_P(ProductRowTable, ListLineColumns)
{
    const RowCase& c = GetParam();
    // Firmware and device name are fixed, so only the product column and the kind vary from row to
    // row.
    const std::string line = Line(c.product, "4081", "office");
    // An empty display means DeviceListLine must return an empty string for an unlisted product;
    // the early return skips the column check.
    if (c.display[0] == 0) {
        EXPECT_EQ(line, "");
        return;
    }
    // Layout: MAC, space and TAB, product column, TAB, device name padded to 42, TAB, firmware
    // padded to 17 ("4081" plus 13 blanks), then the kind in parentheses.
    EXPECT_EQ(line,
              std::string("00:0A:1B:2C:3D:4E \t") + c.display +
                  "\toffice                                    \t4081             (" + c.kind +
                  ")");
}

// gtest accepts only letters, digits and underscores in generated names, which is why the name
// fields are plain words.
INSTANTIATE_TEST_SUITE_P(Discovery, ProductRowTable, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListLine, DeviceAndFirmwareWidths)
{
    // Column head shared by the three expectations below; only the device and firmware columns
    // change.
    const std::string head = "00:0A:1B:2C:3D:4E \tCorvane 5x            \t";
    // A device name is cut to 20 and padded to 42; a firmware revision cut to
    // 16 and followed by the kind.
    EXPECT_EQ(Line("Corvane 5x", "1234567890ABCDEFGH", "A-very-long-device-name-x"),
              head + "A-very-long-device-n                      \t1234567890ABCDEF (0)");
    // Both an empty name and a blank name give the "[Unnamed Device]" placeholder, padded to a
    // shorter width than the 42 used for a real name.
    EXPECT_EQ(Line("Corvane 5x", "4081", ""),
              head + "[Unnamed Device]       \t4081             (0)");
    EXPECT_EQ(Line("Corvane 5x", "4081", "    "),
              head + "[Unnamed Device]       \t4081             (0)");
}

TEST(ListLine, ControlCharactersShownAsPlaceholderOneForOne)
{
    // Each control byte (TAB, CR, 0x01, DEL, 0x85) turns into exactly one '?', so the length is
    // kept; 0xE9 and the blank pass through unchanged.
    EXPECT_EQ(ShownText("a\tb\rc\x01\x7f\x85\xE9 d"), "a?b?c???\xE9 d");
    // A TAB or line break in a device name must not shift the columns that
    // Next reads back by position.
    const std::string line = Line("VEL7K\t", "40\n81", "a\tb\r\nc");
    EXPECT_EQ(line,
              "00:0A:1B:2C:3D:4E \tVEL7K?                \ta?b??c"
              "                                    \t40?81            (2)");
}

TEST(ListLine, SelectedApplianceText)
{
    // The selected text is the MAC column of the line; an empty line gives an empty string rather
    // than an error.
    EXPECT_EQ(SelectedApplianceText(Line("Corvane 5x", "4081", "office")), "00:0A:1B:2C:3D:4E");
    EXPECT_EQ(SelectedApplianceText(""), "");
}

TEST(Choice, NothingSelected)
{
    WizardState s;
    // An empty line stands for no row being selected in the list.
    const ApplianceChoice c = ChooseAppliance(s, "");
    EXPECT_EQ(c.verdict, ChoiceVerdict::NoSelection);
    EXPECT_EQ(c.message.text, "Select a Device to configure");
    // An information box, not a warning, because nothing went wrong.
    EXPECT_EQ(c.message.icon, MsgIcon::Information);
    EXPECT_EQ(c.message.caption, "Appliance Setwright");
}

TEST(Choice, NoticesFromTheProductAndDeviceColumns)
{
    WizardState s;
    // Set beforehand so the check at the end can show that a refused line leaves the state alone.
    s.bAdvanced = true;
    // The verdict is read from the text of the device column, here "reboot to access"; the state
    // is not touched.
    EXPECT_EQ(ChooseAppliance(s, Line("Corvane 5x", "4081", "reboot to access")).verdict,
              ChoiceVerdict::RebootToAccess);
    const ApplianceChoice c = ChooseAppliance(s, Line("Corvane 5x", "4081", "Already configured"));
    EXPECT_EQ(c.verdict, ChoiceVerdict::AlreadyConfigured);
    EXPECT_EQ(c.message.text, "This appliance has blocked access because it is already configured");
    EXPECT_EQ(c.message.icon, MsgIcon::Information);
    EXPECT_TRUE(s.bAdvanced);  // refused lines change nothing
}

TEST(Choice, ReadsTheLineBackAndStartsFromLoadTime)
{
    // Leftovers of a previous appliance.
    WizardState s;
    (void)ShowStepState(s, 1, false);
    s.bAdvanced = true;
    s.bSaveAfterPwChange = true;
    s.login = {true, true, true};
    s.FlRejected = true;
    s.FlConfigRead = true;
    s.HlAvailable = true;
    s.HlByName = true;
    // A non-zero LAN address that must not carry over to the next appliance.
    s.LanIpAddr = 0x0100000A;
    s.sUserName = "someone";
    s.productKind = ProductKind::Harborline;

    const uint8_t mac[6] = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x7F};
    // A MAC other than kMac, to prove that abSelectedMac is taken from the chosen line.
    const std::string line = DeviceListLine(mac, Record("VEL7K-LTE").data(), Record("4.2.1").data(),
                                            Record("branch").data());
    const ApplianceChoice c = ChooseAppliance(s, line);
    ASSERT_EQ(c.verdict, ChoiceVerdict::Chosen);

    // sFirmware holds the whole firmware column, padding and "(2)" included; productKind is then
    // read from that kind.
    EXPECT_EQ(s.sFirmware, "4.2.1            (2)");
    EXPECT_EQ(int(s.productKind), 2);
    EXPECT_EQ(s.sProduct, "Appliance");
    // The interface names are filled in from the chosen line together with the kind.
    EXPECT_EQ(s.LanIfName, "LAN/DEV1");
    EXPECT_EQ(s.WanIfName, "WAN/UPLINK");
    EXPECT_EQ(s.Wan2IfName, "WAN2/UPLINK2");
    EXPECT_EQ(0, std::memcmp(s.abSelectedMac, mac, 6));

    // Every leftover is reset: the flags, the login flags and the LAN address are cleared, and the
    // user name goes back to "admin".
    EXPECT_FALSE(s.bAdvanced);
    EXPECT_FALSE(s.bSaveAfterPwChange);
    EXPECT_EQ(s.login, LoginFlags{});
    EXPECT_FALSE(s.FlRejected);
    EXPECT_FALSE(s.FlConfigRead);
    EXPECT_FALSE(s.HlAvailable);
    EXPECT_FALSE(s.HlByName);
    EXPECT_EQ(s.LanIpAddr, 0);
    EXPECT_EQ(s.sUserName, "admin");
    // bLoadPages and iStep 1 make the following pages load fresh, starting from the first step.
    EXPECT_TRUE(s.bLoadPages);
    EXPECT_EQ(s.iStep, 1);
}

TEST(Choice, ProductKindFromTheFirmwareColumn)
{
    WizardState s;
    // The digit in parentheses gives the kind; "(6)" falls back to 0. Text without parentheses and
    // the empty string also give 0. "(4)" on its own shows that no revision text is needed.
    for (const auto& [firmware, kind] : std::vector<std::pair<const char*, int>>{{"4081 (0)", 0},
                                                                                 {"4081 (2)", 2},
                                                                                 {"4081 (5)", 5},
                                                                                 {"4081 (6)", 0},
                                                                                 {"4081", 0},
                                                                                 {"(4)", 4},
                                                                                 {"", 0}}) {
        // s is reused across the rows, so SetProductKind must overwrite productKind every time; a
        // 5 left by the previous row would fail the "(6)" row.
        s.sFirmware = firmware;
        SetProductKind(s);
        EXPECT_EQ(int(s.productKind), kind) << firmware;
        EXPECT_EQ(s.sProduct, "Appliance");
    }
}

TEST(Choice, SelectFailedMessage)
{
    const std::string line = Line("Corvane 5x", "4081", "office");
    const WizMessage m = SelectFailedMessage(line);
    // The whole list line is quoted after the fixed prefix.
    EXPECT_EQ(m.text, "Failed to select device: " + line);
    EXPECT_EQ(m.icon, MsgIcon::Information);
}

}  // namespace
