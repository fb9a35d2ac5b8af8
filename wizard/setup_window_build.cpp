// Building SetupWindow's controls: every page, the navigation bar and the
// address groups, at the form's positions (twips / 15 = pixels where the
// form gives them, the house layout elsewhere). Captions are the designer
// texts; the run-time texts are set by ShowStep and the page logic.
#include "setup_window.h"

#include "address_edit.h"
#include "link_label.h"
#include "pages/advanced_page.h"
#include "pages/appliance_list_page.h"
#include "pages/finish_page.h"
#include "pages/lan_page.h"
#include "pages/password_page.h"
#include "pages/reboot_page.h"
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
    appliancePage_ = new ApplianceListPage(pages_);
    passwordPage_ = new PasswordPage(pages_);
    finishPage_ = new FinishPage(pages_);
    rebootPage_ = new RebootPage(pages_);
    lanPage_ = new LanSettingsPage(pages_);
    advancedPage_ = new AdvancedOptionsPage(pages_);
    for (const auto& t : titles) {
        WizardPage* p = t.page == kPageSelect ? appliancePage_
            : t.page == kPagePassword         ? passwordPage_
            : t.page == kPageLan              ? lanPage_
            : t.page == kPageAdvanced         ? advancedPage_
            : t.page == kPageFinish           ? finishPage_
            : t.page == kPageReboot
            ? rebootPage_
            : new WizardPage(t.page, ArrayName("lblStep", t.index), tr(t.text), pages_);
        p->setGeometry(0, 0, Tw(kPageWidth), Tw(kPageHeight));
        pages_->addWidget(p);
        connect(p, &WizardPage::aboutRequested, this, &SetupWindow::ShowAbout);
        picStep.add(t.page, p);
        titleIndex_[t.index] = p;
    }
    BuildPage4(picStep(4));
    BuildPage5(picStep(5));
    BuildPage6(picStep(6));
    BuildPage11(picStep(11));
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
    for (AddressEdit* group : lanPage_->addressGroups())
        AddAddressGroup(group);
    connect(lanPage_, &LanSettingsPage::advancedRequested, this, [this] {
        Action running(this);
        OpenAdvancedPage();
    });
    for (AddressEdit* group : advancedPage_->addressGroups())
        AddAddressGroup(group);
    connect(advancedPage_, &AdvancedOptionsPage::passwordChangeRequested, this, [this] {
        Action running(this);
        ShowStep(kPagePassword, true);
    });
    connect(advancedPage_, &AdvancedOptionsPage::factoryResetRequested, this, [this] {
        Action running(this);
        FactoryReset();
    });
    connect(advancedPage_, &AdvancedOptionsPage::webAddressActivated, this,
            [this](const QString& url) { OpenUrl(url); });
}

