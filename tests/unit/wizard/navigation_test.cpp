// Page navigation: Next and Back from every page for kinds 0, 2, 4 and 5,
// what showing a page sets, the checks with their messages, and the two
// flags that must not outlive their page.
#include "logic/login.h"
#include "logic/navigation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the wizard's page navigation as pure functions over a WizardState: NextPage and BackPage
// give a NavStep, and ShowStepState applies the new page to the state and returns a PageSetup for
// the buttons, title and focus. Most tests follow what the dialog would do: show a page, ask for a
// step, then show the page the step names, so flags set on one page are seen on the next. Tables
// cover moves per product kind, button states, and which address boxes are checked per page and
// button. The rest pins message texts, captions, icons and buttons, and the password status and
// exit notices.
WizardState OnPage(int kind, int page)
{
    WizardState s;
    s.productKind = ProductKind(kind);
    // These names turn up in the page titles ("Enter LAN/DEV1 Parameters") and in the LAN hint
    // text, so the button table and LanHint test depend on them.
    s.LanIfName = "LAN/DEV1";
    s.WanIfName = "WAN/UPLINK";
    s.Wan2IfName = "WAN2/UPLINK2";
    (void)ShowStepState(s, page, false);
    return s;
}

// One row of the move table: pressing Next or Back on page `from` of product kind `kind` should
// lead to these pages.
struct MoveCase {
    int kind;
    int from;
    int next;  // 0: Next stays
    int back;  // 0: Back stays
};

// The state machine of the navigation, per kind (Next on 1 after a
// successful silent login, on 7 after a successful save).
const MoveCase kMoves[] = {
    {0, 1, 3, 0},  {0, 2, 3, 1}, {0, 3, 4, 1}, {0, 4, 5, 3},  {0, 5, 6, 4},  {0, 6, 7, 5},
    {0, 7, 9, 6},  {0, 8, 0, 3}, {0, 9, 0, 1},

    {2, 1, 3, 0},  {2, 2, 3, 1}, {2, 3, 4, 1}, {2, 4, 11, 3}, {2, 11, 5, 4}, {2, 5, 6, 11},
    {2, 6, 7, 5},  {2, 7, 9, 6}, {2, 8, 0, 3}, {2, 9, 0, 1},

    {4, 1, 3, 0},  {4, 2, 3, 1}, {4, 3, 4, 1}, {4, 4, 11, 3}, {4, 11, 6, 4}, {4, 5, 6, 11},
    {4, 6, 7, 11}, {4, 7, 9, 6}, {4, 8, 0, 3}, {4, 9, 0, 1},

    {5, 1, 4, 0},  {5, 2, 4, 1}, {5, 4, 6, 1}, {5, 6, 7, 4},  {5, 7, 9, 6},  {5, 9, 0, 1},
};

// Each MoveCase row runs as its own named test.
class MoveTable : public testing::TestWithParam<MoveCase> { };

TEST_P(MoveTable, NextAndBack)
{
    const MoveCase& c = GetParam();
    WizardState s = OnPage(c.kind, c.from);
    EXPECT_EQ(NextPage(s, c.from, 0).page, c.next);
    // The state is built again because NextPage can change it (on page 2 it sets
    // login.bPasswordEntered), and Back must start from an untouched page.
    s = OnPage(c.kind, c.from);
    EXPECT_EQ(BackPage(s, c.from).page, c.back);
}

// Names such as "Kind2Page11" are unique because no kind lists the same `from` page twice.
INSTANTIATE_TEST_SUITE_P(Navigation, MoveTable, testing::ValuesIn(kMoves), [](const auto& info) {
    return "Kind" + std::to_string(info.param.kind) + "Page" + std::to_string(info.param.from);
});

