// RebootNotice: the notice for an appliance listed as "reboot to access",
// which accepts configuration only for a short time after power-on.
#pragma once

#include <QDialog>

#include <functional>

class LinkLabel;

class RebootNotice : public QDialog {
    Q_OBJECT

public:
    // openUrl: the wizard's one way to open an address.
    RebootNotice(QWidget* owner, std::function<bool(const QString&)> openUrl);

private:
    LinkLabel* addressLink_ = nullptr;
    std::function<bool(const QString&)> openUrl_;
};
