// The main window's form variables: what the wizard remembers between pages
// about the appliance being configured. The window owns one WizardState;
// the logic functions read and update it on the window's thread. Functions
// that talk to an appliance (on the device thread) take only copies of what
// they need (LoginFlags, texts) and hand results back.
//
// Load-time state is a default-constructed WizardState. Choosing an
// appliance on page 1 returns every variable to it (ChooseAppliance), so
// nothing of one appliance reaches the next. Pages added later keep their
// variables here too, so that reset covers them.
#pragma once

#include "logic/settings_pages.h"
#include "product_table.h"

#include <cstdint>
#include <string>

// What the login found out; recomputed by every DefaultLogin and password
// page login, cleared when page 1 is shown.
struct LoginFlags {
    bool bPasswordEntered = false;   // logged in or changed on page 2
    bool bDefaultPassword = false;   // the appliance still takes the factory password
    bool bMasterOrMacLogin = false;  // the master password or the MAC text is in force

    bool operator==(const LoginFlags&) const = default;
};

// What the settings reads found out besides the pages' values: kept by the
// window's state, produced by the reads (PreparedPages), one struct for both.
struct ReadBackFlags {
    int32_t LanIpAddr = 0;
    int32_t LanIpMask = 0;
    bool FlRejected = false;
    bool FlConfigRead = false;
    bool FlByName = false;
    bool HlAvailable = false;
    bool HlByName = false;
    bool ProxyByName = false;
};

struct WizardState : ReadBackFlags {
    int iStep = 0;  // page shown; 0 before the first ShowStep
    uint8_t abSelectedMac[6] = {};
    std::string sFirmware;            // firmware column of the chosen line, trimmed
    std::string sProduct;             // "Appliance" once chosen
    std::string sUserName = "admin";  // login user name
    bool bLoadPages = false;          // settings still to be read from the appliance
    LoginFlags login;
    bool bAdvanced = false;  // on the Advanced-options path (page 8, or page 2 from it)
    bool bSaveEnabled = false;
    bool bNextEnabled = false;
    bool bSaveAfterPwChange = false;  // page 2 reached by Yes on page 3: save and reboot after
    bool bPasswordForFinish = false;  // page 2 reached from page 7's password offer: back to 7

    ProductKind productKind = ProductKind::Standard;  // page and store sequences
    // The interfaces' names, the same on every kind: the captions that
    // carry them are in place before the window decides its width.
    std::string LanIfName = "LAN/DEV1", WanIfName = "WAN/UPLINK", Wan2IfName = "WAN2/UPLINK2";

    // Set by the settings pages' reading (network and remote-service
    // pages): the ReadBackFlags this state is made of.

    // What the settings pages show (network, remote-service and advanced
    // pages), each field with whether its read succeeded.
    SettingsPages pages;
};
