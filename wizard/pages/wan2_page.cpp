// Page 11; see wan2_page.h.
#include "pages/wan2_page.h"

#include "address_edit.h"
#include "controls.h"
#include "logic/network_pages.h"
#include "logic/tr.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Wan2SettingsPage::Wan2SettingsPage(QWidget* parent)
    : WizardPage(11, QStringLiteral("lblStep_16"), tr("Enter WAN2 Parameters"), parent)
{
    auto* frame = new QGroupBox(tr("WAN2 Settings"), this);
    frame->setObjectName(QStringLiteral("Frame2_2"));
    // Moves over a caption reach the page, which clears a link's hover.
    auto caption = [frame](const QString& name, const QString& text) {
        QLabel* l = NewLabel(name, text, frame);
        l->setMouseTracking(true);
        return l;
    };
    // captions[0] to [3] hold mode, address, mask and gateway; [4] and [5] hold the Wi-Fi
    // captions.
    const QString captionTexts[] = {tr("Mode:"), tr("IP Address:"), tr("Subnet Mask:"),
                                    tr("Gateway:")};
    QLabel* captions[6];
    for (int i = 0; i < 4; ++i)
        captions[i] = caption(QStringLiteral("lblWan2Field_%1").arg(i), captionTexts[i]);
    modeCombo_ = new EntryList(QStringLiteral("cmbMode_2"), frame);
    modeCombo_->setMinimumWidth(120);
    // These two start as "User Name:" and "Password:" and are kept as members because Show renames
    // them to "SIM PIN Code:" and "APN:".
    pinCaption_ = caption(QStringLiteral("lbl_UserName_PIN"), tr("User Name:"));
    apnCaption_ = caption(QStringLiteral("lbl_Password_APN"), tr("Password:"));
    captions[4] = caption(QStringLiteral("lblWan2Field_4"), tr("Wi-Fi SSID:"));
    captions[5] = caption(QStringLiteral("lblWan2Field_5"), tr("Wi-Fi Key:"));
    // Eight rows: no taller than their text needs.
    Compact(modeCombo_);
    QLineEdit** edits[] = {&pinEdit_, &apnEdit_, &ssidEdit_, &keyEdit_};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(frame);
        // The boxes are named from i + 2, so PIN, APN, SSID and key are "Text2_2" to "Text2_5".
        e->setObjectName(QStringLiteral("Text2_%1").arg(i + 2));
        SetBackColor(e, kWhite);
        e->setMinimumWidth(180);
        Compact(e);
        *edits[i] = e;
    }
    // The PIN and the key start masked; the page filters their events so that the text shows while
    // they have the focus.
    for (QLineEdit* secret : {pinEdit_, keyEdit_}) {
        secret->setEchoMode(QLineEdit::Password);
        secret->installEventFilter(this);
    }
    auto* grid = FieldGrid(frame);
    grid->setContentsMargins(14, 4, 8, 4);
    grid->setVerticalSpacing(4);
    AddRow(grid, 0, captions[0], modeCombo_);
    const struct {
        int frame, first;
        std::array<int, 3> dots;
    } groups[] = {{11, 65, {27, 28, 29}}, {9, 69, {24, 25, 26}}, {10, 73, {21, 22, 23}}};
    for (int i = 0; i < 3; ++i) {
        const auto& g = groups[i];
        // Compacted keeps each group to the same row height as the other fields.
        addresses_[size_t(i)] =
            Compacted(NewAddressGroup(g.frame, g.first, g.dots, captions[i + 1]->text()));
        AddRow(grid, i + 1, captions[i + 1], addresses_[size_t(i)]);
    }
    // The first box takes the focus for a caption's mnemonic; the arrow
    // keys run through address, mask and gateway as one row.
    for (size_t i = 0; i < 3; ++i) {
        captions[i + 1]->setBuddy(addresses_[i]->box(0));
        // Group 0 has no group before it and group 2 none after it, so the arrow keys stop at
        // either end of the chain.
        addresses_[i]->SetNeighbours(i > 0 ? addresses_[i - 1] : nullptr,
                                     i < 2 ? addresses_[i + 1] : nullptr);
    }
    AddRow(grid, 4, pinCaption_, pinEdit_);
    AddRow(grid, 5, apnCaption_, apnEdit_);
    AddRow(grid, 6, captions[4], ssidEdit_);
    AddRow(grid, 7, captions[5], keyEdit_);
    // Row 8 takes the leftover height, so the eight rows stay packed at the top.
    grid->setRowStretch(8, 1);
    body()->addWidget(frame, 1);
    // ShowChoice blocks the list's signals, so ShowModes and Show emit no modeChanged, while a
    // pick by the user does.
    connect(modeCombo_, &QComboBox::currentIndexChanged, this, &Wan2SettingsPage::modeChanged);
}

