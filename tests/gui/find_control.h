// Reaching the window's controls as a user does: by the name each control
// carries as its object name, never through the window's members. Shared by
// the gui tests, the lab drivers, the benchmarks and the screenshots.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

// A control of the window by its object name ("txt_ip_4", "Label12"); a
// missing one ends the test run with its name.
template <class T> T* Find(const QObject& window, const QString& name)
{
    T* control = window.findChild<T*>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}
template <class T> T* Find(const QObject& window, const char* name)
{
    return Find<T>(window, QString::fromLatin1(name));
}
// Member `index` of a numbered group ("txt_ip", 4 is "txt_ip_4").
template <class T> T* Find(const QObject& window, const char* name, int index)
{
    return Find<T>(window, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
}

// A click on a button as the user makes it: nothing when it is disabled.
inline void Click(const QObject& window, const char* name)
{
    Find<QAbstractButton>(window, name)->click();
}
// A click on a link label (the left button, in its middle).
inline void ClickLink(const QObject& window, const char* name)
{
    QLabel* link = Find<QLabel>(window, name);
    const QPointF middle = QRectF(link->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, middle, link->mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(link, &event);
    }
}

// Whether the control itself is enabled (its page may be disabled while
// hidden).
inline bool OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
