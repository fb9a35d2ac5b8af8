// The address boxes (txt_ip): what typing, focus changes and the arrow keys
// do. All boxes share these handlers, given the box index. Invalid input is
// never refused while typing: non-digits are dropped, values above 255 turn
// the box silver with Tag "False", and the page checks refuse to go on.
//
// SkipNextChange pairs a box losing the focus with the edit its own
// reformatting causes, so reformatting never moves the focus.
#include "setup_window.h"

#include "address_edit.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The last box of each group, where typing does not move on.
constexpr int kTypingStops[] = {3, 7, 11, 15, 19, 23, 27, 31, 35, 39, 43};
// Right arrow stays in these (the LAN, WAN IP and WAN mask groups move on to
// the next group of their page).
constexpr int kRightStops[] = {3, 11, 23, 27, 31, 35, 39, 43};
// Left arrow stays in the first box of a group.
constexpr int kLeftStops[] = {0, 4, 12, 24, 28, 32, 36, 40};

template <size_t N> bool In(const int (&list)[N], int i)
{
    return std::find(std::begin(list), std::end(list), i) != std::end(list);
}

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

}  // namespace

void SetupWindow::AddAddressGroup(AddressEdit* group)
{
    Picture1.add(group->frameNumber(), group);
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = group->box(i);
        const int index = group->first() + i;
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, index] { BoxEdited(index); });
        txt_ip.add(index, box);
    }
    for (int i = 0; i < 3; ++i)
        txt_ipdot.add(group->dotNumbers()[size_t(i)], group->dot(i));
}

bool SetupWindow::OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// A focus move that cannot happen (no such box, page not shown, box
// disabled) does nothing.
static void FocusBox(const ControlArray<QLineEdit>& boxes, int index)
{
    QLineEdit* box = boxes(index);
    if (box && box->isVisible() && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
}

void SetupWindow::BoxEntered(int index)
{
    QLineEdit* box = txt_ip(index);
    const QString text = box->text();
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char(' '))
        ++lead;
    if (lead > 0)
        box->setText(text.mid(lead));
    box->selectAll();
    SkipNextChange = false;
}

void SetupWindow::BoxLeft(int index)
{
    QLineEdit* box = txt_ip(index);
    SkipNextChange = true;
    if (!box->text().isEmpty()) {
        box->setText(QString::number(NumericValue(box->text())));
        SkipNextChange = true;
    } else {
        SetTag(box, QStringLiteral("False"));
    }
    const QString text = box->text();
    if (text.size() == 1)
        box->setText(text + QStringLiteral("  "));
    else if (text.size() == 2)
        box->setText(text + QStringLiteral(" "));
}

void SetupWindow::BoxEdited(int index)
{
    QLineEdit* box = txt_ip(index);
    if (!box || !state_.bSetFocus || !isVisible())
        return;
    if (SkipNextChange) {
        SkipNextChange = false;
        return;
    }
    const QString text = box->text();
    if (text.isEmpty())
        return;
    if (SpreadDottedAddress(index, text))
        return;
    QString digits;
    for (QChar c : text) {
        if ((c == QLatin1Char('.') || c == QLatin1Char(' ')) && !In(kTypingStops, index) &&
            text != QLatin1String(".") && box->isVisible())
            FocusBox(txt_ip, index + 1);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    box->setText(digits);
    if (digits.size() == 3 && !In(kTypingStops, index)) {
        if (QLineEdit* next = txt_ip(index + 1); next && next->isVisible())
            FocusBox(txt_ip, index + 1);
    }
    MarkOctet(box);
}

void SetupWindow::MarkOctet(QLineEdit* box)
{
    if (NumericValue(box->text()) > 255) {
        SetBackColor(box, kSilver);
        SetTag(box, QStringLiteral("False"));
    } else {
        SetBackColor(box, kWhite);
        SetTag(box, QStringLiteral("True"));
    }
}

bool SetupWindow::SpreadDottedAddress(int index, const QString& text)
{
    // "10.0.0.1" typed or pasted into a box: its parts fill this box and
    // the next ones of its group. A lone trailing dot ("10.") is typing
    // that moves on, handled as such.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 2 || parts[1].trimmed().isEmpty())
        return false;
    const int groupEnd = index - index % 4 + 3;
    int filled = index;
    for (int k = 0; k < parts.size() && index + k <= groupEnd; ++k) {
        QLineEdit* box = txt_ip(index + k);
        if (!box)
            break;
        QString digits;
        for (QChar c : parts[k])
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 3)
                digits += c;
        {
            const QSignalBlocker quiet(box);
            box->setText(digits);
        }
        MarkOctet(box);
        filled = index + k;
    }
    FocusBox(txt_ip, filled);
    if (QLineEdit* last = txt_ip(filled); last && last->hasFocus())
        last->end(false);
    return true;
}

void SetupWindow::BoxKeyReleased(int index, int keyCode)
{
    // Enter (13) never arrives: the window's Enter presses Next first.
    switch (keyCode) {
    case 39:  // Right
        if (!In(kRightStops, index))
            FocusBox(txt_ip, index + 1);
        break;
    case 37:  // Left
        if (!In(kLeftStops, index))
            FocusBox(txt_ip, index - 1);
        break;
    default:
        break;
    }
}
