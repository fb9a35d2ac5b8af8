// The settings pages' values (logic/settings_pages.h) in their widgets: a
// field that was read is usable and white, one that was not is disabled
// and silver; a list shows the entries read; a typed text goes back
// through the window's check.
#pragma once

#include "logic/settings_pages.h"

#include <QComboBox>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

class AddressEdit;
class QLineEdit;
class QWidget;

void SetUsable(QWidget* w, bool usable);

// A list of the appliance's values: never narrower than its longest entry,
// in whatever language, so the page (and the window) make room for it.
class EntryList : public QComboBox {
public:
    EntryList(const QString& objectName, QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The group's boxes and whether they are usable, from the field.
void ShowAddress(AddressEdit* group, const AddressField& field);

// The list's entries and position from the field; a field not filled yet
// leaves the load-time entries. Emits no change.
void ShowChoice(QComboBox* combo, const ChoiceField& field);
// The position back into the field, when the list shows the field's
// entries (only then does it speak for it).
void ReadChoice(const QComboBox* combo, ChoiceField* field);

// Takes a typed text into the page data (what: the field's name in the
// message); false when the window refused it, having said why (the page
// then focuses the box).
using TextCheck =
    std::function<bool(const QString& text, std::string_view what, std::string* into)>;

// One typed text of a page: its box, its name in a message, where it goes.
struct TypedText {
    QLineEdit* box;
    std::string_view what;
    std::string* into;
};
// Takes the texts in order; at the first one refused, focuses its box
// (where it can take the focus) and leaves the rest: false.
bool TakeTexts(std::initializer_list<TypedText> texts, const TextCheck& take);
