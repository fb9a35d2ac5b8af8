// Building SetupWindow's controls: every page, the navigation bar and the
// address groups, at the form's positions (twips / 15 = pixels where the
// form gives them, the house layout elsewhere). Captions are the designer
// texts; the run-time texts are set by ShowStep and the page logic.
#include "setup_window.h"

#include "link_label.h"
#include "listdelegate.h"
#include "pages/finish_page.h"
#include "pages/password_page.h"
#include "pages/reboot_page.h"
#include "pages/wizard_page.h"
#include "program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Page and window sizes in twips.
constexpr int kPageWidth = 7245;
constexpr int kPageHeight = 4455;

// Address group geometry (pixels): four boxes with three dots in a frame.
constexpr int kBoxWidth = 24;
constexpr int kDotWidth = 6;
constexpr int kGroupHeight = 20;
constexpr int kGroupWidth = 4 * kBoxWidth + 3 * kDotWidth + 4;

constexpr int kFieldX = 130;  // where fields start right of their captions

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

void SetupWindow::BuildAddressGroup(QWidget* parent, int x, int y, int first, const int dots[3],
                                    int frame)
{
    auto* f = new QFrame(parent);
    f->setObjectName(ArrayName("Picture1", frame));
    f->setProperty("isPictureBox", true);
    f->setFrameShape(QFrame::Box);
    f->setGeometry(x, y, kGroupWidth, kGroupHeight);
    SetBackColor(f, kWhite);
    Picture1.add(frame, f);
    int bx = 2;
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(f);
        box->setObjectName(ArrayName("txt_ip", first + i));
        box->setFrame(false);
        box->setMaxLength(3);
        box->setText(QStringLiteral("255"));
        box->setAlignment(Qt::AlignCenter);
        box->setGeometry(bx, 2, kBoxWidth, kGroupHeight - 4);
        SetBackColor(box, kWhite);
        box->installEventFilter(this);
        const int index = first + i;
        connect(box, &QLineEdit::textChanged, this, [this, index] { txt_ip_Change(index); });
        txt_ip.add(index, box);
        bx += kBoxWidth;
        if (i < 3) {
            auto* dot = new QLineEdit(f);
            dot->setObjectName(ArrayName("txt_ipdot", dots[i]));
            dot->setFrame(false);
            dot->setText(QStringLiteral("."));
            dot->setAlignment(Qt::AlignCenter);
            dot->setGeometry(bx, 2, kDotWidth, kGroupHeight - 4);
            dot->setFocusPolicy(Qt::NoFocus);
            SetBackColor(dot, kWhite);
            txt_ipdot.add(dots[i], dot);
            bx += kDotWidth;
        }
    }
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
        {1, 1, "Select an Appliance to Configure"},
        {2, 2, "Enter Password"},
        {6, 3, "Enter LAN Parameters"},
        {4, 4, "Enter WAN Parameters"},
        {11, 5, "Enter Ferrylink Parameter"},
        {14, 6, "Enter Harborline Parameters"},
        {3, 7, "Finish"},
        {12, 8, "Advanced Options"},
        {5, 9, "The Appliance is now rebooting"},
        {16, 11, "Enter WAN2 Parameters"},
    };
    passwordPage_ = new PasswordPage(this);
    finishPage_ = new FinishPage(this);
    rebootPage_ = new RebootPage(this);
    for (const auto& t : titles) {
        WizardPage* p = t.page == kPagePassword ? passwordPage_
            : t.page == kPageFinish             ? finishPage_
            : t.page == kPageReboot             ? rebootPage_
                                    : new WizardPage(t.page, ArrayName("lblStep", t.index),
                                                     QString::fromLatin1(t.text), this);
        p->setGeometry(0, 0, Tw(kPageWidth), Tw(kPageHeight));
        p->hide();
        connect(p, &WizardPage::aboutRequested, this, &SetupWindow::ShowAbout);
        picStep.add(t.page, p);
        titleIndex_[t.index] = p;
    }
    BuildPage1(picStep(1));
    BuildPage3(picStep(3));
    BuildPage4(picStep(4));
    BuildPage5(picStep(5));
    BuildPage6(picStep(6));
    BuildPage8(picStep(8));
    BuildPage11(picStep(11));
    // Hidden pages are laid out now, so that every control has its place
    // before its page is first shown.
    for (const auto& [page, p] : picStep)
        p->layout()->activate();
    BuildNavBar();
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
}

