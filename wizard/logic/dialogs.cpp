// The About and notice dialogs' texts; see dialogs.h.
#include "logic/dialogs.h"

#include "logic/tr.h"

#include "logic/message.h"

AboutTexts AboutDialogTexts(int major, int minor, int build, std::string_view copyright)
{
    AboutTexts t;
    // kProgramTitle fills both the caption's %1 and the title label.
    t.caption = Setwright::tr("About %1", kProgramTitle);
    t.lblTitle = kProgramTitle;
    // The three numbers are joined with dots: 9, 6, 21403 gives "Version 9.6.21403".
    t.lblVersion = Setwright::tr("Version %1",
                                 std::to_string(major) + "." + std::to_string(minor) + "." +
                                     std::to_string(build));
    t.lblDescription = std::string(copyright);
    t.lblWarning = Setwright::tr("WARNING:");
    // Beside the bold "WARNING:" label: the word once.
    t.lblaboutwarning =
        Setwright::tr("This program uses an unencrypted "
                      "broadcast protocol to discover and configure the Appliances "
                      "in the local network. Only use it on a trusted private network, "
                      "and preferably using a direct cable between your PC and the Appliance.");
    return t;
}

NeedRebootTexts NeedRebootDialogTexts()
{
    NeedRebootTexts t;
    // The trailing blank is part of the translated caption text.
    t.caption = Setwright::tr("Reboot to access ");
    // The link text is assigned directly, not passed through translation like the other texts.
    t.lblUrl = "https://www.cve.org";
    t.lblTitle = Setwright::tr("Instructions for appliance marked \"reboot to access\"");
    t.lblDescription =
        Setwright::tr("This appliance uses a firmware version that has been security optimized \n"
                      "according to the Common Vulnerabilities and Exposures Identifiers");
    t.lblDescription2 =
        Setwright::tr("To prevent unauthorized access while in operation, the appliance will "
                      "allow access by Appliance Setwright only within the first 10 minuttes after "
                      "power on or reboot.\n\n"
                      "To access the appliance with Appliance Setwright, you should repower the "
                      "appliance, and select Search in the Appliance Setwright main window, until"
                      " your appliance appear without the \"reboot to access\" message. ");
    t.cmdOK = Setwright::tr("OK");
    return t;
}
