// Page 7; see finish_page.h.
#include "pages/finish_page.h"

#include "controls.h"
#include "link_label.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

FinishPage::FinishPage(QWidget* parent)
    : WizardPage(7, QStringLiteral("lblStep_3"), tr("Finish"), parent)
{
    // No parent is given here; adding the note to body() below reparents it to the page.
    saveHint_ = NewNote(QStringLiteral("lblFinish"),
                        tr("Press [Save/Reboot] to write the settings to the appliance and "
                           "restart it."));
    preservePasswordCheck_ =
        new QCheckBox(tr("Check here to preserve password {Default is not checked}"), this);
    preservePasswordCheck_->setObjectName(QStringLiteral("chkNoPasswordChange"));
    // QCheckBox::toggled also fires when the box is checked from code, not only on a click.
    connect(preservePasswordCheck_, &QCheckBox::toggled, this,
            &FinishPage::preservePasswordToggled);
    passwordNotice_ = NewNote(QStringLiteral("lblFinishPassword"));
    // The notice and the set-password link stay hidden until Show passes a notice.
    passwordNotice_->hide();
    setPasswordLink_ = new LinkLabel(QStringLiteral("lblSetPassword"), tr("Set a password..."),
                                     LinkLabel::Hover::None, this);
    SetForeColor(setPasswordLink_, kLinkBlue);
    setPasswordLink_->hide();
    connect(setPasswordLink_, &LinkLabel::activated, this, &FinishPage::setPasswordRequested);
    copyLink_ = new LinkLabel(QStringLiteral("lblCopyToClipBoard"),
                              tr("<Click> - copy current settings to clipboard"),
                              LinkLabel::Hover::None, this);
    copyLink_->setAccessibleName(tr("Copy current settings to clipboard"));
    SetForeColor(copyLink_, kLinkBlue);
    connect(copyLink_, &LinkLabel::activated, this, &FinishPage::copyRequested);

    body()->setContentsMargins(12, 12, 8, 0);
    body()->setSpacing(10);
    body()->addWidget(saveHint_);
    body()->addWidget(preservePasswordCheck_);
    body()->addWidget(passwordNotice_);
    // With AlignLeft the link keeps its own width rather than the full row width, so a click only
    // counts over its text.
    body()->addWidget(setPasswordLink_, 0, Qt::AlignLeft);
    body()->addSpacing(8);
    body()->addWidget(copyLink_, 0, Qt::AlignLeft);
}

void FinishPage::Show(bool preserveVisible, const std::optional<QString>& passwordNotice)
{
    preservePasswordCheck_->setVisible(preserveVisible);
    // An optional holding an empty string still makes the notice and the link visible. Only
    // std::nullopt hides them.
    passwordNotice_->setText(passwordNotice ? *passwordNotice : QString());
    passwordNotice_->setVisible(passwordNotice.has_value());
    setPasswordLink_->setVisible(passwordNotice.has_value());
}

bool FinishPage::preservePassword() const { return preservePasswordCheck_->isChecked(); }

void FinishPage::ShowCopied(bool copied)
{
    // Passing false turns the link back to the link colour, so the page can undo the black shown
    // after a copy.
    SetForeColor(copyLink_, copied ? QColor(0, 0, 0) : kLinkBlue);
}
