// AboutDialog: the About dialog, opened from the "About" link of every page.
// A click anywhere on it, or Escape, closes it.
#pragma once

#include <QDialog>

class QLabel;

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* warningLabel_ = nullptr;  // the one text a click does not close on
};

// The copyright line of the program's version information.
QString CopyrightText();
