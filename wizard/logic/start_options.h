// Start options: the wizard's command line, read once before the window
// exists.
//
// The argument text is split at every single blank (two blanks give an empty
// token, which is invalid). Option names match anywhere in a token, in any
// case; a value is the text between the first and the second "=", in the
// case typed. "/HELP" or "/?" ends the program with the usage box; the first
// unrecognised token ends it with the invalid-option box, which shows the
// token only up to its first "=" (the rest may be a password). An empty
// value counts as not given.
//
// The master password can also come from the setting $CVCOM_MASTER_PASSWORD
// (MasterPasswordSetting() of the client library), which other local users
// cannot read from the process list; /MASTERPW= wins when it has a value.
//
// Input is UTF-8 (as the desktop hands it over); the options are Latin-1,
// the appliances' character set. A value with characters outside Latin-1
// is refused with its own box, never sent with "?" in their place.
#pragma once

#include "logic/message.h"

#include <string>
#include <string_view>
#include <vector>

struct StartOptions {
    bool bDontReboot = false;
    std::string sFlServer;  // empty: not given
    std::string sHlServer;
    std::string sHlToken;
    std::string sMasterPw;

    bool operator==(const StartOptions&) const = default;
};

enum class StartVerdict {
    Run,      // open the window with `options`
    Usage,    // show `message` (the usage box), then end
    Invalid,  // show `message`, then end; no window, no appliance traffic
};

struct StartParse {
    StartVerdict verdict = StartVerdict::Run;
    StartOptions options;
    WizMessage message;  // Usage and Invalid: OK button, no icon
};

// commandLineUtf8: the argument text after the program name.
// masterPasswordSettingUtf8: MasterPasswordSetting(), "" when not set.
StartParse ParseStartOptions(std::string_view commandLineUtf8,
                             std::string_view masterPasswordSettingUtf8);

// The argument text from separate arguments (argv[1..]), joined with single
// blanks; an argument holding a blank therefore splits, as on the original
// command line.
std::string CommandLineText(const std::vector<std::string>& arguments);

// The usage box's text (lines joined by LF).
std::string UsageText();
