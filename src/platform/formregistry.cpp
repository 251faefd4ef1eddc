#include "platform/formregistry.h"

#include "platform/formwindow.h"
#include "platform/windowchrome.h"

#include <QApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QWindow>

namespace {
constexpr qint64 unconfirmedLimitMs = 1000;
} // namespace

FormRegistry &FormRegistry::instance()
{
    static FormRegistry *registry = new FormRegistry;
    return *registry;
}

FormRegistry::FormRegistry() = default;

void FormRegistry::registerForm(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

void FormRegistry::registerMainForm(const QString &name, Factory factory)
{
    m_mainName = name;
    registerForm(name, std::move(factory));
}

QWidget *FormRegistry::loaded(const QString &name) const
{
    return m_forms.value(name).data();
}

QWidget *FormRegistry::mainWindow() const
{
    return m_mainName.isEmpty() ? nullptr : loaded(m_mainName);
}

QStringList FormRegistry::loadedNames() const
{
    QStringList names;
    for (auto it = m_forms.cbegin(); it != m_forms.cend(); ++it)
        if (it.value())
            names << it.key();
    names.sort();
    return names;
}

QWidget *FormRegistry::form(const QString &name)
{
    if (QWidget *existing = loaded(name))
        return existing;
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.cend()) {
        qWarning("No window named %s", qPrintable(name));
        return nullptr;
    }
    QWidget *widget = (*factory)();
    if (!widget)
        return nullptr;
    widget->setObjectName(name);
    load(name, widget);
    return widget;
}

void FormRegistry::load(const QString &name, QWidget *widget)
{
    if (!m_filterInstalled && qApp) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    m_forms.insert(name, widget);
    invokeIfPresent(widget, name == m_mainName ? "MDIForm_Load" : "Form_Load");
}

void FormRegistry::show(const QString &name)
{
    QWidget *widget = form(name);
    if (!widget)
        return;
    if (name != m_mainName)
        windowchrome::beforeShow(widget, mainWindow());
    widget->show();
    widget->raise();
    widget->activateWindow();
    m_unconfirmed = widget;
    m_settling.start();
    if (name != m_mainName)
        toFront(widget);
    if (m_active != widget)
        becameActive(widget);
}

void FormRegistry::hide(const QString &name)
{
    QWidget *widget = loaded(name);
    if (!widget)
        return;
    widget->hide();
    if (auto *form = qobject_cast<FormWindow *>(widget))
        form->releaseWhileHidden();
    m_settling.start();
    if (m_unconfirmed == widget)
        m_unconfirmed = nullptr;
    if (m_active == widget)
        m_active = nullptr;
}

void FormRegistry::setEnabled(const QString &name, bool enabled)
{
    if (QWidget *widget = form(name))
        widget->setEnabled(enabled);
}

bool FormRegistry::isVisible(const QString &name) const
{
    QWidget *widget = loaded(name);
    return widget && widget->isVisible();
}

bool FormRegistry::isEnabled(const QString &name) const
{
    QWidget *widget = loaded(name);
    return widget && widget->isEnabled();
}

void FormRegistry::reset()
{
    m_active = nullptr;
    m_unconfirmed = nullptr;
    m_stacking.clear();
    m_settling.invalidate();
    const auto forms = m_forms;
    m_forms.clear();
    // Secondary windows first: they are transients of the main window.
    for (auto it = forms.cbegin(); it != forms.cend(); ++it)
        if (it.key() != m_mainName)
            delete it.value().data();
    delete forms.value(m_mainName).data();
}

void FormRegistry::becameActive(QWidget *widget)
{
    m_active = widget;
    if (widget != mainWindow()) {
        toFront(widget);
        invokeIfPresent(widget, "Form_Activate");
    }
}

QList<QWidget *> FormRegistry::stackingOrder() const
{
    QList<QWidget *> order;
    if (QWidget *main = mainWindow())
        order << main;
    for (const QPointer<QWidget> &secondary : m_stacking)
        if (secondary)
            order << secondary.data();
    return order;
}

void FormRegistry::toFront(QWidget *widget)
{
    m_stacking.removeAll(widget);
    m_stacking.append(widget);
}

// The secondary windows belong in front of the main window, but not every window manager
// keeps a transient in front of its parent: activating the main window (at start-up, or a
// click on it) may raise it over them. Put them back, in the order they were last in front.
void FormRegistry::keepSecondariesInFront()
{
    m_stacking.removeAll(nullptr);
    for (const QPointer<QWidget> &secondary : std::as_const(m_stacking))
        if (secondary->isVisible())
            secondary->raise();
}

void FormRegistry::invokeIfPresent(QWidget *widget, const char *slot)
{
    const QByteArray signature = QByteArray(slot) + "()";
    if (widget->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(widget, slot, Qt::DirectConnection);
}

bool FormRegistry::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // A click on the main window raises it under most window managers, even when it is
    // already the active window.
    if (event->type() == QEvent::MouseButtonPress && widget->window() == mainWindow()) {
        keepSecondariesInFront();
        return false;
    }
    if (event->type() != QEvent::WindowActivate)
        return false;
    if (!widget->isWindow() || loaded(widget->objectName()) != widget)
        return false;
    if (widget == m_unconfirmed)
        m_unconfirmed = nullptr;
    if (widget == mainWindow())
        keepSecondariesInFront();
    if (widget == m_active || !widget->isVisible())
        return false;

    // Right after we show or hide a window, the window system catches up: it confirms our
    // activation late, and a window manager may first hand the focus to another of our
    // windows (falling back from one we hid). Those are not the child's choice; put our
    // active window back in front. This lasts until the window we showed is confirmed (or a
    // second has passed) and at least the settle time.
    const qint64 since = m_settling.isValid() ? m_settling.elapsed() : unconfirmedLimitMs;
    const bool settling = since < m_settleMs || (m_unconfirmed && since < unconfirmedLimitMs);
    // While the main window is disabled a menu or a drill is in use, and it alone takes the
    // activation: the windows behind it would otherwise come to the front and offer their
    // buttons (a second menu, a second drill).
    QWidget *main = mainWindow();
    const bool inUse = main && !main->isEnabled() && widget != main;
    if (settling || inUse || !widget->isEnabled()) {
        if (m_active && m_active->isVisible() && m_active->isEnabled()) {
            // Raising the main window would cover its secondary windows: some window
            // managers do not keep transients in front of their parent.
            if (m_active != mainWindow())
                m_active->raise();
            m_active->activateWindow();
        }
        return false;
    }
    becameActive(widget);
    return false;
}
