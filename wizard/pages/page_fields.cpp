// Page values in widgets; see page_fields.h.
#include "pages/page_fields.h"

#include "address_edit.h"
#include "controls.h"
#include "logic/tr.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// Qt's Linux accessibility bridge names a list box by the entry it shows;
// a screen reader then announces "Static" where the page says "Mode:". A
// list of ours is named as any other field (its accessible name, else its
// buddy's text); the entry it shows is its value. Its one child is the
// list of entries, and its action opens that list, as with Qt's own.
class EntryListAccessible : public QAccessibleWidget {
public:
    explicit EntryListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? list()->currentText() : QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* EntryListAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QComboBox"))
        if (auto* list = dynamic_cast<EntryList*>(object))
            return new EntryListAccessible(list);
    return nullptr;
}

}  // namespace

EntryList::EntryList(const QString& objectName, QWidget* parent) : QComboBox(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(EntryListAccessibleFactory);
        return true;
    }();
    (void)accessible;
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
