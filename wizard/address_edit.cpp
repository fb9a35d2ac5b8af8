// Address groups; see address_edit.h.
#include "address_edit.h"

#include "controls.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace {

// A box holds up to three characters as typed; a dotted address typed or
// pasted into it is let through whole, so that the window can spread it
// over the group's boxes.
class OctetValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int&) const override
    {
        if (text.size() <= 3 || (text.contains(QLatin1Char('.')) && text.size() <= 64))
            return Acceptable;
        return Invalid;
    }
};

// An address group reads as one grouping with its caption as name.
QAccessibleInterface* GroupAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("AddressEdit") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}

}  // namespace

AddressEdit::AddressEdit(int frame, int first, const std::array<int, 3>& dots, QWidget* parent)
    : QFrame(parent), frame_(frame), first_(first), dotNumbers_(dots)
{
    static const bool accessible = [] {
        QAccessible::installFactory(GroupAccessible);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("Picture1_%1").arg(frame));
    setProperty("isPictureBox", true);
    setFrameShape(QFrame::Box);
    SetBackColor(this, kWhite);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    // Room for "255" in the box's font, at least the form's 24 pixels.
    const int boxWidth = std::max(24, fontMetrics().horizontalAdvance(QStringLiteral("888")) + 6);
    const int dotWidth = std::max(6, fontMetrics().horizontalAdvance(QLatin1Char('.')) + 2);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt_ip_%1").arg(first + i));
        box->setFrame(false);
        box->setValidator(new OctetValidator(box));
        box->setText(QStringLiteral("255"));
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(boxWidth);
        SetBackColor(box, kWhite);
        row->addWidget(box);
        boxes_[size_t(i)] = box;
        if (i < 3) {
            auto* dot = new QLabel(this);
            dot->setObjectName(QStringLiteral("txt_ipdot_%1").arg(dots[size_t(i)]));
            dot->setTextFormat(Qt::PlainText);
            dot->setText(QStringLiteral("."));
            dot->setAlignment(Qt::AlignCenter);
            dot->setFixedWidth(dotWidth);
            SetBackColor(dot, kWhite);
            row->addWidget(dot);
            dots_[size_t(i)] = dot;
        }
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AddressEdit::SetCaption(const QString& caption)
{
    QString name = caption.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    setAccessibleName(name);
    for (int i = 0; i < 4; ++i)
        boxes_[size_t(i)]->setAccessibleName(tr("%1, octet %2").arg(name).arg(i + 1));
}
