// Page 5: the Ferrylink server, as a host name or an address, and what
// the appliance reports about its Ferrylink connection. Whether the page
// and the server are usable is the page logic's (FlFrameControls). The
// page shows and collects its address group with its other fields.
#pragma once

#include "pages/page_fields.h"
#include "pages/server_entry.h"
#include "pages/wizard_page.h"

#include <memory>

class QGroupBox;
struct FlFrame;

class FerrylinkSettingsPage : public WizardPage {
    Q_OBJECT

public:
    explicit FerrylinkSettingsPage(QWidget* parent);
    ~FerrylinkSettingsPage() override;

    // The server's address (boxes 0 to 3).
    AddressEdit* addressGroup() const;

    // The host name and the status as read.
    void Show(const FerrylinkValues& fl);
    void ShowUsable(const FlFrame& frame);
    void ShowEntry(const AddressEntryView& view);
    void FocusEntry(bool byName);
    // The host name back into fl; false when it was refused (its box then
    // has the focus).
    bool Collect(FerrylinkValues& fl, const TextCheck& take) const;

signals:
    // The switch between host name and address was pressed.
    void entryToggled();

private:
    QGroupBox* frame_ = nullptr;
    std::unique_ptr<ServerEntry> server_;
    QLabel* status_ = nullptr;
};
