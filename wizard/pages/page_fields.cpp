// Page values in widgets; see page_fields.h.
#include "pages/page_fields.h"

#include "address_edit.h"
#include "controls.h"
#include "logic/tr.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>

#include <algorithm>

EntryList::EntryList(const QString& objectName, QWidget* parent) : QComboBox(parent)
{
    setObjectName(objectName);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QSize EntryList::sizeHint() const
{
    // The entries by their advance, as they are drawn (the base measures
    // their bounding boxes, a pixel short for some texts).
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QSize text(widest, fontMetrics().height());
    const int width = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this).width();
    return QComboBox::sizeHint().expandedTo(QSize(width, 0));
}

void SetUsable(QWidget* w, bool usable)
{
    if (!w)
        return;
    w->setEnabled(usable);
    SetBackColor(w, usable ? kWhite : kSilver);
}

void ShowAddress(AddressEdit* group, const AddressField& field)
{
    group->SetOctets(field.boxes);
    group->SetUsable(field.known);
}

void ShowChoice(QComboBox* combo, const ChoiceField& field)
{
    if (field.entries.empty())
        return;
    const QSignalBlocker block(combo);
    combo->clear();
    // The entries are the appliance's names, marked for the catalogue
    // where the page logic makes them.
    for (const std::string& e : field.entries)
        combo->addItem(L1(Setwright::trMarked(e.c_str())));
    combo->setCurrentIndex(field.index);
}

void ReadChoice(const QComboBox* combo, ChoiceField* field)
{
    if (combo->count() == int(field->entries.size()))
        field->index = combo->currentIndex();
}

bool TakeTexts(std::initializer_list<TypedText> texts, const TextCheck& take)
{
    for (const TypedText& t : texts) {
        if (take(t.box->text(), t.what, t.into))
            continue;
        if (t.box->isVisible() && t.box->isEnabled())
            t.box->setFocus();
        return false;
    }
    return true;
}