void Wan2SettingsPage::ShowModes(const ChoiceField& modes) { ShowChoice(modeCombo_, modes); }

void Wan2SettingsPage::Show(const Wan2Values& wan2)
{
    const AddressField* fields[] = {&wan2.ip, &wan2.netmask, &wan2.gateway};
    // Only the octets are set here; whether the groups can be used comes from ShowUsable.
    for (size_t i = 0; i < addresses_.size(); ++i)
        addresses_[i]->SetOctets(fields[i]->boxes);
    ShowChoice(modeCombo_, wan2.mode);
    // The mobile-link captions are set again on every Show, and each text is shown as read,
    // through L1.
    pinCaption_->setText(tr("SIM PIN Code:"));
    apnCaption_->setText(tr("APN:"));
    pinEdit_->setText(L1(wan2.pin.text));
    apnEdit_->setText(L1(wan2.apn.text));
    ssidEdit_->setText(L1(wan2.ssid.text));
    keyEdit_->setText(L1(wan2.key.text));
}

void Wan2SettingsPage::ShowUsable(const Wan2Controls& c)
{
    // All three groups follow the single flag c.mode.addresses.
    for (AddressEdit* group : addresses_)
        group->SetUsable(c.mode.addresses);
    SetUsable(modeCombo_, c.mode.list);
    SetUsable(pinEdit_, c.pin);
    SetUsable(apnEdit_, c.apn);
    SetUsable(ssidEdit_, c.ssid);
    SetUsable(keyEdit_, c.key);
}

int Wan2SettingsPage::modeIndex() const { return modeCombo_->currentIndex(); }

QString Wan2SettingsPage::simPin() const { return pinEdit_->text(); }

void Wan2SettingsPage::FocusSimPin() { pinEdit_->setFocus(); }

bool Wan2SettingsPage::Collect(Wan2Values& wan2, const TextCheck& take) const
{
    // The mode is read before the texts, so it is stored even when a text is refused; the address
    // groups are never read back.
    ReadChoice(modeCombo_, &wan2.mode);
    // Texts are taken in the order PIN, APN, SSID, key; if the APN is refused, the SSID and the
    // key keep their earlier values in wan2.
    return TakeTexts(
        {{pinEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "SIM PIN Code"), &wan2.pin.text},
         {apnEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "APN"), &wan2.apn.text},
         {ssidEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "Wi-Fi SSID"), &wan2.ssid.text},
         {keyEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "Wi-Fi Key"), &wan2.key.text}},
        take);
}

bool Wan2SettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The secrets show while being edited only.
    if (auto* secret = qobject_cast<QLineEdit*>(watched)) {
        // Only the PIN and key boxes carry this filter, so any line edit seen here is one of them;
        // focus in shows its text, and focus out masks it again.
        if (event->type() == QEvent::FocusIn)
            secret->setEchoMode(QLineEdit::Normal);
        else if (event->type() == QEvent::FocusOut)
            secret->setEchoMode(QLineEdit::Password);
    }
    // The event is passed on to the base, never consumed.
    return WizardPage::eventFilter(watched, event);
}
