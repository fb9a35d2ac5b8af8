// Page 5; see ferrylink_page.h.
#include "pages/ferrylink_page.h"

#include "address_edit.h"
#include "controls.h"
#include "logic/remote_pages.h"
#include "logic/tr.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Each page passes its number, the object name of its step label and its title to WizardPage, and
// lays its own widgets out in body().
FerrylinkSettingsPage::FerrylinkSettingsPage(QWidget* parent)
    : WizardPage(5, QStringLiteral("lblStep_11"), tr("Enter Ferrylink Parameter"), parent)
{
    frame_ = new QGroupBox(tr("Ferrylink"), this);
    frame_->setObjectName(QStringLiteral("frmFL"));
    // The caption, host-name box, address boxes and switch button all come from one ServerEntry
    // parented to the group box. Disabling frame_ therefore greys every one of them together.
    server_ = std::make_unique<ServerEntry>(
        frame_, QStringLiteral("lblFLAddress"), tr("Ferrylink Server IP address:"), 0, 0,
        std::array<int, 3>{0, 1, 2}, QStringLiteral("txtFLServerDNS"),
        QStringLiteral("cmdIP_DNS_FL"), tr("Enter the Ferrylink server as address or name"));
    // A press is only forwarded as entryToggled. Nothing on the page changes here; the entry mode
    // shown is updated through ShowEntry and FocusEntry.
    connect(server_->toggle(), &QPushButton::clicked, this, &FerrylinkSettingsPage::entryToggled);
    status_ = NewNote(QStringLiteral("lblFL"), QString(), frame_);
    status_->setMouseTracking(true);
    auto* grid = FieldGrid(frame_);
    grid->setContentsMargins(14, 12, 8, 10);
    server_->AddRow(grid, 0);
    // The status note spans all four grid columns of the row under the server row.
    grid->addWidget(status_, 1, 0, 1, 4);
    // The empty stretching row below takes any spare height, so the server row and the status stay
    // at the top of the group.
    grid->setRowStretch(2, 1);
    body()->addWidget(frame_, 1);
    SetTabOrder({server_->hostName(), server_->boxes(), server_->toggle()});
}

FerrylinkSettingsPage::~FerrylinkSettingsPage() = default;

AddressEdit* FerrylinkSettingsPage::addressGroup() const { return server_->boxes(); }

void FerrylinkSettingsPage::Show(const FerrylinkValues& fl)
{
    server_->hostName()->setText(L1(fl.server.hostName));
    // Only the status goes through DisplayText; the host name is shown as read.
    status_->setText(DisplayText(L1(fl.status)));
    // Both the host name and the octets are filled, whichever of the two is currently shown.
    server_->boxes()->SetOctets(fl.server.boxes);
}

void FerrylinkSettingsPage::ShowUsable(const FlFrame& f)
{
    SetUsable(server_->hostName(), f.server);
    // The switch button follows the same flag as the host-name box and the address boxes.
    server_->toggle()->setEnabled(f.server);
    frame_->setEnabled(f.frame);
    server_->boxes()->SetUsable(f.server);
}

void FerrylinkSettingsPage::ShowEntry(const AddressEntryView& view) { server_->Show(view); }

void FerrylinkSettingsPage::FocusEntry(bool byName) { server_->FocusAfterSwitch(byName); }

bool FerrylinkSettingsPage::Collect(FerrylinkValues& fl, const TextCheck& take) const
{
    // The octets are copied back before the host name is checked, so fl.server.boxes is updated
    // even when false is returned.
    fl.server.boxes = server_->boxes()->octets();
    QLineEdit* box = server_->hostName();
    if (take(box->text(), SETWRIGHT_TRANSLATE_NOOP("Setwright", "Ferrylink Server"),
             &fl.server.hostName))
        return true;
    // Focus is moved only to a box that can take it; a hidden or disabled host-name box is left
    // alone.
    if (box->isVisible() && box->isEnabled())
        box->setFocus();
    return false;
}
