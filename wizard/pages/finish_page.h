// Page 7: Finish writes the settings and reboots. Whether the password is
// kept, what Finish does to a factory password, and the settings summary
// for the clipboard.
#pragma once

#include "pages/wizard_page.h"

#include <optional>

class LinkLabel;
class QCheckBox;

class FinishPage : public WizardPage {
    Q_OBJECT

public:
    explicit FinishPage(QWidget* parent);

    // preserveVisible: the "preserve password" box is offered;
    // passwordNotice: what Finish would do to the factory password (with
    // the link to set one), none when nothing needs saying.
    void Show(bool preserveVisible, const std::optional<QString>& passwordNotice);
    bool preservePassword() const;
    // The copy link turns black once the summary is on the clipboard.
    void ShowCopied(bool copied);

signals:
    void preservePasswordToggled();
    void setPasswordRequested();
    void copyRequested();

private:
    QLabel* saveHint_ = nullptr;
    QCheckBox* preservePasswordCheck_ = nullptr;
    QLabel* passwordNotice_ = nullptr;
    LinkLabel* setPasswordLink_ = nullptr;
    LinkLabel* copyLink_ = nullptr;
};
