// Building SetupWindow's controls: every page, the navigation bar and the
// address groups, at the form's positions (twips / 15 = pixels where the
// form gives them, the house layout elsewhere). Captions are the designer
// texts; the run-time texts are set by ShowStep and the page logic.
#include "setup_window.h"

#include "address_edit.h"
#include "link_label.h"
#include "listdelegate.h"
#include "pages/ferrylink_page.h"
#include "pages/finish_page.h"
#include "pages/harborline_page.h"
#include "pages/password_page.h"
#include "pages/reboot_page.h"
#include "pages/wan2_page.h"
#include "pages/wan_page.h"
#include "pages/wizard_page.h"
#include "program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Page and window sizes in twips.
constexpr int kPageWidth = 7245;
constexpr int kPageHeight = 4455;
constexpr int kWindowHeight = 5535;

}  // namespace

QLabel* SetupWindow::NewLabel(QWidget* parent, const QString& name, const QString& text, int x,
                              int y, int w, int h)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // Labels may show appliance texts: never rich text.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setGeometry(x, y, w, h);
    l->setMouseTracking(true);
    return l;
}

QLineEdit* SetupWindow::NewTextBox(QWidget* parent, const QString& name, int x, int y, int w, int h)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setGeometry(x, y, w, h);
    SetBackColor(t, kWhite);
    return t;
}

QComboBox* SetupWindow::NewCombo(QWidget* parent, const QString& name, int x, int y, int w)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 22);
    return c;
}

LinkLabel* SetupWindow::NewLink(QWidget* parent, const QString& name, const QString& text, int x,
                                int y, int w, int h, LinkLabel::Hover hover,
                                std::function<void()> action)
{
    auto* link = new LinkLabel(name, text, hover, parent);
    link->setGeometry(x, y, w, h);
    SetForeColor(link, kLinkBlue);
    // A link's action may call the device: it runs as one action.
    if (action)
        connect(link, &LinkLabel::activated, this, [this, action = std::move(action)] {
            Action running(this);
            action();
        });
    return link;
}

void SetupWindow::BuildForm()
{
    setObjectName(QStringLiteral("frmOBWizard"));
    setMouseTracking(true);
    // Each page with its title (the page logic names titles by these
    // numbers).
    const struct {
        int index, page;
        const char* text;
    } titles[] = {
        {1, 1, QT_TR_NOOP("Select an Appliance to Configure")},
        {2, 2, QT_TR_NOOP("Enter Password")},
        {6, 3, QT_TR_NOOP("Enter LAN Parameters")},
        {4, 4, QT_TR_NOOP("Enter WAN Parameters")},
        {11, 5, QT_TR_NOOP("Enter Ferrylink Parameter")},
        {14, 6, QT_TR_NOOP("Enter Harborline Parameters")},
        {3, 7, QT_TR_NOOP("Finish")},
        {12, 8, QT_TR_NOOP("Advanced Options")},
        {5, 9, QT_TR_NOOP("The Appliance is now rebooting")},
        {16, 11, QT_TR_NOOP("Enter WAN2 Parameters")},
    };
    // One page at a time over the bar of buttons.
    pages_ = new QStackedWidget(this);
    passwordPage_ = new PasswordPage(pages_);
    finishPage_ = new FinishPage(pages_);
    rebootPage_ = new RebootPage(pages_);
    wanPage_ = new WanSettingsPage(pages_);
    wan2Page_ = new Wan2SettingsPage(pages_);
    ferrylinkPage_ = new FerrylinkSettingsPage(pages_);
    harborlinePage_ = new HarborlineSettingsPage(pages_);
    for (const auto& t : titles) {
        WizardPage* p = t.page == kPagePassword ? passwordPage_
            : t.page == kPageFinish             ? finishPage_
            : t.page == kPageReboot             ? rebootPage_
            : t.page == kPageWan                ? wanPage_
            : t.page == kPageWan2               ? wan2Page_
            : t.page == kPageFerrylink          ? ferrylinkPage_
            : t.page == kPageHarborline
            ? harborlinePage_
            : new WizardPage(t.page, ArrayName("lblStep", t.index), tr(t.text), pages_);
        p->setGeometry(0, 0, Tw(kPageWidth), Tw(kPageHeight));
        pages_->addWidget(p);
        connect(p, &WizardPage::aboutRequested, this, &SetupWindow::ShowAbout);
        picStep.add(t.page, p);
        titleIndex_[t.index] = p;
    }
    BuildPage1(picStep(1));
    BuildPage3(picStep(3));
    BuildPage8(picStep(8));
    // Hidden pages are laid out now, so that every control has its place
    // before its page is first shown.
    for (const auto& [page, p] : picStep)
        p->layout()->activate();
    BuildNavBar();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The window's minimum comes from its pages' own minimums (Load), not
    // from the wrapped texts' preferred heights.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->addWidget(pages_, 1);
    column->addWidget(picNav);
    picNav->setFixedHeight(Tw(kWindowHeight) - Tw(kPageHeight));
    connect(finishPage_, &FinishPage::setPasswordRequested, this, [this] {
        Action running(this);
        state_.bPasswordForFinish = true;
        ShowStep(kPagePassword, true);
    });
    connect(finishPage_, &FinishPage::copyRequested, this, [this] {
        Action running(this);
        CopySettingsToClipboard();
    });
    connect(rebootPage_, &RebootPage::webAddressActivated, this,
            [this](const QString& url) { OpenUrl(url); });
    for (AddressEdit* group : wanPage_->addressGroups())
        AddAddressGroup(group);
    connect(wanPage_, &WanSettingsPage::modeChanged, this, [this] { ModeChosen(0); });
    for (AddressEdit* group : wan2Page_->addressGroups())
        AddAddressGroup(group);
    connect(wan2Page_, &Wan2SettingsPage::modeChanged, this, [this] { ModeChosen(2); });
    AddAddressGroup(ferrylinkPage_->addressGroup());
    connect(ferrylinkPage_, &FerrylinkSettingsPage::entryToggled, this,
            [this] { SwitchAddressEntry(AddressEntry::Ferrylink); });
    for (AddressEdit* group : harborlinePage_->addressGroups())
        AddAddressGroup(group);
    connect(harborlinePage_, &HarborlineSettingsPage::serverEntryToggled, this,
            [this] { SwitchAddressEntry(AddressEntry::Harborline); });
    connect(harborlinePage_, &HarborlineSettingsPage::proxyEntryToggled, this,
            [this] { SwitchAddressEntry(AddressEntry::WebProxy); });
}

