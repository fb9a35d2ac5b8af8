// Page 11 (kinds 2 and 4): the second WAN interface, a mobile or Wi-Fi
// link. Its addresses are shown, never written; the SIM PIN, the APN, the
// SSID and the key are typed. The SIM PIN and the Wi-Fi key are masked
// while their box is not being edited. Which fields are usable is the page
// logic's (Wan2PageControls). The page shows its address groups with its
// other fields.
#pragma once

#include "pages/page_fields.h"
#include "pages/wizard_page.h"

#include <array>

class QComboBox;
class QLineEdit;
struct Wan2Controls;

class Wan2SettingsPage : public WizardPage {
    Q_OBJECT

public:
    explicit Wan2SettingsPage(QWidget* parent);

    // IP address, subnet mask, gateway (boxes 65, 69 and 73 on).
    std::array<AddressEdit*, 3> addressGroups() const { return addresses_; }

    // The load-time entries of the mode list.
    void ShowModes(const ChoiceField& modes);
    // The mode list and the texts as read, under the captions of a mobile
    // link.
    void Show(const Wan2Values& wan2);
    // The list and the text fields (the address groups are the window's).
    void ShowUsable(const Wan2Controls& controls);
    int modeIndex() const;
    QString simPin() const;
    void FocusSimPin();
    // What was picked and typed back into wan2; false when a text was
    // refused (its box then has the focus).
    bool Collect(Wan2Values& wan2, const TextCheck& take) const;

signals:
    // Any change of the mode, also one made by code.
    void modeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* modeCombo_ = nullptr;
    std::array<AddressEdit*, 3> addresses_{};
    QLabel* pinCaption_ = nullptr;
    QLabel* apnCaption_ = nullptr;
    QLineEdit* pinEdit_ = nullptr;
    QLineEdit* apnEdit_ = nullptr;
    QLineEdit* ssidEdit_ = nullptr;
    QLineEdit* keyEdit_ = nullptr;
};
