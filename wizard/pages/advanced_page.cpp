// Page 8; see advanced_page.h.
#include "pages/advanced_page.h"

#include "address_edit.h"
#include "controls.h"
#include "link_label.h"
#include "logic/tr.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLabel* NewCaption(const QString& objectName, const QString& text, QWidget* parent)
{
    // With mouse tracking on, captions get move events even when no button is pressed.
    QLabel* l = NewLabel(objectName, text, parent);
    l->setMouseTracking(true);
    return l;
}

LinkLabel* NewLink(const QString& objectName, const QString& text, LinkLabel::Hover hover,
                   QWidget* parent)
{
    auto* link = new LinkLabel(objectName, text, hover, parent);
    // Each link gets kLinkBlue as its fore colour, whichever hover style it was made with.
    SetForeColor(link, kLinkBlue);
    return link;
}

}  // namespace

AdvancedOptionsPage::AdvancedOptionsPage(QWidget* parent)
    : WizardPage(8, QStringLiteral("lblStep_12"), tr("Advanced Options"), parent)
{
    // Beside the title, where a long firmware text (a build number, the
    // kind) has room.
    firmwareLabel_ = NewCaption(QStringLiteral("lblStep_13"), tr("Firmware:"), this);
    firmwareLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The firmware label sits in the title row, right-aligned, filled later by ShowAppliance.
    AddBesideTitle(firmwareLabel_);
    dnsFrame_ = new QGroupBox(tr("DNS on LAN"), this);
    dnsFrame_->setObjectName(QStringLiteral("Frame4"));
    masterDnsFrame_ = new QGroupBox(tr("Master DNS"), dnsFrame_);
    masterDnsFrame_->setObjectName(QStringLiteral("Frame5"));
    // QT_TR_NOOP only marks the sources for lupdate; tr() below translates them at run time.
    // Entries 0..2 of fieldLabels_ are the master frame's captions.
    const char* masterCaptions[] = {QT_TR_NOOP("Server:"), QT_TR_NOOP("Domain:"),
                                    QT_TR_NOOP("Subnet:")};
    for (int i = 0; i < 3; ++i)
        fieldLabels_[size_t(i)] = NewCaption(QStringLiteral("lblDnsField_%1").arg(i),
                                             tr(masterCaptions[i]), masterDnsFrame_);
    domainEdit_ = new QLineEdit(masterDnsFrame_);
    domainEdit_->setObjectName(QStringLiteral("txtDNSDomain"));
    subnetEdit_ = new QLineEdit(masterDnsFrame_);
    subnetEdit_->setObjectName(QStringLiteral("txtDNSSubnet"));
    for (QLineEdit* e : {domainEdit_, subnetEdit_}) {
        SetBackColor(e, kWhite);
        e->setMinimumWidth(150);
        Compact(e);
    }
    // masterGrid_ is kept so SizeToFont can narrow its caption column by the frame's inset.
    auto* master = masterGrid_ = FieldGrid(masterDnsFrame_);
    master->setContentsMargins(6, 2, 6, 2);
    master->setVerticalSpacing(1);
    // The group's accessible caption is the caption label's text, already translated.
    addresses_[0] = Compacted(NewAddressGroup(13, 32, {39, 40, 41}, fieldLabels_[0]->text()));
    AddRow(master, 0, fieldLabels_[0], addresses_[0]);
    // Buddying the caption to the group's first box sends the caption's focus to where typing
    // starts.
    fieldLabels_[0]->setBuddy(addresses_[0]->box(0));
    AddRow(master, 1, fieldLabels_[1], domainEdit_);
    AddRow(master, 2, fieldLabels_[2], subnetEdit_);

    const char* captions[] = {QT_TR_NOOP("Use ISP DNS:"), QT_TR_NOOP("Primary DNS:"),
                              QT_TR_NOOP("Secondary DNS:"), QT_TR_NOOP("DNS Access:"),
                              QT_TR_NOOP("DNS Proxy:")};
    // Entries 3..7 of fieldLabels_ are the outer DNS captions, parented to dnsFrame_ rather than
    // the master frame.
    for (int i = 0; i < 5; ++i)
        fieldLabels_[size_t(3 + i)] =
            NewCaption(QStringLiteral("lblDnsField_%1").arg(3 + i), tr(captions[i]), dnsFrame_);
    useIspCombo_ = new EntryList(QStringLiteral("cmbDNSUseISP"), dnsFrame_);
    accessCombo_ = new EntryList(QStringLiteral("cmbDNSAccess"), dnsFrame_);
    proxyCombo_ = new EntryList(QStringLiteral("cmbDNSProxy"), dnsFrame_);
    for (QComboBox* c : {useIspCombo_, accessCombo_, proxyCombo_})
        Compact(c);
    auto* dns = dnsGrid_ = FieldGrid(dnsFrame_);
    dns->setContentsMargins(6, 2, 6, 2);
    dns->setVerticalSpacing(1);
    // The master frame spans both columns of row 0. Its caption column is therefore aligned by
    // SizeToFont, not shared with the outer grid.
    dns->addWidget(masterDnsFrame_, 0, 0, 1, 2);
    AddRow(dns, 1, fieldLabels_[3], useIspCombo_);
    addresses_[1] = Compacted(NewAddressGroup(14, 36, {42, 43, 44}, fieldLabels_[4]->text()));
    AddRow(dns, 2, fieldLabels_[4], addresses_[1]);
    fieldLabels_[4]->setBuddy(addresses_[1]->box(0));
    addresses_[2] = Compacted(NewAddressGroup(15, 40, {45, 46, 47}, fieldLabels_[5]->text()));
    AddRow(dns, 3, fieldLabels_[5], addresses_[2]);
    fieldLabels_[5]->setBuddy(addresses_[2]->box(0));
    AddRow(dns, 4, fieldLabels_[6], accessCombo_);
    AddRow(dns, 5, fieldLabels_[7], proxyCombo_);
    // The stretch on the empty row 6 keeps the DNS rows packed at the top.
    dns->setRowStretch(6, 1);

    dhcpFrame_ = new QGroupBox(tr("DHCP on LAN"), this);
    dhcpFrame_->setObjectName(QStringLiteral("Frame1_1"));
    dhcpCombo_ = new EntryList(QStringLiteral("cmbLANDHCP"), dhcpFrame_);
    // The list's accessible name is the frame title; ShowCaptions changes both together.
    dhcpCombo_->setAccessibleName(dhcpFrame_->title());
    (new QVBoxLayout(dhcpFrame_))->addWidget(dhcpCombo_);

    passwordFrame_ = new QGroupBox(tr(" Password"), this);
    passwordFrame_->setObjectName(QStringLiteral("frmPassword"));
    passwordNote_ = NewCaption(QStringLiteral("Label14"), tr("Click here to change the password."),
                               passwordFrame_);
    passwordNote_->setWordWrap(true);
    passwordLink_ =
        NewLink(QStringLiteral("Label16"), tr("here"), LinkLabel::Hover::None, passwordFrame_);
    passwordLink_->setAccessibleName(tr("Change the password"));
    // The page only forwards the click as a signal; the window decides what a password change
    // does.
    connect(passwordLink_, &LinkLabel::activated, this,
            &AdvancedOptionsPage::passwordChangeRequested);
    auto* password = new QVBoxLayout(passwordFrame_);
    password->setSpacing(2);
    password->addWidget(passwordNote_);
    password->addWidget(passwordLink_, 0, Qt::AlignLeft);

    resetFrame_ = new QGroupBox(tr("Factory Default"), this);
    resetFrame_->setObjectName(QStringLiteral("Frame1_0"));
    resetNote_ =
        NewCaption(QStringLiteral("Label1"),
                   tr("Click here to reset the appliance to Factory Default."), resetFrame_);
    resetNote_->setWordWrap(true);
    resetLink_ =
        NewLink(QStringLiteral("Label11"), tr("here"), LinkLabel::Hover::None, resetFrame_);
    resetLink_->setAccessibleName(tr("Reset to factory default"));
    connect(resetLink_, &LinkLabel::activated, this, &AdvancedOptionsPage::factoryResetRequested);
    auto* resetColumn = new QVBoxLayout(resetFrame_);
    resetColumn->setSpacing(2);
    resetColumn->addWidget(resetNote_);
    resetColumn->addWidget(resetLink_, 0, Qt::AlignLeft);

    webAddressLink_ =
        NewLink(QStringLiteral("Label5_1"), QString(), LinkLabel::Hover::Underline, this);
    webAddressLink_->setAccessibleName(tr("The appliance's web address"));
    connect(webAddressLink_, &LinkLabel::activated, this,
            [this] { emit webAddressActivated(webAddressLink_->text()); });
    passwordStatus_ = NewCaption(QStringLiteral("lblMasterPWorMAC"), QString(), this);
    passwordStatus_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    passwordStatus_->setWordWrap(true);
    // Its room is kept while it is hidden, for two lines, so that the page
    // asks for it before it first shows (the window's size is decided once).
    QSizePolicy keep = passwordStatus_->sizePolicy();
    // With its size kept while hidden, showing the status later does not change the layout or the
    // window's fixed size.
    keep.setRetainSizeWhenHidden(true);
    passwordStatus_->setSizePolicy(keep);
    passwordStatus_->hide();

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    for (QGroupBox* g : {dhcpFrame_, passwordFrame_, resetFrame_})
        g->layout()->setContentsMargins(6, 2, 6, 2);
    right->addWidget(dhcpFrame_);
    right->addWidget(passwordFrame_);
    right->addWidget(resetFrame_);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    // The DNS column gets stretch 2 against 1 for the DHCP/password/reset column.
    columns->addWidget(dnsFrame_, 2);
    columns->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(webAddressLink_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    bottom->addWidget(passwordStatus_, 1);
    body()->setContentsMargins(0, 0, 0, 0);
    body()->setSpacing(0);
    body()->addLayout(columns, 1);
    body()->addLayout(bottom);
    SetTabOrder({addresses_[0], domainEdit_, subnetEdit_, useIspCombo_, addresses_[1],
                 addresses_[2], accessCombo_, proxyCombo_, dhcpCombo_, passwordLink_, resetLink_,
                 webAddressLink_});
    // Runs after every caption exists, since it measures all eight; changeEvent repeats it on font
    // or style changes.
    SizeToFont();
}

void AdvancedOptionsPage::SizeToFont()
{
    // The master frame starts where the captions do; its fields are further
    // in by its frame and its grid's margin.
    const int inset =
        masterDnsFrame_->contentsMargins().left() + masterGrid_->contentsMargins().left();
    int inner = 0, outer = 0;
    for (size_t i = 0; i < fieldLabels_.size(); ++i)
        (i < 3 ? inner : outer) =
            std::max(i < 3 ? inner : outer, fieldLabels_[i]->sizeHint().width());
    // For example, inner 50, inset 15 and outer 80 give column 80 and a master column of 65.
    // Fields in both grids then start at the same x.
    const int column = std::max(outer, inner + inset);
    dnsGrid_->setColumnMinimumWidth(0, column);
    masterGrid_->setColumnMinimumWidth(0, column - inset);
    // Two line spacings of the label's current font, matching the room kept while it is hidden.
    passwordStatus_->setMinimumHeight(2 * passwordStatus_->fontMetrics().lineSpacing());
}

void AdvancedOptionsPage::changeEvent(QEvent* event)
{
    WizardPage::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        SizeToFont();
}

void AdvancedOptionsPage::FillLists(const AdvancedValues& loadTime)
{
    // The DHCP list comes from LoadTimeDhcpOnLanList, not from loadTime as the three DNS lists do.
    ShowChoice(dhcpCombo_, LoadTimeDhcpOnLanList());
    ShowChoice(accessCombo_, loadTime.access);
    ShowChoice(useIspCombo_, loadTime.useIsp);
    ShowChoice(proxyCombo_, loadTime.proxy);
}

void AdvancedOptionsPage::Show(const AdvancedValues& a)
{
    ShowAddress(addresses_[0], a.masterDns);
    ShowAddress(addresses_[1], a.primaryDns);
    ShowAddress(addresses_[2], a.secondaryDns);
    const std::pair<QLineEdit*, const TextField*> texts[] = {{domainEdit_, &a.domain},
                                                             {subnetEdit_, &a.subnet}};
    for (const auto& [edit, field] : texts) {
        edit->setText(QString::fromLatin1(field->text));
        // A field whose read failed is left unusable; its text is still set.
        SetUsable(edit, field->known);
    }
    const std::pair<QComboBox*, const ChoiceField*> lists[] = {
        {useIspCombo_, &a.useIsp}, {accessCombo_, &a.access}, {proxyCombo_, &a.proxy}};
    for (const auto& [list, field] : lists) {
        ShowChoice(list, *field);
        SetUsable(list, field->known);
    }
    // The DHCP entries are always shown. Only its usability waits for non-empty entries, so an
    // empty list leaves the control's enabled state as it was.
    ShowChoice(dhcpCombo_, a.dhcpOnLan);
    // Its entries come with the Ferrylink decision: until then it stays as
    // it is.
    if (!a.dhcpOnLan.entries.empty())
        SetUsable(dhcpCombo_, a.dhcpOnLan.known);
}

bool AdvancedOptionsPage::Collect(AdvancedValues& a, const TextCheck& take) const
{
    // The address boxes are copied back unconditionally; only the texts go through take and can be
    // refused.
    a.masterDns.boxes = addresses_[0]->octets();
    a.primaryDns.boxes = addresses_[1]->octets();
    a.secondaryDns.boxes = addresses_[2]->octets();
    // The field names are only marked for lupdate here; they are passed on untranslated.
    const bool ok = TakeTexts(
        {{domainEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "DNS Domain"), &a.domain.text},
         {subnetEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "DNS Subnet"), &a.subnet.text}},
        take);
    // The lists are read back even when a text was refused, so advanced holds every choice
    // whatever ok says.
    ReadChoice(useIspCombo_, &a.useIsp);
    ReadChoice(accessCombo_, &a.access);
    ReadChoice(proxyCombo_, &a.proxy);
    ReadChoice(dhcpCombo_, &a.dhcpOnLan);
    return ok;
}