// Walks one kind from page 1 by pressing Next over and over with work result 0 (every login and
// save succeeds), and returns the pages in the order visited.
std::vector<int> WalkNext(int kind)
{
    WizardState s = OnPage(kind, 1);
    std::vector<int> pages{1};
    // Twelve steps is more than any sequence needs, so a loop in the navigation ends the walk and
    // fails the comparison instead of hanging the test.
    for (int guard = 0; guard < 12; ++guard) {
        // s.iStep is the page ShowStepState last showed, so each step starts where the previous
        // one went.
        const NavStep step = NextPage(s, s.iStep, 0);
        if (step.page == 0)
            break;
        (void)ShowStepState(s, step.page, step.askNewPassword);
        pages.push_back(step.page);
    }
    return pages;
}

TEST(Navigation, PageSequencePerKind)
{
    // Kind 0 skips page 2 (the silent login worked) and page 8, and ends on 9 once page 7 saves.
    EXPECT_EQ(WalkNext(0), (std::vector<int>{1, 3, 4, 5, 6, 7, 9}));
    // Kind 2 puts page 11 between 4 and 5; kind 4 also visits 11 but then skips 5; kind 5 has
    // neither 3, 5 nor 11.
    EXPECT_EQ(WalkNext(2), (std::vector<int>{1, 3, 4, 11, 5, 6, 7, 9}));
    EXPECT_EQ(WalkNext(4), (std::vector<int>{1, 3, 4, 11, 6, 7, 9}));
    EXPECT_EQ(WalkNext(5), (std::vector<int>{1, 4, 6, 7, 9}));
}

TEST(Navigation, NextDependsOnTheWork)
{
    WizardState s = OnPage(0, 1);
    // Any nonzero login result, 99 here, sends Next from page 1 to the password page without
    // asking for a new password.
    EXPECT_EQ(NextPage(s, 1, 99), (NavStep{2, false, false}));  // silent login failed
    s = OnPage(0, 7);
    EXPECT_EQ(NextPage(s, 7, 3).page, 0);  // a save step failed: stay on 7

    s = OnPage(0, 2);
    // With bAdvanced set, Next on the password page goes to the Advanced page and counts the
    // password as entered.
    s.bAdvanced = true;
    EXPECT_EQ(NextPage(s, 2).page, 8);
    EXPECT_TRUE(s.login.bPasswordEntered);

    s = OnPage(5, 2);
    s.bAdvanced = true;  // kind 5 has no page 3 and so no page 8
    EXPECT_EQ(NextPage(s, 2).page, 4);
}

// Cancel keeps page 3 and leaves bSaveAfterPwChange false, so a later Yes is the only answer that
// sets it.
TEST(Navigation, SaveOnLanPageFollowsTheAnswer)
{
    WizardState s = OnPage(0, 3);
    EXPECT_EQ(SaveOnLanPage(s, MsgAnswer::Cancel).page, 0);
    EXPECT_FALSE(s.bSaveAfterPwChange);
    // No and None both step to page 9 with the third flag set, as Next on page 2 does later when
    // it saves and reboots.
    EXPECT_EQ(SaveOnLanPage(s, MsgAnswer::No), (NavStep{9, false, true}));
    EXPECT_EQ(SaveOnLanPage(s, MsgAnswer::None), (NavStep{9, false, true}));
    // Yes opens the password page asking for a new password and remembers that the save follows
    // the change.
    EXPECT_EQ(SaveOnLanPage(s, MsgAnswer::Yes), (NavStep{2, true, false}));
    EXPECT_TRUE(s.bSaveAfterPwChange);

    // Page 2 reached this way saves and reboots after the password change.
    (void)ShowStepState(s, 2, true);
    EXPECT_EQ(NextPage(s, 2), (NavStep{9, false, true}));
    // NextPage clears the flag once it uses it, so one Yes leads to one save.
    EXPECT_FALSE(s.bSaveAfterPwChange);
}

TEST(Navigation, FlRejectedShowsPasswordPageWithoutNewPasswordFields)
{
    WizardState s = OnPage(0, 3);
    s.FlRejected = true;
    const NavStep yes = SaveOnLanPage(s, MsgAnswer::Yes);
    // Whatever yes.askNewPassword holds, FlRejected makes the page setup hide the new-password
    // boxes and keep the single-password title.
    const PageSetup p = ShowStepState(s, yes.page, yes.askNewPassword);
    EXPECT_FALSE(p.askNewPassword);
    EXPECT_EQ(p.title, "Enter Password");
    // Next there logs in with the typed password only, then saves and reboots.
    EXPECT_EQ(NextPage(s, 2), (NavStep{9, false, true}));
}

