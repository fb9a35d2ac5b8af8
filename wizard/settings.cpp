// The settings pages' reading and writing (LAN, WAN, second uplink,
// Ferrylink, Harborline, advanced options, save and reboot, the settings
// summary). The pages and their controls exist; what they read and write
// comes with their page logic. Until then these do nothing and report
// success, so the navigation reaches every page.
#include "frmOBWizard.h"

int32_t frmOBWizard::PrepareConfigPages() { return 0; }

int32_t frmOBWizard::SaveSequence() { return 0; }

void frmOBWizard::SaveLanAndReboot() { }

void frmOBWizard::lblAdvanced_Click()
{
    Action action(this);
    if (const auto check = AddressCheckFor(state, kPageLan, NavButton::AdvancedLink, 0))
        if (!CheckAddresses(*check))
            return;
    ShowStep(kPageAdvanced, false);
}

bool frmOBWizard::AdvancedBack() { return true; }

void frmOBWizard::AdvancedApply() { }

void frmOBWizard::ShowRebootPage(int /*fromPage*/) { }

void frmOBWizard::CopySettingsToClipboard() { }

void frmOBWizard::FactoryReset() { }
