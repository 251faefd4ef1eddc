#include "platform/formregistry.h"

#include "platform/centre.h"
#include "platform/formwindow.h"
#include "platform/screenwatch.h"
#include "platform/windowchrome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

FormRegistry &FormRegistry::instance()
{
    static FormRegistry *registry = new FormRegistry;
    return *registry;
}

FormRegistry::FormRegistry()
{
    setClock({});
}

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
        auto *screens = new ScreenWatch(this);
        connect(screens, &ScreenWatch::changed, this, &FormRegistry::placeAgain);
    }
    m_forms.insert(name, widget);
    if (auto *form = qobject_cast<FormWindow *>(widget))
        form->Form_Load();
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
    m_unconfirmedSince = m_clock();
    m_clicks.shown(widget);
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
    if (m_unconfirmed == widget)
        m_unconfirmed = nullptr;
    if (m_active == widget)
        m_active = nullptr;
    // A hidden window cannot be in use; nothing must stay inert behind it.
    if (m_inUse == widget)
        m_inUse = nullptr;
}

void FormRegistry::placeAgain()
{
    QList<QWidget *> shown;
    for (QWidget *first : {m_inUse.data(), m_active.data()})
        if (first && first->isVisible() && !shown.contains(first))
            shown << first;
    for (QWidget *widget : stackingOrder())
        if (widget->isVisible() && !shown.contains(widget))
            shown << widget;
    for (QWidget *widget : std::as_const(shown)) {
        // The backdrop is maximized, and the window system fits it to the screen itself.
        if (widget != mainWindow())
            centreOn(widget, widget->screen());
    }
    QWidget *keep = m_inUse ? m_inUse.data() : m_active.data();
    if (keep && keep->isVisible() && keep->isEnabled()) {
        if (keep != mainWindow())
            keep->raise();
        keep->activateWindow();
    }
}

void FormRegistry::setWindowInUse(const QString &name)
{
    m_inUse = name.isEmpty() ? nullptr : form(name);
}

void FormRegistry::setClock(Clock clock)
{
    if (clock) {
        m_clock = std::move(clock);
        return;
    }
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    m_clock = [] { return steady.elapsed(); };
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
    m_inUse = nullptr;
    m_stacking.clear();
    m_clicks.reset();
    m_seenPress = {};
    m_pressOpen = nullptr;
    m_droppingClick = nullptr;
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
        if (auto *form = qobject_cast<FormWindow *>(widget))
            form->Form_Activate();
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

bool FormRegistry::isOurs(const QWidget *window) const
{
    return window && loaded(window->objectName()) == window;
}

bool FormRegistry::isInert(const QWidget *window) const
{
    return m_inUse && window != m_inUse && isOurs(window);
}

void FormRegistry::putActiveBack()
{
    if (!m_active || !m_active->isVisible() || !m_active->isEnabled())
        return;
    // Raising the main window would cover its secondary windows: some window managers do
    // not keep transients in front of their parent.
    if (m_active != mainWindow())
        m_active->raise();
    m_active->activateWindow();
}

// A press on one of our windows, whether it is inert or not: it may continue a click
// sequence, whose later presses must not act on a window that the sequence brought up.
bool FormRegistry::dropPress(QWidget *window, const QMouseEvent *press)
{
    const bool same = m_seenPress.type == press->type() && m_seenPress.timestamp == press->timestamp()
                      && m_seenPress.position == press->globalPosition();
    if (same)
        return m_seenPress.dropped;
    const bool dropped = m_clicks.press(window, press->globalPosition(), press->timestamp()) || isInert(window);
    m_seenPress = {press->type(), press->timestamp(), press->globalPosition(), dropped};
    return dropped;
}

bool FormRegistry::dropInput(QWidget *window, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Qt sends the second press of a double click as a press and then a double-click
        // event; the double-click event follows its press's fate. Alone, it is the press.
        if (event->type() == QEvent::MouseButtonDblClick && m_pressOpen == window)
            return m_droppingClick == window;
        if (dropPress(window, static_cast<QMouseEvent *>(event))) {
            m_pressOpen = window;
            m_droppingClick = window;
            return true;
        }
        m_pressOpen = window;
        m_droppingClick = nullptr;
        // The child chose this window: whatever the window manager still has to catch up
        // on, it is not a reason to take the activation away from it.
        m_unconfirmed = nullptr;
        return false;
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

void FormRegistry::activationArrived(QWidget *widget)
{
    const bool confirms = widget == m_unconfirmed;
    if (confirms)
        m_unconfirmed = nullptr;
    if (widget == mainWindow())
        keepSecondariesInFront();
    if (widget == m_active || !widget->isVisible())
        return;
    // Until the window we showed is confirmed, another activation is the window manager
    // catching up, not the child's choice (a click on a window confirms it at once).
    const bool catchingUp = m_unconfirmed && m_clock() - m_unconfirmedSince < unconfirmedLimitMs;
    if (catchingUp || isInert(widget) || !widget->isEnabled()) {
        putActiveBack();
        return;
    }
    becameActive(widget);
}

bool FormRegistry::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *window = widget->window();
    if (!isOurs(window))
        return false;
    if (event->type() == QEvent::WindowActivate) {
        if (widget == window)
            activationArrived(window);
        return false;
    }
    // However the window in use goes (the window manager may minimise it), nothing may
    // stay inert behind it.
    if (widget == m_inUse && (event->type() == QEvent::Hide || (event->type() == QEvent::WindowStateChange
                                                                 && m_inUse->isMinimized()))) {
        m_inUse = nullptr;
        return false;
    }
    if (dropInput(window, event))
        return true;
    // A click on the main window raises it under most window managers, even when it is
    // already the active window.
    if (event->type() == QEvent::MouseButtonPress && window == mainWindow())
        keepSecondariesInFront();
    return false;
}