// Back from page 2 returns to the page that opened it for a password
// change, where the edits still are; page 1 would search and read anew.
TEST(Navigation, BackFromThePasswordPageReturnsToItsOpener)
{
    // opener is the page that led to page 2; back is where Back from page 2 must lead.
    const struct {
        const char* name;
        int kind, opener;
        int back;
    } rows[] = {
        {"Save/Reboot on page 3", 0, 3, 3},
        {"password offer on page 7", 0, 7, 7},
        {"password offer on page 7, kind 5", 5, 7, 7},
        {"Advanced page", 0, 8, 8},
        {"silent login failed", 0, 1, 1},
    };
    // Each row sets up its opener the way the dialog would: Yes on page 3, bPasswordForFinish on
    // page 7, and no new-password request only when a failed silent login opened page 2.
    for (const auto& r : rows) {
        // Names the failing row in the output, since all rows share one loop.
        SCOPED_TRACE(r.name);
        WizardState s = OnPage(r.kind, r.opener);
        if (r.opener == 3)
            (void)SaveOnLanPage(s, MsgAnswer::Yes);
        if (r.opener == 7)
            s.bPasswordForFinish = true;
        (void)ShowStepState(s, 2, r.opener != 1);
        EXPECT_EQ(BackPage(s, 2).page, r.back);
    }
}

// Page 7's offer: a password typed on page 2 brings Finish back.
TEST(Navigation, PasswordFromPage7ReturnsToPage7)
{
    // Only kinds that have page 7 matter here; 0 and 5 cover a kind with page 3 and one without.
    for (int kind : {0, 5}) {
        WizardState s = OnPage(kind, 7);
        s.bPasswordForFinish = true;
        (void)ShowStepState(s, 2, true);
        EXPECT_EQ(NextPage(s, 2), (NavStep{7, false, false}));
        EXPECT_TRUE(s.login.bPasswordEntered);
        (void)ShowStepState(s, 7, false);
        // Showing page 7 again clears bPasswordForFinish, so a later page 2 reached another way
        // does not come back to page 7.
        EXPECT_FALSE(s.bPasswordForFinish);
    }
}

// Without clearing, Yes on page 3, Back, and a later failed silent login
// would save and reboot right after page 2 of the next login.
TEST(Navigation, SaveAfterPasswordChangeEndsWhenPage2IsLeftByBack)
{
    // Trace: Yes on 3 leads to page 2 set to save after the change; Back returns to 3, and showing
    // 3 clears the flag.
    WizardState s = OnPage(0, 3);
    const NavStep yes = SaveOnLanPage(s, MsgAnswer::Yes);
    (void)ShowStepState(s, yes.page, yes.askNewPassword);
    const NavStep back = BackPage(s, 2);
    EXPECT_EQ(back.page, 3);
    (void)ShowStepState(s, back.page, false);
    EXPECT_FALSE(s.bSaveAfterPwChange);
    (void)ShowStepState(s, BackPage(s, 3).page, false);

    // Login result 99 sends Next to page 2; with the flag cleared, Next there goes to page 3 and
    // not to page 9.
    const NavStep login = NextPage(s, 1, 99);
    (void)ShowStepState(s, login.page, login.askNewPassword);
    EXPECT_EQ(NextPage(s, 2), (NavStep{3, false, false}));
}

// Page 8, Back to 3, then Save/Reboot with Yes: Next on page 2 must save
// and reboot, not return to page 8.
TEST(Navigation, AdvancedEndsWhenPage8IsLeftForPage3)
{
    // Showing page 8 sets bAdvanced; showing page 3 after Back clears it again.
    WizardState s = OnPage(0, 3);
    (void)ShowStepState(s, 8, false);
    EXPECT_TRUE(s.bAdvanced);
    (void)ShowStepState(s, BackPage(s, 8).page, false);
    EXPECT_FALSE(s.bAdvanced);
    const NavStep yes = SaveOnLanPage(s, MsgAnswer::Yes);
    (void)ShowStepState(s, yes.page, yes.askNewPassword);
    // With bAdvanced cleared, the Yes path ends on page 9 with save and reboot, not on page 8.
    EXPECT_EQ(NextPage(s, 2), (NavStep{9, false, true}));
}

