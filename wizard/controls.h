// Small helpers shared by the wizard's forms: control arrays, twips, the
// "Tag" property, and the one way runtime text is made safe for display.
//
// Control arrays keep the form's indices (cmdNav 0..4, picStep 1..11):
// an index that was never created answers null, as a missing member of a
// control array would fail. Each control's object name is its form name,
// with "_<index>" for members of an array ("txt_ip_4", "cmdNav_3",
// "picStep_11"), so tests and screenshots find them by name.
#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <map>
#include <string>

template <class T> class ControlArray {
public:
    // Null when the index does not exist.
    T* operator()(int index) const
    {
        auto it = members_.find(index);
        return it == members_.end() ? nullptr : it->second;
    }
    void add(int index, T* w) { members_[index] = w; }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

private:
    std::map<int, T*> members_;
};

// 15 twips are one pixel (Qt's high-DPI scaling applies on top).
constexpr int Tw(int twips) { return (twips + 7) / 15; }

// Object name of member `index` of control array `name`.
inline QString ArrayName(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

// The Tag of a control: a free text, read by LoadControlTexts (string-table
// numbers) and by the address boxes ("True"/"False").
inline QString Tag(const QObject* w) { return w->property("Tag").toString(); }
inline void SetTag(QObject* w, const QString& tag) { w->setProperty("Tag", tag); }

// Usable fields are white, disabled or out-of-range ones silver.
inline const QColor kWhite(0xFF, 0xFF, 0xFF);
inline const QColor kSilver(0xC0, 0xC0, 0xC0);
// &H00C00000& of the clipboard link: blue 0xC0, in BGR order.
inline const QColor kLinkBlue(0x00, 0x00, 0xC0);

void SetBackColor(QWidget* w, const QColor& c);
QColor BackColor(const QWidget* w);
void SetForeColor(QWidget* w, const QColor& c);
QColor ForeColor(const QWidget* w);

// The appliance's and the page logic's texts are Latin-1.
inline QString L1(const std::string& latin1) { return QString::fromLatin1(latin1); }

// Text from an appliance or a message for display: CR LF and lone CR
// become LF (a CR is no line break in Qt), every other control character
// except LF and TAB becomes the page logic's placeholder "?", one for one, so columns keep their
// positions. Pair it with Qt::PlainText wherever it is shown.
QString DisplayText(const QString& text);
// The same for one list column or label that must stay on one line: LF and
// TAB become placeholders too.
QString DisplayLine(const QString& text);
