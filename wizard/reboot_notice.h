// RebootNotice: the notice for an appliance listed as "reboot to access",
// which accepts configuration only for a short time after power-on.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

class RebootNotice : public QDialog {
    Q_OBJECT

public:
    // openUrl: the wizard's one way to open an address.
    RebootNotice(QWidget* owner, std::function<bool(const QString&)> openUrl);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblUrl = nullptr;
    QLabel* lblDescription2 = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(const QString&)> openUrl_;
};