TEST(Navigation, AdvancedHoldsOnThePasswordPageReachedFromPage8)
{
    // Here page 2 is shown straight from page 8, so bAdvanced stays set and both Back and Next
    // lead back to page 8.
    WizardState s = OnPage(0, 8);
    (void)ShowStepState(s, 2, true);  // the "here" link
    EXPECT_TRUE(s.bAdvanced);
    EXPECT_EQ(BackPage(s, 2).page, 8);
    EXPECT_EQ(NextPage(s, 2).page, 8);
}

TEST(Navigation, ShowingPage1StartsOver)
{
    // Dirty every value that page 1 resets, to show that showing page 1 puts each one back.
    WizardState s = OnPage(0, 9);
    s.login = {true, true, true};
    s.bAdvanced = true;
    s.sUserName = "other";
    s.bLoadPages = false;
    const PageSetup p = ShowStepState(s, 1, false);
    EXPECT_EQ(s.login, LoginFlags{});
    EXPECT_FALSE(s.bAdvanced);
    EXPECT_EQ(s.sUserName, "admin");
    EXPECT_TRUE(s.bLoadPages);
    EXPECT_TRUE(p.fillDeviceList);
    // fromPage keeps the page shown before, 9 here, even though everything else starts over.
    EXPECT_EQ(p.fromPage, 9);
    EXPECT_EQ(s.iStep, 1);
}

// Expected PageSetup and iStep for one page shown with no new-password request.
struct ButtonCase {
    int page;
    bool back, next, saveVisible, save;
    const char* nextCaption;
    const char* saveCaption;
    PageFocus focus;
    int titleLabel;
    const char* title;
};

// Only page 7 hides the save button and puts its caption on Next; only pages 8 and 9 turn Next off
// and put focus on Back; Save is on only for pages 3 and 8.
const ButtonCase kButtons[] = {
    {1, false, true, true, false, "&Next >", "Save/Reboot", PageFocus::Next, 1,
     "Select an Appliance to Configure"},
    {2, true, true, true, false, "&Next >", "Save/Reboot", PageFocus::PasswordBox, 2,
     "Enter Password"},
    {3, true, true, true, true, "&Next >", "Save/Reboot", PageFocus::Next, 6,
     "Enter LAN/DEV1 Parameters"},
    {4, true, true, true, false, "&Next >", "Save/Reboot", PageFocus::Next, 4,
     "Enter WAN/UPLINK Parameters"},
    {5, true, true, true, false, "&Next >", "Save/Reboot", PageFocus::Next, 11,
     "Enter Ferrylink Parameter"},
    {6, true, true, true, false, "&Next >", "Save/Reboot", PageFocus::Next, 14,
     "Enter Harborline Parameters"},
    {7, true, true, false, false, "Save/Reboot", "Save/Reboot", PageFocus::Next, 3, "Finish"},
    {8, true, false, true, true, "&Next >", "Apply", PageFocus::Back, 12, "Advanced Options"},
    {9, true, false, true, false, "&Next >", "Save/Reboot", PageFocus::Back, 5,
     "The Appliance is now rebooting"},
    {11, true, true, true, false, "&Next >", "Save/Reboot", PageFocus::Next, 16,
     "Enter WAN2/UPLINK2 Parameters"},
};

class ButtonTable : public testing::TestWithParam<ButtonCase> { };

