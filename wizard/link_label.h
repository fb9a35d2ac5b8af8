// A label that acts as a link: reached by Tab in the reading order, pressed
// by a click, Space or (through the window's Enter key) Enter, named for a
// screen reader by its text. Hovering shows it bold or underlined.
#pragma once

#include <QLabel>

class LinkLabel : public QLabel {
    Q_OBJECT

public:
    enum class Hover { None, Bold, Underline };

    LinkLabel(const QString& objectName, const QString& text, Hover hover, QWidget* parent);

    // Presses the link (Enter on a focused link comes through here).
    void activate();
    // Every link of the window back to its plain look (the mouse moved
    // onto a page).
    static void ClearHover(QWidget* window);

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetHovered(bool hovered);
    Hover hover_;
};