void AdvancedOptionsPage::ShowCaptions(const QString& resetText, const QString& dnsTitle,
                                       const QString& dhcpTitle)
{
    resetNote_->setText(resetText);
    dnsFrame_->setTitle(dnsTitle);
    dhcpFrame_->setTitle(dhcpTitle);
    // This keeps the list's accessible name in step with the frame title, as at construction.
    dhcpCombo_->setAccessibleName(dhcpTitle);
}

void AdvancedOptionsPage::ShowAppliance(const QString& webAddress, const QString& firmware)
{
    webAddressLink_->setText(webAddress);
    firmwareLabel_->setText(firmware);
}

void AdvancedOptionsPage::ShowPasswordStatus(const QString& caption, const QString& toolTip,
                                             bool emphasized)
{
    // Showing it does not move the layout, since its room is kept while hidden.
    passwordStatus_->show();
    passwordStatus_->setText(caption);
    passwordStatus_->setToolTip(toolTip);
    // The side headings (Password, Factory Default) share one style: a
    // known password's warning stands out in the status line itself.
    QFont f = passwordStatus_->font();
    // Not bold when emphasized is false, so an earlier warning's bold does not carry over to the
    // next status.
    f.setBold(emphasized);
    passwordStatus_->setFont(f);
}

// Hidden only; its room stays reserved.
void AdvancedOptionsPage::HidePasswordStatus() { passwordStatus_->hide(); }
