#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/clicksequence.h"

// Knows every window by name. A window is created on its first show (its Form_Load runs
// once), afterwards only hidden and shown; each time it becomes the active window its
// Form_Activate runs, exactly once per activation. Windows reach each other through
// here, so no window includes another.
class QMouseEvent;

class FormRegistry : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<QWidget *()>;

    static FormRegistry &instance();

    void registerForm(const QString &name, Factory factory);
    // The main window counts as a form for activation, but has no Form_Activate. The other
    // windows stay on top of it as its transients.
    void registerMainForm(const QString &name, Factory factory);
    bool isRegistered(const QString &name) const { return m_factories.contains(name); }

    // The window with this name, created (and loaded) if it does not exist yet.
    QWidget *form(const QString &name);
    // The window if it has been created, else nullptr.
    QWidget *loaded(const QString &name) const;
    QWidget *mainWindow() const;
    QString mainName() const { return m_mainName; }
    QStringList loadedNames() const;

    void show(const QString &name);
    void hide(const QString &name);
    void setEnabled(const QString &name, bool enabled);
    bool isVisible(const QString &name) const;
    bool isEnabled(const QString &name) const;

    QWidget *activeForm() const { return m_active; }

    // The loaded windows from back to front as the registry last put them: the main window,
    // then the secondary windows in the order they were last brought to the front.
    QList<QWidget *> stackingOrder() const;

    // The window that a menu or a drill is in use in, or empty. Until it is given back (set
    // to another window or to none, or the window is hidden) every other window of ours is
    // inert: it takes no click, no key and no activation, however fast the child is.
    void setWindowInUse(const QString &name);
    QWidget *windowInUse() const { return m_inUse; }

    // A window we showed counts as unconfirmed until the window system activates it; in the
    // meantime other activations are the window manager catching up (handing the focus to a
    // window it prefers), and are put right. The limit keeps a window manager that never
    // confirms from holding the activation forever. Tests replace the clock.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    static constexpr qint64 unconfirmedLimitMs = 1000;

    // Places every shown window again after the screens changed: the main window stays as
    // it is (maximized), the others in the middle of the screen they are on now, the window
    // in use first; the active window keeps the activation. Nothing else changes.
    void placeAgain();

    // Deletes every window and forgets the active one; factories stay. For tests.
    void reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormRegistry();
    void load(const QString &name, QWidget *widget);
    void becameActive(QWidget *widget);
    void toFront(QWidget *widget);
    void keepSecondariesInFront();
    void putActiveBack();
    bool isOurs(const QWidget *window) const;
    bool isInert(const QWidget *window) const;
    bool dropInput(QWidget *window, QEvent *event);
    bool dropPress(QWidget *window, const QMouseEvent *press);
    void activationArrived(QWidget *widget);

    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_forms;
    QString m_mainName;
    QPointer<QWidget> m_active;
    QPointer<QWidget> m_unconfirmed;
    qint64 m_unconfirmedSince = 0;
    QPointer<QWidget> m_inUse;
    QList<QPointer<QWidget>> m_stacking; // secondary windows, the frontmost last
    Clock m_clock;

    // The later clicks of a double or triple click must not act on a window that the first
    // click opened.
    ClickSequence m_clicks;
    // The press last seen, by what stays the same while Qt hands it on to the parents of
    // the widget under the pointer; and whether it was dropped.
    struct SeenPress
    {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF position;
        bool dropped = false;
    } m_seenPress;
    QPointer<QWidget> m_pressOpen;     // a press reached this window; its release is to come
    QPointer<QWidget> m_droppingClick; // a press was dropped here: drop its double click and release too

    bool m_filterInstalled = false;
};
