#include "platform/formregistry.h"

#include "platform/windowchrome.h"

#include <QApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QWindow>

namespace {
// How long a programmatic show waits for the window system to confirm its activation
// before other activations count again.
constexpr qint64 pendingLimitMs = 1000;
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
    if (name != m_mainName)
        windowchrome::attachToMain(widget, mainWindow());
    invokeIfPresent(widget, name == m_mainName ? "MDIForm_Load" : "Form_Load");
}

void FormRegistry::show(const QString &name)
{
    QWidget *widget = form(name);
    if (!widget)
        return;
    if (name != m_mainName)
        windowchrome::beforeShow(widget);
    widget->show();
    widget->raise();
    widget->activateWindow();
    // The window system confirms the activation a few milliseconds later; until then its
    // bounces (a window manager may briefly activate another window) are not activations.
    m_pending = widget;
    m_pendingSince.start();
    if (m_active != widget)
        becameActive(widget);
}

void FormRegistry::hide(const QString &name)
{
    QWidget *widget = loaded(name);
    if (!widget)
        return;
    widget->hide();
    if (m_active == widget)
        m_active = nullptr;
    if (m_pending == widget)
        m_pending = nullptr;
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
    m_pending = nullptr;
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
    if (widget != mainWindow())
        invokeIfPresent(widget, "Form_Activate");
}

void FormRegistry::invokeIfPresent(QWidget *widget, const char *slot)
{
    const QByteArray signature = QByteArray(slot) + "()";
    if (widget->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(widget, slot, Qt::DirectConnection);
}

bool FormRegistry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::WindowActivate || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow() || loaded(widget->objectName()) != widget)
        return false;

    if (m_pending) {
        if (widget == m_pending) {
            m_pending = nullptr;
        } else if (m_pendingSince.elapsed() < pendingLimitMs) {
            return false;
        } else {
            m_pending = nullptr;
        }
    }
    if (!widget->isEnabled()) {
        // A disabled window takes no activation: hand it back to the window in use.
        if (m_active && m_active != widget && m_active->isVisible() && m_active->isEnabled())
            m_active->activateWindow();
        return false;
    }
    if (m_active != widget && widget->isVisible())
        becameActive(widget);
    return false;
}