TEST_P(ButtonTable, ShowStepSetsButtonsAndTitle)
{
    const ButtonCase& c = GetParam();
    // Kind 2 is used because its sequence contains both page 5 and page 11; OnPage also gives the
    // interface names the titles quote.
    WizardState s = OnPage(2, 1);
    const PageSetup p = ShowStepState(s, c.page, false);
    EXPECT_EQ(s.iStep, c.page);
    EXPECT_EQ(p.backEnabled, c.back);
    EXPECT_EQ(p.nextEnabled, c.next);
    EXPECT_EQ(p.saveVisible, c.saveVisible);
    EXPECT_EQ(p.saveEnabled, c.save);
    EXPECT_EQ(p.nextCaption, c.nextCaption);
    EXPECT_EQ(p.saveCaption, c.saveCaption);
    EXPECT_EQ(p.focus, c.focus);
    EXPECT_EQ(p.titleLabel, c.titleLabel);
    EXPECT_EQ(p.title, c.title);
}

INSTANTIATE_TEST_SUITE_P(Navigation, ButtonTable, testing::ValuesIn(kButtons),
                         [](const auto& info) { return "Page" + std::to_string(info.param.page); });

// prepareConfigPages follows bLoadPages, which showing page 1 sets, so pages 3 and 4 are prepared
// only while the settings still have to be loaded.
TEST(Navigation, SettingsReadOnlyWhileStillToBeLoaded)
{
    WizardState s = OnPage(0, 1);
    EXPECT_TRUE(ShowStepState(s, 3, false).prepareConfigPages);
    EXPECT_TRUE(ShowStepState(s, 4, false).prepareConfigPages);
    s.bLoadPages = false;
    EXPECT_FALSE(ShowStepState(s, 3, false).prepareConfigPages);
    EXPECT_FALSE(ShowStepState(s, 4, false).prepareConfigPages);
}

// One row: the page and button pressed, the WAN mode, the flags that decide checks on pages 5 and
// 6, and the address checks expected in order.
struct CheckForCase {
    const char* name;
    int page;
    NavButton button;
    int wanMode;
    bool flRead, flByName, hlAvailable, hlByName, proxyByName;
    std::vector<AddressCheck> checks;
};

using G = AddressGroup;
// The three checking rules, which the kEnabled, kAlways and kFilled names stand for in the table.
constexpr IpBoxRule kEnabled = IpBoxRule::EnabledMustBeValid;
constexpr IpBoxRule kAlways = IpBoxRule::MustBeValid;
constexpr IpBoxRule kFilled = IpBoxRule::FilledMustBeValid;
const std::vector<AddressCheck> kLanGroups = {{G::LanAddress, kEnabled}, {G::LanMask, kEnabled}};
const std::vector<AddressCheck> kDnsGroups = {
    {G::MasterDns, kEnabled}, {G::PrimaryDns, kEnabled}, {G::SecondaryDns, kEnabled}};

// On page 3 every button except Back checks the LAN boxes; on page 8 both Back and Apply check the
// DNS boxes.
const CheckForCase kCheckFor[] = {
    {"LanNext", 3, NavButton::Next, 1, false, false, false, false, false, kLanGroups},
    {"LanSave", 3, NavButton::Save, 1, false, false, false, false, false, kLanGroups},
    {"LanAdvancedLink", 3, NavButton::AdvancedLink, 1, false, false, false, false, false,
     kLanGroups},
    {"LanBack", 3, NavButton::Back, 1, false, false, false, false, false, {}},
    {"WanStatic",
     4,
     NavButton::Next,
     0,
     false,
     false,
     false,
     false,
     false,
     {{G::WanAddress, kAlways}, {G::WanMask, kAlways}, {G::WanGateway, kAlways}}},
    {"WanDhcp", 4, NavButton::Next, 1, false, false, false, false, false, {}},
    {"WanPppoe", 4, NavButton::Next, 2, false, false, false, false, false, {}},
    {"FerrylinkByAddress",
     5,
     NavButton::Next,
     1,
     true,
     false,
     false,
     false,
     false,
     {{G::FerrylinkServer, kFilled}}},
    {"FerrylinkByName", 5, NavButton::Next, 1, true, true, false, false, false, {}},
    {"FerrylinkNotRead", 5, NavButton::Next, 1, false, false, false, false, false, {}},
    // The web proxy's boxes are written like the server's: checked alike.
    {"HarborlineAndProxyByAddress",
     6,
     NavButton::Next,
     1,
     false,
     false,
     true,
     false,
     false,
     {{G::HarborlineServer, kFilled}, {G::WebProxy, kFilled}}},
    {"HarborlineByNameProxyByAddress",
     6,
     NavButton::Next,
     1,
     false,
     false,
     true,
     true,
     false,
     {{G::WebProxy, kFilled}}},
    {"HarborlineByAddressProxyByName",
     6,
     NavButton::Next,
     1,
     false,
     false,
     true,
     false,
     true,
     {{G::HarborlineServer, kFilled}}},
    {"HarborlineUnavailable", 6, NavButton::Next, 1, false, false, false, false, false, {}},
    {"AdvancedBack", 8, NavButton::Back, 1, false, false, false, false, false, kDnsGroups},
    {"AdvancedApply", 8, NavButton::Save, 1, false, false, false, false, false, kDnsGroups},
    {"Wan2NeverChecked", 11, NavButton::Next, 0, false, false, false, false, false, {}},
};

