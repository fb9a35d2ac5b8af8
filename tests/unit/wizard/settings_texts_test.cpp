// Texts and rules the window shows: the clipboard summary byte for byte per
// kind, the reboot page, the dialogs, the mode lists' enabling and the
// address-entry toggles.
#include "logic/dialogs.h"
#include "logic/network_pages.h"
#include "logic/remote_pages.h"
#include "logic/save.h"
#include "logic/summary.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

namespace {

const char* const kMac = "0A:1B:2C:3D:4E:5F";

// Builds the state each summary case reads. FillAppliance scripts the appliance replies and
// Prepared loads a wizard state for the given kind from them. The device name is then overwritten,
// so the first summary line is gw-1 for every kind.
WizardState SummaryState(ScriptedAppliance& app, int kind)
{
    FillAppliance(app);
    WizardState s = Prepared(app, kind);
    s.pages.lan.deviceName.text = "gw-1";
    return s;
}

// One expected clipboard text per product kind. The kind is the integer passed to Prepared, and
// the text is compared whole, so tabs, newlines and the final carriage return all count.
struct SummaryCase {
    int kind;
    const char* text;
};

// The kinds differ in which lines appear. Kind 0 has no WAN2 lines, kind 2 adds the masked SIM PIN
// and the APN, and kind 4 keeps those but drops the FL-Server line. Every text ends with a lone
// "\r" after the last newline.
const SummaryCase kSummaries[] = {
    {0,
     "Device Name:\tgw-1\n"
     "MAC:\t0A:1B:2C:3D:4E:5F\n"
     "LAN/DEV1 Address:\t192.168.0.1/255.255.255.0\n"
     "WAN/UPLINK Mode:\tStatic\n"
     "WAN/UPLINK Address:\t10.1.1.2/255.255.255.0\n"
     "WAN/UPLINK Gateway:\t10.1.1.1\n"
     "FL-Server:\tfl.example.net\n"
     "HL-Addr:\thl.example.net\n"
     "HL-Token:\ttok1\n"
     "HL-App.Name:\tapp1\n"
     "\r"},
    {2,
     "Device Name:\tgw-1\n"
     "MAC:\t0A:1B:2C:3D:4E:5F\n"
     "LAN/DEV1 Address:\t192.168.0.1/255.255.255.0\n"
     "WAN/UPLINK Mode:\tStatic\n"
     "WAN/UPLINK Address:\t10.1.1.2/255.255.255.0\n"
     "WAN/UPLINK Gateway:\t10.1.1.1\n"
     "WAN2/UPLINK2 SIM PIN Code:\t****\n"
     "WAN2/UPLINK2 APN:\tinternet\n"
     "FL-Server:\tfl.example.net\n"
     "HL-Addr:\thl.example.net\n"
     "HL-Token:\ttok1\n"
     "HL-App.Name:\tapp1\n"
     "\r"},
    {4,
     "Device Name:\tgw-1\n"
     "MAC:\t0A:1B:2C:3D:4E:5F\n"
     "LAN/DEV1 Address:\t192.168.0.1/255.255.255.0\n"
     "WAN/UPLINK Mode:\tStatic\n"
     "WAN/UPLINK Address:\t10.1.1.2/255.255.255.0\n"
     "WAN/UPLINK Gateway:\t10.1.1.1\n"
     "WAN2/UPLINK2 SIM PIN Code:\t****\n"
     "WAN2/UPLINK2 APN:\tinternet\n"
     "HL-Addr:\thl.example.net\n"
     "HL-Token:\ttok1\n"
     "HL-App.Name:\tapp1\n"
     "\r"},
    // Kind 5 reads no LAN address and has no WAN2 page: those lines stay
    // empty rather than show load-time or stale values.
    {5,
     "Device Name:\tgw-1\n"
     "MAC:\t0A:1B:2C:3D:4E:5F\n"
     "LAN/DEV1 Address:\t\n"
     "WAN/UPLINK Mode:\tStatic\n"
     "WAN/UPLINK Address:\t10.1.1.2/255.255.255.0\n"
     "WAN/UPLINK Gateway:\t10.1.1.1\n"
     "WAN2/UPLINK2 SIM PIN Code:\t\n"
     "WAN2/UPLINK2 APN:\t\n"
     "HL-Addr:\thl.example.net\n"
     "HL-Token:\ttok1\n"
     "HL-App.Name:\tapp1\n"
     "\r"},
};

// Parameterized fixture; each SummaryCase in kSummaries becomes one test instance.
class Summary : public testing::TestWithParam<SummaryCase> { };

TEST_P(Summary, ByteForByte)
{
    ScriptedAppliance app;
    const WizardState s = SummaryState(app, GetParam().kind);
    // The whole string is compared, so one extra space or a reordered line fails the case; the MAC
    // line must repeat kMac unchanged.
    EXPECT_EQ(SettingsSummary(s, kMac), GetParam().text);
    EXPECT_TRUE(app.log.empty());  // no appliance call
}

// Instance names end with the kind number, for example Kind4, so the report shows which kind
// failed.
INSTANTIATE_TEST_SUITE_P(Kinds, Summary, testing::ValuesIn(kSummaries),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

// Address boxes are trimmed of spaces and joined with dots, and four empty boxes still give three
// dots.
TEST(Summary, AddressBoxesTrimmedAndEmptyGroupsGiveDots)
{
    ScriptedAppliance app;
    WizardState s = SummaryState(app, 0);
    (void)ToggleAddressEntry(s, AddressEntry::Ferrylink);  // Ferrylink server in the boxes
    s.pages.fl.server.boxes = {" 10", "0  ", " 0 ", "20 "};
    (void)ToggleAddressEntry(s, AddressEntry::Harborline);
    // Four empty strings joined by dots give "...", which is what the HL-Addr line expects.
    s.pages.hl.server.boxes = {"", "", "", ""};
    // Empty WAN IP and netmask boxes each give "...", and the slash between them yields ".../...".
    s.pages.wan.ip.boxes = {"", "", "", ""};
    s.pages.wan.netmask.boxes = {"", "", "", ""};
    const std::string text = SettingsSummary(s, kMac);
    // Each search is framed by newlines on both sides, so it matches a whole line and not a
    // prefix; the full text is printed on failure.
    EXPECT_NE(text.find("\nWAN/UPLINK Address:\t.../...\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nFL-Server:\t10.0.0.20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nHL-Addr:\t...\n"), std::string::npos) << text;
}

// Fields whose reads failed during Prepared must come out empty in the summary.
TEST(Summary, UnreadFieldsAreEmpty)
{
    ScriptedAppliance app;
    FillAppliance(app);
    // With the WAN read failing, the mode, address and gateway lines are all empty together.
    app.Fail("GetWan", {3, 3});
    // This failing string read is the one the test ties to the HL-Token line, which is checked to
    // be empty below.
    app.Fail("GetString 0200:02E7", {3, 3});
    WizardState s = Prepared(app, 0);
    const std::string text = SettingsSummary(s, kMac);
    // The three WAN lines are matched as one run, so they must stay next to each other and in this
    // order.
    EXPECT_NE(text.find("\nWAN/UPLINK Mode:\t\nWAN/UPLINK Address:\t\nWAN/UPLINK Gateway:\t\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nHL-Token:\t\n"), std::string::npos) << text;
}

// One reboot-page scenario per row. A row holds the page the save started from, the login type,
// the master password, the reboot result and its return code. It also holds the full texts and
// flags RebootPageSetup must return.
struct RebootPageCase {
    const char* name;
    int fromPage;
    bool masterOrMac;
    const char* masterPw;
    RebootOutcome outcome;
    int32_t rc;
    RebootPageTexts texts;
};

// These messages begin with "\r" and use "\r" for line breaks inside a label.
const char* const kImportant =
    "\rImportant!\rThe Appliance reboot time is approximately 1-3 min. If you have problems, try "
    "rebooting (restarting) your PC. If this does not help, please contact your administrator.";
// kConfigured3 and kConfigured4 differ only in three versus four breaks. In the rows below, the
// four-break text goes with the rows from page 7 that show a password line.
const char* const kConfigured3 =
    "This appliance is now being configured. \r\r\rExit the program - after you read this:";
const char* const kConfigured4 =
    "This appliance is now being configured. \r\r\r\rExit the program - after you read this:";
// Plain words for a password that every discovery shows.
const char* const kMacPassword =
    "The password is the MAC address, which anyone on the network can read: change it!";
const char* const kBrowser = "After the reboot you can log on to the appliance using your browser.";

// A non-empty master password replaces the MAC-address warning with a fixed sentence that does not
// show the password. A suppressed reboot gives the /DONTREBOOT note. A failed one gives rc 3,
// which the expected message names as CV_COMMUNICATION_BROKEN.
const RebootPageCase kRebootPages[] = {
    {"Finish",
     7,
     false,
     "",
     RebootOutcome::Sent,
     0,
     {"The Appliance is now rebooting", false, false, "", kConfigured3, 8, false, "", 9.75, true,
      kImportant, 8, true}},
    {"FinishMacText",
     7,
     true,
     "",
     RebootOutcome::Sent,
     0,
     {"The Appliance is now rebooting", true, true, kMacPassword, kConfigured4, 8, false, "", 9.75,
      true, kImportant, 8, true}},
    {"FinishMasterPassword",
     7,
     true,
     "m4ster",
     RebootOutcome::Sent,
     0,
     {"The Appliance is now rebooting", true, true, "The password is Master Password.",
      kConfigured4, 8, false, "", 9.75, true, kImportant, 8, true}},
    {"SaveOnLanPage",
     3,
     true,
     "",
     RebootOutcome::Sent,
     0,
     {"The Appliance is now rebooting", false, true, kMacPassword, kBrowser, 9.75, true,
      "https://192.168.0.1", 9.75, false, "", 8, false}},
    {"DontReboot",
     7,
     false,
     "",
     RebootOutcome::Suppressed,
     0,
     {"The Appliance was not rebooted", false, false, "", kConfigured3, 8, false, "", 9.75, true,
      "\rImportant!\rNo reboot command was sent (/DONTREBOOT). The settings take effect when "
      "the appliance is restarted.",
      8, true}},
    {"RebootFailedOnLanPage",
     3,
     false,
     "",
     RebootOutcome::Failed,
     3,
     {"The Appliance was not rebooted", false, false, "", kBrowser, 9.75, true,
      "https://192.168.0.1", 9.75, true,
      "\rImportant!\rThe reboot command failed: CV_COMMUNICATION_BROKEN. The settings take "
      "effect when the appliance is restarted.",
      8, false}},
};

class RebootPage : public testing::TestWithParam<RebootPageCase> { };

TEST_P(RebootPage, Texts)
{
    const RebootPageCase& c = GetParam();
    WizardState s;
    // The address the page-3 rows expect in their https link is set here.
    s.LanIpAddr = ScriptedAppliance::Ip(192, 168, 0, 1);
    s.login.bMasterOrMacLogin = c.masterOrMac;
    RebootResult reboot;
    reboot.outcome = c.outcome;
    reboot.rc = c.rc;
    // The texts are compared as one value, so every string, number and flag in the row must match.
    EXPECT_EQ(RebootPageSetup(s, c.fromPage, c.masterPw, reboot), c.texts);
}

// Instance names come from each row's name field, for example DontReboot.
INSTANTIATE_TEST_SUITE_P(Page9, RebootPage, testing::ValuesIn(kRebootPages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dialogs, AboutTexts)
{
    const AboutTexts t = AboutDialogTexts(9, 6, 21403, "Copyright (C) Example");
    EXPECT_EQ(t.caption, "About Appliance Setwright");
    EXPECT_EQ(t.lblTitle, "Appliance Setwright");
    EXPECT_EQ(t.lblVersion, "Version 9.6.21403");
    EXPECT_EQ(t.lblDescription, "Copyright (C) Example");
    EXPECT_EQ(t.lblWarning, "WARNING:");
    EXPECT_EQ(t.lblaboutwarning,
              "This program uses an unencrypted broadcast protocol to discover and "
              "configure the Appliances in the local network. Only use it on a trusted private "
              "network, and preferably using a direct cable between your PC and the Appliance.");
}

TEST(Dialogs, NeedRebootTexts)
{
    const NeedRebootTexts t = NeedRebootDialogTexts();
    // The trailing space in the caption is part of the expected text.
    EXPECT_EQ(t.caption, "Reboot to access ");
    EXPECT_EQ(t.lblTitle, "Instructions for appliance marked \"reboot to access\"");
    EXPECT_EQ(t.lblDescription,
              "This appliance uses a firmware version that has been security optimized \n"
              "according to the Common Vulnerabilities and Exposures Identifiers");
    EXPECT_EQ(t.lblDescription2,
              "To prevent unauthorized access while in operation, the appliance will allow "
              "access by Appliance Setwright only within the first 10 minuttes after power on "
              "or reboot.\n\nTo access the appliance with Appliance Setwright, you should repower "
              "the appliance, and select Search in the Appliance Setwright main window, until "
              "your appliance appear without the \"reboot to access\" message. ");
    EXPECT_EQ(t.lblUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(t.cmdOK, "OK");
}

// One row per click on a mode list: the list index, the clicked entry's text, the product kind and
// the expected enable states.
struct ModeCase {
    int i;
    const char* text;
    int kind;
    ModeControls controls;
};

// The same text can give different results. "PPP" in list 2 for kinds 2 and 4 gives {false, true,
// false}. In list 2 for kind 0, or in list 0 for kind 2, it gives {true, false, true}, the same as
// Static.
const ModeCase kModes[] = {
    {0, "Static", 0, {true, false, true}}, {0, "DHCP", 0, {false, false, true}},
    {0, "PPPoE", 0, {false, true, true}},  {2, "PPP", 2, {false, true, false}},
    {2, "PPP", 4, {false, true, false}},   {2, "PPP", 0, {true, false, true}},
    {0, "PPP", 2, {true, false, true}},    {2, "Static", 4, {true, false, true}},
};

class ModeList : public testing::TestWithParam<ModeCase> { };

TEST_P(ModeList, ControlsPerEntry)
{
    const ModeCase& c = GetParam();
    // ProductKind turns the row's integer into the type ModeListControls takes.
    EXPECT_EQ(ModeListControls(c.i, c.text, ProductKind(c.kind)), c.controls);
}

// Names join the list index, the entry text and the kind, for example List2PPPKind4. The entry
// texts are plain letters, so the names stay valid.
INSTANTIATE_TEST_SUITE_P(Click, ModeList, testing::ValuesIn(kModes), [](const auto& info) {
    return "List" + std::to_string(info.param.i) + info.param.text + "Kind" +
        std::to_string(info.param.kind);
});

// Each toggle flips its ByName flag in the state and returns the view for the new mode, while the
// ShowXAddressAs calls set the mode directly.
TEST(AddressEntry, TogglesSwitchModeLabelAndButton)
{
    WizardState s;
    // By-name entry gives the Hostname label with DNS before IP. The toggle then reverses every
    // boolean and swaps the two strings.
    AddressEntryView v = ShowFlAddressAs(s, true);
    EXPECT_EQ(
        v, (AddressEntryView{true, true, false, "DNS", "IP", true, "Ferrylink Server Hostname:"}));
    EXPECT_TRUE(s.FlByName);
    v = ToggleAddressEntry(s, AddressEntry::Ferrylink);
    EXPECT_EQ(
        v,
        (AddressEntryView{false, false, true, "IP", "DNS", false, "Ferrylink Server IP address:"}));
    EXPECT_FALSE(s.FlByName);
    // A default WizardState has HlByName false, so this first toggle turns it on.
    v = ToggleAddressEntry(s, AddressEntry::Harborline);
    EXPECT_TRUE(s.HlByName);
    EXPECT_EQ(v.label, "Harborline Hostname:");
    // Setting by-IP entry directly switches the label back, without going through the toggle.
    EXPECT_EQ(ShowHlAddressAs(s, false).label, "Harborline IP address:");
    v = ToggleAddressEntry(s, AddressEntry::WebProxy);
    EXPECT_TRUE(s.ProxyByName);
    EXPECT_EQ(v.label, "Web-Proxy Hostname:");
    EXPECT_EQ(ShowProxyAddressAs(s, false).label, "Web-Proxy IP address:");
}

}  // namespace