AddressEdit* SetupWindow::NewAddress(int frame, int first, const std::array<int, 3>& dots,
                                     const QString& name)
{
    auto* group = new AddressEdit(frame, first, dots);
    Picture1.add(frame, group);
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = group->box(i);
        const int index = first + i;
        // Every box is named by the group's caption, as a buddy names a
        // field beside its label (the boxes sit inside the group's frame,
        // where a buddy's name does not reach).
        box->setAccessibleName(name);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, index] { BoxEdited(index); });
        txt_ip.add(index, box);
    }
    for (int i = 0; i < 3; ++i)
        txt_ipdot.add(dots[size_t(i)], group->dot(i));
    return group;
}

void SetupWindow::BuildPage1(WizardPage* p)
{
    // The headings sit over the list's columns (PlaceListHeadings).
    auto* headings = new QWidget(p);
    headings->setObjectName(QStringLiteral("listHeadings"));
    lblStep.add(8, NewLabel(headings, ArrayName("lblStep", 8), tr("MAC Address"), 0, 0, 110, 14));
    lblStep.add(9, NewLabel(headings, ArrayName("lblStep", 9), tr("Product"), 0, 0, 120, 14));
    lblStep.add(10, NewLabel(headings, ArrayName("lblStep", 10), tr("Device Name"), 0, 0, 120, 14));
    NewLabel(headings, QStringLiteral("lblFirmwareHeading"), tr("Firmware"), 0, 0, 70, 14);
    headings->setFixedHeight(lblStep(8)->sizeHint().height());
    List1 = new QListWidget(p);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(tr("Appliances"));
    List1->setSortingEnabled(true);
    List1->setItemDelegate(new TabStopDelegate(List1));
    List1->viewport()->installEventFilter(this);
    lblStep.add(7,
                NewLabel(p, ArrayName("lblStep", 7),
                         tr("(Click Next if there is only one appliance listed)"), 0, 0, 0, 0));
    cmdSearch = new QPushButton(tr("Search"), p);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    Label7 =
        NewLabel(p, QStringLiteral("Label7"), tr("Refreshes the list of appliances"), 0, 0, 0, 0);
    Label7->setWordWrap(true);
    Label15 = NewLabel(p, QStringLiteral("Label15"), tr("Selected:"), 0, 0, 0, 0);
    txtSelectedAppliance = NewTextBox(p, QStringLiteral("txtSelectedAppliance"), 0, 0, 0, 0);
    txtSelectedAppliance->setReadOnly(true);
    txtSelectedAppliance->setText(QStringLiteral("-"));
    Label15->setBuddy(txtSelectedAppliance);
    prgSearch = new QProgressBar(p);
    prgSearch->setObjectName(QStringLiteral("prgSearch"));
    prgSearch->setAccessibleName(tr("Search progress"));
    prgSearch->setFixedHeight(12);
    prgSearch->setTextVisible(false);
    prgSearch->setRange(0, 100);
    prgSearch->hide();
    // In the progress bar's place once the search has ended.
    lblSearchStatus = NewLabel(p, QStringLiteral("lblSearchStatus"), QString(), 0, 0, 0, 0);
    lblSearchStatus->setWordWrap(true);
    lblSearchStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSearchStatus->hide();

    auto* search = new QHBoxLayout;
    search->addWidget(cmdSearch);
    search->addWidget(Label7, 1);
    search->addWidget(Label15);
    search->addWidget(txtSelectedAppliance);
    p->body()->setContentsMargins(2, 4, 2, 0);
    p->body()->setSpacing(2);
    p->body()->addWidget(headings);
    p->body()->addWidget(List1, 1);
    p->body()->addWidget(lblStep(7));
    p->body()->addLayout(search);
    p->body()->addWidget(prgSearch);
    p->body()->addWidget(lblSearchStatus);
    List1->setMinimumHeight(120);
}

