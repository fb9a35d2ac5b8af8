// Page 8, the advanced options: DNS on the LAN (the master DNS, the ISP's
// or our own servers, how DNS goes through the tunnel, the proxy), DHCP on
// the LAN, the password link and status, the factory reset, and the
// appliance's web address and firmware. The page shows and collects its
// address groups with its other fields; the window runs the page checks
// on them.
#pragma once

#include "pages/page_fields.h"
#include "pages/wizard_page.h"

#include <array>

class LinkLabel;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;

class AdvancedOptionsPage : public WizardPage {
    Q_OBJECT

public:
    explicit AdvancedOptionsPage(QWidget* parent);

    // Master, primary and secondary DNS (boxes 32, 36 and 40 on).
    std::array<AddressEdit*, 3> addressGroups() const { return addresses_; }

    // The lists' load-time entries (the DNS lists from loadTime).
    void FillLists(const AdvancedValues& loadTime);
    // The domain, the subnet and the lists as read.
    void Show(const AdvancedValues& advanced);
    // What was picked and typed back into advanced; false when a text was
    // refused (its box then has the focus).
    bool Collect(AdvancedValues& advanced, const TextCheck& take) const;
    // The captions that depend on the kind: the factory-reset text, the
    // DNS frame's and the DHCP frame's titles.
    void ShowCaptions(const QString& resetText, const QString& dnsTitle, const QString& dhcpTitle);
    // The appliance's web address (a link) and its firmware.
    void ShowAppliance(const QString& webAddress, const QString& firmware);
    // Which password is in force; the password frame's title bold when it
    // asks for attention.
    void ShowPasswordStatus(const QString& caption, const QString& toolTip, bool emphasized);
    void HidePasswordStatus();

protected:
    void changeEvent(QEvent* event) override;

signals:
    void passwordChangeRequested();
    void factoryResetRequested();
    void webAddressActivated(const QString& url);

private:
    // What follows the font: the master DNS fields sit in a frame of their
    // own, whose caption column is made narrower by what the frame takes,
    // so that every DNS field starts at the same x; the password status
    // keeps room for two lines.
    void SizeToFont();
    QGridLayout* masterGrid_ = nullptr;
    QGridLayout* dnsGrid_ = nullptr;
    QLabel* firmwareLabel_ = nullptr;
    QGroupBox* dnsFrame_ = nullptr;
    QGroupBox* masterDnsFrame_ = nullptr;
    std::array<QLabel*, 8> fieldLabels_{};
    QLineEdit* domainEdit_ = nullptr;
    QLineEdit* subnetEdit_ = nullptr;
    QComboBox* useIspCombo_ = nullptr;
    QComboBox* accessCombo_ = nullptr;
    QComboBox* proxyCombo_ = nullptr;
    std::array<AddressEdit*, 3> addresses_{};
    QGroupBox* dhcpFrame_ = nullptr;
    QComboBox* dhcpCombo_ = nullptr;
    QGroupBox* passwordFrame_ = nullptr;
    QLabel* passwordNote_ = nullptr;
    LinkLabel* passwordLink_ = nullptr;
    QGroupBox* resetFrame_ = nullptr;
    QLabel* resetNote_ = nullptr;
    LinkLabel* resetLink_ = nullptr;
    LinkLabel* webAddressLink_ = nullptr;
    QLabel* passwordStatus_ = nullptr;
};
