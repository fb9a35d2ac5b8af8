// What every page of the window has: the About link at the top left, the
// title under it, the logo at the top right, and the page's own fields
// below, laid out so that a longer text or a larger font moves them rather
// than cutting them.
#pragma once

#include "link_label.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <string_view>

class AddressEdit;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
struct ChoiceField;
struct TextField;

// Takes what a text field holds into the page data: the window checks the
// text and, when it refuses it, shows its message and focuses the field;
// what names the field in that message.
using FieldTextReader =
    std::function<void(QLineEdit* field, std::string_view what, std::string* into)>;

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

    // A caption and its field in a grid row; the caption is the field's
    // buddy, which names the field for a screen reader.
    static void AddRow(QGridLayout* grid, int row, QLabel* caption, QWidget* field,
                       QWidget* extra = nullptr);
    // Rows of captions and fields, the spare width right of them.
    static QGridLayout* NewFieldGrid(QWidget* parent = nullptr);
    // An address group whose boxes the window numbers (see AddressEdit);
    // caption names every box.
    static AddressEdit* NewAddress(int frame, int first, const std::array<int, 3>& dots,
                                   const QString& caption);
    // On pages with many rows: a field, or each box of an address group, no
    // taller than its text needs.
    static void Compact(QWidget* field);
    static AddressEdit* Compacted(AddressEdit* group);
    // A line edit as the pages' text fields are: white.
    static QLineEdit* NewTextField(const QString& objectName, QWidget* parent);
    static QComboBox* NewList(const QString& objectName, QWidget* parent);
    // A link in the pages' link colour.
    static LinkLabel* NewLink(const QString& objectName, const QString& text,
                              LinkLabel::Hover hover, QWidget* parent);

    // A field whose value was read is usable (enabled, white); one that was
    // not is disabled and silver.
    static void SetUsable(QWidget* field, bool usable);
    static void ShowText(QLineEdit* field, const TextField& value);
    // The list's entries from the page data; a list not filled yet keeps
    // its load-time entries.
    static void ShowChoice(QComboBox* list, const ChoiceField& value);
    // Only a list that shows the field's entries speaks for it.
    static void ReadChoice(const QComboBox* list, ChoiceField* value);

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