void SetupWindow::BuildPage1(QWidget* p)
{
    lblStep.add(
        8, NewLabel(p, ArrayName("lblStep", 8), QStringLiteral("MAC Address"), 12, 48, 110, 14));
    lblStep.add(9,
                NewLabel(p, ArrayName("lblStep", 9), QStringLiteral("Product"), 124, 48, 120, 14));
    lblStep.add(
        10, NewLabel(p, ArrayName("lblStep", 10), QStringLiteral("Device Name"), 262, 48, 120, 14));
    NewLabel(p, QStringLiteral("lblFirmwareHeading"), tr("Firmware"), 400, 48, 70, 14);
    List1 = new QListWidget(p);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(10, 64, 463, 150);
    List1->setSortingEnabled(true);
    List1->setItemDelegate(new TabStopDelegate(List1));
    List1->viewport()->installEventFilter(this);
    lblStep.add(7,
                NewLabel(p, ArrayName("lblStep", 7),
                         QStringLiteral("(Click Next if there is only one appliance listed)"), 10,
                         216, 300, 14));
    cmdSearch = new QPushButton(QStringLiteral("Search"), p);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setGeometry(10, 236, 75, 23);
    Label7 = NewLabel(p, QStringLiteral("Label7"),
                      QStringLiteral("Refreshes the list of appliances"), 92, 240, 190, 14);
    Label15 = NewLabel(p, QStringLiteral("Label15"), QStringLiteral("Selected:"), 300, 240, 55, 14);
    txtSelectedAppliance = NewTextBox(p, QStringLiteral("txtSelectedAppliance"), 356, 236, 117, 21);
    txtSelectedAppliance->setReadOnly(true);
    txtSelectedAppliance->setText(QStringLiteral("-"));
    prgSearch = new QProgressBar(p);
    prgSearch->setObjectName(QStringLiteral("prgSearch"));
    prgSearch->setGeometry(10, 264, 463, 12);
    prgSearch->setTextVisible(false);
    prgSearch->setRange(0, 100);
    prgSearch->hide();
    // Over the progress bar, which is shown only while a search runs (and
    // the status is hidden then): room for two lines.
    lblSearchStatus = NewLabel(p, QStringLiteral("lblSearchStatus"), QString(), 10, 262, 463, 32);
    lblSearchStatus->setWordWrap(true);
    lblSearchStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSearchStatus->hide();
}

void SetupWindow::BuildPage3(QWidget* p)
{
    lblDeviceName = NewLabel(p, QStringLiteral("lblDeviceName"),
                             QStringLiteral("Device Name (optional)"), 20, 62, 140, 16);
    auto* frame = new QFrame(p);
    frame->setObjectName(ArrayName("Picture1", 8));
    frame->setProperty("isPictureBox", true);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(kFieldX + 30, 58, 200, 24);
    SetBackColor(frame, kWhite);
    Picture1.add(8, frame);
    QLineEdit* name = NewTextBox(frame, ArrayName("txtDeviceName", 0), 2, 2, 196, 20);
    name->setFrame(false);
    txtDeviceName.add(0, name);

    lblLanAddress = NewLabel(p, QStringLiteral("lblLanAddress"), QStringLiteral("IP Address:"), 20,
                             98, 130, 16);
    const int lanDots[] = {3, 4, 5};
    BuildAddressGroup(p, kFieldX + 30, 96, 4, lanDots, 1);
    lblLanMask =
        NewLabel(p, QStringLiteral("lblLanMask"), QStringLiteral("Subnet Mask:"), 20, 126, 130, 16);
    const int maskDots[] = {6, 7, 8};
    BuildAddressGroup(p, kFieldX + 30, 124, 8, maskDots, 2);

    lblLAN = NewLabel(p, QStringLiteral("lblLAN"), QString(), 20, 162, 440, 70);
    lblLAN->setWordWrap(true);
    lblAdvanced = NewLink(p, QStringLiteral("lblAdvanced"), QStringLiteral("Advanced Options"), 20,
                          250, 160, 16, LinkLabel::Hover::Bold, [this] { lblAdvanced_Click(); });
}

