#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/windows/activationkeeper.h"
#include "platform/windows/formid.h"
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

    FormRegistry();

    void registerForm(const FormId &name, Factory factory);
    // The main window counts as a form for activation, but has no Form_Activate. The other
    // windows stay on top of it as its transients.
    void registerMainForm(const FormId &name, Factory factory);
    bool isRegistered(const FormId &name) const { return m_factories.contains(name); }

    // The window with this name, created (and loaded) if it does not exist yet.
    QWidget *form(const FormId &name);
    // The window if it has been created, else nullptr.
    QWidget *loaded(const FormId &name) const;
    QWidget *mainWindow() const;
    std::optional<FormId> mainName() const { return m_mainName; }
    QList<FormId> loadedNames() const;

    void show(const FormId &name);
    void hide(const FormId &name);
    void setEnabled(const FormId &name, bool enabled);
    bool isVisible(const FormId &name) const;
    bool isEnabled(const FormId &name) const;

    QWidget *activeForm() const { return m_activation.active(); }
    // The window the program asked to be active, while the window system has not confirmed it.
    QWidget *awaitedActivation() const { return m_activation.awaited(); }

    // The loaded windows from back to front as the registry last put them: the main window,
    // then the secondary windows in the order they were last brought to the front.
    QList<QWidget *> stackingOrder() const { return m_activation.stackingOrder(); }

    // The window that a menu or a drill is in use in: every other window of ours is inert until
    // it is given back with clearWindowInUse() (see InputGuard).
    void setWindowInUse(const FormId &name);
    void clearWindowInUse();
    QWidget *windowInUse() const { return m_guard.windowInUse(); }

    // Places every shown window again after the screens changed, at the scale chosen again for
    // the screen: the main window stays as it is (maximized), the others in the middle of the
    // screen they are on now, the window in use first, message boxes last; the active window
    // keeps the activation. Nothing else changes.
    void placeAgain();
    // Another start of the program asked: the window in use, or else the active form, to the
    // front with the activation.
    void comeForward();

    // Deletes every window, the secondary ones before the main window whose transients they
    // are, and forgets the active one; the factories stay. The program's end.
    void deleteWindows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load(const FormId &name, QWidget *widget);
    void becameActive(QWidget *widget);
    bool isOurs(const QWidget *window) const;

    QHash<FormId, Factory> m_factories;
    QHash<FormId, QPointer<QWidget>> m_forms;
    std::optional<FormId> m_mainName;
    InputGuard m_guard;
    ActivationKeeper m_activation{m_guard};

    bool m_filterInstalled = false;
};
