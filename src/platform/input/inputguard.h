#pragma once

#include "platform/input/clicksequence.h"

#include <QEvent>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QMouseEvent;

// Decides which input reaching one of our windows is dropped: everything sent to a window
// behind the window in use, and the later clicks of a double or triple click that would land
// on a window the first click opened. It sees only events for our own windows.
class InputGuard
{
public:
    // The window that a menu or a drill is in use in, or none. Until it is given back (set to
    // another window or to none, or the window goes) every other window of ours is inert: it
    // takes no click, no key and no activation, however fast the child is.
    void setWindowInUse(QWidget *window) { m_inUse = window; }
    QWidget *windowInUse() const { return m_inUse; }
    bool isInert(const QWidget *window) const { return m_inUse && window != m_inUse; }

    // The program showed this window (again): a click sequence already going on does not act on it.
    void shown(const QWidget *window) { m_clicks.shown(window); }
    // The window was hidden: a hidden window cannot be in use.
    void hidden(const QWidget *window);

    // An event on its way to `receiver`, a widget of our window `window`. True when it must be
    // dropped.
    bool drop(QWidget *window, QWidget *receiver, QEvent *event);

    void reset();

private:
    bool dropPress(QWidget *window, const QMouseEvent *press);

    QPointer<QWidget> m_inUse;
    ClickSequence m_clicks;
    // The press last seen, by what stays the same while Qt hands it on to the parents of the
    // widget under the pointer; and whether it was dropped.
    struct SeenPress
    {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF position;
        bool dropped = false;
    } m_seenPress;
    QPointer<QWidget> m_pressOpen;     // a press reached this window; its release is to come
    QPointer<QWidget> m_droppingClick; // a press was dropped here: drop its double click and release too
};
