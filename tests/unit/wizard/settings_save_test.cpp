// Saving: the Finish order per kind, the password step, each store's
// message and stop rule, a failed read never becoming a write, the short
// Save/Reboot sequence, the reboot command and the stores' value rules.
#include "logic/network_pages.h"
#include "logic/remote_pages.h"
#include "logic/save.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// These three texts reappear in kPassword: "tulip" as the password of the first login, and the MAC
// as the third argument of the second login and the password of the third.
const LoginSetup kSetup{"admin", "tulip", "0A:1B:2C:3D:4E:5F"};

// Concatenates call-log groups in order.
Log Join(std::initializer_list<Log> parts)
{
    Log all;
    for (const Log& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The edits every Finish case makes, as the window would collect them.
void EditPages(WizardState& s)
{
    // The edits appear in the expected writes: "gw-1" in kName, "tok2" first in kHl, "apn2" in
    // kWan2.
    s.pages.lan.deviceName.text = "gw-1";
    s.pages.lan.ip.boxes = {"192", "168", "1", "1  "};
    s.pages.hl.token.text = "tok2";
    s.pages.wan2.apn.text = "apn2";
}

// Wraps RunFinish with no progress callback. preserve asks the password step to keep the factory
// password.
SaveResult Finish(ScriptedAppliance& app, const WizardState& s, bool preserve = false,
                  const StartOptions& options = {})
{
    return RunFinish(&app, s, SettingsContext{options, {}}, kSetup, preserve);
}

// Expected write lines per store. Stores without edits write the values as read; kWan, for
// instance, sends the default static settings with empty credentials.
const Log kName = {"SetString 0200:02B0 \"gw-1\""};
// The password step's three logins. The MAC login that ends it is what confirms the change took
// effect.
const Log kPassword = {
    "Login \"admin\" \"tulip\" \"\"",
    "Login \"admin\" \"tulip\" \"0A:1B:2C:3D:4E:5F\"",
    "Login \"admin\" \"0A:1B:2C:3D:4E:5F\" \"\"",
};
const Log kLan = {"SetLan 192.168.1.1/255.255.255.0"};
const Log kWan = {"SetWan 0 \"\" \"\" 10.1.1.2 255.255.255.0 10.1.1.1"};
// WAN2Mode is written first, before the PIN; Wan2ModeFailureDoesNotStop relies on that. The APN
// carries the page edit.
const Log kWan2 = {
    "SetInt 9A00:9A70 t64 2.0.0.0",  "SetString 9A00:9AB0 \"1234\"", "SetString 9A00:9218 \"apn2\"",
    "SetString 9A00:9AC0 \"ssid1\"", "SetString 9A00:9AC1 \"key1\"",
};
// Ferrylink written back as read: mode 1 and the server text from FillAppliance.
const Log kFl = {"SetFl 1 0 \"fl.example.net\""};
// The Harborline writes follow the same item order as the reads, with only the token edited.
const Log kHl = {
    "SetString 0200:02E7 \"tok2\"",     "SetString 0200:02E5 \"app1\"",
    "SetString 0200:02EE \"pxuser\"",   "SetString 0200:02EF \"pxpass\"",
    "SetString 0200:02ED \"10.9.9.9\"", "SetString 0200:02E1 \"hl.example.net\"",
};
const Log kReboot = {"Reboot"};

struct OrderCase {
    int kind;
    Log calls;
};

class FinishOrder : public testing::TestWithParam<OrderCase> { };

// A full run: rc 0, page 9, the reboot sent, and no message.
TEST_P(FinishOrder, ExactCallsThenReboot)
{
    ScriptedAppliance app;
    FillAppliance(app);
    WizardState s = Prepared(app, GetParam().kind);
    EditPages(s);
    const SaveResult r = Finish(app, s);
    EXPECT_EQ(app.log, GetParam().calls);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.nextPage, 9);
    EXPECT_EQ(r.reboot.outcome, RebootOutcome::Sent);
    EXPECT_TRUE(r.messages.empty());
}

// Kind 5 writes no LAN, WAN2 or Ferrylink, matching the reads its plan makes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FinishOrder,
    testing::Values(OrderCase{0, Join({kName, kPassword, kLan, kWan, kFl, kHl, kReboot})},
                    OrderCase{2, Join({kName, kPassword, kLan, kWan, kWan2, kFl, kHl, kReboot})},
                    OrderCase{4, Join({kName, kPassword, kLan, kWan, kWan2, kFl, kHl, kReboot})},
                    OrderCase{5, Join({kName, kPassword, kWan, kHl, kReboot})}),
    [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

// The Finish password step.
struct PasswordCase {
    const char* name;
    // typed sets bPasswordEntered and masterOrMac sets bMasterOrMacLogin. The test sets
    // bDefaultPassword only when both are false.
    bool preserve, typed, masterOrMac;
    // One scripted result per Login call, in order; empty means every login answers normally.
    std::deque<int32_t> loginScript;
    // loseAnswer makes the appliance take the change but lose its answer. refuse makes it refuse
    // the change.
    bool loseAnswer, refuse;
    Log logins;
    // The login flags expected after ApplySaveResult.
    bool defaultAfter, masterOrMacAfter;
    const char* message;  // "" for none
};

const Log kTulip = {"Login \"admin\" \"tulip\" \"\""};

// Only Replaced and AnswerLostButTaken claim the new password. AnswerLostNotTaken answers the
// second Login with 3, and the test expects the MAC login refused with CV_AUTHENTICATION_FAILED
// and a fallback "tulip" login. Refused stops after two logins and then logs in with "tulip"
// again.
const PasswordCase kPasswordCases[] = {
    {"Replaced", false, false, false, {}, false, false, kPassword, false, true, ""},
    {"Preserved", true, false, false, {}, false, false, {}, true, false, ""},
    {"TypedOnPage2", false, true, false, {}, false, false, {}, false, false, ""},
    {"AlreadyAlternative", false, false, true, {}, false, false, {}, false, true, ""},
    // The change took effect but its answer was lost: the login with the
    // new password settles it.
    {"AnswerLostButTaken", false, false, false, {}, true, false, kPassword, false, true, ""},
    // Lost and not taken: the new password is refused, the factory one
    // still works and stays in force.
    {"AnswerLostNotTaken",
     false,
     false,
     false,
     {0, 3},
     false,
     false,
     Join({kPassword, kTulip}),
     true,
     false,
     "The factory password could not be replaced: CV_AUTHENTICATION_FAILED."},
    {"Refused",
     false,
     false,
     false,
     {},
     false,
     true,
     Join({{kPassword[0], kPassword[1]}, kTulip}),
     true,
     false,
     "The factory password could not be replaced: CV_SYNTAX_OR_SEMANTIC_ERROR."},
};

class PasswordStep : public testing::TestWithParam<PasswordCase> { };

TEST_P(PasswordStep, ClaimsOnlyWhatTheApplianceTook)
{
    const PasswordCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    WizardState s = Prepared(app, 0);
    s.login.bPasswordEntered = c.typed;
    s.login.bMasterOrMacLogin = c.masterOrMac;
    s.login.bDefaultPassword = !c.typed && !c.masterOrMac;
    // With a typed or master/MAC login, the appliance's password is no longer the factory one.
    if (c.typed || c.masterOrMac)
        app.password = "other-password";
    app.script["Login"] = c.loginScript;
    app.loseChangeAnswer = c.loseAnswer;
    app.refuseChange = c.refuse;
    const SaveResult r = Finish(app, s, c.preserve);
    EXPECT_EQ(app.Lines("Login"), c.logins);
    // Carries the outcome into the state, so the flags compared below are the ones later pages
    // would see.
    ApplySaveResult(s, r);
    EXPECT_EQ(s.login.bDefaultPassword, c.defaultAfter);
    EXPECT_EQ(s.login.bMasterOrMacLogin, c.masterOrMacAfter);
    if (*c.message) {
        ASSERT_FALSE(r.messages.empty());
        EXPECT_EQ(r.messages[0].text, c.message);
        EXPECT_EQ(r.messages[0].icon, MsgIcon::Warning);
    } else {
        EXPECT_TRUE(r.messages.empty());
    }
    // The step never ends the sequence.
    EXPECT_EQ(r.rc, 0);
    EXPECT_TRUE(app.Logged("Reboot"));
}

INSTANTIATE_TEST_SUITE_P(Finish, PasswordStep, testing::ValuesIn(kPasswordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A store that fails stops Finish: its own message, then which step failed.
struct StopCase {
    const char* name;
    int kind;
    // The call prefix the script fails; it is also expected as the start of the last logged line.
    const char* key;
    std::deque<int32_t> results;
    const char* message;
    const char* stopped;  // the first line of the stop message
};

// Each case's results show how many attempts the store gets. String stores are repeated once ({3,
// 3}). SetLan, SetWan and SetFl get a single attempt: if they were repeated, the repeat would
// succeed and the run would carry on to the reboot.
const StopCase kStops[] = {
    {"DeviceName",
     0,
     "SetString 0200:02B0",
     {3, 3},
     "Configuration failed - Try again or go back to the main page... ",
     "Saving stopped at Device Name (DeviceName): CV_COMMUNICATION_BROKEN."},
    {"Lan",
     0,
     "SetLan",
     {2},
     "Error setting LAN/DEV1 IP Configuration in device...",
     "Saving stopped at LAN/DEV1 address: CV_AUTHENTICATION_FAILED."},
    {"Wan",
     5,
     "SetWan",
     {3},
     "Error setting WAN/UPLINK Configuration in device...",
     "Saving stopped at WAN/UPLINK settings: CV_COMMUNICATION_BROKEN."},
    {"Wan2Apn",
     2,
     "SetString 9A00:9218",
     {3, 3},
     "Error setting WAN2/UPLINK2 Configuration in device...",
     "Saving stopped at WAN2/UPLINK2 settings (WAN2APN): CV_COMMUNICATION_BROKEN."},
    {"Ferrylink",
     2,
     "SetFl",
     {1},
     "Failed to set Ferrylink Settings...",
     "Saving stopped at Ferrylink settings: CV_SYNTAX_OR_SEMANTIC_ERROR."},
    {"HarborlineServer",
     0,
     "SetString 0200:02E1",
     {3, 3},
     "Failed to set Harborline Settings...",
     "Saving stopped at Harborline settings (HLServerAddr): CV_COMMUNICATION_BROKEN."},
    {"HarborlineToken",
     4,
     "SetString 0200:02E7",
     {5, 5},
     "Failed to set Harborline Settings...",
     "Saving stopped at Harborline settings (HLDomainToken): CV_RESOURCE_LACK."},
};

class FinishStops : public testing::TestWithParam<StopCase> { };

TEST_P(FinishStops, AtTheFailingStoreWithoutReboot)
{
    const StopCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    WizardState s = Prepared(app, c.kind);
    EditPages(s);
    app.Fail(c.key, c.results);
    const SaveResult r = Finish(app, s);
    // A stopped Finish returns page 0, and the reboot is never reached.
    EXPECT_NE(r.rc, 0);
    EXPECT_EQ(r.nextPage, 0);
    EXPECT_EQ(r.reboot.outcome, RebootOutcome::NotReached);
    EXPECT_FALSE(app.Logged("Reboot"));
    // Nothing after the failing call: the last calls are its attempts.
    EXPECT_EQ(app.log.back().rfind(c.key, 0), 0u) << app.log.back();
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].text, c.message);
    EXPECT_EQ(r.messages[0].icon, MsgIcon::Information);
    // Only the first line of the stop message is compared; the next lines list what stayed
    // written.
    EXPECT_EQ(r.messages[1].text.substr(0, r.messages[1].text.find('\n')), c.stopped);
}

INSTANTIATE_TEST_SUITE_P(Finish, FinishStops, testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// The stop message has three lines: the failed step, what was written before it and kept, and that
// no reboot happened.
TEST(Finish, StopMessageSaysWhatStaysWritten)
{
    ScriptedAppliance app;
    FillAppliance(app);
    WizardState s = Prepared(app, 0);
    EditPages(s);
    app.Fail("SetWan", {3});
    const SaveResult r = Finish(app, s);
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[1].text,
              "Saving stopped at WAN/UPLINK settings: CV_COMMUNICATION_BROKEN.\n"
              "Written before it, and kept: Device Name, Password, LAN/DEV1 address.\n"
              "The appliance was not rebooted.");
    EXPECT_EQ(r.messages[1].icon, MsgIcon::Warning);
    // The LAN address was written: the web address follows it.
    ApplySaveResult(s, r);
    // The LAN store succeeded before SetWan failed, so ApplySaveResult moves LanIpAddr to the new
    // 192.168.1.1.
    EXPECT_EQ(s.LanIpAddr, ScriptedAppliance::Ip(192, 168, 1, 1));
}

// A step that fails after some of its items were written: those items stay
// written too, and the message names them with the steps before.
TEST(Finish, StopMessageNamesTheFailingStepsWrittenPart)
{
    const struct {
        const char* name;
        int kind;
        const char* key;
        const char* written;
    } rows[] = {
        {"WAN2 PIN after WAN2Mode", 2, "SetString 9A00:9AB0",
         "Written before it, and kept: Device Name, Password, LAN/DEV1 address, WAN/UPLINK "
         "settings, part of WAN2/UPLINK2 settings."},
        {"Harborline server after the token", 0, "SetString 0200:02E1",
         "Written before it, and kept: Device Name, Password, LAN/DEV1 address, WAN/UPLINK "
         "settings, Ferrylink settings, part of Harborline settings."},
        {"Harborline token first", 0, "SetString 0200:02E7",
         "Written before it, and kept: Device Name, Password, LAN/DEV1 address, WAN/UPLINK "
         "settings, Ferrylink settings."},
    };
    for (const auto& r : rows) {
        // SCOPED_TRACE labels any failure with the row's name, since all rows run in one test.
        SCOPED_TRACE(r.name);
        ScriptedAppliance app;
        FillAppliance(app);
        WizardState s = Prepared(app, r.kind);
        EditPages(s);
        app.Fail(r.key, {3, 3});
        const SaveResult result = Finish(app, s);
        ASSERT_EQ(result.messages.size(), 2u);
        const std::string& text = result.messages[1].text;
        // Picks out the second line: it starts after the first '\n' and runs up to the next one.
        const size_t line = text.find('\n') + 1;
        EXPECT_EQ(text.substr(line, text.find('\n', line) - line), r.written);
    }
}

// WAN2Mode is written first and its result is not judged.
TEST(Finish, Wan2ModeFailureDoesNotStop)
{
    ScriptedAppliance app;
    FillAppliance(app);
    const WizardState s = Prepared(app, 2);
    app.Fail("SetInt 9A00:9A70", {3});
    const SaveResult r = Finish(app, s);
    // The single WAN2Mode attempt fails, yet Finish still returns rc 0 and reboots.
    EXPECT_EQ(r.rc, 0);
    // Exactly one call: WAN2Mode is not repeated after a failure.
    EXPECT_EQ(app.Lines("SetInt 9A00:9A70").size(), 1u);
    EXPECT_TRUE(app.Logged("Reboot"));
}

// Each read failing in turn: its field is greyed and Finish does not write
// it; the fields read well are still written.
struct GreyCase {
    const char* name;
    int kind;
    const char* readKey;
    // Matched as a prefix. "SetString 0200:02E" in the HarborlineServer row covers all six
    // Harborline writes.
    const char* absent;  // no write starting so
    const char* still;   // a write of a field next to it that still happens
    // Tells whether the failed read left its control greyed on the prepared state.
    bool (*greyed)(const WizardState&);
};

// One row per read: its own write must be absent, and a neighbouring write still happens. A failed
// Harborline server read greys the whole frame and drops every Harborline write, so that row
// checks SetFl instead.
const GreyCase kGrey[] = {
    {"Wan", 0, "GetWan", "SetWan", "SetFl",
     [](const WizardState& s) {
         return WanPageControls(s.pages.wan) == ModeControls{false, false, false};
     }},
    {"DeviceName", 0, "GetString 0200:02B0", "SetString 0200:02B0", "SetLan",
     [](const WizardState& s) { return !s.pages.lan.deviceNameEditable; }},
    {"Ferrylink", 2, "GetFl", "SetFl", "SetString 0200:02E1",
     [](const WizardState& s) { return !FlFrameControls(s).frame; }},
    {"Pin", 2, "GetString 9A00:9AB0", "SetString 9A00:9AB0", "SetString 9A00:9218",
     [](const WizardState& s) { return !Wan2PageControls(s.pages.wan2, ProductKind::Vel7k).pin; }},
    {"Apn", 4, "GetString 9A00:9218", "SetString 9A00:9218", "SetString 9A00:9AB0",
     [](const WizardState& s) {
         return !Wan2PageControls(s.pages.wan2, ProductKind::Fieldbeacon).apn;
     }},
    {"Ssid", 2, "GetString 9A00:9AC0", "SetString 9A00:9AC0", "SetString 9A00:9AC1",
     [](const WizardState& s) { return !Wan2PageControls(s.pages.wan2, ProductKind::Vel7k).ssid; }},
    {"WifiKey", 2, "GetString 9A00:9AC1", "SetString 9A00:9AC1", "SetString 9A00:9AC0",
     [](const WizardState& s) { return !Wan2PageControls(s.pages.wan2, ProductKind::Vel7k).key; }},
    {"Token", 0, "GetString 0200:02E7", "SetString 0200:02E7", "SetString 0200:02E5",
     [](const WizardState& s) { return !HlFrameControls(s).token; }},
    {"ClientId", 5, "GetString 0200:02E5", "SetString 0200:02E5", "SetString 0200:02E7",
     [](const WizardState& s) { return !HlFrameControls(s).clientId; }},
    {"ProxyAccount", 0, "GetString 0200:02EE", "SetString 0200:02EE", "SetString 0200:02EF",
     [](const WizardState& s) { return !HlFrameControls(s).proxyAccount; }},
    {"ProxyPassword", 0, "GetString 0200:02EF", "SetString 0200:02EF", "SetString 0200:02EE",
     [](const WizardState& s) { return !HlFrameControls(s).proxyPassword; }},
    {"ProxyAddress", 0, "GetString 0200:02ED", "SetString 0200:02ED", "SetString 0200:02E1",
     [](const WizardState& s) { return !HlFrameControls(s).proxy; }},
    {"HarborlineServer", 0, "GetString 0200:02E1", "SetString 0200:02E", "SetFl",
     [](const WizardState& s) { return HlFrameControls(s) == HlFrame{}; }},
};

class FailedReadNeverWritten : public testing::TestWithParam<GreyCase> { };

TEST_P(FailedReadNeverWritten, GreyedAndLeftOut)
{
    const GreyCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    // Both attempts of the read fail, so the field ends up unknown after preparation.
    app.Fail(c.readKey, {3, 3});
    const WizardState s = Prepared(app, c.kind);
    EXPECT_TRUE(c.greyed(s));
    const SaveResult r = Finish(app, s);
    EXPECT_EQ(r.rc, 0);
    EXPECT_FALSE(app.Logged(c.absent));
    EXPECT_TRUE(app.Logged(c.still));
    EXPECT_TRUE(app.Logged("Reboot"));
}

INSTANTIATE_TEST_SUITE_P(Reads, FailedReadNeverWritten, testing::ValuesIn(kGrey),
                         [](const auto& info) { return std::string(info.param.name); });

// The short sequence: LAN address, device name, reboot; stops at the first
// store that fails.
struct ShortCase {
    const char* name;
    // Copied into s.iStep before the run. Starting from page 2 changes the page a failure returns
    // to.
    int fromPage;
    const char* key;
    std::deque<int32_t> results;
    Log calls;
    int nextPage;
};

// On success the writes are LAN, name and reboot, then page 9. A LAN failure returns to page 0, or
// to page 3 when started from page 2. A name failure is logged twice, because string stores are
// repeated once.
const ShortCase kShort[] = {
    {"AllWritten", 3, "", {}, Join({kLan, kName, kReboot}), 9},
    {"LanFails", 3, "SetLan", {3}, kLan, 0},
    {"LanFailsAfterPasswordChange", 2, "SetLan", {3}, kLan, 3},
    {"NameFails", 3, "SetString 0200:02B0", {3, 3}, Join({kLan, kName, kName}), 0},
};

class ShortSequence : public testing::TestWithParam<ShortCase> { };

TEST_P(ShortSequence, StopsAtTheFirstFailedStoreWithoutReboot)
{
    const ShortCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    WizardState s = Prepared(app, 0);
    EditPages(s);
    s.iStep = c.fromPage;
    if (*c.key)
        app.Fail(c.key, c.results);
    const SaveResult r = RunSaveLanAndReboot(&app, s, {});
    EXPECT_EQ(app.log, c.calls);
    EXPECT_EQ(r.nextPage, c.nextPage);
    // Each failure gives two messages, the store's own and the stop message. A run that writes
    // everything gives none.
    EXPECT_EQ(r.messages.size(), *c.key ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(SaveReboot, ShortSequence, testing::ValuesIn(kShort),
                         [](const auto& info) { return std::string(info.param.name); });

// The reboot command and the names of its results.
struct RebootCase {
    int32_t rc;
    const char* message;  // "" for none
};

// Results 1 to 5 are named; 6, -1 and 99 all fall to "Unknown error".
const RebootCase kReboots[] = {
    {0, ""},
    {1, "Reboot failed... CV_SYNTAX_OR_SEMANTIC_ERROR"},
    {2, "Reboot failed... CV_AUTHENTICATION_FAILED"},
    {3, "Reboot failed... CV_COMMUNICATION_BROKEN"},
    {4, "Reboot failed... CV_DATA_INCOMPLETE"},
    {5, "Reboot failed... CV_RESOURCE_LACK"},
    {6, "Reboot failed... Unknown error"},
    {-1, "Reboot failed... Unknown error"},
    {99, "Reboot failed... Unknown error"},
};

class Reboot : public testing::TestWithParam<RebootCase> { };

TEST_P(Reboot, FailureNamesTheResult)
{
    ScriptedAppliance app;
    app.Fail("Reboot", {GetParam().rc});
    const RebootResult r = RebootAppliance(&app, {});
    EXPECT_EQ(app.log, Log{"Reboot"});
    EXPECT_EQ(r.rc, GetParam().rc);
    if (*GetParam().message) {
        EXPECT_EQ(r.outcome, RebootOutcome::Failed);
        ASSERT_TRUE(r.message);
        EXPECT_EQ(r.message->text, GetParam().message);
        EXPECT_EQ(r.message->icon, MsgIcon::Information);
    } else {
        EXPECT_EQ(r.outcome, RebootOutcome::Sent);
        EXPECT_FALSE(r.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, Reboot, testing::ValuesIn(kReboots), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so -1 becomes "RcMinus1".
    const std::string n = std::to_string(info.param.rc);
    return "Rc" + (n[0] == '-' ? "Minus" + n.substr(1) : n);
});

TEST(Reboot, DontRebootSendsNothing)
{
    ScriptedAppliance app;
    StartOptions o;
    // bDontReboot makes RebootAppliance send nothing and report Suppressed.
    o.bDontReboot = true;
    const RebootResult r = RebootAppliance(&app, {o, {}});
    EXPECT_TRUE(app.log.empty());
    EXPECT_EQ(r.outcome, RebootOutcome::Suppressed);
    EXPECT_FALSE(r.message);
}

TEST(Finish, FailedRebootStillShowsPage9WithItsMessage)
{
    ScriptedAppliance app;
    FillAppliance(app);
    const WizardState s = Prepared(app, 5);
    app.Fail("Reboot", {3});
    // Kind 5 keeps the run short. The reboot is scripted to fail with 3.
    const SaveResult r = Finish(app, s);
    // A failed reboot still ends on page 9, with the reboot's message as the only one.
    EXPECT_EQ(r.nextPage, 9);
    EXPECT_EQ(r.reboot.outcome, RebootOutcome::Failed);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Reboot failed... CV_COMMUNICATION_BROKEN");
}

// The WAN write by mode.
struct WanCase {
    const char* name;
    // Put on the scripted appliance as wanMode, so it decides the page's mode after preparation.
    uint8_t readMode;
    void (*edit)(WanValues&);
    const char* call;  // "" for none
};

// PPPoE sends the credentials and zero addresses. Static after PPPoE sends empty texts. DHCP sends
// the boxes as read, even when a static box was made invalid. A read mode 7 with no pick writes
// nothing, while picking index 1 writes DHCP.
const WanCase kWanCases[] = {
    {"PppoeSendsCredentialsAndZeros", 0,
     [](WanValues& p) {
         p.mode.index = 2;
         p.user.text = "u1";
         p.password.text = "p1";
     },
     "SetWan 2 \"u1\" \"p1\" 0.0.0.0 0.0.0.0 0.0.0.0"},
    {"StaticAfterPppoeSendsEmptyTexts", 2,
     [](WanValues& p) {
         p.mode.index = 0;
         p.ip.boxes = {"10", "2", "2", "2"};
         p.netmask.boxes = {"255", "255", "0", "0"};
         p.gateway.boxes = {"10", "2", "0", "1"};
     },
     "SetWan 0 \"\" \"\" 10.2.2.2 255.255.0.0 10.2.0.1"},
    {"DhcpSendsTheBoxes", 1, [](WanValues&) {},
     "SetWan 1 \"\" \"\" 10.1.1.2 255.255.255.0 10.1.1.1"},
    {"DhcpAfterInvalidStaticBox", 0,
     [](WanValues& p) {
         p.ip.boxes[3] = "300";
         p.mode.index = 1;
     },
     "SetWan 1 \"\" \"\" 10.1.1.2 255.255.255.0 10.1.1.1"},
    {"UnknownModeKept", 7, [](WanValues&) {}, ""},
    {"UnknownModeThenPicked", 7, [](WanValues& p) { p.mode.index = 1; },
     "SetWan 1 \"\" \"\" 10.1.1.2 255.255.255.0 10.1.1.1"},
};

class WanStore : public testing::TestWithParam<WanCase> { };

TEST_P(WanStore, ModeDecidesWhatIsSent)
{
    const WanCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    app.wanMode = c.readMode;
    app.pppUser = "isp";
    // Credentials are read in every case, but only the PPPoE case sends them.
    app.pppPassword = "secret";
    WizardState s = Prepared(app, 0);
    c.edit(s.pages.wan);
    std::vector<WizMessage> messages;
    const StoreResult r = StoreWanSettings(&app, s, {}, &messages);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(app.log, *c.call ? Log{c.call} : Log{});
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Wan, WanStore, testing::ValuesIn(kWanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WanStore, InvalidStaticBoxIsRefusedWithoutACall)
{
    ScriptedAppliance app;
    FillAppliance(app);
    WizardState s = Prepared(app, 0);
    // 256 does not fit an octet, so the static store refuses before any call, returning
    // CV_SYNTAX_OR_SEMANTIC_ERROR with the store's message.
    s.pages.wan.gateway.boxes[0] = "256";
    std::vector<WizMessage> messages;
    const StoreResult r = StoreWanSettings(&app, s, {}, &messages);
    EXPECT_EQ(r.rc, CV_SYNTAX_OR_SEMANTIC_ERROR);
    EXPECT_TRUE(app.log.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Error setting WAN/UPLINK Configuration in device...");
}

TEST(WanLoad, PppoeFillsTheCredentialsAndAnUnknownModeShowsNoEntry)
{
    ScriptedAppliance app;
    FillAppliance(app);
    app.wanMode = 2;
    app.pppUser = "isp";
    app.pppPassword = "secret";
    WizardState s = Prepared(app, 0);
    EXPECT_EQ(s.pages.wan.mode.Text(), "PPPoE");
    EXPECT_EQ(s.pages.wan.user, (TextField{"isp", true}));
    EXPECT_EQ(s.pages.wan.password, (TextField{"secret", true}));
    EXPECT_EQ(WanPageControls(s.pages.wan), (ModeControls{false, true, true}));

    // The same appliance is prepared again; Prepared clears its log each time. An unknown mode 9
    // shows no entry and leaves the user text empty.
    app.wanMode = 9;
    s = Prepared(app, 0);
    EXPECT_EQ(s.pages.wan.mode.index, -1);
    EXPECT_EQ(s.pages.wan.user.text, "");
    EXPECT_EQ(WanPageControls(s.pages.wan), (ModeControls{false, false, true}));
}

// The Ferrylink write: back as read while untouched, else from the page.
struct FlStoreCase {
    const char* name;
    // Kind, current mode byte, read text and preset all feed Prepared before the edit is applied.
    int kind;
    uint8_t current;
    const char* read;
    const char* preset;
    void (*edit)(WizardState&);
    const char* call;  // "" for none
};

// Untouched pages write back the read mode and text, even a kind 4 address the boxes cannot show.
// A preset replaces the text and sets mode 1. A cleared or blank host name, or an empty first box,
// sends mode 0 and an empty text. Typed or padded boxes are trimmed into one address. Mode 2
// writes nothing.
const FlStoreCase kFlStores[] = {
    {"UntouchedBackAsRead", 0, 1, "fl.example.net", "", [](WizardState&) {},
     "SetFl 1 0 \"fl.example.net\""},
    {"UntouchedModeZeroKept", 2, 0, "fl.old", "", [](WizardState&) {}, "SetFl 0 0 \"fl.old\""},
    {"Kind4AddressBoxesCannotShow", 4, 1, "255.1.2.3", "", [](WizardState&) {},
     "SetFl 1 0 \"255.1.2.3\""},
    {"Kind4Preset", 4, 0, "fl.old", "fl.corp", [](WizardState&) {}, "SetFl 1 0 \"fl.corp\""},
    {"ClearedHostName", 0, 1, "fl.example.net", "",
     [](WizardState& s) { s.pages.fl.server.hostName = ""; }, "SetFl 0 0 \"\""},
    {"BlankHostName", 0, 1, "fl.example.net", "",
     [](WizardState& s) { s.pages.fl.server.hostName = "   "; }, "SetFl 0 0 \"\""},
    {"TypedBoxes", 0, 1, "fl.example.net", "",
     [](WizardState& s) {
         (void)ToggleAddressEntry(s, AddressEntry::Ferrylink);
         s.pages.fl.server.boxes = {"10 ", "0", " 0", "21 "};
     },
     "SetFl 1 0 \"10.0.0.21\""},
    {"EmptyBoxZero", 2, 1, "10.0.0.20", "", [](WizardState& s) { s.pages.fl.server.boxes[0] = ""; },
     "SetFl 0 0 \"\""},
    {"BoxesPaddedOnly", 0, 1, "10.0.0.20", "",
     [](WizardState& s) {
         s.pages.fl.server.boxes = {"10 ", "0  ", "0  ", "20 "};
     },
     "SetFl 1 0 \"10.0.0.20\""},
    {"FerrylinkServerWritesNothing", 0, 2, "fl.example.net", "", [](WizardState&) {}, ""},
};

class FerrylinkStore : public testing::TestWithParam<FlStoreCase> { };

TEST_P(FerrylinkStore, WritesWhatThePageHolds)
{
    const FlStoreCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    app.flCurrent = c.current;
    app.flServer = c.read;
    StartOptions o;
    o.sFlServer = c.preset;
    WizardState s = Prepared(app, c.kind, o);
    c.edit(s);
    std::vector<WizMessage> messages;
    // The options are passed to the store as well, because a preset still decides the text
    // written.
    const StoreResult r = StoreFlSettings(&app, s, {o, {}}, &messages);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(app.log, *c.call ? Log{c.call} : Log{});
}

INSTANTIATE_TEST_SUITE_P(Ferrylink, FerrylinkStore, testing::ValuesIn(kFlStores),
                         [](const auto& info) { return std::string(info.param.name); });

// The two Harborline addresses follow the same rule.
struct HlStoreCase {
    const char* name;
    const char* proxyRead;
    const char* serverRead;
    void (*edit)(WizardState&);
    const char* proxyCall;
    const char* serverCall;
};

const HlStoreCase kHlStores[] = {
    {"UnshowableProxyBackAsRead", "0.0.0.0", "hl.example.net", [](WizardState&) {},
     "SetString 0200:02ED \"0.0.0.0\"", "SetString 0200:02E1 \"hl.example.net\""},
    {"EmptyBox24WritesEmptyServer", "10.9.9.9", "10.20.30.40",
     [](WizardState& s) { s.pages.hl.server.boxes[0] = " "; }, "SetString 0200:02ED \"10.9.9.9\"",
     "SetString 0200:02E1 \"\""},
    {"ProxyTypedAsHostName", "", "hl.example.net",
     [](WizardState& s) {
         (void)ToggleAddressEntry(s, AddressEntry::WebProxy);
         s.pages.hl.proxy.hostName = "proxy.corp";
     },
     "SetString 0200:02ED \"proxy.corp\"", "SetString 0200:02E1 \"hl.example.net\""},
};

class HarborlineStore : public testing::TestWithParam<HlStoreCase> { };

TEST_P(HarborlineStore, AddressesAsShownOrAsRead)
{
    const HlStoreCase& c = GetParam();
    ScriptedAppliance app;
    FillAppliance(app);
    app.strings[ids::HLWebProxyAddr] = c.proxyRead;
    app.strings[ids::HLServerAddr] = c.serverRead;
    WizardState s = Prepared(app, 0);
    c.edit(s);
    std::vector<WizMessage> messages;
    EXPECT_EQ(StoreHlSettings(&app, s, {}, &messages).rc, 0);
    EXPECT_EQ(app.Lines("SetString 0200:02ED"), Log{c.proxyCall});
    EXPECT_EQ(app.Lines("SetString 0200:02E1"), Log{c.serverCall});
}

INSTANTIATE_TEST_SUITE_P(Harborline, HarborlineStore, testing::ValuesIn(kHlStores),
                         [](const auto& info) { return std::string(info.param.name); });

// An untouched page still writes the preset server rather than the read "hl.example.net".
TEST(HarborlineStore, ServerPresetCountsAsTyped)
{
    ScriptedAppliance app;
    FillAppliance(app);
    StartOptions o;
    o.sHlServer = "hl.preset";
    const WizardState s = Prepared(app, 0, o);
    std::vector<WizMessage> messages;
    EXPECT_EQ(StoreHlSettings(&app, s, {o, {}}, &messages).rc, 0);
    EXPECT_EQ(app.Lines("SetString 0200:02E1"), Log{"SetString 0200:02E1 \"hl.preset\""});
}

// A long value goes back whole.
TEST(DeviceNameStore, LongNameWrittenBackWhole)
{
    ScriptedAppliance app;
    FillAppliance(app);
    const std::string name(700, 'n');
    app.strings[ids::DeviceName] = name;
    const WizardState s = Prepared(app, 0);
    std::vector<WizMessage> messages;
    EXPECT_EQ(StoreDeviceName(&app, s, {}, &messages).rc, 0);
    EXPECT_EQ(app.log, Log{"SetString 0200:02B0 \"" + name + "\""});
}

}  // namespace