void SetupWindow::BuildPage4(QWidget* p)
{
    auto* frame = new QGroupBox(QStringLiteral("WAN Settings"), p);
    frame->setObjectName(ArrayName("Frame2", 0));
    frame->setGeometry(10, 44, 463, 240);
    Frame2.add(0, frame);
    const char* captions[] = {
        "Mode:", "IP Address:", "Subnet Mask:", "Gateway:", "User Name:", "Password:"};
    for (int i = 0; i < 6; ++i)
        lblWanField.add(i,
                        NewLabel(frame, ArrayName("lblWanField", i),
                                 QString::fromLatin1(captions[i]), 16, 28 + 30 * i, 110, 16));
    cmbMode.add(0, NewCombo(frame, ArrayName("cmbMode", 0), kFieldX, 24, 120));
    const int ipDots[] = {9, 10, 11};
    BuildAddressGroup(frame, kFieldX, 56, 12, ipDots, 3);
    const int maskDots[] = {12, 13, 14};
    BuildAddressGroup(frame, kFieldX, 86, 16, maskDots, 4);
    const int gwDots[] = {15, 16, 17};
    BuildAddressGroup(frame, kFieldX, 116, 20, gwDots, 5);
    Text2.add(0, NewTextBox(frame, ArrayName("Text2", 0), kFieldX, 146, 180, 21));
    Text2.add(1, NewTextBox(frame, ArrayName("Text2", 1), kFieldX, 176, 180, 21));
    Text2(1)->setEchoMode(QLineEdit::Password);
    // Any change of the selection is the list's Click, also one made by code.
    connect(cmbMode(0), &QComboBox::currentIndexChanged, this, [this] { cmbMode_Click(0); });
}

