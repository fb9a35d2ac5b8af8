// Page 4; see wan_page.h.
#include "pages/wan_page.h"

#include "address_edit.h"
#include "controls.h"
#include "logic/tr.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

WanSettingsPage::WanSettingsPage(QWidget* parent)
    : WizardPage(4, QStringLiteral("lblStep_4"), tr("Enter WAN Parameters"), parent)
{
    // The group box is a member because SetInterfaceName retitles it later.
    settingsFrame_ = new QGroupBox(tr("WAN Settings"), this);
    settingsFrame_->setObjectName(QStringLiteral("Frame2_0"));
    const QString captionTexts[] = {tr("Mode:"),    tr("IP Address:"), tr("Subnet Mask:"),
                                    tr("Gateway:"), tr("User Name:"),  tr("Password:")};
    QLabel* captions[6];
    for (int i = 0; i < 6; ++i) {
        // The six captions are named "lblWanField_0" to "lblWanField_5" in the order of
        // captionTexts.
        captions[i] =
            NewLabel(QStringLiteral("lblWanField_%1").arg(i), captionTexts[i], settingsFrame_);
        // Moves over a caption reach the page, which clears a link's hover.
        captions[i]->setMouseTracking(true);
    }
    modeCombo_ = new EntryList(QStringLiteral("cmbMode_0"), settingsFrame_);
    modeCombo_->setMinimumWidth(120);
    userEdit_ = new QLineEdit(settingsFrame_);
    userEdit_->setObjectName(QStringLiteral("Text2_0"));
    passwordEdit_ = new QLineEdit(settingsFrame_);
    passwordEdit_->setObjectName(QStringLiteral("Text2_1"));
    // Only the password is masked, and it stays masked while being edited, since this page
    // installs no filter.
    passwordEdit_->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {userEdit_, passwordEdit_}) {
        SetBackColor(e, kWhite);
        e->setMinimumWidth(180);
    }
    auto* grid = FieldGrid(settingsFrame_);
    grid->setContentsMargins(14, 10, 8, 10);
    grid->setVerticalSpacing(8);
    AddRow(grid, 0, captions[0], modeCombo_);
    const struct {
        int frame, first;
        std::array<int, 3> dots;
    } groups[] = {{3, 12, {9, 10, 11}}, {4, 16, {12, 13, 14}}, {5, 20, {15, 16, 17}}};
    for (int i = 0; i < 3; ++i) {
        const auto& g = groups[i];
        addresses_[size_t(i)] = NewAddressGroup(g.frame, g.first, g.dots, captions[i + 1]->text());
        AddRow(grid, i + 1, captions[i + 1], addresses_[size_t(i)]);
        // The first box takes the focus for the caption's mnemonic.
        captions[i + 1]->setBuddy(addresses_[size_t(i)]->box(0));
    }
    // The arrow keys run through address, mask and gateway as one row.
    for (size_t i = 0; i < 3; ++i)
        addresses_[i]->SetNeighbours(i > 0 ? addresses_[i - 1] : nullptr,
                                     i < 2 ? addresses_[i + 1] : nullptr);
    AddRow(grid, 4, captions[4], userEdit_);
    AddRow(grid, 5, captions[5], passwordEdit_);
    // Row 6 takes the leftover height, so the six rows stay packed at the top.
    grid->setRowStretch(6, 1);
    body()->addWidget(settingsFrame_, 1);
    // ShowChoice blocks the list's signals, so ShowModes and Show emit no modeChanged, while a
    // pick by the user does.
    connect(modeCombo_, &QComboBox::currentIndexChanged, this, &WanSettingsPage::modeChanged);
}

void WanSettingsPage::ShowModes(const ChoiceField& modes) { ShowChoice(modeCombo_, modes); }

void WanSettingsPage::SetInterfaceName(const QString& name)
{
    // The name is put into a translatable pattern; "WAN", for example, gives back the
    // constructor's "WAN Settings".
    settingsFrame_->setTitle(tr("%1 Settings").arg(name));
}

void WanSettingsPage::Show(const WanValues& wan)
{
    // A mode field without entries leaves the list as ShowModes filled it.
    ShowChoice(modeCombo_, wan.mode);
    userEdit_->setText(L1(wan.user.text));
    passwordEdit_->setText(L1(wan.password.text));
    const AddressField* fields[] = {&wan.ip, &wan.netmask, &wan.gateway};
    for (size_t i = 0; i < addresses_.size(); ++i)
        addresses_[i]->SetOctets(fields[i]->boxes);
}

void WanSettingsPage::ShowUsable(const ModeControls& c)
{
    for (AddressEdit* group : addresses_)
        group->SetUsable(c.addresses);
    // The user and password boxes share c.pair, so they are usable together or not at all.
    SetUsable(userEdit_, c.pair);
    SetUsable(passwordEdit_, c.pair);
    SetUsable(modeCombo_, c.list);
}

int WanSettingsPage::modeIndex() const { return modeCombo_->currentIndex(); }

bool WanSettingsPage::Collect(WanValues& wan, const TextCheck& take) const
{
    AddressField* fields[] = {&wan.ip, &wan.netmask, &wan.gateway};
    // The three groups are written back first, then the mode, then the texts, so the addresses and
    // the mode are stored even when a text is refused.
    for (size_t i = 0; i < addresses_.size(); ++i)
        fields[i]->boxes = addresses_[i]->octets();
    // The index is stored only while the list holds exactly as many entries as wan.mode, e.g. 3 in
    // both; otherwise wan.mode keeps its index.
    ReadChoice(modeCombo_, &wan.mode);
    // The user name is taken before the password; if the user name is refused, the password is not
    // read at all.
    return TakeTexts(
        {{userEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "User Name"), &wan.user.text},
         {passwordEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "Password"), &wan.password.text}},
        take);
}
