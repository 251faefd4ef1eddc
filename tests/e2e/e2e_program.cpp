// The whole program on a real X server with a real window manager, driven as a child would:
// mouse clicks, typed answers, a dragged window, Alt+F4. Timer intervals are shortened
// through the object tree so a drill takes a moment instead of a minute.

#include "testsupport.h"
#include "picturecompare.h"

#include "drill/exercisecounter.h"
#include "drill/exercisewindow.h"
#include "forms/formnames.h"
#include "platform/windows/centre.h"
#include "platform/widgets/controls.h"
#include "platform/windows/formwindow.h"
#include "platform/windows/screenscale.h"
#include "platform/system/display.h"
#include "platform/system/oneprogram.h"
#include "overview/overviewmisses.h"
#include "overview/overviewpage.h"
#include "overview/overviewread.h"
#include "record/recorder.h"
#include "app/kindorder.h"

#include <QAction>
#include <QElapsedTimer>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStyleHints>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QDir>
#include <QHash>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <qpa/qplatformscreen.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// On a busy machine the X server and the window manager get little of the cores: wait for
// them generously; a condition met sooner ends the wait at once.
constexpr int busyTimeout = 20000;

QWidget *form(const FormId &name)
{
    return testsupport::registry().loaded(name);
}

QAbstractButton *button(QWidget *window, const char *name)
{
    auto *found = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!found)
        qFatal("No button %s on %s", name, qPrintable(window->objectName()));
    return found;
}

// A deliberate click: well after the previous one, so never the tail of a slow double click.
void click(QWidget *window, const char *name)
{
    QAbstractButton *target = button(window, name);
    QVERIFY2(target->isVisible() && target->isEnabled(), name);
    QTest::lastMouseTimestamp += testsupport::afterAnyDoubleClick();
    QTest::mouseClick(target, Qt::LeftButton);
}

// How often the cases of a child's habits are played: a few times in the test run; ten times
// (REKENREGEN_E2E_RUNS=10) to measure them by hand.
int habitRuns()
{
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("REKENREGEN_E2E_RUNS", &ok);
    return ok && runs > 0 ? runs : 2;
}

// xdotool's clicks at one spot: `presses` of them, `delayMs` apart.
QStringList clicksAt(QPoint global, int presses, int delayMs)
{
    QStringList arguments = QStringList{QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
    arguments << QStringLiteral("click") << QStringLiteral("--repeat") << QString::number(presses)
              << QStringLiteral("--delay") << QString::number(delayMs) << QStringLiteral("1");
    return arguments;
}

QPoint centred(QWidget *window)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPointF position = centredPositionTwips(screen.size() * 15, window->frameGeometry().size() * 15);
    return QPoint(qRound(position.x() / 15), qRound(position.y() / 15));
}

// A key press through the X server, so that the window manager sees it as a child's would.
void xKey(const char *keys)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}), 0);
}

// Plays one drill in the active exercise window: answers typed key by key, the countdown
// running on a short interval.
int playDrill(ExerciseWindow *w, int answers)
{
    w->controls().Tmrchrono->setInterval(1000);
    click(w, "cmdStart");
    // Hold the countdown while the answers are typed.
    w->controls().Tmrchrono->start(600000);
    w->controls().tmrval->setInterval(20);
    for (int i = 0; i < answers; ++i)
        QTest::keyClicks(w->controls().txtAntwoord, QString::number(w->problem().answer));
    w->controls().Tmrchrono->start(5);
    if (!QTest::qWaitFor([w] { return !w->drillRunning(); }, 10000))
        return -1;
    w->controls().Tmrchrono->setInterval(1000);
    w->controls().tmrval->setInterval(100);
    return w->drill().correct();
}

// xdotool with these arguments: real input through the X server, as a child's would arrive.
void xdo(const QStringList &arguments)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

// The window the window manager holds active (its _NET_ACTIVE_WINDOW), 0 if none: keys
// typed through the X server go there.
WId windowManagersActive()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    if (!xdotool.waitForFinished(10000))
        return 0;
    return WId(xdotool.readAllStandardOutput().trimmed().toULongLong());
}

// A list of windows the window manager keeps on the root window (_NET_CLIENT_LIST,
// _NET_CLIENT_LIST_STACKING: bottom to top), read on a connection of the test's own, so that
// the program's event loop need not run.
QList<WId> windowManagersList(const char *property)
{
    static xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    QList<WId> windows;
    if (xcb_connection_has_error(connection))
        return windows;
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(property)), property), nullptr);
    if (!atom)
        return windows;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    std::free(atom);
    if (!reply)
        return windows;
    const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    for (int i = 0; i < xcb_get_property_value_length(reply) / int(sizeof(xcb_window_t)); ++i)
        windows << WId(ids[i]);
    std::free(reply);
    return windows;
}

// Who holds which window active, for a failed wait: the program's active form, Qt's active
// window and the window manager's.
QString activeState()
{
    const auto name = [](WId id) {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->internalWinId() == id)
                return widget->objectName();
        return id ? QString::number(id, 16) : QStringLiteral("none");
    };
    const QWidget *form = testsupport::registry().activeForm();
    const QWidget *qt = QApplication::activeWindow();
    const QWidget *awaited = testsupport::registry().awaitedActivation();
    return QStringLiteral("active form %1 (awaited %2), Qt's active window %3, the window manager's %4")
        .arg(form ? form->objectName() : QStringLiteral("none"), awaited ? awaited->objectName() : QStringLiteral("none"),
             qt ? qt->objectName() : QStringLiteral("none"), name(windowManagersActive()));
}

// Whether a condition comes true within the walk's wait, checked as QTRY_* checks (every
// 50 ms: asking the window manager starts a process).
bool comesTrue(const std::function<bool()> &condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > busyTimeout)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Waits until the program, Qt and the window manager agree as asked; fails saying who holds
// which window active. (QVERIFY2 would make that text on every pass.)
#define WAIT_AGREED(agreed)                                                                          \
    do {                                                                                             \
        if (!comesTrue([&] { return bool(agreed); }))                                                \
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(#agreed), activeState())));  \
    } while (false)

QStringList at(QPoint global)
{
    return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
}

// Waits until everything the X server delivered before now has reached the program: the
// pointer is moved to a spot nobody uses, and the program has seen it arrive there.
void xSync()
{
    static int round = 0;
    const QPoint spot(3 + (++round % 2), 3);
    xdo(at(spot));
    QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), spot, 10000);
    QCoreApplication::processEvents();
}

