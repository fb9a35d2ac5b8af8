// Page values in widgets; see page_fields.h.
#include "pages/page_fields.h"

#include "controls.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

QString L1(const std::string& latin1) { return QString::fromLatin1(latin1); }

}  // namespace

void SetUsable(QWidget* w, bool usable)
{
    if (!w)
        return;
    w->setEnabled(usable);
    SetBackColor(w, usable ? kWhite : kSilver);
}

void ShowChoice(QComboBox* combo, const ChoiceField& field)
{
    if (field.entries.empty())
        return;
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& e : field.entries)
        combo->addItem(L1(e));
    combo->setCurrentIndex(field.index);
}

void ReadChoice(const QComboBox* combo, ChoiceField* field)
{
    if (combo->count() == int(field->entries.size()))
        field->index = combo->currentIndex();
}
