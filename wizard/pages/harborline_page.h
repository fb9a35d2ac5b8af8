// Page 6: the Harborline server (host name or address), the domain token
// and the appliance's name there, and the web proxy the appliance reaches
// it through (host name or address, account, password; the password masked
// while its box is not being edited). Its captions and hints depend on the
// product kind (HarborlinePageTexts); which fields are usable is the page
// logic's (HlFrameControls). The page shows and collects its address
// groups with its other fields.
#pragma once

#include "pages/page_fields.h"
#include "pages/server_entry.h"
#include "pages/wizard_page.h"

#include <array>
#include <memory>

class QGroupBox;
class QLineEdit;
enum class AddressEntry;
struct HarborlineTexts;
struct HlFrame;

class HarborlineSettingsPage : public WizardPage {
    Q_OBJECT

public:
    explicit HarborlineSettingsPage(QWidget* parent);
    ~HarborlineSettingsPage() override;

    // The server's address (boxes 24 on) and the web proxy's (28 on).
    std::array<AddressEdit*, 2> addressGroups() const;

    // The title, captions and hints of the product kind.
    void ShowTexts(const HarborlineTexts& texts);
    // The texts and host names as read.
    void Show(const HarborlineValues& hl);
    void ShowUsable(const HlFrame& frame);
    // which: AddressEntry::Harborline or AddressEntry::WebProxy.
    void ShowEntry(AddressEntry which, const AddressEntryView& view);
    void FocusEntry(AddressEntry which, bool byName);
    // The texts and host names back into hl; false when one was refused
    // (its box then has the focus).
    bool Collect(HarborlineValues& hl, const TextCheck& take) const;

signals:
    // The switch between host name and address was pressed.
    void serverEntryToggled();
    void proxyEntryToggled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ServerEntry& Entry(AddressEntry which) const;

    QLabel* hint_ = nullptr;
    QGroupBox* fields_ = nullptr;
    std::unique_ptr<ServerEntry> server_;
    QLabel* tokenCaption_ = nullptr;
    QLineEdit* tokenEdit_ = nullptr;
    QLabel* clientIdCaption_ = nullptr;
    QLineEdit* clientIdEdit_ = nullptr;
    std::unique_ptr<ServerEntry> proxy_;
    QLineEdit* proxyAccountEdit_ = nullptr;
    QLineEdit* proxyPasswordEdit_ = nullptr;
    QLabel* serviceNote_ = nullptr;
};