QPoint centreOf(QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

using testsupport::visibleForms;

// The windows on the screen by name, for a failure's message.
QString visibleNames()
{
    QStringList names;
    for (const FormId &id : visibleForms())
        names << id.name();
    return names.join(u' ');
}

QString counterText()
{
    return form(forms::choice)->findChild<QLabel *>(QStringLiteral("lblgemaakt"))->text();
}

// From the main window through "plus" to the drill behind this button of the menu: the drill
// window, or nothing when a window on the way did not come.
ExerciseWindow *openAdditionDrill(const char *kindButton)
{
    testsupport::invoke(form(forms::mainWindow), "aftrek2_Click");
    if (!QTest::qWaitForWindowActive(form(forms::choice), busyTimeout))
        return nullptr;
    click(form(forms::choice), "cmdplus");
    if (QTest::currentTestFailed() || !QTest::qWaitForWindowActive(form(forms::additionMenu), busyTimeout))
        return nullptr;
    click(form(forms::additionMenu), kindButton);
    return QTest::currentTestFailed() ? nullptr : qobject_cast<ExerciseWindow *>(testsupport::registry().windowInUse());
}

// Starts a drill in the active exercise window and holds its countdown, so that answers can
// be typed at leisure.
void startHeld(ExerciseWindow *w)
{
    QVERIFY(QTest::qWaitForWindowActive(w, busyTimeout));
    click(w, "cmdStart");
    w->controls().Tmrchrono->start(600000);
    w->controls().tmrval->start(600000);
    QTRY_VERIFY(w->controls().txtAntwoord->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(windowManagersActive(), w->winId(), 20000);
}

// Records the native state of every key that reaches a widget.
class KeyStates : public QObject
{
public:
    explicit KeyStates(QWidget *target) { target->installEventFilter(this); }
    QList<quint32> states;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            states << static_cast<QKeyEvent *>(event)->nativeModifiers();
        return false;
    }
};

// Counts the events of one type that reach an object.
class EventCount : public QObject
{
public:
    EventCount(QObject *target, QEvent::Type type) : m_type(type) { target->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

// Alt+F4 on a window once the program and the window manager agree that it is active and
// the program waits for no activation to be confirmed. openbox takes F4 with Alt (the Alt
// alone reaches the program) and sends the close request to the window it holds focused when
// it handles the key, so a press while an activation is still on its way may go elsewhere.
void pressAltF4On(QWidget *window)
{
    FormRegistry &registry = testsupport::registry();
    WAIT_AGREED(QApplication::activeWindow() == window && registry.activeForm() == window
                && !registry.awaitedActivation() && windowManagersActive() == window->winId());
    EventCount closes(window, QEvent::Close);
    xKey("alt+F4");
    QTRY_VERIFY_WITH_TIMEOUT(closes.count > 0, busyTimeout);
    QCoreApplication::processEvents();
}

// Presses keys through the X server until the focus is on this widget (a child pressing Tab).
void tabTo(QWidget *target, const char *key = "Tab")
{
    for (int press = 0; press < 30 && QApplication::focusWidget() != target; ++press) {
        xKey(key);
        if (QTest::qWaitFor([target] { return QApplication::focusWidget() == target; }, 2000))
            break;
    }
    QCOMPARE(QApplication::focusWidget(), target);
}

// Waits until the program and the window manager both hold this window active: keys typed
// through the X server then reach it.
void waitActive(QWidget *window)
{
    WAIT_AGREED(window->isActiveWindow() && windowManagersActive() == window->winId());
}

// At start: the program and the window manager hold the same window of ours active, the main
// or the welcome window.
void waitStartSettled()
{
    const auto settled = [] {
        QWidget *active = QApplication::activeWindow();
        return active && (active == form(forms::mainWindow) || active == form(forms::welcome))
               && windowManagersActive() == active->winId();
    };
    WAIT_AGREED(settled());
}

// A spot on the button `first` where, once the first click has opened `next` (loaded, not
// shown yet: it will lie in the middle), a button of `next` lies.
QPoint spotOverBoth(QWidget *first, QWidget *next)
{
    const QRect a(first->mapToGlobal(QPoint()), first->size());
    for (QAbstractButton *b : next->findChildren<QAbstractButton *>()) {
        const QRect both = a.intersected(QRect(centred(next) + b->mapTo(next, QPoint()), b->size()));
        if (both.width() > 8 && both.height() > 8)
            return both.center();
    }
    qFatal("No button of %s lies over %s", qPrintable(next->objectName()), qPrintable(first->objectName()));
    return {};
}

// Sets the X screen to a size through RandR, making the mode first where the server lacks it.
void screenSize(QSize size)
{
    const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    QProcess query;
    query.start(QStringLiteral("xrandr"), QStringList());
    QVERIFY(query.waitForFinished(busyTimeout));
    const QRegularExpression listed(QStringLiteral("^\\s+%1\\s").arg(QRegularExpression::escape(name)),
                                    QRegularExpression::MultilineOption);
    if (!listed.match(QString::fromLocal8Bit(query.readAllStandardOutput())).hasMatch()) {
        QProcess::execute(QStringLiteral("xrandr"),
                          {QStringLiteral("--newmode"), name, QString::number(size.width() * size.height() * 60 / 1000000.0),
                           QString::number(size.width()), QString::number(size.width() + 1), QString::number(size.width() + 2),
                           QString::number(size.width() + 3), QString::number(size.height()), QString::number(size.height() + 1),
                           QString::number(size.height() + 2), QString::number(size.height() + 3)});
        QProcess::execute(QStringLiteral("xrandr"), {QStringLiteral("--addmode"), QStringLiteral("screen"), name});
    }
    QCOMPARE(QProcess::execute(QStringLiteral("xrandr"), {QStringLiteral("--output"), QStringLiteral("screen"),
                                                          QStringLiteral("--mode"), name, QStringLiteral("--fb"), name}),
             0);
}

// From now until the returned guard ends the program follows the X screen's changes, its scale
// chosen as at a start on this screen. Then the screen has its first size again and the walk
// goes on at the design's scale, aiming in the screen's own pixels.
[[nodiscard]] auto followTheScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QSize original = screen->handle()->geometry().size();
    display::followsScreen = true;
    screenscale::chooseAgain(screen);
    return qScopeGuard([screen, original] {
        screenSize(original);
        if (!QTest::qWaitFor([&] { return screen->handle()->geometry().size() == original; }, busyTimeout))
            qWarning("the screen did not come back to its size");
        display::followsScreen = false;
        screenscale::setScale(screen, 1.0);
        testsupport::registry().placeAgain();
    });
}

// Every visible window of ours and the message box, if one is open.
QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    for (const FormId &name : testsupport::registry().loadedNames())
        if (testsupport::registry().isVisible(name))
            windows << form(name);
    if (QWidget *box = QApplication::activeModalWidget())
        windows << box;
    return windows;
}

// Whether each window lies wholly on the screen, as the X server has it (its frame included).
QString offScreen(const QRect &screen)
{
    QStringList off;
    for (QWidget *window : visibleWindows())
        if (!screen.contains(window->frameGeometry()))
            off << QStringLiteral("%1 at %2,%3 %4x%5").arg(window->objectName()).arg(window->frameGeometry().x())
                       .arg(window->frameGeometry().y()).arg(window->frameGeometry().width())
                       .arg(window->frameGeometry().height());
    return off.join(QStringLiteral("; "));
}

// The window as the X server shows it: its client area read back from the screen.
QImage onScreen(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage();
}

// The live window's state carried over to a fresh one: every named control's text, value,
// whether it is shown and whether it takes input. Controls are paired by name (and by order
// among those of one name); what the live one made later, a menu's popup, has no pair.
bool copyState(QWidget *live, QWidget *fresh)
{
    const auto named = [](QWidget *window) {
        QHash<QString, QList<QWidget *>> controls;
        for (QWidget *control : window->findChildren<QWidget *>())
            if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_")))
                controls[control->objectName()] << control;
        return controls;
    };
    const QHash<QString, QList<QWidget *>> from = named(live);
    const QHash<QString, QList<QWidget *>> to = named(fresh);
    for (auto it = to.cbegin(); it != to.cend(); ++it) {
        const QList<QWidget *> sources = from.value(it.key());
        if (sources.size() != it.value().size())
            return false;
        for (qsizetype i = 0; i < sources.size(); ++i) {
            QWidget *source = sources[i];
            QWidget *target = it.value()[i];
            target->setHidden(source->isHidden());
            target->setEnabled(source->isEnabled());
            if (auto *label = qobject_cast<QLabel *>(source); label && !label->text().isEmpty())
                static_cast<QLabel *>(target)->setText(label->text());
            else if (auto *line = qobject_cast<QLineEdit *>(source))
                static_cast<QLineEdit *>(target)->setText(line->text());
            else if (auto *bar = qobject_cast<QProgressBar *>(source))
                static_cast<QProgressBar *>(target)->setValue(bar->value());
            else if (auto *button = qobject_cast<QAbstractButton *>(source))
                static_cast<QAbstractButton *>(target)->setText(button->text());
        }
    }
    return true;
}

// The window as a fresh program draws it at the present scale, in the live one's state: one of
// the program's windows made by its own registry, a message box made again with its title, text
// and buttons. Painted off the screen.
QImage freshPicture(QWidget *window)
{
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        QMessageBox fresh(box->icon(), box->windowTitle(), box->text(), box->standardButtons());
        fresh.setAttribute(Qt::WA_DontShowOnScreen);
        fresh.show();
        return fresh.grab().toImage();
    }
    const std::optional<FormId> id = testsupport::idOf(window);
    if (!id)
        return {};
    Program program;
    auto gone = qScopeGuard([&program] { program.registry().deleteWindows(); });
    QWidget *fresh = program.registry().form(*id);
    if (!fresh)
        return {};
    fresh->setAttribute(Qt::WA_DontShowOnScreen);
    // A window the screen gives its size (the backdrop) has the live one's.
    if (fresh->minimumSize() != fresh->maximumSize())
        fresh->resize(window->size());
    fresh->show();
    for (QTimer *timer : fresh->findChildren<QTimer *>())
        timer->stop();
    if (!copyState(window, fresh))
        return {};
    return fresh->grab().toImage();
}