namespace {

// The toggle between address and host name: as narrow as its caption.
void FitToggle(QPushButton* button)
{
    const QFontMetrics fm = button->fontMetrics();
    button->setFixedWidth(std::max(fm.horizontalAdvance(QStringLiteral("DNS")),
                                   fm.horizontalAdvance(QStringLiteral("IP"))) +
                          24);
}

// An address group and the host-name box that takes its place (the
// toggle shows one of them), in one cell.
QWidget* OneOf(QWidget* a, QWidget* b)
{
    auto* cell = new QWidget;
    auto* stack = new QGridLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(a, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    stack->addWidget(b, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return cell;
}

}  // namespace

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

void SetupWindow::BuildPage4(WizardPage* p)
{
    auto* frame = new QGroupBox(tr("WAN Settings"), p);
    frame->setObjectName(ArrayName("Frame2", 0));
    Frame2.add(0, frame);
    const char* captions[] = {QT_TR_NOOP("Mode:"),        QT_TR_NOOP("IP Address:"),
                              QT_TR_NOOP("Subnet Mask:"), QT_TR_NOOP("Gateway:"),
                              QT_TR_NOOP("User Name:"),   QT_TR_NOOP("Password:")};
    for (int i = 0; i < 6; ++i)
        lblWanField.add(i,
                        NewLabel(frame, ArrayName("lblWanField", i), tr(captions[i]), 0, 0, 0, 0));
    cmbMode.add(0, NewCombo(frame, ArrayName("cmbMode", 0), 0, 0, 0));
    cmbMode(0)->setMinimumWidth(120);
    Text2.add(0, NewTextBox(frame, ArrayName("Text2", 0), 0, 0, 0, 0));
    Text2.add(1, NewTextBox(frame, ArrayName("Text2", 1), 0, 0, 0, 0));
    Text2(1)->setEchoMode(QLineEdit::Password);
    for (int i : {0, 1})
        Text2(i)->setMinimumWidth(180);
    auto* grid = FieldGrid(frame);
    grid->setContentsMargins(14, 10, 8, 10);
    grid->setVerticalSpacing(8);
    AddRow(grid, 0, lblWanField(0), cmbMode(0));
    AddRow(grid, 1, lblWanField(1), NewAddress(3, 12, {9, 10, 11}, lblWanField(1)->text()));
    AddRow(grid, 2, lblWanField(2), NewAddress(4, 16, {12, 13, 14}, lblWanField(2)->text()));
    AddRow(grid, 3, lblWanField(3), NewAddress(5, 20, {15, 16, 17}, lblWanField(3)->text()));
    for (int i = 1; i <= 3; ++i)
        lblWanField(i)->setBuddy(txt_ip(12 + 4 * (i - 1)));
    AddRow(grid, 4, lblWanField(4), Text2(0));
    AddRow(grid, 5, lblWanField(5), Text2(1));
    grid->setRowStretch(6, 1);
    p->body()->addWidget(frame, 1);
    // Any change of the selection counts, also one made by code.
    connect(cmbMode(0), &QComboBox::currentIndexChanged, this, [this] { ModeChosen(0); });
}

void SetupWindow::BuildPage5(WizardPage* p)
{
    frmFL = new QGroupBox(tr("Ferrylink"), p);
    frmFL->setObjectName(QStringLiteral("frmFL"));
    lblFLAddress = NewLabel(frmFL, QStringLiteral("lblFLAddress"),
                            tr("Ferrylink Server IP address:"), 0, 0, 0, 0);
    AddressEdit* boxes = NewAddress(0, 0, {0, 1, 2}, lblFLAddress->text());
    txtFLServerDNS = NewTextBox(frmFL, QStringLiteral("txtFLServerDNS"), 0, 0, 0, 0);
    txtFLServerDNS->setText(QStringLiteral("<dns name>"));
    txtFLServerDNS->setMinimumWidth(160);
    cmdIP_DNS_FL = new QPushButton(tr("IP"), frmFL);
    cmdIP_DNS_FL->setObjectName(QStringLiteral("cmdIP_DNS_FL"));
    FitToggle(cmdIP_DNS_FL);
    cmdIP_DNS_FL->setAccessibleName(tr("Enter the Ferrylink server as address or name"));
    // The form starts in host-name mode (its toggle reads "IP").
    boxes->hide();
    connect(cmdIP_DNS_FL, &QPushButton::clicked, this,
            [this] { SwitchAddressEntry(AddressEntry::Ferrylink); });
    lblFL = NewLabel(frmFL, QStringLiteral("lblFL"), QString(), 0, 0, 0, 0);
    lblFL->setWordWrap(true);
    lblFL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* grid = FieldGrid(frmFL);
    grid->setContentsMargins(14, 12, 8, 10);
    AddRow(grid, 0, lblFLAddress, OneOf(boxes, txtFLServerDNS), cmdIP_DNS_FL);
    lblFLAddress->setBuddy(txtFLServerDNS);
    txtFLServerDNS->setAccessibleName(lblFLAddress->text());
    grid->addWidget(lblFL, 1, 0, 1, 4);
    grid->setRowStretch(2, 1);
    p->body()->addWidget(frmFL, 1);
}

void SetupWindow::BuildPage6(WizardPage* p)
{
    lblHL2 = NewLabel(p, QStringLiteral("lblHL2"), QString(), 0, 0, 0, 0);
    lblHL2->setWordWrap(true);
    // Borderless (Load): the fields stand under the hint.
    Frame6 = new QGroupBox(p);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    lblHLAddress =
        NewLabel(Frame6, QStringLiteral("lblHLAddress"), tr("Harborline Address:"), 0, 0, 0, 0);
    AddressEdit* hlBoxes = NewAddress(6, 24, {18, 19, 20}, lblHLAddress->text());
    txtHLServerDNS = NewTextBox(Frame6, QStringLiteral("txtHLServerDNS"), 0, 0, 0, 0);
    txtHLServerDNS->setText(QStringLiteral("<dns name>"));
    cmdIP_DNS_HL = new QPushButton(tr("IP"), Frame6);
    cmdIP_DNS_HL->setObjectName(QStringLiteral("cmdIP_DNS_HL"));
    FitToggle(cmdIP_DNS_HL);
    cmdIP_DNS_HL->setAccessibleName(tr("Enter the Harborline server as address or name"));
    hlBoxes->hide();
    Label12 = NewLabel(Frame6, QStringLiteral("Label12"), tr("Domain Token:"), 0, 0, 0, 0);
    txtHLDomainID = NewTextBox(Frame6, QStringLiteral("txtHLDomainID"), 0, 0, 0, 0);
    Label13 = NewLabel(Frame6, QStringLiteral("Label13"), tr("Appliance Name:"), 0, 0, 0, 0);
    txtHLClientID = NewTextBox(Frame6, QStringLiteral("txtHLClientID"), 0, 0, 0, 0);
    lblWebProxyAddress = NewLabel(Frame6, QStringLiteral("lblWebProxyAddress"),
                                  tr("Web-Proxy IP address:"), 0, 0, 0, 0);
    AddressEdit* proxyBoxes = NewAddress(12, 28, {30, 31, 32}, lblWebProxyAddress->text());
    txtWebProxyDNS = NewTextBox(Frame6, QStringLiteral("txtWebProxyDNS"), 0, 0, 0, 0);
    txtWebProxyDNS->setText(QStringLiteral("<dns name>"));
    cmdIP_DNS_WebProxy = new QPushButton(tr("IP"), Frame6);
    cmdIP_DNS_WebProxy->setObjectName(QStringLiteral("cmdIP_DNS_WebProxy"));
    FitToggle(cmdIP_DNS_WebProxy);
    cmdIP_DNS_WebProxy->setAccessibleName(tr("Enter the web proxy as address or name"));
    proxyBoxes->hide();
    lblWebProxyAccount = NewLabel(Frame6, QStringLiteral("lblWebProxyAccount"),
                                  tr("Web-Proxy Account:"), 0, 0, 0, 0);
    txtWebProxyAccount = NewTextBox(Frame6, QStringLiteral("txtWebProxyAccount"), 0, 0, 0, 0);
    lblWebProxyPassword = NewLabel(Frame6, QStringLiteral("lblWebProxyPassword"),
                                   tr("Web-Proxy Password:"), 0, 0, 0, 0);
    txtWebproxyPassword = NewTextBox(Frame6, QStringLiteral("txtWebproxyPassword"), 0, 0, 0, 0);
    txtWebproxyPassword->setEchoMode(QLineEdit::Password);
    txtWebproxyPassword->installEventFilter(this);
    for (QLineEdit* e : {txtHLServerDNS, txtHLDomainID, txtHLClientID, txtWebProxyDNS,
                         txtWebProxyAccount, txtWebproxyPassword})
        e->setMinimumWidth(160);
    connect(cmdIP_DNS_HL, &QPushButton::clicked, this,
            [this] { SwitchAddressEntry(AddressEntry::Harborline); });
    connect(cmdIP_DNS_WebProxy, &QPushButton::clicked, this,
            [this] { SwitchAddressEntry(AddressEntry::WebProxy); });
    lblHL = NewLabel(Frame6, QStringLiteral("lblHL"), QString(), 0, 0, 0, 0);
    lblHL->setWordWrap(true);
    auto* grid = FieldGrid(Frame6);
    grid->setContentsMargins(6, 4, 8, 4);
    AddRow(grid, 0, lblHLAddress, OneOf(hlBoxes, txtHLServerDNS), cmdIP_DNS_HL);
    lblHLAddress->setBuddy(txtHLServerDNS);
    txtHLServerDNS->setAccessibleName(lblHLAddress->text());
    AddRow(grid, 1, Label12, txtHLDomainID);
    AddRow(grid, 2, Label13, txtHLClientID);
    grid->setRowMinimumHeight(3, 6);
    AddRow(grid, 4, lblWebProxyAddress, OneOf(proxyBoxes, txtWebProxyDNS), cmdIP_DNS_WebProxy);
    lblWebProxyAddress->setBuddy(txtWebProxyDNS);
    txtWebProxyDNS->setAccessibleName(lblWebProxyAddress->text());
    AddRow(grid, 5, lblWebProxyAccount, txtWebProxyAccount);
    AddRow(grid, 6, lblWebProxyPassword, txtWebproxyPassword);
    grid->addWidget(lblHL, 7, 0, 1, 4);
    p->body()->setSpacing(2);
    p->body()->addWidget(lblHL2);
    p->body()->addWidget(Frame6, 1);
}

void SetupWindow::BuildPage11(WizardPage* p)
{
    auto* frame = new QGroupBox(tr("WAN2 Settings"), p);
    frame->setObjectName(ArrayName("Frame2", 2));
    Frame2.add(2, frame);
    const char* captions[] = {QT_TR_NOOP("Mode:"), QT_TR_NOOP("IP Address:"),
                              QT_TR_NOOP("Subnet Mask:"), QT_TR_NOOP("Gateway:")};
    for (int i = 0; i < 4; ++i)
        lblWan2Field.add(
            i, NewLabel(frame, ArrayName("lblWan2Field", i), tr(captions[i]), 0, 0, 0, 0));
    cmbMode.add(2, NewCombo(frame, ArrayName("cmbMode", 2), 0, 0, 0));
    cmbMode(2)->setMinimumWidth(120);
    lbl_UserName_PIN =
        NewLabel(frame, QStringLiteral("lbl_UserName_PIN"), tr("User Name:"), 0, 0, 0, 0);
    lbl_Password_APN =
        NewLabel(frame, QStringLiteral("lbl_Password_APN"), tr("Password:"), 0, 0, 0, 0);
    lblWan2Field.add(4,
                     NewLabel(frame, ArrayName("lblWan2Field", 4), tr("Wi-Fi SSID:"), 0, 0, 0, 0));
    lblWan2Field.add(5,
                     NewLabel(frame, ArrayName("lblWan2Field", 5), tr("Wi-Fi Key:"), 0, 0, 0, 0));
    // Eight rows: no taller than their text needs.
    Compact(cmbMode(2));
    for (int i = 2; i <= 5; ++i) {
        Text2.add(i, NewTextBox(frame, ArrayName("Text2", i), 0, 0, 0, 0));
        Text2(i)->setMinimumWidth(180);
        Compact(Text2(i));
    }
    // The SIM PIN and the Wi-Fi key are masked while not being edited.
    for (int i : {2, 5}) {
        Text2(i)->setEchoMode(QLineEdit::Password);
        Text2(i)->installEventFilter(this);
    }
    auto* grid = FieldGrid(frame);
    grid->setContentsMargins(14, 4, 8, 4);
    grid->setVerticalSpacing(4);
    AddRow(grid, 0, lblWan2Field(0), cmbMode(2));
    AddRow(grid, 1, lblWan2Field(1),
           Compacted(NewAddress(11, 65, {27, 28, 29}, lblWan2Field(1)->text())));
    AddRow(grid, 2, lblWan2Field(2),
           Compacted(NewAddress(9, 69, {24, 25, 26}, lblWan2Field(2)->text())));
    AddRow(grid, 3, lblWan2Field(3),
           Compacted(NewAddress(10, 73, {21, 22, 23}, lblWan2Field(3)->text())));
    for (int i = 1; i <= 3; ++i)
        lblWan2Field(i)->setBuddy(txt_ip(65 + 4 * (i - 1)));
    AddRow(grid, 4, lbl_UserName_PIN, Text2(2));
    AddRow(grid, 5, lbl_Password_APN, Text2(3));
    AddRow(grid, 6, lblWan2Field(4), Text2(4));
    AddRow(grid, 7, lblWan2Field(5), Text2(5));
    grid->setRowStretch(8, 1);
    p->body()->addWidget(frame, 1);
    connect(cmbMode(2), &QComboBox::currentIndexChanged, this, [this] { ModeChosen(2); });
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
