// Page 3: the appliance's device name, its LAN address and subnet mask,
// what Save/Reboot and Next do from here, and the link to the advanced
// options. The page shows and collects its address groups with its other
// fields; the window runs the page checks on them.
#pragma once

#include "pages/page_fields.h"
#include "pages/wizard_page.h"

#include <array>

class LinkLabel;
class QFrame;
class QLineEdit;

class LanSettingsPage : public WizardPage {
    Q_OBJECT

public:
    explicit LanSettingsPage(QWidget* parent);

    // IP address and subnet mask (boxes 4 and 8 on).
    std::array<AddressEdit*, 2> addressGroups() const { return addresses_; }

    // The device name as read; the box takes a name only when the
    // appliance has none yet, and its tool tip says why not otherwise.
    void Show(const LanValues& lan);
    // The hint under the fields.
    void ShowHint(const QString& text);
    // Whether the device-name box takes a name (only then is it checked).
    bool deviceNameInUse() const;
    QString deviceName() const;
    void FocusDeviceName();
    // The device name back into lan; false when it was refused (its box
    // then has the focus).
    bool Collect(LanValues& lan, const TextCheck& take) const;

signals:
    void advancedRequested();

private:
    QLabel* deviceNameLabel_ = nullptr;
    QFrame* deviceNameFrame_ = nullptr;
    QLineEdit* deviceNameEdit_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLabel* maskLabel_ = nullptr;
    std::array<AddressEdit*, 2> addresses_{};
    QLabel* hintNote_ = nullptr;
    LinkLabel* advancedLink_ = nullptr;
};
