// Page 2: the user name and password when the silent login failed, and the
// new password twice when one is to be set.
#pragma once

#include "pages/wizard_page.h"

class QLineEdit;
struct PasswordPageInput;
struct PasswordPageStep;
struct PasswordPageTexts;

class PasswordPage : public WizardPage {
    Q_OBJECT

public:
    explicit PasswordPage(QWidget* parent);

    // Before the page is shown: the title, the new-password fields shown
    // or not, the note; the password boxes empty; the password focused.
    void Prepare(const PasswordPageTexts& texts);
    void SetUserName(const QString& user);
    PasswordPageInput Input() const;
    // After a refused Next: empties and focuses the boxes the step names.
    void ShowRefusal(const PasswordPageStep& step);
    void ClearPasswords();
    void FocusPassword();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* userEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QLineEdit* newPasswordEdit_ = nullptr;
    QLineEdit* confirmEdit_ = nullptr;
    QLabel* newPasswordLabel_ = nullptr;
    QLabel* confirmLabel_ = nullptr;
    QLabel* statusNote_ = nullptr;
    QLabel* rulesNote_ = nullptr;
};
