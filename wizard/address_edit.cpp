// Address groups; see address_edit.h.
#include "address_edit.h"

#include "controls.h"
#include "pages/page_fields.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>

#include <algorithm>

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

// The numeric value of a box text as the form reads it: blanks anywhere are
// ignored, the leading digits count.
int NumericValue(const QString& text)
{
    int value = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (!c.isDigit() || c.unicode() > 0x7F)
            break;
        value = std::min(value * 10 + (c.unicode() - '0'), 100000);
    }
    return value;
}

// Silver with Tag "False" above 255, else white with Tag "True".
void MarkOctet(QLineEdit* box)
{
    const bool valid = NumericValue(box->text()) <= 255;
    SetBackColor(box, valid ? kWhite : kSilver);
    SetTag(box, valid ? QStringLiteral("True") : QStringLiteral("False"));
}

// An address group reads as one grouping with its caption as name.
QAccessibleInterface* GroupAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("AddressEdit") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}

}  // namespace

AddressEdit::AddressEdit(int frame, int first, const std::array<int, 3>& dots, QWidget* parent)
    : QFrame(parent)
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
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, i] { Edited(i); });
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

void AddressEdit::SetNeighbours(AddressEdit* previous, AddressEdit* next)
{
    previous_ = previous;
    next_ = next;
}

AddressEdit::Octets AddressEdit::octets() const
{
    Octets o;
    for (int i = 0; i < 4; ++i)
        o[size_t(i)] = boxes_[size_t(i)]->text().toLatin1().toStdString();
    return o;
}

void AddressEdit::SetOctets(const Octets& octets)
{
    filling_ = true;
    for (int i = 0; i < 4; ++i)
        boxes_[size_t(i)]->setText(QString::fromLatin1(octets[size_t(i)]));
    filling_ = false;
}

AddressValue AddressEdit::value() const
{
    return AddressValueOf(octets(), !boxes_[0]->testAttribute(Qt::WA_ForceDisabled));
}

void AddressEdit::ShowMarks(const std::vector<bool>& marks)
{
    for (size_t i = 0; i < marks.size() && i < boxes_.size(); ++i) {
        SetTag(boxes_[i], marks[i] ? QStringLiteral("True") : QStringLiteral("False"));
        if (marks[i])
            SetBackColor(boxes_[i], kWhite);
    }
}

void AddressEdit::Clear()
{
    filling_ = true;
    for (QLineEdit* box : boxes_) {
        box->setText(QString());
        SetTag(box, QStringLiteral("False"));
        box->setAlignment(Qt::AlignCenter);
        QFont f = box->font();
        f.setPointSize(8);
        box->setFont(f);
    }
    filling_ = false;
    for (QLabel* dot : dots_)
        dot->setEnabled(false);
}

void AddressEdit::SetUsable(bool usable)
{
    for (QLineEdit* box : boxes_)
        ::SetUsable(box, usable);
    for (QLabel* dot : dots_)
        SetBackColor(dot, usable ? kWhite : kSilver);
    SetBackColor(this, usable ? kWhite : kSilver);
}

bool AddressEdit::eventFilter(QObject* watched, QEvent* event)
{
    const auto it = std::find(boxes_.begin(), boxes_.end(), watched);
    if (it == boxes_.end())
        return QFrame::eventFilter(watched, event);
    const int i = int(it - boxes_.begin());
    switch (event->type()) {
    case QEvent::FocusIn:
        Entered(i);
        // A click places the cursor after the focus came in: select again
        // once it has, so that typing replaces the value as after Tab.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, *it, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut:
        Left(i);
        break;
    case QEvent::KeyRelease:
        // Enter never arrives: the window's Enter presses Next first.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Right:
            if (i < 3)
                FocusBox(i + 1);
            else if (next_)
                next_->FocusBox(0);
            break;
        case Qt::Key_Left:
            if (i > 0)
                FocusBox(i - 1);
            else if (previous_)
                previous_->FocusBox(3);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// A focus move that cannot happen (group not shown, box disabled) does
// nothing.
void AddressEdit::FocusBox(int i)
{
    QLineEdit* box = boxes_[size_t(i)];
    if (box->isVisible() && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
}

void AddressEdit::Entered(int i)
{
    QLineEdit* box = boxes_[size_t(i)];
    const QString text = box->text();
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char(' '))
        ++lead;
    if (lead > 0)
        box->setText(text.mid(lead));
    box->selectAll();
    skipNextChange_ = false;
}

void AddressEdit::Left(int i)
{
    QLineEdit* box = boxes_[size_t(i)];
    skipNextChange_ = true;
    if (!box->text().isEmpty()) {
        box->setText(QString::number(NumericValue(box->text())));
        skipNextChange_ = true;
    } else {
        SetTag(box, QStringLiteral("False"));
    }
    const QString text = box->text();
    if (text.size() == 1)
        box->setText(text + QStringLiteral("  "));
    else if (text.size() == 2)
        box->setText(text + QStringLiteral(" "));
}

void AddressEdit::Edited(int i)
{
    QLineEdit* box = boxes_[size_t(i)];
    if (filling_ || !window()->isVisible())
        return;
    if (skipNextChange_) {
        skipNextChange_ = false;
        return;
    }
    const QString text = box->text();
    if (text.isEmpty())
        return;
    if (SpreadDotted(i, text))
        return;
    // A dot or a blank moves on to the next box (the last box stays).
    QString digits;
    for (QChar c : text) {
        if ((c == QLatin1Char('.') || c == QLatin1Char(' ')) && i < 3 &&
            text != QLatin1String(".") && box->isVisible())
            FocusBox(i + 1);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    box->setText(digits);
    // So does a third digit.
    if (digits.size() == 3 && i < 3)
        FocusBox(i + 1);
    MarkOctet(box);
}

bool AddressEdit::SpreadDotted(int i, const QString& text)
{
    // "10.0.0.1" typed or pasted into a box: its parts fill this box and
    // the next ones of the group; what goes past the last box is dropped.
    // A lone trailing dot ("10.") is typing that moves on.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 2 || parts[1].trimmed().isEmpty())
        return false;
    int filled = i;
    for (int k = 0; k < parts.size() && i + k <= 3; ++k) {
        QLineEdit* box = boxes_[size_t(i + k)];
        QString digits;
        for (QChar c : parts[k])
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 3)
                digits += c;
        {
            const QSignalBlocker quiet(box);
            box->setText(digits);
        }
        MarkOctet(box);
        filled = i + k;
    }
    FocusBox(filled);
    if (QLineEdit* last = boxes_[size_t(filled)]; last->hasFocus())
        last->end(false);
    return true;
}