void SetupWindow::BuildPage3(WizardPage* p)
{
    lblDeviceName =
        NewLabel(p, QStringLiteral("lblDeviceName"), tr("Device Name (optional)"), 0, 0, 0, 0);
    auto* frame = new QFrame(p);
    frame->setObjectName(ArrayName("Picture1", 8));
    frame->setProperty("isPictureBox", true);
    frame->setFrameShape(QFrame::Box);
    SetBackColor(frame, kWhite);
    Picture1.add(8, frame);
    QLineEdit* name = NewTextBox(frame, ArrayName("txtDeviceName", 0), 0, 0, 0, 0);
    name->setFrame(false);
    name->setMinimumWidth(190);
    auto* inFrame = new QHBoxLayout(frame);
    inFrame->setContentsMargins(2, 2, 2, 2);
    inFrame->addWidget(name);
    txtDeviceName.add(0, name);

    lblLanAddress = NewLabel(p, QStringLiteral("lblLanAddress"), tr("IP Address:"), 0, 0, 0, 0);
    lblLanMask = NewLabel(p, QStringLiteral("lblLanMask"), tr("Subnet Mask:"), 0, 0, 0, 0);
    auto* grid = FieldGrid();
    grid->setContentsMargins(12, 14, 0, 0);
    grid->setVerticalSpacing(10);
    AddRow(grid, 0, lblDeviceName, frame);
    lblDeviceName->setBuddy(name);
    name->setAccessibleName(lblDeviceName->text());
    AddRow(grid, 1, lblLanAddress, NewAddress(1, 4, {3, 4, 5}, lblLanAddress->text()));
    lblLanAddress->setBuddy(txt_ip(4));
    AddRow(grid, 2, lblLanMask, NewAddress(2, 8, {6, 7, 8}, lblLanMask->text()));
    lblLanMask->setBuddy(txt_ip(8));

    lblLAN = NewLabel(p, QStringLiteral("lblLAN"), QString(), 0, 0, 0, 0);
    lblLAN->setWordWrap(true);
    lblLAN->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAdvanced = NewLink(p, QStringLiteral("lblAdvanced"), tr("Advanced Options"), 0, 0, 0, 0,
                          LinkLabel::Hover::Bold, [this] { OpenAdvancedPage(); });
    p->body()->addLayout(grid);
    p->body()->addSpacing(12);
    auto* notes = new QVBoxLayout;
    notes->setContentsMargins(12, 0, 8, 0);
    notes->setSpacing(12);
    notes->addWidget(lblLAN);
    notes->addWidget(lblAdvanced, 0, Qt::AlignLeft);
    p->body()->addLayout(notes);
}

