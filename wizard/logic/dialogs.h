// The texts of the two small dialogs: About (`frmAbout`, from the "About"
// link of every page) and the notice for an appliance marked "reboot to
// access" (`frmNeedReboot`). LF (10) is a line break; the labels wrap the
// rest.
#pragma once

#include <string>
#include <string_view>

struct AboutTexts {
    std::string caption;          // "About Appliance Setwright"
    std::string lblTitle;         // the program title
    std::string lblVersion;       // "Version 9.6.21403"
    std::string lblDescription;   // the copyright notice
    std::string lblWarning;       // "WARNING:" (bold)
    std::string lblaboutwarning;  // the unencrypted-protocol warning

    bool operator==(const AboutTexts&) const = default;
};
AboutTexts AboutDialogTexts(int major, int minor, int build,
                            std::string_view copyright = "Copyright (C) the Appliance Setwright "
                                                         "developers");

struct NeedRebootTexts {
    std::string caption;  // "Reboot to access "
    std::string lblTitle;
    std::string lblDescription;
    std::string lblUrl;  // opened with the desktop's default handler when clicked
    std::string lblDescription2;
    std::string cmdOK;  // "OK": Enter and Esc press it

    bool operator==(const NeedRebootTexts&) const = default;
};
NeedRebootTexts NeedRebootDialogTexts();