class CheckForTable : public testing::TestWithParam<CheckForCase> { };

// A fresh WizardState with only the five flags set, so nothing else the page shows can affect the
// result.
TEST_P(CheckForTable, WhichBoxesWhen)
{
    const CheckForCase& c = GetParam();
    WizardState s;
    s.FlConfigRead = c.flRead;
    s.FlByName = c.flByName;
    s.HlAvailable = c.hlAvailable;
    s.HlByName = c.hlByName;
    s.ProxyByName = c.proxyByName;
    // The vector compares in order, so the order of the checks is part of what is tested.
    EXPECT_EQ(AddressChecksFor(s, c.page, c.button, c.wanMode), c.checks);
}

INSTANTIATE_TEST_SUITE_P(Navigation, CheckForTable, testing::ValuesIn(kCheckFor),
                         [](const auto& info) { return std::string(info.param.name); });

// ASSERT_TRUE only leaves this helper, so the caller goes on after a missing message; the text
// added to the assertion shows which one was expected.
void ExpectInfo(const std::optional<WizMessage>& m, const std::string& text)
{
    ASSERT_TRUE(m.has_value()) << text;
    EXPECT_EQ(m->text, text);
    EXPECT_EQ(m->icon, MsgIcon::Information);
    EXPECT_EQ(m->caption, "Appliance Setwright");
    EXPECT_EQ(m->buttons, MsgButtons::Ok);
}

TEST(PageChecks, InvalidIpMessage) { ExpectInfo(InvalidIpMessage(), "Invalid IP address!"); }

TEST(PageChecks, AdvancedPageMessages)
{
    ExpectInfo(DnsApplyFailedMessage(), "Failed to set the DNS parametre!!");
    const WizMessage q = DnsChangedQuestion();
    EXPECT_EQ(q.text, "The settings have changed - Do you want save the changes ?");
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.icon, MsgIcon::None);
    EXPECT_EQ(q.caption, "Appliance Setwright");
}

// An empty name and a plain host name give no message (std::nullopt).
TEST(PageChecks, DeviceName)
{
    EXPECT_FALSE(CheckDeviceName(""));
    EXPECT_FALSE(CheckDeviceName("gw-01.example.COM"));
    ExpectInfo(CheckDeviceName("my host"), " <space> in Device Name is not allowed!");
    // Only the first character that is not allowed is reported: the underscore, before the space.
    ExpectInfo(CheckDeviceName("a_b c"), " _  in Device Name is not allowed!");
    // A character the appliance cannot take is quoted in its Latin-1 form; one with no Latin-1
    // form gets the longer message instead.
    ExpectInfo(CheckDeviceName("caf\xC3\xA9"), " \xE9  in Device Name is not allowed!");
    ExpectInfo(CheckDeviceName("pay\xE2\x82\xAC"),
               "The Device Name holds characters outside Latin-1 (ISO 8859-1), which the "
               "appliances cannot store.");
}