// How a window on the screen differs from the fresh start's picture of it at this size: empty
// when they agree in all but `allowed` per cent of the pixels no other window covers (the
// falling problem, a focus frame, the clock). Where REKENREGEN_E2E_PICTURES names a folder, a
// differing window is saved there with a map of where it differs.
QString pictureDifference(QWidget *window, const QImage &fresh, double allowed)
{
    QRegion covered;
    bool above = false;
    QList<QWidget *> order = testsupport::registry().stackingOrder();
    if (QWidget *box = QApplication::activeModalWidget())
        order << box;
    for (QWidget *other : order) {
        if (above && other->isVisible())
            covered += other->frameGeometry().translated(-window->geometry().topLeft());
        above = above || other == window;
    }
    // The caption strip shows whether its window is the active one, which a fresh window is not.
    if (auto *form = qobject_cast<FormWindow *>(window))
        covered += form->captionRect();
    const QImage shown = onScreen(window);
    const picturecompare::Result result = picturecompare::compare(fresh, shown, 32, covered, true);
    if (result.percent <= allowed)
        return {};
    const QString dir = qEnvironmentVariable("REKENREGEN_E2E_PICTURES");
    const QString name = QStringLiteral("%1-%2x%3").arg(window->objectName()).arg(window->screen()->size().width())
                             .arg(window->screen()->size().height());
    if (!dir.isEmpty()) {
        shown.save(QDir(dir).filePath(name + QStringLiteral("-shown.png")));
        fresh.save(QDir(dir).filePath(name + QStringLiteral("-fresh.png")));
        result.map.save(QDir(dir).filePath(name + QStringLiteral("-map.png")));
    }
    return QStringLiteral("%1: %2 % of its pixels differ from a fresh start's (shown %3x%4, fresh %5x%6)")
        .arg(name).arg(result.percent, 0, 'f', 1).arg(shown.width()).arg(shown.height()).arg(fresh.width())
        .arg(fresh.height());
}

