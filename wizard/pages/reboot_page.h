// The last page: what was saved, which password is in force, the
// appliance's web address and, when no reboot was sent, what to do.
#pragma once

#include "pages/wizard_page.h"

struct RebootPageTexts;
class LinkLabel;

class RebootPage : public WizardPage {
    Q_OBJECT

public:
    explicit RebootPage(QWidget* parent);

    void Show(const RebootPageTexts& texts);

signals:
    void webAddressActivated(const QString& url);

private:
    QLabel* savedNote_ = nullptr;
    QLabel* passwordNote_ = nullptr;
    LinkLabel* webAddressLink_ = nullptr;
    QLabel* markIcon_ = nullptr;
    QLabel* markNote_ = nullptr;
};
