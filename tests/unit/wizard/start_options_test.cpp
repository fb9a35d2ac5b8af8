// Start options: the option table, its edge cases, the two boxes, and the
// master password from the setting.
#include "logic/start_options.h"

#include <gtest/gtest.h>

namespace {

// One row of the option table: the command line and the master password setting handed to
// ParseStartOptions, the verdict expected, and the options and message text, each compared only
// for the verdict that uses it.
struct OptionCase {
    const char* name;
    const char* commandLine;
    const char* setting;
    StartVerdict verdict;
    StartOptions options;  // for Run
    const char* text;      // for Invalid
};

// Positional, so the arguments must follow the member order of StartOptions, which the rows show
// as the /DONTREBOOT flag, then the /FLSERVER, /HLSERVER, /HLTOKEN and /MASTERPW values.
StartOptions Opts(bool dontReboot, const char* fl, const char* hl, const char* token,
                  const char* master)
{
    return {dontReboot, fl, hl, token, master};
}

// The result expected from an empty command line (row NoArguments); rows whose verdict is not Run
// carry it too, but there it is never compared.
const StartOptions kNone{};

// Each row becomes one named test. Option names match in any case, values keep theirs. A value
// ends at its first "=", and an empty value counts as not given. Tokens split at every single
// blank, so a trailing or doubled blank makes an empty token. A refused token before /HELP wins
// over it. /MASTERPW overrides the setting unless its value is empty. Text outside Latin-1 is
// refused whether it comes from an option or from the setting.
const OptionCase kOptionCases[] = {
    {"NoArguments", "", "", StartVerdict::Run, kNone, ""},
    {"DontReboot", "/DONTREBOOT", "", StartVerdict::Run, Opts(true, "", "", "", ""), ""},
    {"NamesInAnyCaseValuesAsTyped", "/dontReboot /FlServer=Fl.Example.COM /hlserver=10.1.2.3", "",
     StartVerdict::Run, Opts(true, "Fl.Example.COM", "10.1.2.3", "", ""), ""},
    {"EveryValueOption", "/HLTOKEN=Tok /MASTERPW=Secret9", "", StartVerdict::Run,
     Opts(false, "", "", "Tok", "Secret9"), ""},
    {"ValueCutAtItsFirstEquals", "/HLSERVER=a=b", "", StartVerdict::Run,
     Opts(false, "", "a", "", ""), ""},
    {"TrailingEqualsDropped", "/HLTOKEN=tok==", "", StartVerdict::Run,
     Opts(false, "", "", "tok", ""), ""},
    {"EmptyValueIsNotGiven", "/HLTOKEN=", "", StartVerdict::Run, kNone, ""},
    {"OneTokenMatchingTwoOptionsSetsBoth", "/FLSERVER/HLSERVER=x", "", StartVerdict::Run,
     Opts(false, "x", "x", "", ""), ""},
    {"ValueOptionWithoutEquals", "/FLSERVER", "", StartVerdict::Invalid, kNone,
     "Then Start Option [/FLSERVER] is not a valid option (try: /help)"},
    {"TrailingBlankGivesEmptyToken", "/DONTREBOOT ", "", StartVerdict::Invalid, kNone,
     "Then Start Option [] is not a valid option (try: /help)"},
    {"TwoBlanksGiveEmptyToken", "/DONTREBOOT  /DONTREBOOT", "", StartVerdict::Invalid, kNone,
     "Then Start Option [] is not a valid option (try: /help)"},
    {"ValueCannotHoldBlank", "/FLSERVER=my host", "", StartVerdict::Invalid, kNone,
     "Then Start Option [host] is not a valid option (try: /help)"},
    {"HelpAfterOptions", "/DONTREBOOT /HELP", "", StartVerdict::Usage, kNone, ""},
    {"QuestionMark", "/?", "", StartVerdict::Usage, kNone, ""},
    {"HelpInLowerCase", "/help", "", StartVerdict::Usage, kNone, ""},
    {"InvalidBeforeHelp", "/bogus /HELP", "", StartVerdict::Invalid, kNone,
     "Then Start Option [/bogus] is not a valid option (try: /help)"},
    // The part after "=" may be a password typed into the wrong option.
    {"InvalidTokenShownUpToItsEquals", "/MASTERPASS=Secret9", "", StartVerdict::Invalid, kNone,
     "Then Start Option [/MASTERPASS] is not a valid option (try: /help)"},
    {"MasterPasswordFromSetting", "", "FromEnv1", StartVerdict::Run,
     Opts(false, "", "", "", "FromEnv1"), ""},
    {"CommandLineMasterPasswordWins", "/MASTERPW=FromCmd1", "FromEnv1", StartVerdict::Run,
     Opts(false, "", "", "", "FromCmd1"), ""},
    {"EmptyMasterOptionFallsBackToSetting", "/MASTERPW=", "FromEnv1", StartVerdict::Run,
     Opts(false, "", "", "", "FromEnv1"), ""},
    {"Latin1ValueConverted", "/HLTOKEN=Gr\xC3\xBC\xC3\x9F", "", StartVerdict::Run,
     Opts(false, "", "", "Gr\xFC\xDF", ""), ""},
    {"ValueOutsideLatin1Refused", "/MASTERPW=pw\xE2\x82\xAC", "", StartVerdict::Invalid, kNone,
     "The value of start option [/MASTERPW] holds characters outside Latin-1 (ISO 8859-1), "
     "which the appliances cannot store."},
    {"SettingOutsideLatin1Refused", "", "pw\xE2\x82\xAC", StartVerdict::Invalid, kNone,
     "The master password setting holds characters outside Latin-1 (ISO 8859-1), which the "
     "appliances cannot store."},
};

class StartOptionTable : public testing::TestWithParam<OptionCase> { };

TEST_P(StartOptionTable, ParsesAsTheOptionTableSays)
{
    const OptionCase& c = GetParam();
    // ASSERT rather than EXPECT: with the wrong verdict, the option and text comparisons below
    // would only add mismatches that mean nothing.
    const StartParse p = ParseStartOptions(c.commandLine, c.setting);
    ASSERT_EQ(p.verdict, c.verdict);
    if (c.verdict == StartVerdict::Run) {
        EXPECT_EQ(p.options, c.options);
    }
    if (c.verdict == StartVerdict::Invalid) {
        EXPECT_EQ(p.message.text, c.text);
    }
    // Usage and Invalid both end in a message box, and the row checks that they share the icon,
    // buttons and caption, so that only the text tells them apart.
    if (c.verdict != StartVerdict::Run) {
        EXPECT_EQ(p.message.icon, MsgIcon::None);
        EXPECT_EQ(p.message.buttons, MsgButtons::Ok);
        EXPECT_EQ(p.message.caption, "Appliance Setwright");
    }
}

// The lambda names each instance after its row, so row names must be unique and usable as test
// names (letters, digits, underscores).
INSTANTIATE_TEST_SUITE_P(Options, StartOptionTable, testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartOptions, UsageBoxTextLineByLine)
{
    const StartParse p = ParseStartOptions("/HELP", "");
    ASSERT_EQ(p.verdict, StartVerdict::Usage);
    // Matched exactly up to the example's first server option. The rest of the example is only
    // checked for a /HLServer part and for staying on one line, so the host values it shows can
    // change without breaking the test.
    const std::string head =
        "Available Start Option:\n"
        "\n"
        "  /DONTreboot \n"
        "             - for testing purpose\n"
        "  /FLServer=XXX   \n"
        "             - IP or HostName of the Ferrylink Server\n"
        "  /HLServer=XXX   \n"
        "             - IP or HostName of the Harborline Proxy\n"
        "  /HLToken=XXX    \n"
        "             - Harborline Token\n"
        "  /MasterPW=XXX   \n"
        "             - Changes the initial password from default(tulip) to your choice of "
        "password\n"
        "\n"
        "  Ex: setwright.exe /FLServer=";
    // substr clamps to the text's length, so a shorter usage text fails this comparison rather
    // than throwing.
    ASSERT_EQ(p.message.text.substr(0, head.size()), head);
    const std::string example = p.message.text.substr(head.size());
    EXPECT_NE(example.find(" /HLServer="), std::string::npos);
    EXPECT_EQ(example.find('\n'), std::string::npos);
}

TEST(StartOptions, ArgumentsJoinedWithSingleBlanks)
{
    // The arguments are joined with one blank each and no quoting, so a blank inside an argument
    // stays in the text. An empty list gives an empty text.
    EXPECT_EQ(CommandLineText({"/DONTREBOOT", "/FLSERVER=a b"}), "/DONTREBOOT /FLSERVER=a b");
    EXPECT_EQ(CommandLineText({}), "");
    // An argument that held a blank splits, as on the original command line.
    EXPECT_EQ(ParseStartOptions(CommandLineText({"/FLSERVER=a b"}), "").message.text,
              "Then Start Option [b] is not a valid option (try: /help)");
}

}  // namespace