void SetupWindow::BuildPage8(WizardPage* p)
{
    // Beside the title, where a long firmware text (a build number, the
    // kind) has room.
    lblStep.add(13, NewLabel(p, ArrayName("lblStep", 13), tr("Firmware:"), 0, 0, 0, 0));
    lblStep(13)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p->AddBesideTitle(lblStep(13));
    Frame4 = new QGroupBox(tr("DNS on LAN"), p);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame5 = new QGroupBox(tr("Master DNS"), Frame4);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    lblDnsField.add(0, NewLabel(Frame5, ArrayName("lblDnsField", 0), tr("Server:"), 0, 0, 0, 0));
    lblDnsField.add(1, NewLabel(Frame5, ArrayName("lblDnsField", 1), tr("Domain:"), 0, 0, 0, 0));
    lblDnsField.add(2, NewLabel(Frame5, ArrayName("lblDnsField", 2), tr("Subnet:"), 0, 0, 0, 0));
    txtDNSDomain = NewTextBox(Frame5, QStringLiteral("txtDNSDomain"), 0, 0, 0, 0);
    txtDNSSubnet = NewTextBox(Frame5, QStringLiteral("txtDNSSubnet"), 0, 0, 0, 0);
    for (QLineEdit* e : {txtDNSDomain, txtDNSSubnet}) {
        e->setMinimumWidth(170);
        Compact(e);
    }
    auto* master = FieldGrid(Frame5);
    master->setContentsMargins(6, 2, 6, 2);
    master->setVerticalSpacing(2);
    AddRow(master, 0, lblDnsField(0),
           Compacted(NewAddress(13, 32, {39, 40, 41}, lblDnsField(0)->text())));
    lblDnsField(0)->setBuddy(txt_ip(32));
    AddRow(master, 1, lblDnsField(1), txtDNSDomain);
    AddRow(master, 2, lblDnsField(2), txtDNSSubnet);

    const char* captions[] = {QT_TR_NOOP("Use ISP DNS:"), QT_TR_NOOP("Primary DNS:"),
                              QT_TR_NOOP("Secondary DNS:"), QT_TR_NOOP("DNS Access:"),
                              QT_TR_NOOP("DNS Proxy:")};
    for (int i = 0; i < 5; ++i)
        lblDnsField.add(
            3 + i, NewLabel(Frame4, ArrayName("lblDnsField", 3 + i), tr(captions[i]), 0, 0, 0, 0));
    cmbDNSUseISP = NewCombo(Frame4, QStringLiteral("cmbDNSUseISP"), 0, 0, 0);
    cmbDNSAccess = NewCombo(Frame4, QStringLiteral("cmbDNSAccess"), 0, 0, 0);
    cmbDNSProxy = NewCombo(Frame4, QStringLiteral("cmbDNSProxy"), 0, 0, 0);
    for (QComboBox* c : {cmbDNSUseISP, cmbDNSAccess, cmbDNSProxy})
        Compact(c);
    auto* dns = FieldGrid(Frame4);
    dns->setContentsMargins(6, 2, 6, 2);
    dns->setVerticalSpacing(2);
    dns->addWidget(Frame5, 0, 0, 1, 4);
    AddRow(dns, 1, lblDnsField(3), cmbDNSUseISP);
    AddRow(dns, 2, lblDnsField(4),
           Compacted(NewAddress(14, 36, {42, 43, 44}, lblDnsField(4)->text())));
    lblDnsField(4)->setBuddy(txt_ip(36));
    AddRow(dns, 3, lblDnsField(5),
           Compacted(NewAddress(15, 40, {45, 46, 47}, lblDnsField(5)->text())));
    lblDnsField(5)->setBuddy(txt_ip(40));
    AddRow(dns, 4, lblDnsField(6), cmbDNSAccess);
    AddRow(dns, 5, lblDnsField(7), cmbDNSProxy);
    dns->setRowStretch(6, 1);

    auto* dhcp = new QGroupBox(tr("DHCP on LAN"), p);
    dhcp->setObjectName(ArrayName("Frame1", 1));
    Frame1.add(1, dhcp);
    cmbLANDHCP = NewCombo(dhcp, QStringLiteral("cmbLANDHCP"), 0, 0, 0);
    cmbLANDHCP->setAccessibleName(dhcp->title());
    (new QVBoxLayout(dhcp))->addWidget(cmbLANDHCP);

    frmPassword = new QGroupBox(tr(" Password"), p);
    frmPassword->setObjectName(QStringLiteral("frmPassword"));
    Label14 = NewLabel(frmPassword, QStringLiteral("Label14"),
                       tr("Click here to change the password."), 0, 0, 0, 0);
    Label14->setWordWrap(true);
    Label16 = NewLink(frmPassword, QStringLiteral("Label16"), tr("here"), 0, 0, 0, 0,
                      LinkLabel::Hover::None, [this] { ShowStep(kPagePassword, true); });
    Label16->setAccessibleName(tr("Change the password"));
    auto* password = new QVBoxLayout(frmPassword);
    password->setSpacing(2);
    password->addWidget(Label14);
    password->addWidget(Label16, 0, Qt::AlignLeft);

    auto* reset = new QGroupBox(tr("Factory Default"), p);
    reset->setObjectName(ArrayName("Frame1", 0));
    Frame1.add(0, reset);
    Label1 = NewLabel(reset, QStringLiteral("Label1"),
                      tr("Click here to reset the appliance to Factory Default."), 0, 0, 0, 0);
    Label1->setWordWrap(true);
    Label11 = NewLink(reset, QStringLiteral("Label11"), tr("here"), 0, 0, 0, 0,
                      LinkLabel::Hover::None, [this] { FactoryReset(); });
    Label11->setAccessibleName(tr("Reset to factory default"));
    auto* resetColumn = new QVBoxLayout(reset);
    resetColumn->setSpacing(2);
    resetColumn->addWidget(Label1);
    resetColumn->addWidget(Label11, 0, Qt::AlignLeft);

    LinkLabel* web =
        NewLink(p, ArrayName("Label5", 1), QString(), 0, 0, 0, 0, LinkLabel::Hover::Underline, {});
    web->setAccessibleName(tr("The appliance's web address"));
    connect(web, &LinkLabel::activated, this, [this, web] { OpenUrl(web->text()); });
    webAddressLink_ = web;
    lblMasterPWorMAC = NewLabel(p, QStringLiteral("lblMasterPWorMAC"), QString(), 0, 0, 0, 0);
    lblMasterPWorMAC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblMasterPWorMAC->setWordWrap(true);
    lblMasterPWorMAC->hide();

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    for (QGroupBox* g : {dhcp, frmPassword, reset})
        g->layout()->setContentsMargins(6, 2, 6, 2);
    right->addWidget(dhcp);
    right->addWidget(frmPassword);
    right->addWidget(reset);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(Frame4, 2);
    columns->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(web, 0, Qt::AlignLeft | Qt::AlignVCenter);
    bottom->addWidget(lblMasterPWorMAC, 1);
    p->body()->setContentsMargins(0, 0, 0, 0);
    p->body()->setSpacing(0);
    p->body()->addLayout(columns, 1);
    p->body()->addLayout(bottom);
}

