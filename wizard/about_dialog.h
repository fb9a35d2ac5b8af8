// AboutDialog: the About dialog, opened from the "About" link of every page.
// A click anywhere on it closes it.
#pragma once

#include <QDialog>

class QLabel;

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* owner);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblaboutwarning = nullptr;
    QLabel* lblWarning = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The copyright line of the program's version information.
QString CopyrightText();
