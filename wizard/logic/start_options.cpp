// Start options; see start_options.h.
#include "logic/start_options.h"

#include "logic/tr.h"

#include "logic/text.h"

#include <iterator>

namespace {

// Options that carry a value, tested in this order; one token may match
// several, and each that matches takes its value.
struct ValueOption {
    // The option name as matched against the upper-cased token, and the StartOptions member that
    // receives its value.
    const char* name;
    std::string StartOptions::*value;
};
// Each option is tested on every token. A later token naming the same option overwrites the
// earlier value.
const ValueOption kValueOptions[] = {
    {"/FLSERVER", &StartOptions::sFlServer},
    {"/HLSERVER", &StartOptions::sHlServer},
    {"/HLTOKEN", &StartOptions::sHlToken},
    {"/MASTERPW", &StartOptions::sMasterPw},
};

const char* const kUsageLines[] = {
    SETWRIGHT_TRANSLATE_NOOP("Setwright", "Available Start Option:"),
    "",
    "  /DONTreboot ",
    SETWRIGHT_TRANSLATE_NOOP("Setwright", "             - for testing purpose"),
    "  /FLServer=XXX   ",
    SETWRIGHT_TRANSLATE_NOOP("Setwright", "             - IP or HostName of the Ferrylink Server"),
    "  /HLServer=XXX   ",
    SETWRIGHT_TRANSLATE_NOOP("Setwright", "             - IP or HostName of the Harborline Proxy"),
    "  /HLToken=XXX    ",
    SETWRIGHT_TRANSLATE_NOOP("Setwright", "             - Harborline Token"),
    "  /MasterPW=XXX   ",
    SETWRIGHT_TRANSLATE_NOOP("Setwright",
                             "             - Changes the initial password from default(tulip) to "
                             "your choice of password"),
    "",
    "  Ex: setwright.exe /FLServer=fl.example.com /HLServer=192.0.2.10",
};

// Empty parts are kept. For "a  b", the blank at 1 gives "a", the blank at 2 gives substr(2, 0) =
// "", and the final npos gives "b". An empty text yields one empty part, which is why the caller
// skips an empty command line.
std::vector<std::string_view> Split(std::string_view text, char at)
{
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t next = text.find(at, from);
        parts.push_back(text.substr(from, next == std::string_view::npos ? next : next - from));
        if (next == std::string_view::npos)
            return parts;
        from = next + 1;
    }
}

// The token as the boxes may show it: a value after "=" may be a secret.
std::string ShownToken(std::string_view token)
{
    // With no "=", find returns npos and the whole token is shown.
    return Utf8ToLatin1ForDisplay(token.substr(0, token.find('=')));
}

StartParse End(StartVerdict verdict, std::string text)
{
    StartParse p;
    p.verdict = verdict;
    p.message.text = std::move(text);
    return p;
}

StartParse NotLatin1(std::string_view what)
{
    return End(StartVerdict::Invalid, NotLatin1Text(what));
}

}  // namespace

// Non-empty lines are translated; empty ones become blank lines with no lookup. Lines are joined
// by "\n", with no trailing newline.
std::string UsageText()
{
    std::string text = Setwright::trMarked(kUsageLines[0]);
    for (size_t i = 1; i < std::size(kUsageLines); ++i)
        text += std::string("\n") + (*kUsageLines[i] ? Setwright::trMarked(kUsageLines[i]) : "");
    return text;
}

// Arguments are joined with no quoting, so an argument holding a blank splits again in
// ParseStartOptions.
std::string CommandLineText(const std::vector<std::string>& arguments)
{
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += arguments[i];
    }
    return text;
}

StartParse ParseStartOptions(std::string_view commandLineUtf8,
                             std::string_view masterPasswordSettingUtf8)
{
    StartParse parse;
    StartOptions& o = parse.options;
    // With a doubled blank, the empty token matches nothing and parsing returns Invalid.
    const std::vector<std::string_view> tokens =
        commandLineUtf8.empty() ? std::vector<std::string_view>{} : Split(commandLineUtf8, ' ');

    for (std::string_view token : tokens) {
        bool recognised = false;
        bool notLatin1 = false;
        const std::string upper = AsciiUpper(token);
        // This is a substring test on the upper-cased token, so "/dontreboot" counts, and so does
        // any token that merely contains it.
        if (upper.find("/DONTREBOOT") != std::string::npos) {
            o.bDontReboot = true;
            recognised = true;
        }
        // Only parts[1] is taken: for "/HLTOKEN=a=b" the value is "a". A token with no "=" is
        // skipped by this option and stays unrecognised unless another test matched. "/X=" stores
        // "", which counts as not given.
        for (const ValueOption& option : kValueOptions) {
            if (upper.find(option.name) == std::string::npos)
                continue;
            const std::vector<std::string_view> parts = Split(token, '=');
            if (parts.size() < 2)
                continue;
            if (!Utf8ToLatin1(parts[1], &(o.*option.value)))
                notLatin1 = true;
            recognised = true;
        }
        // This test follows the option tests, so a help token ends parsing with the usage text
        // even when it also matched an option. It comes before the invalid check, so "/help" never
        // yields the invalid box.
        if (token.find("/?") != std::string_view::npos || upper.find("/HELP") != std::string::npos)
            return End(StartVerdict::Usage, UsageText());
        if (!recognised)
            return End(StartVerdict::Invalid,
                       Setwright::tr("Then Start Option [%1] is not a valid option (try: /help)",
                                     ShownToken(token)));
        // A token is first checked for being recognised, then for Latin-1. The box names it only
        // up to its "=", so the refused value is not shown.
        if (notLatin1)
            return NotLatin1(Setwright::tr("The value of start option [%1]", ShownToken(token)));
    }

    // The setting fills in only when sMasterPw is still empty, which includes the case of
    // "/MASTERPW=" with no value.
    if (o.sMasterPw.empty() && !Utf8ToLatin1(masterPasswordSettingUtf8, &o.sMasterPw))
        return NotLatin1(Setwright::tr("The master password setting"));
    return parse;
}