void SetupWindow::BuildNavBar()
{
    picNav = new QWidget(this);
    picNav->setObjectName(QStringLiteral("picNav"));
    picNav->setProperty("isPictureBox", true);
    navLine_ = new QFrame(picNav);
    navLine_->setFrameShape(QFrame::HLine);
    navLine_->setGeometry(0, 0, Tw(kPageWidth), 2);
    const struct {
        int index;
        const char* designer;
        const char* tag;
        int x;
    } buttons[] = {
        // The form's places, those on the right 8 pixels further left: the
        // window's frame takes them, and Save/Reboot was cut off.
        {0, "Help", "100", 8},  {1, "Exit", "25", 8},          {2, "Back", "21", 204},
        {3, "Next", "22", 295}, {4, "Save/Reboot", "26", 386},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.designer), picNav);
        button->setObjectName(ArrayName("cmdNav", b.index));
        SetTag(button, QString::fromLatin1(b.tag));
        button->setGeometry(b.x, 14, 89, 25);
        button->setAutoDefault(false);
        // The form's 8-point buttons: "Save/Reboot" fits the width.
        QFont f = button->font();
        f.setPointSize(8);
        button->setFont(f);
        if (b.index > 0) {
            const auto action = NavAction(b.index - 1);
            connect(button, &QPushButton::clicked, this, [this, action] { Navigate(action); });
        }
        cmdNav.add(b.index, button);
    }
    cmdNav(0)->hide();
    lblProgress = NewLabel(picNav, QStringLiteral("lblProgress"), QString(), 8, 44, 470, 16);
    lblProgress->hide();
}