TEST(PageChecks, SimPin)
{
    // The limit counts characters, not bytes, so the nine-byte PIN on the next line still passes.
    EXPECT_FALSE(CheckSimPin("12345678"));
    EXPECT_FALSE(CheckSimPin("1234567\xC3\xBC"));  // eight characters, nine bytes
    ExpectInfo(CheckSimPin("123456789"), "SIM PIN Code value is too long (max 8 character) !");
}

TEST(PageTexts, LanHint)
{
    // The two hints are split by two carriage returns.
    EXPECT_EQ(LanHintText(OnPage(0, 3)),
              "To set LAN/DEV1 parameters only, press [Save/Reboot]\r\r"
              "To continue the Setwright press [Next >]");
}

TEST(PageTexts, HarborlineByKind)
{
    const HarborlineTexts provider = HarborlinePageTexts(ProductKind::Harborline);
    EXPECT_EQ(provider.title, "OPTIONAL: Your Service Provider's Harborline");
    EXPECT_EQ(provider.lblHLAddress, "Service Provider's HL Address*:");
    EXPECT_EQ(provider.tokenCaption, "Domain Token*:");
    EXPECT_EQ(provider.Label13, "Name of your Harborline*:");
    EXPECT_EQ(provider.lblHL2, "(Leave fields empty to disable remote service and support)");
    EXPECT_EQ(provider.lblHL, "* Contents for these fields are provided by your service provider.");
    EXPECT_TRUE(provider.hintsVisible);

    for (int kind : {0, 2, 4}) {
        const HarborlineTexts own = HarborlinePageTexts(ProductKind(kind));
        EXPECT_EQ(own.title, "Enter Harborline Parameters");
        EXPECT_EQ(own.lblHLAddress, "Harborline Address:");
        EXPECT_EQ(own.tokenCaption, "Domain Token:");
        EXPECT_EQ(own.Label13, "Appliance Name:");
        EXPECT_FALSE(own.hintsVisible);
    }
}

TEST(PageTexts, FinishAdvancedAndWebAddress)
{
    WizardState s = OnPage(0, 7);
    // The preserve-password option shows only while no password was entered and the login was
    // neither by default nor by master or MAC password.
    EXPECT_TRUE(ShowPreservePassword(s));
    s.login.bPasswordEntered = true;
    EXPECT_FALSE(ShowPreservePassword(s));
    s.login = {false, true, true};
    EXPECT_FALSE(ShowPreservePassword(s));

    // The product kind that ends the list's firmware column is not shown.
    for (const char* fw : {"  4081 (0) ", "4081 (5)", "4081"}) {
        s.sFirmware = fw;
        // Leading and trailing spaces and a trailing "(n)" are dropped, and a plain number passes
        // through unchanged.
        EXPECT_EQ(FirmwareText(s), "Firmware: 4081") << fw;
    }
    const uint8_t lan[4] = {10, 0, 0, 1};
    int32_t v;
    // The address is built from its bytes in memory, and ApplianceWebAddress prints them in that
    // order.
    std::memcpy(&v, lan, 4);
    EXPECT_EQ(ApplianceWebAddress(v), "https://10.0.0.1");
}

TEST(PasswordTexts, PasswordPageSetup)
{
    const std::string needed =
        "This password is needed for logging on to the appliance for configuration and service.";
    // The new-password boxes follow the first argument; Label2 becomes a single space only when
    // both arguments are true.
    PasswordPageTexts t = PasswordPageSetup(false, false);
    EXPECT_EQ(t.title, "Enter Password");
    EXPECT_FALSE(t.newPasswordVisible);
    EXPECT_EQ(t.Label2, needed);
    t = PasswordPageSetup(true, false);
    EXPECT_EQ(t.title, "Enter Passwords");
    EXPECT_TRUE(t.newPasswordVisible);
    EXPECT_EQ(t.Label2, needed);
    EXPECT_EQ(PasswordPageSetup(true, true).Label2, " ");
    EXPECT_EQ(PasswordPageSetup(false, true).Label2, needed);
}

