/*
 * Keeps the program's windows by name. Factories are registered up front, a window is made and
 * loaded on its first form() call, and it is then shown, hidden and deleted through here. The
 * application-wide event filter is installed with the first load; for our windows it gives
 * activations to the ActivationKeeper, and other events to the InputGuard, which may drop them.
 * The keeper calls back when a form really is active, and the registry then runs Form_Activate. A
 * ScreenWatch triggers placeAgain, which rescales, recentres and lets the keeper hold the
 * activation again.
 */
#include "platform/windows/formregistry.h"

#include "platform/windows/centre.h"
#include "platform/windows/formwindow.h"
#include "platform/windows/screenscale.h"
#include "platform/windows/screenwatch.h"
#include "platform/windows/windowchrome.h"
#include "platform/widgets/scale.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

#include <algorithm>

FormRegistry::FormRegistry()
{
    // The keeper calls this only once a window is the active form and in front.
    m_activation.onActivated([this](QWidget *widget) { becameActive(widget); });
}

void FormRegistry::registerForm(const FormId &name, Factory factory)
{
    // insert replaces an earlier factory of the same name; a window already made from it stays as
    // it is.
    m_factories.insert(name, std::move(factory));
}

void FormRegistry::registerMainForm(const FormId &name, Factory factory)
{
    m_mainName = name;
    registerForm(name, std::move(factory));
}

QWidget *FormRegistry::loaded(const FormId &name) const
{
    // value() of a missing name is a null QPointer, and the QPointer of a deleted window reads
    // null too, so both give nullptr.
    return m_forms.value(name).data();
}

QWidget *FormRegistry::mainWindow() const
{
    return m_mainName ? loaded(*m_mainName) : nullptr;
}

QList<FormId> FormRegistry::loadedNames() const
{
    QList<FormId> names;
    // Entries whose window was deleted stay in the hash with a null pointer and are skipped; the
    // sort by text makes the order independent of the hash.
    for (auto it = m_forms.cbegin(); it != m_forms.cend(); ++it)
        if (it.value())
            names << it.key();
    std::sort(names.begin(), names.end(), [](const FormId &a, const FormId &b) { return a.name() < b.name(); });
    return names;
}

QWidget *FormRegistry::form(const FormId &name)
{
    if (QWidget *existing = loaded(name))
        return existing;
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.cend()) {
        qWarning("No window named %s", qPrintable(name.name()));
        return nullptr;
    }
    // A factory that returns nullptr leaves nothing loaded, so the next form() call runs it again.
    QWidget *widget = (*factory)();
    if (!widget)
        return nullptr;
    widget->setObjectName(name.name());
    load(name, widget);
    return widget;
}

void FormRegistry::load(const FormId &name, QWidget *widget)
{
    // Only once, and only when the application exists: a load before it runs without the filter,
    // and the next load tries again.
    if (!m_filterInstalled && qApp) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
        auto *screens = new ScreenWatch(this);
        connect(screens, &ScreenWatch::changed, this, &FormRegistry::placeAgain);
    }
    // Form_Load runs last, when the window is already in m_forms and scaled, so what it calls
    // through the registry finds it loaded.
    if (name == m_mainName)
        m_activation.setMainWindow(widget);
    m_forms.insert(name, widget);
    scale::madeNow(widget);
    if (auto *form = qobject_cast<FormWindow *>(widget))
        form->Form_Load();
}

void FormRegistry::show(const FormId &name)
{
    QWidget *widget = form(name);
    if (!widget)
        return;
    // Only secondary windows get the chrome steps around show(), against the main window.
    if (name != m_mainName)
        windowchrome::beforeShow(widget, mainWindow());
    widget->show();
    if (name != m_mainName)
        windowchrome::afterShow(widget, mainWindow());
    widget->raise();
    widget->activateWindow();
    // The guard learns of the window first; asked() then starts the keeper's wait for the window
    // system's confirmation.
    m_guard.shown(widget);
    m_activation.asked(widget);
}

void FormRegistry::hide(const FormId &name)
{
    QWidget *widget = loaded(name);
    if (!widget)
        return;
    widget->hide();
    // Queued, so the native window goes only after this returns, and only if the window is still
    // hidden then.
    if (auto *form = qobject_cast<FormWindow *>(widget))
        form->releaseWhileHidden();
    m_activation.hidden(widget);
    // A hidden window cannot be in use; nothing must stay inert behind it.
    m_guard.hidden(widget);
}

