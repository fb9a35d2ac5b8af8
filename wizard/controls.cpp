// Control helpers; see controls.h.
#include "controls.h"

#include "logic/discovery.h"

#include <QPalette>

namespace {

// The same placeholder the page logic puts into appliance texts.
constexpr char16_t kPlaceholder = char16_t(kControlPlaceholder);

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Setting a palette resolves it against the widget's natural one and hands
// it down to every child; most calls repeat what the widget already has.
void SetPaletteIfChanged(QWidget* w, const QPalette& p)
{
    const QPalette& now = w->palette();
    if (p.resolveMask() != now.resolveMask() || !(p == now))
        w->setPalette(p);
}

}  // namespace

// The text of a disabled control that still shows a value: 4.5:1 on silver
// and on the window, where the style's grey on grey cannot be read.
static const QColor kDisabledText(0x40, 0x40, 0x40);

void SetBackColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    // A disabled field keeps the colour the form gave it, not the style's.
    p.setColor(QPalette::Disabled, QPalette::Base, c);
    p.setColor(QPalette::Disabled, QPalette::Window, c);
    // Set here too: a style sheet above the control (Frame6) cuts it off
    // from the window's palette.
    p.setColor(QPalette::Disabled, QPalette::Text, kDisabledText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledText);
    SetPaletteIfChanged(w, p);
    w->setAutoFillBackground(true);
}

QColor BackColor(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }

void SetForeColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    SetPaletteIfChanged(w, p);
}

QColor ForeColor(const QWidget* w)
{
    return w->palette().color(QPalette::Active, QPalette::WindowText);
}

QString DisplayText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == u'\n' || c == u'\t') {
            out += QChar(c);
        } else {
            out += IsControl(c) ? QChar(kPlaceholder) : QChar(c);
        }
    }
    return out;
}

QString DisplayLine(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (IsControl(c.unicode()))
            c = QChar(kPlaceholder);
    return out;
}