// Clicks a button where the screen shows it, through the X server.
void clickDrawn(QAbstractButton *target)
{
    QVERIFY2(target->isVisible() && target->isEnabled(), qPrintable(target->objectName()));
    xdo(clicksAt(centreOf(target), 1, 0));
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

    int m_exitCode = -1;
    int m_ends = 0;
    std::unique_ptr<oneprogram::Guard> m_onlyOne;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        testsupport::setUpProgram();
        programend::setHandler([this](int code) {
            m_exitCode = code;
            ++m_ends;
        });
        // As the program does at start: a second start on this display reaches this one.
        m_onlyOne = std::make_unique<oneprogram::Guard>(oneprogram::Guard::runtimeFolder(), ::getuid(),
                                                        qgetenv("DISPLAY"));
        QCOMPARE(m_onlyOne->state(), oneprogram::Guard::State::First);
        const oneprogram::Outcome listening = m_onlyOne->listen([] { testsupport::flow().comeForward(); });
        QVERIFY2(listening, qPrintable(listening.why));
    }

    void init()
    {
        m_exitCode = -1;
        m_ends = 0;
        testsupport::startProgram();
        QWidget *main = form(forms::mainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(main, busyTimeout));
        // At start the window manager and the program may hand the focus between the main
        // and the welcome window a few times; a child acts once the screen is settled, when
        // the program and the window manager agree on the active window.
        WAIT_AGREED(QApplication::activeWindow() && windowManagersActive() == QApplication::activeWindow()->winId()
                    && testsupport::registry().activeForm() == QApplication::activeWindow());
        QCoreApplication::processEvents();
    }

    void cleanupTestCase()
    {
        programend::setHandler({});
        testsupport::endProgram();
        m_onlyOne.reset();
    }

    void childWalksThroughTheWholeProgram()
    {
        QWidget *main = form(forms::mainWindow);
        QWidget *welcome = form(forms::welcome);
        QVERIFY(QTest::qWaitForWindowExposed(welcome, busyTimeout));
        click(welcome, "cmdkombinnen");
        QWidget *choice = form(forms::choice);
        QVERIFY(QTest::qWaitForWindowActive(choice, busyTimeout));
        QVERIFY(!welcome->isVisible());

        click(choice, "cmdplus");
        QWidget *plus = form(forms::additionMenu);
        QVERIFY(QTest::qWaitForWindowActive(plus, busyTimeout));
        QVERIFY(!main->isEnabled());

        click(plus, "Cmd50");
        auto *train30 = qobject_cast<ExerciseWindow *>(form(forms::train30));
        QVERIFY(QTest::qWaitForWindowActive(train30, busyTimeout));
        QVERIFY(!plus->isVisible() && !plus->isEnabled());
        const int first = playDrill(train30, 4);
        QCOMPARE(first, 4);
        QVERIFY(train30->controls().lblmemo->isVisible());
        QCOMPARE(train30->controls().lblmemo->text(), QStringLiteral(" Dat is te traag"));
        click(train30, "Cmdstop");
        QVERIFY(QTest::qWaitForWindowActive(plus, busyTimeout));
        QVERIFY(!train30->isVisible());
        click(plus, "Cmdeinde");
        QVERIFY(QTest::qWaitForWindowActive(choice, busyTimeout));
        QVERIFY(main->isEnabled());
        QCOMPARE(choice->findChild<QLabel *>(QStringLiteral("lblgemaakt"))->text(), QStringLiteral("4"));

        click(choice, "cmdmin");
        QWidget *min = form(forms::subtractionMenu);
        QVERIFY(QTest::qWaitForWindowActive(min, busyTimeout));
        click(min, "Cmd30");
        auto *frmminde = qobject_cast<ExerciseWindow *>(form(forms::frmminde));
        QVERIFY(QTest::qWaitForWindowActive(frmminde, busyTimeout));
        QVERIFY(!frmminde->controls().Cmdstop->isVisible());
        const int second = playDrill(frmminde, 3);
        click(frmminde, "Cmdstop");
        QVERIFY(QTest::qWaitForWindowActive(min, busyTimeout));
        click(min, "Cmdeinde");
        QVERIFY(QTest::qWaitForWindowActive(choice, busyTimeout));
        QCOMPARE(choice->findChild<QLabel *>(QStringLiteral("lblgemaakt"))->text(), QString::number(first + second));

        click(choice, "Command1");
        QWidget *farewell = form(forms::farewell);
        QVERIFY(QTest::qWaitForWindowExposed(farewell, busyTimeout));
        QVERIFY(!choice->isVisible());
        QVERIFY(main->isEnabled());
        auto *countdown = farewell->findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(countdown && countdown->isActive());
        countdown->setInterval(5);
        QTRY_COMPARE_WITH_TIMEOUT(m_ends, 1, 10000);
        QCOMPARE(m_exitCode, 0);
        QVERIFY(!farewell->isVisible());
    }

    void draggedWindowJumpsBackWhenActivatedAgain()
    {
        testsupport::invoke(form(forms::mainWindow), "aftrek2_Click");
        QWidget *choice = form(forms::choice);
        click(choice, "cmdplus");
        auto *menu = qobject_cast<FormWindow *>(form(forms::additionMenu));
        QVERIFY(QTest::qWaitForWindowActive(menu, busyTimeout));
        const QPoint home = menu->frameGeometry().topLeft();
        QCOMPARE(home, centred(menu));

        // Drag the menu by its caption strip, away from the choice window.
        const QPoint grip = menu->mapToGlobal(menu->captionRect().center());
        QStringList drag = at(grip) << QStringLiteral("mousedown") << QStringLiteral("1");
        for (int step = 1; step <= 10; ++step)
            drag << at(grip + QPoint(-20 * step, -10 * step));
        drag << QStringLiteral("mouseup") << QStringLiteral("1");
        xdo(drag);
        xSync();
        QTRY_VERIFY(menu->frameGeometry().topLeft() != home);

        // The child clicks the uncovered choice window: while a menu is in use the menu keeps
        // the activation, so the choice window's buttons stay behind it.
        const QPoint moved = menu->frameGeometry().topLeft();
        EventCount activations(choice, QEvent::WindowActivate);
        choice->activateWindow();
        // The window manager may hand it the activation for a moment, or refuse at once.
        if (!QTest::qWaitFor([&] { return activations.count > 0; }, 2000))
            qInfo("the window manager did not hand the choice window the activation");
        QVERIFY(QTest::qWaitForWindowActive(menu, busyTimeout));
        QCOMPARE(testsupport::registry().activeForm(), menu);
        QCOMPARE(menu->frameGeometry().topLeft(), moved);

        // When the menu becomes active again, on the way back from a drill, it is in the middle.
        click(menu, "Cmd50");
        auto *drill = qobject_cast<ExerciseWindow *>(form(forms::train30));
        QVERIFY(QTest::qWaitForWindowActive(drill, busyTimeout));
        QCOMPARE(playDrill(drill, 1), 1);
        click(drill, "Cmdstop");
        QVERIFY(QTest::qWaitForWindowActive(menu, busyTimeout));
        QTRY_COMPARE(menu->frameGeometry().topLeft(), home);
        click(menu, "Cmdeinde");
    }

    void altF4IsIgnoredBySecondaryWindows()
    {
        testsupport::invoke(form(forms::mainWindow), "aftrek2_Click");
        QWidget *choice = form(forms::choice);
        pressAltF4On(choice);
        QVERIFY(choice->isVisible());
        QCOMPARE(m_ends, 0);

        click(choice, "cmdplus");
        QWidget *menu = form(forms::additionMenu);
        pressAltF4On(menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(m_ends, 0);
        click(menu, "Cmdeinde");
    }

    // The child drags the menu aside and taps (press and release at once) on every button
    // of the choice window that lies bare.
    void tapsBehindADraggedMenuDoNothing()
    {
        testsupport::invoke(form(forms::mainWindow), "aftrek2_Click");
        QWidget *choice = form(forms::choice);
        QVERIFY(QTest::qWaitForWindowActive(choice, busyTimeout));
        const QString countBefore = counterText();
        click(choice, "cmdplus");
        auto *menu = qobject_cast<FormWindow *>(form(forms::additionMenu));
        QVERIFY(QTest::qWaitForWindowActive(menu, busyTimeout));

        // Drag it up by its caption strip until its lower edge clears the choice buttons.
        const QRect buttons = QRect(centreOf(button(choice, "cmdplus")), centreOf(button(choice, "Command1")))
                                  .adjusted(-10, -40, 10, 40);
        const QPoint grip = menu->mapToGlobal(menu->captionRect().center());
        const int shift = buttons.right() - menu->frameGeometry().left() + 10;
        QStringList drag = at(grip) << QStringLiteral("mousedown") << QStringLiteral("1");
        for (int step = 1; step <= 10; ++step)
            drag << at(grip + QPoint(shift * step / 10, 0));
        drag << QStringLiteral("sleep") << QStringLiteral("0.1") << at(grip + QPoint(shift, 0))
             << QStringLiteral("mouseup") << QStringLiteral("1");
        xdo(drag);
        xSync();
        QVERIFY2(!menu->frameGeometry().intersects(buttons),
                 qPrintable(QStringLiteral("the menu at %1,%2 %3x%4 still covers the choice buttons at %5,%6 %7x%8 (grip %9,%10, shift %11)")
                                .arg(menu->frameGeometry().x()).arg(menu->frameGeometry().y())
                                .arg(menu->frameGeometry().width()).arg(menu->frameGeometry().height())
                                .arg(buttons.x()).arg(buttons.y()).arg(buttons.width()).arg(buttons.height())
                                .arg(grip.x()).arg(grip.y()).arg(shift)));

        for (const char *name : {"cmdplus", "cmdmin", "Command1"}) {
            QStringList taps = at(centreOf(button(choice, name)));
            for (int tap = 0; tap < 10; ++tap)
                taps << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("mouseup") << QStringLiteral("1");
            xdo(taps);
            xSync();
            QCOMPARE(visibleForms(), testsupport::sortedForms({forms::mainWindow, forms::choice, forms::additionMenu}));
            QCOMPARE(testsupport::registry().windowInUse(), menu);
            QCOMPARE(counterText(), countBefore);
        }
        QVERIFY(QTest::qWaitForWindowActive(menu, busyTimeout));
        click(menu, "Cmdeinde");
        QVERIFY(QTest::qWaitForWindowActive(choice, busyTimeout));
    }

    // A double click on the welcome button, then on "plus": each acts once.
    void doubleClicksActOnce()
    {
        QWidget *welcome = form(forms::welcome);
        
        QVERIFY(QTest::qWaitForWindowExposed(welcome, busyTimeout));
        // Aim where the choice window's exit button will lie under the pointer.
        QWidget *choice = testsupport::registry().form(forms::choice);
        const QRect exitButton(centred(choice) + button(choice, "Command1")->mapTo(choice, QPoint()),
                               button(choice, "Command1")->size());
        QWidget *startButton = button(welcome, "cmdkombinnen");
        const QRect overlap = exitButton.intersected(QRect(startButton->mapToGlobal(QPoint()), startButton->size()));
        QVERIFY(!overlap.isEmpty());
        const QPoint aim = overlap.center();
        xdo(at(aim) << QStringLiteral("click") << QStringLiteral("--repeat") << QStringLiteral("2")
                    << QStringLiteral("--delay") << QStringLiteral("80") << QStringLiteral("1"));
        xSync();
        QVERIFY(QTest::qWaitForWindowActive(choice, busyTimeout));
        QCOMPARE(visibleForms(), testsupport::sortedForms({forms::mainWindow, forms::choice}));
        QCOMPARE(m_ends, 0);

        // The child aims for the next double click.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        xdo(at(centreOf(button(choice, "cmdplus"))) << QStringLiteral("click") << QStringLiteral("--repeat")
                                                     << QStringLiteral("2") << QStringLiteral("--delay")
                                                     << QStringLiteral("80") << QStringLiteral("1"));
        QTRY_VERIFY(form(forms::additionMenu));
        QWidget *menu = form(forms::additionMenu);
        QVERIFY(QTest::qWaitForWindowActive(menu, busyTimeout));
        xSync();
        QCOMPARE(visibleForms(), testsupport::sortedForms({forms::mainWindow, forms::choice, forms::additionMenu}));
        click(menu, "Cmdeinde");
    }

    // Answers typed on a Belgian keyboard's digit row without Shift, and on the keypad with
    // Num Lock off, count; a letter still brings the message.
    void belgianKeyboardAndKeypadAnswersCount()
    {
        QCOMPARE(QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("be")}), 0);
        auto restore = qScopeGuard([] { QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("us")}); });
        auto *w = openAdditionDrill("Cmd100");
        QVERIFY(w);
        startHeld(w);
        KeyStates keys(w->controls().txtAntwoord);

        // X key codes by position: the digit row is 10..19 (1..9, 0), the keypad's digits
        // 79..81, 83..85, 87..89 (7..9, 4..6, 1..3) and 90 (0).
        auto rowKey = [](int digit) { return digit == 0 ? 19 : 9 + digit; };
        auto padKey = [](int digit) {
            static const int codes[] = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};
            return codes[digit];
        };
        int counted = 0;
        for (const auto &keyOf : {std::function<int(int)>(rowKey), std::function<int(int)>(padKey)}) {
            for (int answer = 0; answer < 2; ++answer) {
                QStringList codes{QStringLiteral("key")};
                for (const QChar digit : QString::number(w->problem().answer))
                    codes << QString::number(keyOf(digit.digitValue()));
                xdo(codes);
                ++counted;
                QTRY_COMPARE_WITH_TIMEOUT(w->drill().correct(), qint16(counted), 20000);
            }
        }
        for (quint32 state : keys.states)
            QVERIFY2(!(state & 0x10), "Num Lock was on");

        auto watch = testsupport::answerNextMessageBox();
        xdo({QStringLiteral("key"), QStringLiteral("38")});  // the key right of Caps Lock: a letter
        QTRY_VERIFY(watch->seen);
        QCOMPARE(watch->text, QStringLiteral("Je mag alleen cijfers invoegen"));
        QCOMPARE(w->drill().correct(), qint16(counted));
    }

    // Enter and Space typed out of habit through the last seconds of a drill.
    void enterAndSpaceAsTheDrillEndsKeepTheRating()
    {
        testsupport::invoke(form(forms::mainWindow), "aftrek2_Click");
        QVERIFY(QTest::qWaitForWindowActive(form(forms::choice), busyTimeout));
        click(form(forms::choice), "cmdmin");
        QVERIFY(QTest::qWaitForWindowActive(form(forms::subtractionMenu), busyTimeout));
        click(form(forms::subtractionMenu), "Cmd20");
        auto *w = qobject_cast<ExerciseWindow *>(testsupport::registry().windowInUse());
        QVERIFY(w);
        startHeld(w);
        while (w->drill().secondsLeft() > 2)
            testsupport::invoke(w, "Tmrchrono_Timer");
        auto closeMessages = std::make_shared<QTimer>();
        closeMessages->setInterval(10);
        QObject::connect(closeMessages.get(), &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        closeMessages->start();
        // The last three ticks come while the keys are being pressed.
        w->controls().Tmrchrono->start(150);
        xdo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("Return"),
             QStringLiteral("space"), QStringLiteral("KP_Enter"), QStringLiteral("Return"), QStringLiteral("space"),
             QStringLiteral("Return"), QStringLiteral("space"), QStringLiteral("Return"), QStringLiteral("space"),
             QStringLiteral("Return"), QStringLiteral("space"), QStringLiteral("Return")});
        QTRY_VERIFY(!w->drillRunning());
        xdo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Return"),
             QStringLiteral("space"), QStringLiteral("KP_Enter"), QStringLiteral("Return"), QStringLiteral("space")});
        xSync();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        closeMessages->stop();
        QVERIFY(w->isVisible());
        QVERIFY(!w->drillRunning());
        QVERIFY(w->controls().lblmemo->isVisible());
        QCOMPARE(testsupport::registry().windowInUse(), w);
        w->controls().Tmrchrono->setInterval(1000);
        w->controls().tmrval->setInterval(100);
        click(w, "Cmdstop");
        QVERIFY(QTest::qWaitForWindowActive(form(forms::subtractionMenu), busyTimeout));
        click(form(forms::subtractionMenu), "Cmdeinde");
    }

    // ---- Click sequences, screens and the keyboard, ten runs each --------------------------

    static void tenRuns()
    {
        QTest::addColumn<int>("run");
        for (int run = 1; run <= 10; ++run)
            QTest::addRow("run %d", run) << run;
    }

    // Without a mouse: at start the main window holds the focus, and Enter opens the choice
    // window.
    void enterAtTheFirstWindowStarts_data() { tenRuns(); }
    void enterAtTheFirstWindowStarts()
    {
        QVERIFY(form(forms::welcome)->isVisible());
        // The design makes the main window active at start; a window manager that keeps the
        // focus on the welcome window (openbox may, on a busy machine) is just as good: Enter
        // works on both. Keys go where the program and the window manager agree.
        waitStartSettled();
        xKey("Return");
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::registry().isVisible(forms::choice), busyTimeout);
        QWidget *choice = form(forms::choice);
        QVERIFY(QTest::qWaitForWindowActive(choice, busyTimeout));
        QVERIFY(!form(forms::welcome)->isVisible());
    }

    // Three and four clicks, 40 to 150 ms apart, where the welcome button lies and, once it
    // is gone, the choice window's buttons; then on "plus", where a button of the addition
    // menu comes; and a child's slow double and triple clicks, 500 and 800 ms apart. Only the
    // first click acts.
    void clickSequencesActOnce_data()
    {
        QTest::addColumn<bool>("onPlus");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("delay");
        const int delays[] = {40, 90, 150};
        for (const bool onPlus : {false, true}) {
            const char *where = onPlus ? "plus" : "welcome";
            for (int run = 1; run <= 10; ++run)
                QTest::addRow("%s, run %d", where, run) << onPlus << 3 + run % 2 << delays[run % 3];
            for (const int presses : {2, 3})
                for (const int delay : {500, 800})
                    for (int run = 1; run <= habitRuns(); ++run)
                        QTest::addRow("%s, %d slow presses %d ms apart, run %d", where, presses, delay, run)
                            << onPlus << presses << delay;
        }
    }

    void clickSequencesActOnce()
    {
        QFETCH(bool, onPlus);
        QFETCH(int, presses);
        QFETCH(int, delay);
        QWidget *first = form(forms::welcome);
        QWidget *next = testsupport::registry().form(forms::choice);
        QList<FormId> expected{forms::mainWindow, forms::choice};
        if (onPlus) {
            testsupport::invoke(form(forms::mainWindow), "aftrek2_Click");
            waitActive(next);
            first = next;
            next = testsupport::registry().form(forms::additionMenu);
            expected << forms::additionMenu;
        } else {
            waitStartSettled();
        }
        expected = testsupport::sortedForms(expected);
        const QPoint aim = spotOverBoth(button(first, onPlus ? "cmdplus" : "cmdkombinnen"), next);
        xdo(clicksAt(aim, presses, delay));
        // Everything the clicks did has reached the program once the pointer's next move has.
        xSync();
        QVERIFY2(QTest::qWaitForWindowActive(next, busyTimeout), qPrintable(visibleNames()));
        QCOMPARE(visibleForms(), expected);
        QCOMPARE(m_ends, 0);
        if (onPlus)
            click(next, "Cmdeinde");
    }

    // The child leaves a menu and clicks "plus" 0.3 s after the choice window appears, far
    // from the exit button: a new click, and the menu opens.
    void aQuickClickElsewhereOpensTheMenu_data() { tenRuns(); }
    void aQuickClickElsewhereOpensTheMenu()
    {
        testsupport::invoke(form(forms::mainWindow), "aftrek2_Click");
        QWidget *choice = form(forms::choice);
        waitActive(choice);
        click(choice, "cmdplus");
        QWidget *menu = form(forms::additionMenu);
        waitActive(menu);
        const QPoint exit = centreOf(button(menu, "Cmdeinde"));
        const QPoint plus = centreOf(button(choice, "cmdplus"));
        QVERIFY(qAbs(exit.x() - plus.x()) + qAbs(exit.y() - plus.y()) > 200);
        xdo(at(exit) << QStringLiteral("click") << QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), busyTimeout);
        QElapsedTimer appeared;
        appeared.start();
        QTest::qWait(qMax(0, 300 - int(appeared.elapsed())));
        xdo(at(plus) << QStringLiteral("click") << QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), busyTimeout);
        QCOMPARE(testsupport::registry().windowInUse(), menu);
        waitActive(menu);
        click(menu, "Cmdeinde");
    }

    // A laptop started on its 1920x1080 screen (the windows at 150 %) is mirrored on a
    // projector: the screen becomes 1280x720, 1024x768 or 800x600 while a menu, a drill or the
    // message box is open. The scale is chosen again by the start rule; every window lies
    // wholly on the new screen, in its middle, the window in use keeps the keyboard, and the
    // drill goes on to its end with every answer counted.
    void aScreenChangeMidDrill_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("open");
        for (const QSize size : {QSize(1280, 720), QSize(1024, 768), QSize(800, 600)})
            for (const char *open : {"menu", "drill", "message box"})
                for (int run = 1; run <= habitRuns(); ++run)
                    QTest::addRow("%dx%d, %s, run %d", size.width(), size.height(), open, run)
                        << size << QString::fromLatin1(open);
    }

    void aScreenChangeMidDrill()
    {
        QFETCH(QSize, size);
        QFETCH(QString, open);
        QScreen *screen = QGuiApplication::primaryScreen();
        const QSize original = screen->handle()->geometry().size();
        const auto restore = followTheScreen();
        QCOMPARE(screenscale::current(screen), display::scaleForScreen(original));
        testsupport::invoke(form(forms::mainWindow), "aftrek2_Click");
        waitActive(form(forms::choice));
        click(form(forms::choice), "cmdplus");
        QWidget *menu = form(forms::additionMenu);
        waitActive(menu);
        ExerciseWindow *drill = nullptr;
        if (open != QLatin1String("menu")) {
            click(menu, "Cmd50");
            drill = qobject_cast<ExerciseWindow *>(form(forms::train30));
            startHeld(drill);
            xdo({QStringLiteral("type"), QString::number(drill->problem().answer)});
            QTRY_COMPARE_WITH_TIMEOUT(drill->drill().correct(), qint16(1), busyTimeout);
        }
        QWidget *inUse = testsupport::registry().windowInUse();
        QVERIFY(inUse);

        bool shrunk = false;
        const auto shrink = [&] {
            // The child has seen the message: the window manager has framed it.
            if (QWidget *box = QApplication::activeModalWidget()) {
                QVERIFY(QTest::qWaitForWindowExposed(box, busyTimeout));
                QTRY_VERIFY_WITH_TIMEOUT(box->frameGeometry() != box->geometry(), busyTimeout);
            }
            screenSize(size);
            QTRY_COMPARE_WITH_TIMEOUT(screen->handle()->geometry().size(), size, busyTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(screenscale::current(screen), display::scaleForScreen(size), busyTimeout);
            const QRect shown = screen->geometry();
            QTRY_VERIFY2_WITH_TIMEOUT(offScreen(shown).isEmpty(), qPrintable(offScreen(shown)), busyTimeout);
            for (QWidget *window : visibleWindows()) {
                if (window == form(forms::mainWindow))
                    continue;
                // The message box has the window manager's frame, whose size in our pixels Qt
                // learns only after the box was placed at the new scale: centred within it.
                const int slack = 2 + (window->isWindow() && window->windowType() == Qt::Dialog
                                               && !qobject_cast<FormWindow *>(window)
                                           ? window->geometry().top() - window->frameGeometry().top()
                                           : 0);
                QTRY_VERIFY2_WITH_TIMEOUT(qAbs(window->frameGeometry().center().x() - shown.center().x()) <= slack
                                              && qAbs(window->frameGeometry().center().y() - shown.center().y()) <= slack,
                                          qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 (inside %6,%7 %8x%9) on %10x%11")
                                                         .arg(window->objectName())
                                                         .arg(window->frameGeometry().x()).arg(window->frameGeometry().y())
                                                         .arg(window->frameGeometry().width()).arg(window->frameGeometry().height())
                                                         .arg(window->geometry().x()).arg(window->geometry().y())
                                                         .arg(window->geometry().width()).arg(window->geometry().height())
                                                         .arg(shown.width()).arg(shown.height())),
                                          busyTimeout);
            }
            // Drawn as a window made at the new scale: every control where a fresh one has it,
            // at its font, so that a click where a button is drawn reaches that button.
            for (QWidget *window : visibleWindows()) {
                if (qobject_cast<FormWindow *>(window)) {
                    const QString difference = testsupport::layoutDifference(window);
                    QVERIFY2(difference.isEmpty(), qPrintable(difference));
                }
            }
            QCOMPARE(testsupport::registry().windowInUse(), inUse);
            shrunk = true;
        };
        if (open == QLatin1String("message box")) {
            auto watch = testsupport::answerNextMessageBox(shrink);
            xdo({QStringLiteral("key"), QStringLiteral("38")}); // a letter
            QTRY_VERIFY_WITH_TIMEOUT(watch->seen, busyTimeout);
        } else {
            shrink();
        }
        QVERIFY(shrunk);
        // The window in use holds the keyboard.
        waitActive(inUse);
        if (drill) {
            QVERIFY(drill->drillRunning());
            xdo({QStringLiteral("type"), QString::number(drill->problem().answer)});
            QTRY_COMPARE_WITH_TIMEOUT(drill->drill().correct(), qint16(2), busyTimeout);
            drill->controls().Tmrchrono->start(5);
            QTRY_VERIFY_WITH_TIMEOUT(!drill->drillRunning(), busyTimeout);
            drill->controls().Tmrchrono->setInterval(1000);
            drill->controls().tmrval->setInterval(100);
            QCOMPARE(drill->drill().correct(), qint16(2));
            QVERIFY(drill->controls().lblmemo->isVisible());
            click(drill, "Cmdstop");
            waitActive(menu);
        }
        click(menu, "Cmdeinde");
        QTRY_COMPARE(counterText(), QString::number(drill ? 2 : 0));
    }

    // A laptop started on its 1920x1080 screen goes through every size a school has and back,
    // with the choice window, a menu, a drill and its message box, or the farewell open. After
    // each change every window on the screen is drawn as a fresh start at that size draws it;
    // back at the start a click where a button is drawn acts, and the drill still counts every
    // answer and lasts its 61 seconds.
    void everySizeDrawsTheWindowsAsAFreshStart_data()
    {
        QTest::addColumn<QString>("open");
        for (const char *open : {"choice", "menu", "drill", "farewell"})
            QTest::newRow(open) << QString::fromLatin1(open);
    }

    void everySizeDrawsTheWindowsAsAFreshStart()
    {
        QFETCH(QString, open);
        QScreen *screen = QGuiApplication::primaryScreen();
        const QSize original = screen->handle()->geometry().size();
        const auto restore = followTheScreen();
        testsupport::invoke(form(forms::mainWindow), "aftrek2_Click");
        QWidget *choice = form(forms::choice);
        waitActive(choice);
        QWidget *menu = nullptr;
        ExerciseWindow *drill = nullptr;
        QWidget *farewell = nullptr;
        if (open != QLatin1String("choice") && open != QLatin1String("farewell")) {
            click(choice, "cmdplus");
            menu = form(forms::additionMenu);
            waitActive(menu);
        }
        if (open == QLatin1String("drill")) {
            click(menu, "Cmd50");
            drill = qobject_cast<ExerciseWindow *>(form(forms::train30));
            startHeld(drill);
            xdo({QStringLiteral("type"), QString::number(drill->problem().answer)});
            QTRY_COMPARE_WITH_TIMEOUT(drill->drill().correct(), qint16(1), busyTimeout);
        }
        if (open == QLatin1String("farewell")) {
            click(choice, "Command1");
            farewell = form(forms::farewell);
            QVERIFY(QTest::qWaitForWindowExposed(farewell, busyTimeout));
            // Held, so that the program does not end while the screens change.
            farewell->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        }
        QWidget *inUse = testsupport::registry().windowInUse();

        const auto throughEverySize = [&] {
            for (const QSize size : {QSize(1280, 720), QSize(1024, 768), QSize(800, 600), QSize(640, 480), original}) {
                screenSize(size);
                QTRY_COMPARE_WITH_TIMEOUT(screenscale::current(screen), display::scaleForScreen(size), busyTimeout);
                QTRY_VERIFY2_WITH_TIMEOUT(offScreen(screen->geometry()).isEmpty(),
                                          qPrintable(offScreen(screen->geometry())), busyTimeout);
                // The pointer away from every button, so that none is drawn lit.
                xSync();
                for (QWidget *window : visibleWindows()) {
                    // Made once; the screen is read again until it shows the same.
                    const QImage fresh = freshPicture(window);
                    QString difference;
                    QVERIFY2(QTest::qWaitFor([&] { return (difference = pictureDifference(window, fresh, 2.0)).isEmpty(); },
                                             busyTimeout),
                             qPrintable(difference));
                }
                if (inUse)
                    QCOMPARE(testsupport::registry().windowInUse(), inUse);
            }
        };
        if (drill) {
            // The message box a letter brings, open through every change; its OK button is
            // clicked where it is drawn.
            bool done = false;
            auto watch = testsupport::answerNextMessageBox([&] {
                QWidget *box = QApplication::activeModalWidget();
                QVERIFY(QTest::qWaitForWindowExposed(box, busyTimeout));
                QTRY_VERIFY_WITH_TIMEOUT(box->frameGeometry() != box->geometry(), busyTimeout);
                throughEverySize();
                clickDrawn(box->findChild<QAbstractButton *>());
                QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), busyTimeout);
                done = true;
            });
            xdo({QStringLiteral("key"), QStringLiteral("38")}); // a letter
            QTRY_VERIFY_WITH_TIMEOUT(watch->seen, busyTimeout);
            QVERIFY(done);
            waitActive(drill);
            xdo({QStringLiteral("type"), QString::number(drill->problem().answer)});
            QTRY_COMPARE_WITH_TIMEOUT(drill->drill().correct(), qint16(2), busyTimeout);
            // The countdown was held through it all: still 60 seconds to go, and 61 ticks end it.
            QCOMPARE(drill->drill().secondsLeft(), qint16(60));
            QSignalSpy ticks(drill->controls().Tmrchrono, &QTimer::timeout);
            drill->controls().Tmrchrono->start(5);
            QTRY_VERIFY_WITH_TIMEOUT(!drill->drillRunning(), busyTimeout);
            QCOMPARE(ticks.count(), 61);
            drill->controls().Tmrchrono->setInterval(1000);
            drill->controls().tmrval->setInterval(100);
            QCOMPARE(drill->drill().correct(), qint16(2));
            clickDrawn(button(drill, "Cmdstop"));
            waitActive(menu);
            clickDrawn(button(menu, "Cmdeinde"));
            waitActive(choice);
            QTRY_COMPARE(counterText(), QStringLiteral("2"));
        } else {
            throughEverySize();
            if (QTest::currentTestFailed())
                return;
            if (menu) {
                waitActive(menu);
                clickDrawn(button(menu, "Cmdeinde"));
                waitActive(choice);
            } else if (farewell) {
                auto *countdown = farewell->findChild<QTimer *>(QStringLiteral("Timer1"));
                countdown->start(5);
                QTRY_COMPARE_WITH_TIMEOUT(m_ends, 1, busyTimeout);
                QCOMPARE(m_exitCode, 0);
            } else {
                waitActive(choice);
                clickDrawn(button(choice, "cmdplus"));
                QTRY_VERIFY_WITH_TIMEOUT(form(forms::additionMenu) && form(forms::additionMenu)->isVisible(), busyTimeout);
                waitActive(form(forms::additionMenu));
                clickDrawn(button(form(forms::additionMenu), "Cmdeinde"));
                waitActive(choice);
            }
        }
    }

    // The child presses the welcome button's spot again 1.2 s after the choice window came:
    // no double click any more, the exit button under the pointer acts.
    void aPressAtTheSpotAfterTheSlowLimitActs_data()
    {
        QTest::addColumn<int>("run");
        for (int run = 1; run <= habitRuns(); ++run)
            QTest::addRow("run %d", run) << run;
    }

    void aPressAtTheSpotAfterTheSlowLimitActs()
    {
        waitStartSettled();
        QWidget *choice = testsupport::registry().form(forms::choice);
        // Where the welcome button and, once the choice window has come, its exit button lie.
        const QRect exitButton(centred(choice) + button(choice, "Command1")->mapTo(choice, QPoint()),
                               button(choice, "Command1")->size());
        QWidget *startButton = button(form(forms::welcome), "cmdkombinnen");
        const QRect overlap = exitButton.intersected(QRect(startButton->mapToGlobal(QPoint()), startButton->size()));
        QVERIFY(!overlap.isEmpty());
        const QPoint aim = overlap.center();
        xdo(clicksAt(aim, 1, 0));
        QTRY_VERIFY_WITH_TIMEOUT(choice->isVisible(), busyTimeout);
        QElapsedTimer appeared;
        appeared.start();
        waitActive(choice);
        QTest::qWait(qMax(0, 1200 - int(appeared.elapsed())));
        xdo(clicksAt(aim, 1, 0));
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::registry().isVisible(forms::farewell), busyTimeout);
        QVERIFY(!choice->isVisible());
        form(forms::farewell)->findChild<QTimer *>(QStringLiteral("Timer1"))->setInterval(5);
        QTRY_COMPARE_WITH_TIMEOUT(m_ends, 1, busyTimeout);
        QCOMPARE(m_exitCode, 0);
    }

    // The program is started again (the desktop icon clicked twice) while a menu or a drill is
    // in use and another program holds the keyboard: the new start ends with status 0, no
    // second program appears, and the window in use comes to the front with the keyboard.
    void aSecondStartBringsTheWindowInUseForward_data()
    {
        QTest::addColumn<bool>("inDrill");
        for (const bool inDrill : {false, true})
            for (int run = 1; run <= habitRuns(); ++run)
                QTest::addRow("%s, run %d", inDrill ? "drill" : "menu", run) << inDrill;
    }

    void aSecondStartBringsTheWindowInUseForward()
    {
        QFETCH(bool, inDrill);
        testsupport::invoke(form(forms::mainWindow), "aftrek2_Click");
        waitActive(form(forms::choice));
        click(form(forms::choice), "cmdplus");
        QWidget *menu = form(forms::additionMenu);
        waitActive(menu);
        QWidget *inUse = menu;
        if (inDrill) {
            click(menu, "Cmd50");
            auto *drill = qobject_cast<ExerciseWindow *>(form(forms::train30));
            startHeld(drill);
            inUse = drill;
        }
        const QList<FormId> before = visibleForms();
        // Another program takes the keyboard.
        QProcess other;
        other.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("rekenregen-other"),
                                                 QStringLiteral("-geometry"), QStringLiteral("+0+0"),
                                                 QStringLiteral("ander programma")});
        QVERIFY(other.waitForStarted(busyTimeout));
        auto stopOther = qScopeGuard([&] {
            other.kill();
            other.waitForFinished(busyTimeout);
        });
        QTRY_VERIFY_WITH_TIMEOUT(QProcess::execute(QStringLiteral("xdotool"),
                                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^rekenregen-other$"),
                                                    QStringLiteral("windowactivate"), QStringLiteral("--sync")})
                                         == 0,
                                 busyTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(windowManagersActive() != inUse->winId(), busyTimeout);

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QCoreApplication::applicationDirPath() + QStringLiteral("/rekenregen"), QStringList());
        QVERIFY(second.waitForStarted(busyTimeout));
        // It asks this program and ends; the event loop here answers it meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, busyTimeout);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        waitActive(inUse);
        QCOMPARE(visibleForms(), before);
        QCOMPARE(testsupport::registry().windowInUse(), inUse);
        // One program: no other window of this program's title on the display.
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), QStringLiteral("^Welkom$")});
        QVERIFY(search.waitForFinished(busyTimeout));
        QVERIFY(search.readAllStandardOutput().trimmed().isEmpty());
        if (auto *drill = qobject_cast<ExerciseWindow *>(inUse)) {
            xdo({QStringLiteral("type"), QString::number(drill->problem().answer)});
            QTRY_COMPARE_WITH_TIMEOUT(drill->drill().correct(), qint16(1), busyTimeout);
            drill->controls().Tmrchrono->start(5);
            QTRY_VERIFY_WITH_TIMEOUT(!drill->drillRunning(), busyTimeout);
            drill->controls().Tmrchrono->setInterval(1000);
            drill->controls().tmrval->setInterval(100);
            click(drill, "Cmdstop");
            waitActive(menu);
        }
        click(menu, "Cmdeinde");
    }

    // Every step by keyboard alone, without one mouse event: from start through the choice
    // window, the addition menu and a whole drill, back, and out through the farewell window.
    void keyboardAloneFromStartToEnd()
    {
        EventCount presses(qApp, QEvent::MouseButtonPress);
        waitStartSettled();
        xKey("Return");
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::registry().isVisible(forms::choice), busyTimeout);
        QWidget *choice = form(forms::choice);
        waitActive(choice);
        tabTo(button(choice, "cmdplus"));
        xKey("Return");
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::registry().isVisible(forms::additionMenu), busyTimeout);
        QWidget *menu = form(forms::additionMenu);
        waitActive(menu);
        tabTo(button(menu, "Cmd50"));
        xKey("space");
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::registry().isVisible(forms::train30), busyTimeout);
        auto *drill = qobject_cast<ExerciseWindow *>(form(forms::train30));
        waitActive(drill);
        tabTo(drill->controls().cmdStart);
        xKey("Return");
        QTRY_VERIFY_WITH_TIMEOUT(drill->drillRunning(), busyTimeout);
        drill->controls().Tmrchrono->start(600000);
        drill->controls().tmrval->start(600000);
        QTRY_VERIFY(drill->controls().txtAntwoord->hasFocus());
        for (int answer = 1; answer <= 3; ++answer) {
            xdo({QStringLiteral("type"), QString::number(drill->problem().answer)});
            QTRY_COMPARE_WITH_TIMEOUT(drill->drill().correct(), qint16(answer), busyTimeout);
        }
        drill->controls().Tmrchrono->start(5);
        QTRY_VERIFY_WITH_TIMEOUT(!drill->drillRunning(), busyTimeout);
        drill->controls().Tmrchrono->setInterval(1000);
        drill->controls().tmrval->setInterval(100);
        tabTo(drill->controls().Cmdstop, "shift+Tab");
        xKey("Return");
        QTRY_VERIFY_WITH_TIMEOUT(!drill->isVisible(), busyTimeout);
        waitActive(menu);
        tabTo(button(menu, "Cmdeinde"));
        xKey("Return");
        QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), busyTimeout);
        waitActive(choice);
        QCOMPARE(counterText(), QStringLiteral("3"));
        tabTo(button(choice, "Command1"));
        xKey("Return");
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::registry().isVisible(forms::farewell), busyTimeout);
        QWidget *farewell = form(forms::farewell);
        farewell->findChild<QTimer *>(QStringLiteral("Timer1"))->setInterval(5);
        QTRY_COMPARE_WITH_TIMEOUT(m_ends, 1, busyTimeout);
        QCOMPARE(m_exitCode, 0);
        QCOMPARE(presses.count, 0);
    }

    // At start the welcome window reaches the X server before the main window. The window
    // manager itself keeps it in front of the main window from the moment it takes that one
    // on, before the program could raise it again: a click at once after start meets the
    // welcome window, and the main window never flashes over it.
    void theWelcomeWindowIsInFrontFromTheStart()
    {
        // A start of its own: the one of init() has settled, and the program has raised its
        // windows since.
        testsupport::startProgram();
        const WId welcome = form(forms::welcome)->winId();
        const WId main = form(forms::mainWindow)->winId();
        // Polled on a connection of the test's own without running the program's event loop,
        // so only the window manager's stacking is seen; it lists a window once it has taken
        // it on.
        QElapsedTimer waited;
        waited.start();
        while (!windowManagersList("_NET_CLIENT_LIST").contains(main) && waited.elapsed() < busyTimeout)
            QThread::msleep(10);
        const QList<WId> stacking = windowManagersList("_NET_CLIENT_LIST_STACKING");
        QVERIFY(stacking.contains(main));
        QVERIFY(stacking.contains(welcome));
        QVERIFY2(stacking.indexOf(welcome) > stacking.indexOf(main), "the main window lies over the welcome window");
    }

    // A drill of D + T played with real keys through the X server: a right answer, a wrong one
    // left to fall, a half-typed one, a wrong one emptied with the oops button before the right
    // one, an untouched one. The record's line holds exactly those misses, and the overview's
    // page shows them for the child.
    void realDrillRecordsWhatWentWrong()
    {
        QTemporaryDir folder;
        QTemporaryDir state;
        record::Recorder recorder(folder.path(), QStringLiteral("jan"), state.path());
        recorder.setErrorSink([](const QString &message) { qWarning("%s", qPrintable(message)); });
        QSignalSpy tries(&recorder, &record::Recorder::attempted);
        testsupport::startProgram(&recorder);
        auto endProgram = qScopeGuard([] { testsupport::programSlot().reset(); });
        QWidget *main = form(forms::mainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(main, busyTimeout));
        WAIT_AGREED(QApplication::activeWindow() && windowManagersActive() == QApplication::activeWindow()->winId()
                    && testsupport::registry().activeForm() == QApplication::activeWindow());
        auto *w = openAdditionDrill("Cmd30");
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("frmde"));
        startHeld(w);

        const auto sum = [w] {
            return QStringLiteral("%1+%2").arg(w->problem().first).arg(w->problem().second);
        };
        // The answer with its first digit another: wrong, and as long as the answer.
        const auto wrongAnswer = [w] {
            QString answer = QString::number(w->problem().answer);
            answer[0] = QChar(u'1' + (answer[0].digitValue() % 9));
            return answer;
        };
        const auto type = [w](const QString &keys) {
            const QString before = w->controls().txtAntwoord->text();
            xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), keys});
            // Typed through the X server: done once the box holds it, or the answer counted.
            return QTest::qWaitFor([&] { return w->controls().txtAntwoord->text() == before + keys
                                                || w->controls().txtAntwoord->text().isEmpty(); }, busyTimeout);
        };
        const auto fall = [w] {
            const qsizetype before = w->drill().outcomes().size();
            w->controls().tmrval->start(5);
            const bool fell = QTest::qWaitFor([&] { return w->drill().outcomes().size() > before; }, busyTimeout);
            w->controls().tmrval->start(600000);
            return fell;
        };
        QStringList expected;
        QVERIFY(type(QString::number(w->problem().answer)));
        QTRY_COMPARE_WITH_TIMEOUT(w->drill().correct(), qint16(1), busyTimeout);
        const QString wrong = wrongAnswer();
        expected << QStringLiteral("fout:%1=%2").arg(sum(), wrong);
        QVERIFY(type(wrong));
        QVERIFY(fall());
        const QString half = QString::number(w->problem().answer).left(2);
        expected << QStringLiteral("half:%1=%2").arg(sum(), half);
        QVERIFY(type(half));
        QVERIFY(fall());
        const QString undone = wrongAnswer();
        expected << QStringLiteral("gewist:%1=%2").arg(sum(), undone);
        QVERIFY(type(undone));
        xdo(clicksAt(centreOf(w->controls().cmdoeifout), 1, 0));
        QTRY_VERIFY_WITH_TIMEOUT(w->controls().txtAntwoord->text().isEmpty(), busyTimeout);
        QTRY_VERIFY(w->controls().txtAntwoord->hasFocus());
        QVERIFY(type(QString::number(w->problem().answer)));
        QTRY_COMPARE_WITH_TIMEOUT(w->drill().correct(), qint16(2), busyTimeout);
        expected << QStringLiteral("leeg:%1").arg(sum());
        QVERIFY(fall());
        const int before = int(tries.size());
        w->controls().Tmrchrono->start(5);
        QTRY_VERIFY_WITH_TIMEOUT(!w->drillRunning(), busyTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(tries.size() > before, busyTimeout);

        const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.csv")});
        QCOMPARE(files.size(), 1);
        QFile file(folder.filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        const QList<QByteArray> fields = lines.at(1).split(';');
        QCOMPARE(fields.at(3), QByteArray("D + T"));
        QCOMPARE(fields.at(4), QByteArray("2"));
        QCOMPARE(QString::fromUtf8(fields.last()), expected.join(u' '));

        const std::optional<overview::Overview> overview =
            overview::readOverview(folder.path(), kindCaptionsInMenuOrder(), QDate::currentDate());
        QVERIFY(overview && overview->skipped.isEmpty());
        const overview::KindMisses misses = overview::missesAt(overview->children.first().kinds.first());
        QCOMPARE(misses.fellEmpty, 1);
        QCOMPARE(misses.fellTyping, 1);
        QCOMPARE(misses.wrong, 2);
        const QString page = overview::overviewHtml(*overview, QDate::currentDate());
        QVERIFY2(page.contains(overview::missesSentence(misses).toHtmlEscaped()), qPrintable(overview::missesSentence(misses)));
        QVERIFY(page.contains(QStringLiteral(": %1 getypt").arg(wrong)));
        QVERIFY(page.contains(QStringLiteral(": %1 getypt").arg(undone)));
    }

    void closingTheMainWindowEndsTheProgram()
    {
        QWidget *main = form(forms::mainWindow);
        main->activateWindow();
        // Alt+F4 goes to the window the window manager holds active.
        waitActive(main);
        xKey("alt+F4");
        QTRY_COMPARE_WITH_TIMEOUT(m_ends, 1, busyTimeout);
        QCOMPARE(m_exitCode, 0);
    }
};

QTEST_MAIN(TestEndToEnd)
#include "e2e_program.moc"
