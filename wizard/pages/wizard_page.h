// What every page of the window has: the About link at the top left, the
// title under it, the logo at the top right, and the page's own fields
// below, laid out so that a longer text or a larger font moves them rather
// than cutting them.
#pragma once

#include <QWidget>

class LinkLabel;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class WizardPage : public QWidget {
    Q_OBJECT

public:
    // number: the page's number, which names it (picStep_<number>);
    // titleName: the title's object name.
    WizardPage(int number, const QString& titleName, const QString& title, QWidget* parent);

    int number() const { return number_; }
    // Run-time titles come from the page logic (plain text).
    void SetTitle(const QString& title);
    // A short text right of the title, left of the logo.
    void AddBesideTitle(QWidget* w);

    // Where the page's fields go.
    QVBoxLayout* body() const { return body_; }

signals:
    void aboutRequested();

protected:
    QLabel* title() const { return title_; }
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int number_;
    LinkLabel* aboutLink_ = nullptr;
    QLabel* title_ = nullptr;
    QHBoxLayout* titleRow_ = nullptr;
    QLabel* logo_ = nullptr;
    QVBoxLayout* body_ = nullptr;
};

// A label for a field or a text of the page: plain text (it may show an
// appliance's text), with its form name as object name.
QLabel* NewLabel(const QString& objectName, const QString& text, QWidget* parent = nullptr);
// A wrapped text under the fields.
QLabel* NewNote(const QString& objectName, const QString& text = QString(),
                QWidget* parent = nullptr);
