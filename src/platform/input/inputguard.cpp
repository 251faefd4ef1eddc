#include "platform/input/inputguard.h"

#include <QMouseEvent>

void InputGuard::hidden(const QWidget *window)
{
    if (m_inUse == window)
        m_inUse = nullptr;
}

void InputGuard::reset()
{
    m_inUse = nullptr;
    m_clicks.reset();
    m_seenPress = {};
    m_pressOpen = nullptr;
    m_droppingClick = nullptr;
}

// A press on one of our windows, whether it is inert or not: it may continue a click
// sequence, whose later presses must not act on a window that the sequence brought up.
bool InputGuard::dropPress(QWidget *window, const QMouseEvent *press)
{
    const bool same = m_seenPress.type == press->type() && m_seenPress.timestamp == press->timestamp()
                      && m_seenPress.position == press->globalPosition();
    if (same)
        return m_seenPress.dropped;
    const bool dropped = m_clicks.press(window, press->globalPosition(), press->timestamp()) || isInert(window);
    m_seenPress = {press->type(), press->timestamp(), press->globalPosition(), dropped};
    return dropped;
}

bool InputGuard::drop(QWidget *window, QWidget *receiver, QEvent *event)
{
    // However the window in use goes (the window manager may minimise it), nothing may stay
    // inert behind it.
    if (receiver == m_inUse
        && (event->type() == QEvent::Hide || (event->type() == QEvent::WindowStateChange && m_inUse->isMinimized()))) {
        m_inUse = nullptr;
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Qt sends the second press of a double click as a press and then a double-click
        // event; the double-click event follows its press's fate. Alone, it is the press.
        if (event->type() == QEvent::MouseButtonDblClick && m_pressOpen == window)
            return m_droppingClick == window;
        const bool dropped = dropPress(window, static_cast<QMouseEvent *>(event));
        m_pressOpen = window;
        m_droppingClick = dropped ? window : nullptr;
        return dropped;
    }
    case QEvent::MouseButtonRelease: {
        const bool dropping = m_droppingClick == window;
        m_droppingClick = nullptr;
        m_pressOpen = nullptr;
        return dropping || isInert(window);
    }
    case QEvent::ShortcutOverride:
        // Accepted, the key is no shortcut; it then comes as a key press, and is dropped.
        if (isInert(window)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
        return isInert(window);
    default:
        return false;
    }
}
