// Page 4: the WAN interface's mode (static, DHCP, PPPoE), its addresses
// and the PPPoE user name and password. Which fields a mode leaves usable
// is the page logic's (WanPageControls). The page shows and collects its
// address groups with its other fields; the window runs the page checks
// on them.
#pragma once

#include "logic/network_pages.h"
#include "pages/page_fields.h"
#include "pages/wizard_page.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;

class WanSettingsPage : public WizardPage {
    Q_OBJECT

public:
    explicit WanSettingsPage(QWidget* parent);

    // IP address, subnet mask, gateway (boxes 12, 16 and 20 on).
    std::array<AddressEdit*, 3> addressGroups() const { return addresses_; }

    // The load-time entries of the mode list.
    void ShowModes(const ChoiceField& modes);
    // The frame's title names the interface ("<name> Settings").
    void SetInterfaceName(const QString& name);
    // The mode list, the user name and the password as read.
    void Show(const WanValues& wan);
    // Which of the list and the user name and password the mode leaves usable.
    void ShowUsable(const ModeControls& controls);
    int modeIndex() const;
    // What was picked and typed back into wan; false when a text was refused
    // (its box then has the focus).
    bool Collect(WanValues& wan, const TextCheck& take) const;

signals:
    // Any change of the mode, also one made by code.
    void modeChanged();

private:
    QGroupBox* settingsFrame_ = nullptr;
    QComboBox* modeCombo_ = nullptr;
    std::array<AddressEdit*, 3> addresses_{};
    QLineEdit* userEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
};
