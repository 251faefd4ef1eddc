#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/windows/activationkeeper.h"
#include "platform/input/inputguard.h"

// Knows every window by name. A window is created on its first show (its Form_Load runs
// once), afterwards only hidden and shown; each time it becomes the active window its
// Form_Activate runs, exactly once per activation. Windows reach each other through
// here, so no window includes another. What reaches our windows from the window system is
// handed to its parts: the input guard, the activation keeper, the placement on screen changes.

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

    QWidget *activeForm() const { return m_activation.active(); }
    // The window the program asked to be active, while the window system has not confirmed it.
    QWidget *awaitedActivation() const { return m_activation.awaited(); }

    // The loaded windows from back to front as the registry last put them: the main window,
    // then the secondary windows in the order they were last brought to the front.
    QList<QWidget *> stackingOrder() const { return m_activation.stackingOrder(); }

    // The window that a menu or a drill is in use in, or empty: every other window of ours is
    // inert until it is given back (see InputGuard).
    void setWindowInUse(const QString &name);
    QWidget *windowInUse() const { return m_guard.windowInUse(); }

    // Places every shown window again after the screens changed, at the scale chosen again for
    // the screen: the main window stays as it is (maximized), the others in the middle of the
    // screen they are on now, the window in use first, message boxes last; the active window
    // keeps the activation. Nothing else changes.
    void placeAgain();
    // Another start of the program asked: the window in use, or else the active form, to the
    // front with the activation.
    void comeForward();

    // Deletes every window and forgets the active one; factories stay. For tests.
    void reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormRegistry();
    void load(const QString &name, QWidget *widget);
    void becameActive(QWidget *widget);
    bool isOurs(const QWidget *window) const;

    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_forms;
    QString m_mainName;
    InputGuard m_guard;
    ActivationKeeper m_activation{m_guard};

    bool m_filterInstalled = false;
};