void SetupWindow::BuildPage5(QWidget* p)
{
    frmFL = new QGroupBox(QStringLiteral("Ferrylink"), p);
    frmFL->setObjectName(QStringLiteral("frmFL"));
    frmFL->setGeometry(10, 44, 463, 240);
    lblFLAddress = NewLabel(frmFL, QStringLiteral("lblFLAddress"),
                            QStringLiteral("Ferrylink Server IP address:"), 16, 30, 180, 16);
    const int dots[] = {0, 1, 2};
    BuildAddressGroup(frmFL, 200, 28, 0, dots, 0);
    txtFLServerDNS = NewTextBox(frmFL, QStringLiteral("txtFLServerDNS"), 200, 28, 200, 21);
    txtFLServerDNS->setText(QStringLiteral("<dns name>"));
    cmdIP_DNS_FL = new QPushButton(QStringLiteral("IP"), frmFL);
    cmdIP_DNS_FL->setObjectName(QStringLiteral("cmdIP_DNS_FL"));
    cmdIP_DNS_FL->setGeometry(410, 27, 40, 23);
    // The form starts in host-name mode (its toggle reads "IP").
    Picture1(0)->hide();
    connect(cmdIP_DNS_FL, &QPushButton::clicked, this,
            [this] { cmdIP_DNS_Click(AddressEntry::Ferrylink); });
    lblFL = NewLabel(frmFL, QStringLiteral("lblFL"), QString(), 16, 70, 430, 150);
    lblFL->setWordWrap(true);
    lblFL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void SetupWindow::BuildPage6(QWidget* p)
{
    // Its border is removed at load and it moves down by 500 twips then.
    Frame6 = new QGroupBox(p);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setGeometry(10, 10, 463, 250);
    lblHL2 = NewLabel(p, QStringLiteral("lblHL2"), QString(), 14, 40, 460, 16);
    lblHLAddress = NewLabel(Frame6, QStringLiteral("lblHLAddress"),
                            QStringLiteral("Harborline Address:"), 6, 12, 180, 16);
    const int hlDots[] = {18, 19, 20};
    BuildAddressGroup(Frame6, 190, 10, 24, hlDots, 6);
    txtHLServerDNS = NewTextBox(Frame6, QStringLiteral("txtHLServerDNS"), 190, 10, 200, 21);
    txtHLServerDNS->setText(QStringLiteral("<dns name>"));
    cmdIP_DNS_HL = new QPushButton(QStringLiteral("IP"), Frame6);
    cmdIP_DNS_HL->setObjectName(QStringLiteral("cmdIP_DNS_HL"));
    cmdIP_DNS_HL->setGeometry(400, 9, 40, 23);
    Picture1(6)->hide();
    Label12 = NewLabel(Frame6, QStringLiteral("Label12"), QStringLiteral("Domain Token:"), 6, 42,
                       180, 16);
    txtHLDomainID = NewTextBox(Frame6, QStringLiteral("txtHLDomainID"), 190, 40, 200, 21);
    Label13 = NewLabel(Frame6, QStringLiteral("Label13"), QStringLiteral("Appliance Name:"), 6, 72,
                       180, 16);
    txtHLClientID = NewTextBox(Frame6, QStringLiteral("txtHLClientID"), 190, 70, 200, 21);
    lblWebProxyAddress = NewLabel(Frame6, QStringLiteral("lblWebProxyAddress"),
                                  QStringLiteral("Web-Proxy IP address:"), 6, 110, 180, 16);
    const int proxyDots[] = {30, 31, 32};
    BuildAddressGroup(Frame6, 190, 108, 28, proxyDots, 12);
    txtWebProxyDNS = NewTextBox(Frame6, QStringLiteral("txtWebProxyDNS"), 190, 108, 200, 21);
    txtWebProxyDNS->setText(QStringLiteral("<dns name>"));
    cmdIP_DNS_WebProxy = new QPushButton(QStringLiteral("IP"), Frame6);
    cmdIP_DNS_WebProxy->setObjectName(QStringLiteral("cmdIP_DNS_WebProxy"));
    cmdIP_DNS_WebProxy->setGeometry(400, 107, 40, 23);
    Picture1(12)->hide();
    lblWebProxyAccount = NewLabel(Frame6, QStringLiteral("lblWebProxyAccount"),
                                  QStringLiteral("Web-Proxy Account:"), 6, 140, 180, 16);
    txtWebProxyAccount =
        NewTextBox(Frame6, QStringLiteral("txtWebProxyAccount"), 190, 138, 200, 21);
    lblWebProxyPassword = NewLabel(Frame6, QStringLiteral("lblWebProxyPassword"),
                                   QStringLiteral("Web-Proxy Password:"), 6, 170, 180, 16);
    txtWebproxyPassword =
        NewTextBox(Frame6, QStringLiteral("txtWebproxyPassword"), 190, 168, 200, 21);
    txtWebproxyPassword->setEchoMode(QLineEdit::Password);
    txtWebproxyPassword->installEventFilter(this);
    connect(cmdIP_DNS_HL, &QPushButton::clicked, this,
            [this] { cmdIP_DNS_Click(AddressEntry::Harborline); });
    connect(cmdIP_DNS_WebProxy, &QPushButton::clicked, this,
            [this] { cmdIP_DNS_Click(AddressEntry::WebProxy); });
    lblHL = NewLabel(Frame6, QStringLiteral("lblHL"), QString(), 6, 200, 450, 30);
    lblHL->setWordWrap(true);
}

void SetupWindow::BuildPage8(QWidget* p)
{
    // Beside the title, where a long firmware text (a build number, the
    // kind) has room; the column on the right has 150 pixels.
    lblStep.add(
        13, NewLabel(p, ArrayName("lblStep", 13), QStringLiteral("Firmware:"), 170, 18, 205, 16));
    lblStep(13)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    picStep(kPageAdvanced)->AddBesideTitle(lblStep(13));
    Frame4 = new QGroupBox(QStringLiteral("DNS on LAN"), p);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(8, 38, 310, 224);
    Frame5 = new QGroupBox(QStringLiteral("Master DNS"), Frame4);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setGeometry(6, 14, 298, 86);
    const int x = 112;
    lblDnsField.add(
        0,
        NewLabel(Frame5, ArrayName("lblDnsField", 0), QStringLiteral("Server:"), 6, 18, 100, 16));
    const int masterDots[] = {39, 40, 41};
    BuildAddressGroup(Frame5, x - 6, 16, 32, masterDots, 13);
    lblDnsField.add(
        1,
        NewLabel(Frame5, ArrayName("lblDnsField", 1), QStringLiteral("Domain:"), 6, 40, 100, 16));
    txtDNSDomain = NewTextBox(Frame5, QStringLiteral("txtDNSDomain"), x - 6, 38, 180, 20);
    lblDnsField.add(
        2,
        NewLabel(Frame5, ArrayName("lblDnsField", 2), QStringLiteral("Subnet:"), 6, 62, 100, 16));
    txtDNSSubnet = NewTextBox(Frame5, QStringLiteral("txtDNSSubnet"), x - 6, 60, 180, 20);

    const char* captions[] = {
        "Use ISP DNS:", "Primary DNS:", "Secondary DNS:", "DNS Access:", "DNS Proxy:"};
    for (int i = 0; i < 5; ++i)
        lblDnsField.add(3 + i,
                        NewLabel(Frame4, ArrayName("lblDnsField", 3 + i),
                                 QString::fromLatin1(captions[i]), 12, 106 + 24 * i, 100, 16));
    cmbDNSUseISP = NewCombo(Frame4, QStringLiteral("cmbDNSUseISP"), x, 102, 80);
    const int primaryDots[] = {42, 43, 44};
    BuildAddressGroup(Frame4, x, 128, 36, primaryDots, 14);
    const int secondaryDots[] = {45, 46, 47};
    BuildAddressGroup(Frame4, x, 152, 40, secondaryDots, 15);
    cmbDNSAccess = NewCombo(Frame4, QStringLiteral("cmbDNSAccess"), x, 174, 180);
    cmbDNSProxy = NewCombo(Frame4, QStringLiteral("cmbDNSProxy"), x, 198, 100);

    auto* dhcp = new QGroupBox(QStringLiteral("DHCP on LAN"), p);
    dhcp->setObjectName(ArrayName("Frame1", 1));
    dhcp->setGeometry(325, 62, 150, 50);
    Frame1.add(1, dhcp);
    cmbLANDHCP = NewCombo(dhcp, QStringLiteral("cmbLANDHCP"), 8, 20, 134);

    frmPassword = new QGroupBox(QStringLiteral(" Password"), p);
    frmPassword->setObjectName(QStringLiteral("frmPassword"));
    frmPassword->setGeometry(325, 116, 150, 66);
    Label14 = NewLabel(frmPassword, QStringLiteral("Label14"),
                       QStringLiteral("Click here to change the password."), 8, 18, 136, 30);
    Label14->setWordWrap(true);
    Label16 = NewLink(frmPassword, QStringLiteral("Label16"), QStringLiteral("here"), 8, 46, 40, 14,
                      LinkLabel::Hover::None, [this] { ShowStep(kPagePassword, true); });
    Label16->setAccessibleName(tr("Change the password"));

    auto* reset = new QGroupBox(QStringLiteral("Factory Default"), p);
    reset->setObjectName(ArrayName("Frame1", 0));
    reset->setGeometry(325, 186, 150, 76);
    Frame1.add(0, reset);
    Label1 = NewLabel(reset, QStringLiteral("Label1"),
                      QStringLiteral("Click here to reset the appliance to Factory Default."), 8,
                      18, 136, 40);
    Label1->setWordWrap(true);
    Label11 = NewLink(reset, QStringLiteral("Label11"), QStringLiteral("here"), 8, 58, 40, 14,
                      LinkLabel::Hover::None, [this] { FactoryReset(); });
    Label11->setAccessibleName(tr("Reset to factory default"));

    LinkLabel* web = NewLink(p, ArrayName("Label5", 1), QString(), 10, 270, 150, 16,
                             LinkLabel::Hover::Underline, {});
    web->setAccessibleName(tr("The appliance's web address"));
    connect(web, &LinkLabel::activated, this, [this, web] { OpenUrl(web->text()); });
    webAddressLink_ = web;
    // Two lines where the longest status needs them.
    lblMasterPWorMAC =
        NewLabel(p, QStringLiteral("lblMasterPWorMAC"), QString(), 165, 263, 310, 30);
    lblMasterPWorMAC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblMasterPWorMAC->setWordWrap(true);
    lblMasterPWorMAC->hide();
}

void SetupWindow::BuildPage11(QWidget* p)
{
    auto* frame = new QGroupBox(QStringLiteral("WAN2 Settings"), p);
    frame->setObjectName(ArrayName("Frame2", 2));
    frame->setGeometry(10, 44, 463, 248);
    Frame2.add(2, frame);
    const char* captions[] = {"Mode:", "IP Address:", "Subnet Mask:", "Gateway:"};
    for (int i = 0; i < 4; ++i)
        lblWan2Field.add(i,
                         NewLabel(frame, ArrayName("lblWan2Field", i),
                                  QString::fromLatin1(captions[i]), 16, 26 + 26 * i, 110, 16));
    cmbMode.add(2, NewCombo(frame, ArrayName("cmbMode", 2), kFieldX, 22, 120));
    const int ipDots[] = {27, 28, 29};
    BuildAddressGroup(frame, kFieldX, 50, 65, ipDots, 11);
    const int maskDots[] = {24, 25, 26};
    BuildAddressGroup(frame, kFieldX, 76, 69, maskDots, 9);
    const int gwDots[] = {21, 22, 23};
    BuildAddressGroup(frame, kFieldX, 102, 73, gwDots, 10);
    lbl_UserName_PIN = NewLabel(frame, QStringLiteral("lbl_UserName_PIN"),
                                QStringLiteral("User Name:"), 16, 134, 110, 16);
    lbl_Password_APN = NewLabel(frame, QStringLiteral("lbl_Password_APN"),
                                QStringLiteral("Password:"), 16, 160, 110, 16);
    lblWan2Field.add(4,
                     NewLabel(frame, ArrayName("lblWan2Field", 4), QStringLiteral("Wi-Fi SSID:"),
                              16, 186, 110, 16));
    lblWan2Field.add(5,
                     NewLabel(frame, ArrayName("lblWan2Field", 5), QStringLiteral("Wi-Fi Key:"), 16,
                              212, 110, 16));
    for (int i = 2; i <= 5; ++i)
        Text2.add(i,
                  NewTextBox(frame, ArrayName("Text2", i), kFieldX, 132 + 26 * (i - 2), 180, 21));
    // The SIM PIN and the Wi-Fi key are masked while not being edited.
    for (int i : {2, 5}) {
        Text2(i)->setEchoMode(QLineEdit::Password);
        Text2(i)->installEventFilter(this);
    }
    connect(cmbMode(2), &QComboBox::currentIndexChanged, this, [this] { cmbMode_Click(2); });
}

void SetupWindow::BuildNavBar()
{
    picNav = new QWidget(this);
    picNav->setObjectName(QStringLiteral("picNav"));
    picNav->setProperty("isPictureBox", true);
    auto* line = new QFrame(picNav);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(0, 0, Tw(kPageWidth), 2);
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
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] { cmdNav_Click(index); });
        cmdNav.add(b.index, button);
    }
    cmdNav(0)->hide();
    lblProgress = NewLabel(picNav, QStringLiteral("lblProgress"), QString(), 8, 44, 470, 16);
    lblProgress->hide();
}