void FormRegistry::placeAgain()
{
    // One scale for every window, from the screen they are centred on.
    if (screenscale::chooseAgain(QGuiApplication::primaryScreen())) {
        for (const FormId &name : loadedNames())
            scale::layOutAgain(loaded(name));
    }
    // Computed before Qt's dialogs are appended, so those are placed last.
    QList<QWidget *> order = placingOrder(windowInUse(), activeForm(), stackingOrder());
    // A dialog of Qt's own (the message box) lies over the window it belongs to; it follows
    // the application's font, and takes the size that its layout now asks for.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Dialog && !isOurs(widget)) {
            // Its layout answers the font's change through posted events: settled first, so
            // that it is centred at the size it keeps.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::FontChange);
            QCoreApplication::sendPostedEvents(widget, QEvent::LayoutRequest);
            widget->adjustSize();
            order << widget;
        }
    }
    ::placeAgain(order, mainWindow());
    // Moving windows can shift the activation, so the keeper asks again.
    m_activation.holdAgain();
}

void FormRegistry::comeForward()
{
    // Only the minimized flag is taken off; a maximized state stays set.
    if (QWidget *main = mainWindow(); main && main->isMinimized())
        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    m_activation.holdAgain();
}

void FormRegistry::setWindowInUse(const FormId &name)
{
    // form() makes a window that is not loaded yet; an unknown name gives nullptr, the same as
    // clearWindowInUse().
    m_guard.setWindowInUse(form(name));
}

void FormRegistry::clearWindowInUse()
{
    m_guard.setWindowInUse(nullptr);
}

void FormRegistry::setEnabled(const FormId &name, bool enabled)
{
    // This makes the window if needed, unlike isVisible and isEnabled, which answer false for a
    // window not made.
    if (QWidget *widget = form(name))
        widget->setEnabled(enabled);
}

bool FormRegistry::isVisible(const FormId &name) const
{
    QWidget *widget = loaded(name);
    return widget && widget->isVisible();
}

bool FormRegistry::isEnabled(const FormId &name) const
{
    QWidget *widget = loaded(name);
    return widget && widget->isEnabled();
}

void FormRegistry::deleteWindows()
{
    // The keeper and the guard forget their windows before any is deleted.
    m_activation.reset();
    m_guard.reset();
    const auto forms = m_forms;
    // The hash is emptied before the deletes, so isOurs, and with it the event filter, ignores the
    // windows' events while they go.
    m_forms.clear();
    // Secondary windows first: they are transients of the main window.
    for (auto it = forms.cbegin(); it != forms.cend(); ++it)
        if (it.key() != m_mainName)
            delete it.value().data();
    if (m_mainName)
        delete forms.value(*m_mainName).data();
}

// The keeper made it the active form and put it in front.
void FormRegistry::becameActive(QWidget *widget)
{
    // The main window is active like any form but gets no Form_Activate; only FormWindow windows
    // have one to run.
    if (widget != mainWindow()) {
        if (auto *form = qobject_cast<FormWindow *>(widget))
            form->Form_Activate();
    }
}

bool FormRegistry::isOurs(const QWidget *window) const
{
    if (!window)
        return false;
    for (const QPointer<QWidget> &form : m_forms)
        if (form == window)
            return true;
    return false;
}

bool FormRegistry::eventFilter(QObject *watched, QEvent *event)
{
    // Objects that are not widgets pass untouched; an event is kept from its target only when the
    // guard drops it.
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *window = widget->window();
    if (!isOurs(window))
        return false;
    if (event->type() == QEvent::WindowActivate) {
        // Only the event on the window itself counts as an arrival, not one delivered to a child.
        if (widget == window)
            m_activation.arrived(window);
        // Activation events never reach the guard, so they are never dropped.
        return false;
    }
    // A dropped press stops here and is not seen by the keeper, so a pending wait goes on.
    if (m_guard.drop(window, widget, event))
        return true;
    // A double click counts as a press too.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        m_activation.childPressed(window);
    return false;
}
