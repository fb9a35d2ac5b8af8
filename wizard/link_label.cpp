// Links; see link_label.h.
#include "link_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

LinkLabel::LinkLabel(const QString& objectName, const QString& text, Hover hover, QWidget* parent)
    : QLabel(parent), hover_(hover)
{
    setObjectName(objectName);
    // A link may show an appliance's address: never rich text.
    setTextFormat(Qt::PlainText);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setProperty("isLink", true);
    setMargin(1);  // where the focus frame goes
}

void LinkLabel::activate()
{
    if (isEnabled())
        emit activated();
}

void LinkLabel::ClearHover(QWidget* window)
{
    for (LinkLabel* link : window->findChildren<LinkLabel*>())
        link->SetHovered(false);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    SetHovered(true);
    // The page under the link would undo the hover: the move ends here.
    event->accept();
}

void LinkLabel::focusInEvent(QFocusEvent* event)
{
    // A focused link shows a frame as a focused button does; the frame
    // takes the place of the margin, so the text does not move.
    setFrameShape(QFrame::Box);
    setMargin(0);
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent* event)
{
    setFrameShape(QFrame::NoFrame);
    setMargin(1);
    QLabel::focusOutEvent(event);
}

void LinkLabel::SetHovered(bool hovered)
{
    QFont f = font();
    if (hover_ == Hover::None)
        return;
    if (hover_ == Hover::Bold) {
        if (f.bold() == hovered)
            return;
        f.setBold(hovered);
    } else {
        if (f.underline() == hovered)
            return;
        f.setUnderline(hovered);
    }
    setFont(f);
}
