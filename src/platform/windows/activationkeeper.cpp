#include "platform/windows/activationkeeper.h"

#include "platform/input/inputguard.h"

#include <QWindow>

void ActivationKeeper::asked(QWidget *window)
{
    // Qt asks the window system for a window that is not on the screen yet only once it is:
    // such a request, taken back by this one, may be answered after this one is confirmed.
    m_asked.removeAll(nullptr);
    for (const QPointer<QWidget> &earlier : std::as_const(m_asked))
        if (earlier != window && earlier->windowHandle() && !earlier->windowHandle()->isExposed()
            && !m_takenBack.contains(earlier))
            m_takenBack << earlier;
    m_asked.clear();
    m_takenBack.removeAll(window);
    // Already active to the window system (shown again while it held the activation): there
    // is nothing left to confirm.
    m_awaited = window->isActiveWindow() ? nullptr : window;
    if (m_awaited)
        m_asked << window;
    if (window != m_main)
        toFront(window);
    if (m_active != window)
        becameActive(window);
}

void ActivationKeeper::arrived(QWidget *window)
{
    m_asked.removeAll(window);
    // The late answer to a request the program took back.
    const bool takenBack = m_takenBack.removeAll(window) > 0;
    if (window == m_awaited)
        m_awaited = nullptr;
    if (window == m_main)
        keepSecondariesInFront();
    if (window == m_active || !window->isVisible())
        return;
    // Until the window asked for is confirmed, another activation is the window manager
    // catching up, not the child's choice (a press on a window ends the wait at once).
    if (m_awaited || takenBack || m_guard.isInert(window) || !window->isEnabled()) {
        putActiveBack();
        return;
    }
    becameActive(window);
}

void ActivationKeeper::childPressed(QWidget *window)
{
    // Whatever the window manager still has to catch up on, it is no reason to take the
    // activation away from the window the child chose.
    m_awaited = nullptr;
    m_takenBack.removeAll(window);
    // A click on the main window raises it under most window managers, even when it is
    // already the active window.
    if (window == m_main)
        keepSecondariesInFront();
}

void ActivationKeeper::hidden(QWidget *window)
{
    m_asked.removeAll(window);
    m_takenBack.removeAll(window);
    if (m_awaited == window)
        m_awaited = nullptr;
    if (m_active == window)
        m_active = nullptr;
}

void ActivationKeeper::holdAgain()
{
    QWidget *keep = m_guard.windowInUse() ? m_guard.windowInUse() : m_active.data();
    ask(keep);
}

void ActivationKeeper::putActiveBack()
{
    ask(m_active);
}

void ActivationKeeper::ask(QWidget *window)
{
    if (!window || !window->isVisible() || !window->isEnabled())
        return;
    // Raising the main window would cover its secondary windows: some window managers do
    // not keep transients in front of their parent.
    if (window != m_main)
        window->raise();
    window->activateWindow();
}

void ActivationKeeper::becameActive(QWidget *window)
{
    m_active = window;
    if (window != m_main)
        toFront(window);
    if (m_activated)
        m_activated(window);
}

QList<QWidget *> ActivationKeeper::stackingOrder() const
{
    QList<QWidget *> order;
    if (m_main)
        order << m_main.data();
    for (const QPointer<QWidget> &secondary : m_stacking)
        if (secondary)
            order << secondary.data();
    return order;
}

void ActivationKeeper::toFront(QWidget *window)
{
    m_stacking.removeAll(window);
    m_stacking.append(window);
}

// The secondary windows belong in front of the main window, but not every window manager
// keeps a transient in front of its parent: activating the main window (at start-up, or a
// click on it) may raise it over them. Put them back, in the order they were last in front.
void ActivationKeeper::keepSecondariesInFront()
{
    m_stacking.removeAll(nullptr);
    for (const QPointer<QWidget> &secondary : std::as_const(m_stacking))
        if (secondary->isVisible())
            secondary->raise();
}

void ActivationKeeper::reset()
{
    m_active = nullptr;
    m_awaited = nullptr;
    m_stacking.clear();
    m_asked.clear();
    m_takenBack.clear();
}
