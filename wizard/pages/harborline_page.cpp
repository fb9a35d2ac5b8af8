// Page 6; see harborline_page.h.
#include "pages/harborline_page.h"

#include "address_edit.h"
#include "controls.h"
#include "logic/navigation.h"
#include "logic/remote_pages.h"
#include "logic/tr.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

HarborlineSettingsPage::HarborlineSettingsPage(QWidget* parent)
    : WizardPage(6, QStringLiteral("lblStep_14"), tr("Enter Harborline Parameters"), parent)
{
    // The hint starts empty; ShowTexts sets its text and visibility for the product kind.
    hint_ = NewLabel(QStringLiteral("lblHL2"), QString(), this);
    hint_->setMouseTracking(true);
    hint_->setWordWrap(true);
    fields_ = new QGroupBox(this);
    fields_->setObjectName(QStringLiteral("Frame6"));
    // The fields stand under the hint, without a border.
    fields_->setFlat(true);
    // The selector names Frame6 alone so the borderless rule does not cascade into the group box's
    // child widgets.
    fields_->setStyleSheet(QStringLiteral("QGroupBox#Frame6 { border: 0px; }"));
    // Moves over a caption reach the page, which clears a link's hover.
    auto caption = [this](const QString& name, const QString& text) {
        QLabel* l = NewLabel(name, text, fields_);
        l->setMouseTracking(true);
        return l;
    };
    // Each plain text field is a white QLineEdit inside fields_, at least 160 pixels wide so short
    // values are not cramped.
    auto textBox = [this](const QString& name) {
        auto* e = new QLineEdit(fields_);
        e->setObjectName(name);
        SetBackColor(e, kWhite);
        e->setMinimumWidth(160);
        return e;
    };
    // The server entry is built inside fields_, so disabling fields_ in ShowUsable greys it along
    // with the other fields.
    server_ = std::make_unique<ServerEntry>(
        fields_, QStringLiteral("lblHLAddress"), tr("Harborline Address:"), 6, 24,
        std::array<int, 3>{18, 19, 20}, QStringLiteral("txtHLServerDNS"),
        QStringLiteral("cmdIP_DNS_HL"), tr("Enter the Harborline server as address or name"));
    tokenCaption_ = caption(QStringLiteral("Label12"), tr("Domain Token:"));
    tokenEdit_ = textBox(QStringLiteral("txtHLDomainID"));
    clientIdCaption_ = caption(QStringLiteral("Label13"), tr("Appliance Name:"));
    clientIdEdit_ = textBox(QStringLiteral("txtHLClientID"));
    proxy_ = std::make_unique<ServerEntry>(
        fields_, QStringLiteral("lblWebProxyAddress"), tr("Web-Proxy IP address:"), 12, 28,
        std::array<int, 3>{30, 31, 32}, QStringLiteral("txtWebProxyDNS"),
        QStringLiteral("cmdIP_DNS_WebProxy"), tr("Enter the web proxy as address or name"));
    // The two proxy captions are kept only as locals, because ShowTexts never retitles them.
    QLabel* accountCaption =
        caption(QStringLiteral("lblWebProxyAccount"), tr("Web-Proxy Account:"));
    proxyAccountEdit_ = textBox(QStringLiteral("txtWebProxyAccount"));
    QLabel* passwordCaption =
        caption(QStringLiteral("lblWebProxyPassword"), tr("Web-Proxy Password:"));
    proxyPasswordEdit_ = textBox(QStringLiteral("txtWebproxyPassword"));
    proxyPasswordEdit_->setEchoMode(QLineEdit::Password);
    // The filter lets eventFilter unmask the password while the box has focus.
    proxyPasswordEdit_->installEventFilter(this);
    connect(server_->toggle(), &QPushButton::clicked, this,
            &HarborlineSettingsPage::serverEntryToggled);
    connect(proxy_->toggle(), &QPushButton::clicked, this,
            &HarborlineSettingsPage::proxyEntryToggled);
    // The service note is made through the caption lambda, so mouse moves over it also reach the
    // page.
    serviceNote_ = caption(QStringLiteral("lblHL"), QString());
    serviceNote_->setWordWrap(true);

    auto* grid = FieldGrid(fields_);
    grid->setContentsMargins(6, 4, 8, 4);
    server_->AddRow(grid, 0);
    AddRow(grid, 1, tokenCaption_, tokenEdit_);
    AddRow(grid, 2, clientIdCaption_, clientIdEdit_);
    // The empty row 3 leaves a 6-pixel gap between the server block and the proxy block.
    grid->setRowMinimumHeight(3, 6);
    proxy_->AddRow(grid, 4);
    AddRow(grid, 5, accountCaption, proxyAccountEdit_);
    AddRow(grid, 6, passwordCaption, proxyPasswordEdit_);
    // The service note spans all four grid columns below the last proxy row.
    grid->addWidget(serviceNote_, 7, 0, 1, 4);
    body()->setSpacing(2);
    body()->addWidget(hint_);
    body()->addWidget(fields_, 1);
    // Tab runs down the form in display order, visiting each entry's host name, address boxes and
    // switch before moving on.
    SetTabOrder({server_->hostName(), server_->boxes(), server_->toggle(), tokenEdit_,
                 clientIdEdit_, proxy_->hostName(), proxy_->boxes(), proxy_->toggle(),
                 proxyAccountEdit_, proxyPasswordEdit_});
}