TEST(PasswordTexts, AskDefaultPassword)
{
    LoginFlags flags;
    flags.bDefaultPassword = true;
    const std::optional<WizMessage> q = AskDefaultPassword(flags, false);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->text,
              " The password is still default 'tulip' - this is not secure !\n"
              "             Do You want to change it now ?");
    EXPECT_EQ(q->caption, "Change PASSWORD ?");
    EXPECT_EQ(q->buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(q->icon, MsgIcon::None);
    // There is no question when the second argument is true or when the password is not the
    // default one.
    EXPECT_FALSE(AskDefaultPassword(flags, true));
    EXPECT_FALSE(AskDefaultPassword(LoginFlags{}, false));
}

// The flags decide the status; the master text decides only between master and MAC when
// bMasterOrMacLogin is set.
struct StatusCase {
    const char* name;
    LoginFlags flags;
    const char* master;
    const char* caption;
    const char* toolTip;
    bool bold;
};

const StatusCase kStatus[] = {
    {"Master",
     {false, false, true},
     "M4ster!pw",
     "Password is Master PW or MAC addr. - OK!",
     "This appliance is using Master Password or MAC addr as login.",
     false},
    // Anyone on the segment reads the MAC from one discovery.
    {"MacTextIsNotOk",
     {false, false, true},
     "",
     "Password is the MAC address - anyone on the network can read it: please change it!",
     "This appliance is using its MAC address as login password - this is not a secure "
     "password !",
     true},
    {"Factory",
     {false, true, false},
     "",
     "Password is factory Default - please change it!",
     "This appliance is using 'tulip' as login password - this is not a secure password !",
     true},
    {"Customized",
     {true, false, false},
     "",
     "Password is customized - OK!",
     "This appliance is using a customer defined Password - this is good!",
     false},
};

class StatusTable : public testing::TestWithParam<StatusCase> { };

TEST_P(StatusTable, AdvancedPagePasswordStatus)
{
    const StatusCase& c = GetParam();
    // The frame is bold exactly for the two cases that ask for a change.
    const PasswordStatus st = PasswordStatusFor(c.flags, c.master);
    EXPECT_EQ(st.caption, c.caption);
    EXPECT_EQ(st.toolTip, c.toolTip);
    EXPECT_EQ(st.frameBold, c.bold);
}

INSTANTIATE_TEST_SUITE_P(PasswordTexts, StatusTable, testing::ValuesIn(kStatus),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordTexts, ExitNotices)
{
    const std::string stillDefault =
        " >>>>> The password is still default 'tulip' - this is not secure - remember to change "
        "it!<<<<< ";
    // With only bMasterOrMacLogin set, the one notice is the MAC notice when the master text is
    // empty and the master notice otherwise.
    WizardState s = OnPage(0, 3);
    s.login.bMasterOrMacLogin = true;
    std::vector<WizMessage> n = ExitNotices(s, "", false);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].text, " [The password is now MAC address.] ");
    EXPECT_EQ(n[0].icon, MsgIcon::Information);
    n = ExitNotices(s, "M4ster!pw", false);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].text, " [The password is now Master Password.] ");

    s.login = {false, true, false};
    // Kinds 0 and 4 add the Advanced Options hint to the default-password warning, while kinds 2
    // and 5 add only a line break and spaces.
    for (int kind : {0, 4}) {
        s.productKind = ProductKind(kind);
        n = ExitNotices(s, "", false);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].text,
                  stillDefault +
                      "\n   To secure the password - 1: Run the Setwright and 2: Select "
                      "[Advanced Options] on Screen 2.   ");
        EXPECT_EQ(n[0].icon, MsgIcon::Error);
    }
    for (int kind : {2, 5}) {
        s.productKind = ProductKind(kind);
        n = ExitNotices(s, "", false);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].text, stillDefault + "\n      ");
        EXPECT_EQ(n[0].icon, MsgIcon::Error);
    }
    EXPECT_TRUE(ExitNotices(s, "", true).empty());  // Exit on page 1

    // With both flags set there are two notices: the MAC notice first, then the error-icon
    // default-password warning.
    s.login = {false, true, true};
    n = ExitNotices(s, "", false);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].text, " [The password is now MAC address.] ");
    EXPECT_EQ(n[1].icon, MsgIcon::Error);
}

}  // namespace
