// What every page of the window has: the About link at the top left, the
// title under it, the logo at the top right, and the page's own fields
// below, laid out so that a longer text or a larger font moves them rather
// than cutting them.
#pragma once

#include <QWidget>

#include <array>
#include <initializer_list>

class AddressEdit;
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

// A caption and its field in a row of a field grid; the caption is the
// field's buddy, which names the field for a screen reader.
void AddRow(QGridLayout* grid, int row, QLabel* caption, QWidget* field, QWidget* extra = nullptr);
// Captions in column 0, fields in 1, a button beside a field in 2.
QGridLayout* FieldGrid(QWidget* parent = nullptr);
// For pages with many rows: a field no taller than its text needs.
void Compact(QWidget* w);
AddressEdit* Compacted(AddressEdit* group);
// An address group of a page (see AddressEdit for the numbers); caption:
// its label's text, which names every box.
// The Tab order of a page's fields, as the page reads; an address group
// stands for its four boxes. For fields placed by layouts in another order
// than they were made.
void SetTabOrder(std::initializer_list<QWidget*> reading);
AddressEdit* NewAddressGroup(int frame, int first, const std::array<int, 3>& dots,
                             const QString& caption);