HarborlineSettingsPage::~HarborlineSettingsPage() = default;

std::array<AddressEdit*, 2> HarborlineSettingsPage::addressGroups() const
{
    // The server's group comes first and the proxy's second; callers index the array in that
    // order.
    return {server_->boxes(), proxy_->boxes()};
}

void HarborlineSettingsPage::ShowTexts(const HarborlineTexts& t)
{
    // Only the title, the server caption, the token and appliance-name captions and the two hints
    // vary with the product kind; the proxy captions stay fixed.
    SetTitle(L1(t.title));
    server_->caption()->setText(L1(t.lblHLAddress));
    tokenCaption_->setText(L1(t.tokenCaption));
    clientIdCaption_->setText(L1(t.Label13));
    serviceNote_->setText(L1(t.lblHL));
    hint_->setText(L1(t.lblHL2));
    // One flag shows or hides both hints together.
    serviceNote_->setVisible(t.hintsVisible);
    hint_->setVisible(t.hintsVisible);
}

void HarborlineSettingsPage::Show(const HarborlineValues& hl)
{
    tokenEdit_->setText(L1(hl.token.text));
    clientIdEdit_->setText(L1(hl.clientId.text));
    proxyAccountEdit_->setText(L1(hl.proxyAccount.text));
    proxyPasswordEdit_->setText(L1(hl.proxyPassword.text));
    proxy_->hostName()->setText(L1(hl.proxy.hostName));
    // Host names and octets are both filled, whichever of the two each entry currently shows.
    server_->hostName()->setText(L1(hl.server.hostName));
    proxy_->boxes()->SetOctets(hl.proxy.boxes);
    server_->boxes()->SetOctets(hl.server.boxes);
}

void HarborlineSettingsPage::ShowUsable(const HlFrame& f)
{
    SetUsable(server_->hostName(), f.server);
    server_->toggle()->setEnabled(f.server);
    SetUsable(tokenEdit_, f.token);
    SetUsable(clientIdEdit_, f.clientId);
    SetUsable(proxy_->hostName(), f.proxy);
    proxy_->toggle()->setEnabled(f.proxy);
    SetUsable(proxyAccountEdit_, f.proxyAccount);
    SetUsable(proxyPasswordEdit_, f.proxyPassword);
    // A false f.frame greys the whole group, whatever the per-field flags say.
    fields_->setEnabled(f.frame);
    // The address boxes follow the same flag as their entry's host name and switch.
    server_->boxes()->SetUsable(f.server);
    proxy_->boxes()->SetUsable(f.proxy);
}

const ServerEntry& HarborlineSettingsPage::Entry(AddressEntry which) const
{
    // Any value other than AddressEntry::WebProxy selects the Harborline server entry.
    return which == AddressEntry::WebProxy ? *proxy_ : *server_;
}

void HarborlineSettingsPage::ShowEntry(AddressEntry which, const AddressEntryView& view)
{
    Entry(which).Show(view);
}

void HarborlineSettingsPage::FocusEntry(AddressEntry which, bool byName)
{
    Entry(which).FocusAfterSwitch(byName);
}

bool HarborlineSettingsPage::Collect(HarborlineValues& hl, const TextCheck& take) const
{
    // Both address groups are copied back first, so hl gets the octets even when a text is refused
    // and false is returned.
    hl.proxy.boxes = proxy_->boxes()->octets();
    hl.server.boxes = server_->boxes()->octets();
    // Each row pairs a box with the field name passed to take and the member of hl that receives
    // the accepted text; the host names come after the four plain fields.
    return TakeTexts(
        {{tokenEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "Domain Token"), &hl.token.text},
         {clientIdEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "Appliance Name"),
          &hl.clientId.text},
         {proxyAccountEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "Web-Proxy Account"),
          &hl.proxyAccount.text},
         {proxyPasswordEdit_, SETWRIGHT_TRANSLATE_NOOP("Setwright", "Web-Proxy Password"),
          &hl.proxyPassword.text},
         {proxy_->hostName(), SETWRIGHT_TRANSLATE_NOOP("Setwright", "Web-Proxy"),
          &hl.proxy.hostName},
         {server_->hostName(), SETWRIGHT_TRANSLATE_NOOP("Setwright", "Harborline Server"),
          &hl.server.hostName}},
        take);
}

bool HarborlineSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The proxy password shows while being edited only.
    if (watched == proxyPasswordEdit_) {
        // The box shows its text in plain characters on FocusIn and masks it again on FocusOut.
        // Any other event leaves the echo mode as it is.
        if (event->type() == QEvent::FocusIn)
            proxyPasswordEdit_->setEchoMode(QLineEdit::Normal);
        else if (event->type() == QEvent::FocusOut)
            proxyPasswordEdit_->setEchoMode(QLineEdit::Password);
    }
    // The event is never consumed here, so the box still receives its focus events.
    return WizardPage::eventFilter(watched, event);
}
