#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// Knows every window by name. A window is created on its first show (its Form_Load slot
// runs once), afterwards only hidden and shown; each time it becomes the active window its
// Form_Activate slot runs, exactly once per activation. Windows reach each other through
// here, so no window includes another.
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

    // How long after a programmatic show or hide the window system's own activations are
    // taken as its catching up rather than as the child's clicks. Without a window manager
    // (tests on the offscreen platform) nothing needs to settle.
    void setSettleTime(int milliseconds) { m_settleMs = milliseconds; }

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
    static void invokeIfPresent(QWidget *widget, const char *slot);

    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_forms;
    QString m_mainName;
    QPointer<QWidget> m_active;
    QPointer<QWidget> m_unconfirmed;
    QList<QPointer<QWidget>> m_stacking; // secondary windows, the frontmost last
    QElapsedTimer m_settling;
    qint64 m_settleMs = 600;
    bool m_filterInstalled = false;
};
