#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class InputGuard;

// Which of our windows is the active form, and keeping it so. The program asks for a window
// (it showed it); the window system then reports activations, and not all of them are the
// child's choice: a window manager hands the focus to a window it prefers when another one
// goes away, before it gets to the window the program asked for. Until the window system
// confirms the window asked for, every other activation is put right. The wait ends by state
// alone: the confirmation, the child's press on one of our windows (the child chose), the
// window asked for being hidden, or the program asking for another one. A request for a
// window not yet on the screen goes out only when it is mapped, however late (a busy machine
// at start): when the program asked for another window meanwhile, that answer is put right
// too, once.
class ActivationKeeper
{
public:
    explicit ActivationKeeper(const InputGuard &guard) : m_guard(guard) {}

    // Called when a window becomes the active form, after it is in front: runs its activation.
    void onActivated(std::function<void(QWidget *)> activated) { m_activated = std::move(activated); }

    // The backdrop: it counts as a form for activation, but never covers the others.
    void setMainWindow(QWidget *main) { m_main = main; }

    QWidget *active() const { return m_active; }
    // The window asked for and not yet confirmed by the window system, if any.
    QWidget *awaited() const { return m_awaited; }

    // The program showed this window and asked the window system to activate it.
    void asked(QWidget *window);
    // The window system activated this window.
    void arrived(QWidget *window);
    // The child pressed this window, and the press was not dropped.
    void childPressed(QWidget *window);
    void hidden(QWidget *window);
    // Asks the window system once more for the active form, or for the window in use if there
    // is one: after the windows were placed again.
    void holdAgain();

    // The loaded windows from back to front as they were last put: the main window, then the
    // secondary windows in the order they were last brought to the front.
    QList<QWidget *> stackingOrder() const;

    void reset();

private:
    void becameActive(QWidget *window);
    void putActiveBack();
    void keepSecondariesInFront();
    void ask(QWidget *window);
    void toFront(QWidget *window);

    const InputGuard &m_guard;
    std::function<void(QWidget *)> m_activated;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_active;
    QPointer<QWidget> m_awaited;
    QList<QPointer<QWidget>> m_stacking; // secondary windows, the frontmost last
    QList<QPointer<QWidget>> m_asked;     // asked for since the program last asked, not yet confirmed
    QList<QPointer<QWidget>> m_takenBack; // asked for before they were mapped, then taken back
};
