// Page 2; see password_page.h.
#include "pages/password_page.h"

#include "controls.h"
#include "logic/login.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

// The header calls this page 2; the four rows go into one form, and the status and rules notes go
// in a column beneath it.
PasswordPage::PasswordPage(QWidget* parent)
    : WizardPage(2, QStringLiteral("lblStep_2"), tr("Enter Password"), parent)
{
    // Each box stays at its size hint, at least 180 wide, instead of stretching across the page.
    auto* form = new QFormLayout;
    form->setContentsMargins(30, 12, 100, 0);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setHorizontalSpacing(10);
    // Each row pairs a name suffix and a caption with the member that receives the box; only the
    // new-password rows keep their label, because Prepare hides those labels with their boxes.
    const struct {
        const char* name;
        QString caption;
        QLineEdit** edit;
        QLabel** label;
    } fields[] = {
        {"0", tr("User Name:"), &userEdit_, nullptr},
        {"1", tr("Password:"), &passwordEdit_, nullptr},
        {"2", tr("New Password:"), &newPasswordEdit_, &newPasswordLabel_},
        {"3", tr("Confirm:"), &confirmEdit_, &confirmLabel_},
    };
    for (const auto& f : fields) {
        // Object names end in the row's suffix, e.g. "lblStep2_2" and "txtStep2_2" for the new
        // password.
        QLabel* label = NewLabel(QStringLiteral("lblStep2_") + QLatin1String(f.name), f.caption);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtStep2_") + QLatin1String(f.name));
        edit->setMinimumWidth(180);
        SetBackColor(edit, kWhite);
        // The whole text is selected whenever a box is entered.
        edit->installEventFilter(this);
        // The caption's mnemonic focuses its box.
        label->setBuddy(edit);
        form->addRow(label, edit);
        *f.edit = edit;
        if (f.label)
            *f.label = label;
    }
    // Only the user name stays readable; the three password boxes are masked.
    for (QLineEdit* e : {passwordEdit_, newPasswordEdit_, confirmEdit_})
        e->setEchoMode(QLineEdit::Password);
    // The user name starts as "admin" until SetUserName replaces it.
    userEdit_->setText(QStringLiteral("admin"));
    statusNote_ = NewNote(QStringLiteral("Label2"));
    rulesNote_ = NewNote(QStringLiteral("Label9"),
                         tr("New password must be at least 8 characters long, and it must "
                            "contain at least 1 non-alphabetic character."));
    body()->addLayout(form);
    auto* notes = new QVBoxLayout;
    notes->setContentsMargins(30, 8, 8, 0);
    notes->addWidget(statusNote_);
    notes->addWidget(rulesNote_);
    body()->addLayout(notes);
}

void PasswordPage::Prepare(const PasswordPageTexts& t)
{
    // The boxes are emptied first, so nothing typed on an earlier visit survives.
    ClearPasswords();
    SetTitle(QString::fromLatin1(t.title));
    // One flag shows or hides the two new-password boxes, their captions and the rules note
    // together, so no caption is left without its box.
    for (QWidget* w : {static_cast<QWidget*>(newPasswordEdit_), static_cast<QWidget*>(confirmEdit_),
                       static_cast<QWidget*>(newPasswordLabel_),
                       static_cast<QWidget*>(confirmLabel_), static_cast<QWidget*>(rulesNote_)})
        w->setVisible(t.newPasswordVisible);
    statusNote_->setText(QString::fromLatin1(t.Label2));
    // Focus goes to the password after the rows are shown or hidden.
    FocusPassword();
}

void PasswordPage::SetUserName(const QString& user) { userEdit_->setText(user); }

PasswordPageInput PasswordPage::Input() const
{
    PasswordPageInput input;
    input.userUtf8 = userEdit_->text().toStdString();
    input.passwordUtf8 = passwordEdit_->text().toStdString();
    // isHidden reflects what Prepare set even while the page itself is off screen, where isVisible
    // would read false; the new and confirm texts stay empty when the rows are hidden.
    input.newPasswordVisible = !newPasswordEdit_->isHidden();
    if (input.newPasswordVisible) {
        input.newPasswordUtf8 = newPasswordEdit_->text().toStdString();
        input.confirmUtf8 = confirmEdit_->text().toStdString();
    }
    return input;
}

void PasswordPage::ShowRefusal(const PasswordPageStep& step)
{
    if (step.clearPassword)
        passwordEdit_->clear();
    if (step.clearNewPasswords) {
        newPasswordEdit_->clear();
        confirmEdit_->clear();
    }
    QLineEdit* boxes[] = {userEdit_, passwordEdit_, newPasswordEdit_, confirmEdit_};
    // focusBox counts user, password, new, confirm from 0 to 3; any other value, e.g. -1, leaves
    // the focus where it is.
    if (step.focusBox >= 0 && step.focusBox < 4)
        boxes[step.focusBox]->setFocus();
}

void PasswordPage::ClearPasswords()
{
    for (QLineEdit* e : {passwordEdit_, newPasswordEdit_, confirmEdit_})
        e->clear();
}

void PasswordPage::FocusPassword() { passwordEdit_->setFocus(); }

// The filter is installed on the four boxes; the zero-delay selectAll is bound to the box, so it
// is dropped if the box is gone before it runs.
bool PasswordPage::eventFilter(QObject* watched, QEvent* event)
{
    // After the click that may have placed the cursor.
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    // The event always goes on to the base, so the box still takes the focus.
    return WizardPage::eventFilter(watched, event);
}
