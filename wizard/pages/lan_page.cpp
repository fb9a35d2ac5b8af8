// Page 3; see lan_page.h.
#include "pages/lan_page.h"

#include "address_edit.h"
#include "controls.h"
#include "link_label.h"
#include "logic/tr.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LanSettingsPage::LanSettingsPage(QWidget* parent)
    : WizardPage(3, QStringLiteral("lblStep_6"), tr("Enter LAN Parameters"), parent)
{
    deviceNameLabel_ =
        NewLabel(QStringLiteral("lblDeviceName"), tr("Device Name (optional)"), this);
    // The box sits in a frame of its own, which greys with it and carries
    // the reason why a name cannot be typed.
    deviceNameFrame_ = new QFrame(this);
    deviceNameFrame_->setObjectName(QStringLiteral("Picture1_8"));
    deviceNameFrame_->setProperty("isPictureBox", true);
    deviceNameFrame_->setFrameShape(QFrame::Box);
    SetBackColor(deviceNameFrame_, kWhite);
    deviceNameEdit_ = new QLineEdit(deviceNameFrame_);
    deviceNameEdit_->setObjectName(QStringLiteral("txtDeviceName_0"));
    SetBackColor(deviceNameEdit_, kWhite);
    // The frame draws the border, so the edit drops its own to avoid a double outline.
    deviceNameEdit_->setFrame(false);
    deviceNameEdit_->setMinimumWidth(190);
    // The 2-pixel margins keep the edit just inside the frame's box line.
    auto* inFrame = new QHBoxLayout(deviceNameFrame_);
    inFrame->setContentsMargins(2, 2, 2, 2);
    inFrame->addWidget(deviceNameEdit_);

    addressLabel_ = NewLabel(QStringLiteral("lblLanAddress"), tr("IP Address:"), this);
    maskLabel_ = NewLabel(QStringLiteral("lblLanMask"), tr("Subnet Mask:"), this);
    for (QLabel* l : {deviceNameLabel_, addressLabel_, maskLabel_})
        l->setMouseTracking(true);
    auto* grid = FieldGrid();
    grid->setContentsMargins(12, 14, 0, 0);
    grid->setVerticalSpacing(10);
    AddRow(grid, 0, deviceNameLabel_, deviceNameFrame_);
    deviceNameLabel_->setBuddy(deviceNameEdit_);
    // Screen readers get the same words as the visible caption, because the edit sits inside a
    // frame rather than directly beside its label.
    deviceNameEdit_->setAccessibleName(deviceNameLabel_->text());
    // Each address group is named from its caption's text, as the device-name box is.
    addresses_[0] = NewAddressGroup(1, 4, {3, 4, 5}, addressLabel_->text());
    AddRow(grid, 1, addressLabel_, addresses_[0]);
    // With the first box as buddy, the label's mnemonic puts the cursor on the first octet.
    addressLabel_->setBuddy(addresses_[0]->box(0));
    addresses_[1] = NewAddressGroup(2, 8, {6, 7, 8}, maskLabel_->text());
    AddRow(grid, 2, maskLabel_, addresses_[1]);
    maskLabel_->setBuddy(addresses_[1]->box(0));
    // The arrow keys run through address and mask as one row.
    addresses_[0]->SetNeighbours(nullptr, addresses_[1]);
    addresses_[1]->SetNeighbours(addresses_[0], nullptr);

    hintNote_ = NewNote(QStringLiteral("lblLAN"), QString(), this);
    hintNote_->setMouseTracking(true);
    advancedLink_ = new LinkLabel(QStringLiteral("lblAdvanced"), tr("Advanced Options"),
                                  LinkLabel::Hover::Bold, this);
    SetForeColor(advancedLink_, kLinkBlue);
    connect(advancedLink_, &LinkLabel::activated, this, &LanSettingsPage::advancedRequested);
    body()->addLayout(grid);
    body()->addSpacing(12);
    auto* notes = new QVBoxLayout;
    notes->setContentsMargins(12, 0, 8, 0);
    notes->setSpacing(12);
    notes->addWidget(hintNote_);
    notes->addWidget(advancedLink_, 0, Qt::AlignLeft);
    body()->addLayout(notes);
    // Each address group is one tab stop; the arrow keys move between its boxes.
    SetTabOrder({deviceNameEdit_, addresses_[0], addresses_[1], advancedLink_});
}

void LanSettingsPage::Show(const LanValues& lan)
{
    ShowAddress(addresses_[0], lan.ip);
    ShowAddress(addresses_[1], lan.netmask);
    // The stored name is decoded as Latin-1.
    deviceNameEdit_->setText(QString::fromLatin1(lan.deviceName.text));
    SetUsable(deviceNameEdit_, lan.deviceNameEditable);
    // The frame turns silver along with the edit when the name cannot be typed, so the whole box
    // reads as unavailable.
    SetBackColor(deviceNameFrame_, lan.deviceNameEditable ? kWhite : kSilver);
    deviceNameFrame_->setToolTip(QString::fromLatin1(lan.deviceNameToolTip));
}

void LanSettingsPage::ShowHint(const QString& text)
{
    hintNote_->setText(text);
    // The Advanced Options link is shown with every hint, even an empty one; nothing in this file
    // hides it.
    advancedLink_->show();
}

bool LanSettingsPage::deviceNameInUse() const
{
    // Its own flag: the page itself is disabled while another is shown.
    return !deviceNameEdit_->testAttribute(Qt::WA_ForceDisabled);
}

QString LanSettingsPage::deviceName() const { return deviceNameEdit_->text(); }

void LanSettingsPage::FocusDeviceName() { deviceNameEdit_->setFocus(); }

bool LanSettingsPage::Collect(LanValues& lan, const TextCheck& take) const
{
    // Address and mask octets are copied back before the name is checked, so they reach lan even
    // when false is returned.
    lan.ip.boxes = addresses_[0]->octets();
    lan.netmask.boxes = addresses_[1]->octets();
    if (take(deviceNameEdit_->text(), SETWRIGHT_TRANSLATE_NOOP("Setwright", "Device Name"),
             &lan.deviceName.text))
        return true;
    // Focus goes back to the name only when the box is visible and enabled; otherwise it is left
    // where it is.
    if (deviceNameEdit_->isVisible() && deviceNameEdit_->isEnabled())
        deviceNameEdit_->setFocus();
    return false;
}
