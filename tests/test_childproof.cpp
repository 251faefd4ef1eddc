// What a child's habits do to the windows: taps on a window behind the one in use, the second
// click of a double click, digits typed on an AZERTY keyboard or the keypad.

#include "testsupport.h"

#include "drill/exercisewindow.h"
#include "forms/formnames.h"
#include "platform/windows/centre.h"
#include "platform/windows/formwindow.h"
#include "platform/input/clicksequence.h"
#include "platform/input/keyboard.h"
#include "platform/system/display.h"
#include "platform/system/programend.h"
#include "platform/windows/screenscale.h"

#include <QAbstractButton>
#include <QScreen>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyleHints>

namespace {

FormRegistry &registry()
{
    return testsupport::registry();
}

QAbstractButton *button(const FormId &window, const char *name)
{
    QWidget *w = testsupport::form(window);
    auto *found = w ? w->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qFatal("No button %s on %s", name, qPrintable(window.name()));
    return found;
}

using testsupport::visibleForms;

// Where a click lands on both a button and, once the first click has opened its window, a
// button of that window: the spot a double click's second press would act on.
QPoint spotOverBoth(QAbstractButton *first, const FormId &nextWindow)
{
    // Loading a window places it as its show will.
    const QRect a(first->mapToGlobal(QPoint()), first->size());
    for (QAbstractButton *next : testsupport::registry().form(nextWindow)->findChildren<QAbstractButton *>()) {
        const QRect both = a.intersected(QRect(next->mapToGlobal(QPoint()), next->size()));
        if (!both.isEmpty())
            return both.center();
    }
    qFatal("No button of %s lies over %s", qPrintable(nextWindow.name()), qPrintable(first->objectName()));
    return {};
}

QPoint centreOf(QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The program as the child reaches a stage: the choice window, then a menu, then maybe a drill.
void reach(const char *menuButton, const char *exerciseButton)
{
    testsupport::startProgram();
    testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
    QTest::mouseClick(button(forms::choice, menuButton), Qt::LeftButton);
    if (exerciseButton) {
        const FormId &menu = qstrcmp(menuButton, "cmdplus") == 0 ? forms::additionMenu : forms::subtractionMenu;
        QTest::mouseClick(button(menu, exerciseButton), Qt::LeftButton);
    }
}

} // namespace

class TestChildProof : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::setUpProgram(); }
    void cleanupTestCase() { testsupport::endProgram(); }

    // ---- Only the window in use takes input ----------------------------------------------

    void windowsBehindTakeNoInput_data()
    {
        QTest::addColumn<QByteArray>("menuButton");
        QTest::addColumn<QByteArray>("exerciseButton");
        QTest::addColumn<QByteArray>("behindButton");
        QTest::addColumn<QString>("inUse");
        const char *behind[] = {"cmdplus", "cmdmin", "Command1"};
        for (const char *b : behind) {
            QTest::addRow("plus menu, %s", b) << QByteArray("cmdplus") << QByteArray() << QByteArray(b) << forms::additionMenu.name();
            QTest::addRow("min menu, %s", b) << QByteArray("cmdmin") << QByteArray() << QByteArray(b) << forms::subtractionMenu.name();
            QTest::addRow("addition drill, %s", b) << QByteArray("cmdplus") << QByteArray("Cmd50") << QByteArray(b) << "train30";
            QTest::addRow("subtraction drill, %s", b)
                << QByteArray("cmdmin") << QByteArray("Cmd30") << QByteArray(b) << "frmminde";
        }
    }

    void windowsBehindTakeNoInput()
    {
        QFETCH(QByteArray, menuButton);
        QFETCH(QByteArray, exerciseButton);
        QFETCH(QByteArray, behindButton);
        QFETCH(QString, inUse);
        reach(menuButton.constData(), exerciseButton.isEmpty() ? nullptr : exerciseButton.constData());
        QWidget *inUseWindow = registry().loaded(testsupport::windowNamed(inUse));
        QCOMPARE(registry().windowInUse(), inUseWindow);
        const QList<FormId> stage = visibleForms();
        QWidget *choice = testsupport::form(forms::choice);
        // The child dragged the window in use aside: the choice window lies bare.
        inUseWindow->move(inUseWindow->pos() + QPoint(600, 400));

        QAbstractButton *target = button(forms::choice, behindButton.constData());
        QSignalSpy clicks(target, &QAbstractButton::clicked);
        for (int tap = 0; tap < 10; ++tap)
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(), 0);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Space);
        QTest::keyClick(target, Qt::Key_Return);
        QApplication::setActiveWindow(choice);
        QCoreApplication::processEvents();

        QCOMPARE(clicks.count(), 0);
        QCOMPARE(visibleForms(), stage);
        QCOMPARE(registry().activeForm(), inUseWindow);
        QCOMPARE(registry().windowInUse(), inUseWindow);
        QVERIFY(!registry().isEnabled(forms::mainWindow));
    }

    // The window manager may take the window in use away (minimise it): what lies behind it
    // must not stay inert with nothing left to use.
    void windowInUseGoneLeavesNothingInert()
    {
        reach("cmdplus", nullptr);
        QWidget *menu = testsupport::form(forms::additionMenu);
        menu->hide();
        QCOMPARE(registry().windowInUse(), nullptr);
        QAbstractButton *exit = button(forms::choice, "Command1");
        QSignalSpy clicks(exit, &QAbstractButton::clicked);
        QTest::mouseClick(exit, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
    }

    void choiceWindowWorksAgainOnTheWayBack()
    {
        reach("cmdplus", "Cmd50");
        auto *drill = qobject_cast<ExerciseWindow *>(testsupport::form(forms::train30));
        testsupport::invoke(drill, "cmdStart_Click");
        QTest::keyClicks(drill->controls().txtAntwoord, QString::number(drill->problem().answer));
        for (int i = 0; i < 61; ++i)
            testsupport::invoke(drill, "Tmrchrono_Timer");
        QTest::mouseClick(button(forms::train30, "Cmdstop"), Qt::LeftButton);
        QCOMPARE(registry().windowInUse(), testsupport::form(forms::additionMenu));
        QTest::mouseClick(button(forms::additionMenu, "Cmdeinde"), Qt::LeftButton);
        QCOMPARE(registry().windowInUse(), nullptr);
        QCOMPARE(testsupport::form(forms::choice)->findChild<QLabel *>(QStringLiteral("lblgemaakt"))->text(),
                 QStringLiteral("1"));
        QTest::mouseClick(button(forms::choice, "cmdmin"), Qt::LeftButton);
        QVERIFY(registry().isVisible(forms::subtractionMenu));
    }

    // ---- The window system's activations -------------------------------------------------

    // The choice window was just shown; the window system activates the main window. Until
    // the choice window's own activation is confirmed (or the child pressed the main window)
    // that is the window manager catching up, and it is put right, however late it comes.
    // When the main window was not on the screen yet as the choice window was asked for, its
    // own activation, asked for at start, comes after the choice window's: put right too.
    void activationRules_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("mapped");
        QTest::addColumn<bool>("taken");
        QTest::newRow("catching up") << false << false << false << true << false;
        QTest::newRow("after the confirmation") << true << false << false << true << true;
        QTest::newRow("at once after a press") << false << true << false << true << true;
        QTest::newRow("a menu in use") << true << true << true << true << false;
        QTest::newRow("the start's request, answered late") << true << false << false << false << false;
        QTest::newRow("the start's request, then a press") << true << true << false << false << true;
    }

    void activationRules()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, pressed);
        QFETCH(bool, inUse);
        QFETCH(bool, mapped);
        QFETCH(bool, taken);
        testsupport::startProgram();
        if (mapped)
            QCoreApplication::processEvents();
        QCOMPARE(testsupport::form(forms::mainWindow)->windowHandle()->isExposed(), mapped);
        QWidget *main = testsupport::form(forms::mainWindow);
        QWidget *activated = main;
        // No events are processed from here on: only the activations sent below arrive.
        if (inUse) {
            registry().show(forms::choice);
            registry().setWindowInUse(forms::additionMenu);
            registry().show(forms::additionMenu);
            activated = testsupport::form(forms::choice);
        } else {
            testsupport::invoke(main, "aftrek2_Click");
        }
        QWidget *shown = registry().activeForm();
        QEvent activation(QEvent::WindowActivate);
        if (confirmed)
            QApplication::sendEvent(shown, &activation);
        if (pressed) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), activated->mapToGlobal(QPointF(5, 5)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            press.setTimestamp(100000);
            QApplication::sendEvent(activated, &press);
        }
        QApplication::sendEvent(activated, &activation);
        QCOMPARE(registry().activeForm(), taken ? activated : shown);
    }

    // ---- Click sequences ----------------------------------------------------------------

    // The rule alone: a sequence of presses near one spot, the first on one window, the later
    // ones each moved by (dx, dy) from the one before, on the first press's window, on a window
    // the program showed before the sequence began, or on one it showed after (the first click
    // opened it). Only that last one is protected, and only while the presses keep within a
    // child's interval and drift of each other, on both axes.
    void clickSequenceRule_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QPoint>("step");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("laterDropped");
        const ClickSequence::Limits limits = ClickSequence::limits(400, 5);
        const int interval = int(limits.intervalMs);
        const int d = limits.distance;
        const QPoint steps[] = {{0, 0}, {d, 0}, {0, d}, {d, d}, {-d, -d}, {d + 1, 0}, {0, d + 1}, {0, -d - 1}, {240, 0}};
        for (int presses = 2; presses <= 3; ++presses) {
            // 400: the desktop's own double click; 500 to 999: a child's slow one.
            for (const int gap : {40, 400, 500, 800, interval - 1, interval, 1200}) {
                for (const QPoint step : steps) {
                    for (const char *target : {"first", "shown before", "shown after"}) {
                        const bool continues = gap < interval && qAbs(step.x()) <= d && qAbs(step.y()) <= d;
                        QTest::addRow("%d presses, %d ms, (%d, %d) px, on the %s", presses, gap, step.x(), step.y(),
                                      target)
                            << presses << gap << step << QString::fromLatin1(target)
                            << (continues && qstrcmp(target, "shown after") == 0);
                    }
                }
            }
        }
    }

    void clickSequenceRule()
    {
        QFETCH(int, presses);
        QFETCH(int, gap);
        QFETCH(QPoint, step);
        QFETCH(QString, target);
        QFETCH(bool, laterDropped);
        QObject first, before, opened;
        ClickSequence clicks;
        const ClickSequence::Limits limits = ClickSequence::limits(400, 5);
        clicks.shown(&first);
        clicks.shown(&before);
        quint64 time = 50000;
        QPointF at(300, 200);
        QVERIFY(!clicks.press(&first, at, time, limits));
        clicks.shown(&opened);
        const QObject *window = target == QLatin1String("first") ? &first
                                : target == QLatin1String("shown before") ? &before
                                                                           : &opened;
        for (int press = 2; press <= presses; ++press) {
            time += quint64(gap);
            at += QPointF(step);
            QCOMPARE(clicks.press(window, at, time, limits), laterDropped);
        }
        // A press well after the sequence is a click of its own.
        QVERIFY(!clicks.press(window, at, time + limits.intervalMs, limits));
    }

    // A child's limits, or the desktop's where they are wider.
    void clickSequenceLimits_data()
    {
        QTest::addColumn<int>("desktopInterval");
        QTest::addColumn<int>("desktopDistance");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("distance");
        QTest::newRow("an ordinary desktop") << 400 << 5 << 1000 << 10;
        QTest::newRow("a desktop set to slow double clicks") << 1500 << 4 << 1500 << 10;
        QTest::newRow("a desktop set to a wide distance") << 300 << 30 << 1000 << 30;
    }

    void clickSequenceLimits()
    {
        QFETCH(int, desktopInterval);
        QFETCH(int, desktopDistance);
        QFETCH(int, interval);
        QFETCH(int, distance);
        const ClickSequence::Limits limits = ClickSequence::limits(desktopInterval, desktopDistance);
        QCOMPARE(int(limits.intervalMs), interval);
        QCOMPARE(limits.distance, distance);
    }

    // Clicks at one spot as Qt delivers them from a real mouse: on the welcome button, which
    // the choice window's exit button replaces under the pointer; on "plus", which a button
    // of the addition menu replaces. Only the first click acts, unless the next one comes
    // after a child's slow double click.
    void clickSequencesActOnce_data()
    {
        QTest::addColumn<bool>("onPlus");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("laterAct");
        const int desktop = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const int interval = int(ClickSequence::platformLimits().intervalMs);
        for (const bool onPlus : {false, true}) {
            const char *where = onPlus ? "plus" : "welcome";
            QTest::addRow("%s, one click", where) << onPlus << 1 << 0 << false;
            for (int presses = 2; presses <= 4; ++presses)
                for (const int gap : {40, 90, 150, desktop, 500, 800, interval - 1})
                    QTest::addRow("%s, %d clicks %d ms apart", where, presses, gap) << onPlus << presses << gap << false;
            QTest::addRow("%s, two clicks at a child's interval", where) << onPlus << 2 << interval << true;
            QTest::addRow("%s, two clicks 1.2 s apart", where) << onPlus << 2 << 1200 << true;
        }
    }

    void clickSequencesActOnce()
    {
        QFETCH(bool, onPlus);
        QFETCH(int, presses);
        QFETCH(int, gap);
        QFETCH(bool, laterAct);
        testsupport::startProgram();
        int ends = 0;
        programend::setHandler([&ends](int) { ++ends; });
        auto restore = qScopeGuard([] { programend::setHandler({}); });
        QPoint spot;
        QList<FormId> afterFirst;
        if (onPlus) {
            testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
            spot = spotOverBoth(button(forms::choice, "cmdplus"), forms::additionMenu);
            afterFirst = {forms::additionMenu, forms::choice, forms::mainWindow};
        } else {
            spot = spotOverBoth(button(forms::welcome, "cmdkombinnen"), forms::choice);
            afterFirst = {forms::choice, forms::mainWindow};
        }
        afterFirst = testsupport::sortedForms(afterFirst);
        testsupport::clickSequence(spot, presses, gap);
        if (laterAct) {
            QVERIFY(visibleForms() != afterFirst);
        } else {
            QCOMPARE(visibleForms(), afterFirst);
            QCOMPARE(ends, 0);
        }
        // The dropped clicks are gone for good: the next click, later, works at once.
        if (!laterAct && onPlus) {
            testsupport::pressAndRelease(spot, testsupport::afterAnyDoubleClick());
            QVERIFY(registry().windowInUse() != testsupport::form(forms::additionMenu));
        }
    }

    // A double click is two presses at one spot: a press far from the previous one is a new
    // click however soon it comes, as when the child leaves a menu and goes for "min".
    void aQuickClickElsewhereActs_data()
    {
        QTest::addColumn<int>("gap");
        QTest::newRow("at once") << 40;
        QTest::newRow("0.25 s") << 250;
        QTest::newRow("0.37 s") << 370;
    }

    void aQuickClickElsewhereActs()
    {
        QFETCH(int, gap);
        reach("cmdplus", nullptr);
        QVERIFY(testsupport::pressAndRelease(centreOf(button(forms::additionMenu, "Cmdeinde")),
                                             testsupport::afterAnyDoubleClick()));
        QVERIFY(!registry().isVisible(forms::additionMenu));
        QVERIFY(testsupport::pressAndRelease(centreOf(button(forms::choice, "cmdmin")), gap));
        QVERIFY(registry().isVisible(forms::subtractionMenu));
        QCOMPARE(registry().windowInUse(), testsupport::form(forms::subtractionMenu));
    }

    void doubleClickOnOneWindowIsNotDropped()
    {
        testsupport::startProgram();
        testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
        // The choice window was shown before the first press: both clicks are the child's.
        QAbstractButton *plus = button(forms::choice, "cmdplus");
        QSignalSpy clicks(plus, &QAbstractButton::clicked);
        // First a click on a bare corner of the window.
        const QPoint corner = testsupport::form(forms::choice)->mapToGlobal(QPoint(10, 10));
        QVERIFY(!qobject_cast<QAbstractButton *>(QApplication::widgetAt(corner)));
        testsupport::pressAndRelease(corner, testsupport::afterAnyDoubleClick());
        testsupport::pressAndRelease(centreOf(plus), 100);
        QCOMPARE(clicks.count(), 1);
    }

    // ---- A start without a mouse -----------------------------------------------------------

    // At start the main window holds the focus over the welcome window. With Ctrl or Alt the
    // key is no start: Alt reaches the menu bar. Once the choice window has come (and on its
    // way to the farewell), Enter on the main window brings nothing back.
    void keysStartTheProgram_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("starts");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
        const QString start = QStringLiteral("start");
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << false << start << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << start << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << false << start << true;
        QTest::newRow("Space held from before") << int(Qt::Key_Space) << none << true << start << false;
        QTest::newRow("a letter") << int(Qt::Key_A) << none << false << start << false;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << ctrl << false << start << false;
        QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << alt << false << start << false;
        QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << ctrl << false << start << false;
        QTest::newRow("Alt+Space") << int(Qt::Key_Space) << alt << false << start << false;
        QTest::newRow("Enter during the farewell") << int(Qt::Key_Return) << none << false << "farewell" << false;
        QTest::newRow("Space during the farewell") << int(Qt::Key_Space) << none << false << "farewell" << false;
    }

    void keysStartTheProgram()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(QString, stage);
        QFETCH(bool, starts);
        testsupport::startProgram();
        QWidget *main = testsupport::form(forms::mainWindow);
        int ends = 0;
        programend::setHandler([&ends](int) { ++ends; });
        auto restore = qScopeGuard([] { programend::setHandler({}); });
        const bool farewell = stage == QLatin1String("farewell");
        if (farewell) {
            testsupport::invoke(main, "aftrek2_Click");
            QTest::mouseClick(button(forms::choice, "Command1"), Qt::LeftButton);
            QVERIFY(registry().isVisible(forms::farewell));
        }
        const QList<FormId> before = visibleForms();
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers),
                        key == Qt::Key_A ? QStringLiteral("a") : QString(), autoRepeat);
        QApplication::sendEvent(main, &press);
        if (farewell) {
            QCOMPARE(visibleForms(), before);
            QVERIFY(!registry().isVisible(forms::choice));
            QCOMPARE(registry().activeForm(), testsupport::form(forms::farewell));
            QCOMPARE(ends, 0);
            return;
        }
        QCOMPARE(registry().isVisible(forms::choice), starts);
        QCOMPARE(registry().isVisible(forms::welcome), !starts);
        if (starts) {
            QCOMPARE(registry().activeForm(), testsupport::form(forms::choice));
            QVERIFY(registry().isEnabled(forms::mainWindow));
        }
    }

    void tabFromTheMainWindowReachesTheWelcomeButton()
    {
        testsupport::startProgram();
        QWidget *main = testsupport::form(forms::mainWindow);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_Tab);
        QWidget *welcome = testsupport::form(forms::welcome);
        QTRY_COMPARE(QApplication::activeWindow(), welcome);
        QCOMPARE(QApplication::focusWidget(), button(forms::welcome, "cmdkombinnen"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(registry().isVisible(forms::choice));
        QVERIFY(!registry().isVisible(forms::welcome));
    }

    // ---- A press survives a window manager's focus bounce ---------------------------------

    // Enter clicks the focused button at once: an animated click would be lost if the window
    // lost the activation in its tenth of a second.
    void enterClicksAtOnce()
    {
        testsupport::startProgram();
        QAbstractButton *start = button(forms::welcome, "cmdkombinnen");
        QSignalSpy clicks(start, &QAbstractButton::clicked);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(start, &enter);
        QCOMPARE(clicks.count(), 1);
    }

    // The window manager takes the activation away while the child holds the mouse button
    // on a button: the release still clicks it.
    void aPressHeldThroughAnActivationChangeClicks()
    {
        testsupport::startProgram();
        testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
        QAbstractButton *plus = button(forms::choice, "cmdplus");
        QSignalSpy clicks(plus, &QAbstractButton::clicked);
        QWindow *window = plus->window()->windowHandle();
        const QPoint global = centreOf(plus);
        const QPointF local = window->mapFromGlobal(QPointF(global));
        QTest::lastMouseTimestamp += testsupport::afterAnyDoubleClick();
        qt_handleMouseEvent(window, local, QPointF(global), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, QTest::lastMouseTimestamp);
        QVERIFY(plus->isDown());
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(plus, &away);
        QVERIFY(plus->isDown());
        qt_handleMouseEvent(window, local, QPointF(global), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, QTest::lastMouseTimestamp + 30);
        QCOMPARE(clicks.count(), 1);
        // Without a held button, losing the focus lets go as a button always did.
        plus = button(forms::choice, "cmdmin");
        plus->setDown(true);
        QApplication::sendEvent(plus, &away);
        QVERIFY(!plus->isDown());
    }

    // ---- Screens that change ---------------------------------------------------------------

    // A projector plugged in, or another resolution, in the middle of a drill: the window in
    // use lies in the middle of the new screen, the drill goes on as it was.
    void aScreenChangeMidDrillPlacesTheWindowsAgain_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller") << QSize(700, 560);
        QTest::newRow("wider and lower") << QSize(1280, 500);
        QTest::newRow("too small for the drill") << QSize(400, 300);
    }

    void aScreenChangeMidDrillPlacesTheWindowsAgain()
    {
        QFETCH(QSize, size);
        reach("cmdplus", "Cmd50");
        auto *drill = qobject_cast<ExerciseWindow *>(testsupport::form(forms::train30));
        testsupport::invoke(drill, "cmdStart_Click");
        QTest::keyClicks(drill->controls().txtAntwoord, QString::number(drill->problem().answer));
        testsupport::invoke(drill, "Tmrchrono_Timer");
        const qint16 correct = drill->drill().correct();
        const int seconds = drill->drill().secondsLeft();
        const QString problem = drill->controls().lblvalprobleem->text();
        QCOMPARE(correct, qint16(1));

        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect before = screen->geometry();
        auto restore = qScopeGuard([&] {
            QWindowSystemInterface::handleScreenGeometryChange(screen, before, before);
            QCoreApplication::processEvents();
        });
        const QRect after(QPoint(), size);
        QWindowSystemInterface::handleScreenGeometryChange(screen, after, after);
        QTRY_COMPARE(screen->geometry(), after);
        // The registry gathers the screen's signals and places the windows from the event loop.
        auto *gather = registry().findChild<QTimer *>(QStringLiteral("screenChange"));
        QVERIFY(gather);
        QTRY_VERIFY(!gather->isActive());

        QWidget *choice = testsupport::form(forms::choice);
        for (QWidget *window : {static_cast<QWidget *>(drill), choice}) {
            const QRect frame = window->frameGeometry();
            const QPointF expected = centredPositionTwips(after.size() * 15, frame.size() * 15) / 15;
            QVERIFY2(qAbs(frame.left() - expected.x()) <= 1 && qAbs(frame.top() - expected.y()) <= 1,
                     qPrintable(window->objectName()));
            // Larger than the screen: the negative left or top of the centring rule.
            if (frame.height() > after.height())
                QVERIFY(frame.top() < 0);
        }
        QCOMPARE(registry().windowInUse(), drill);
        QCOMPARE(registry().activeForm(), drill);
        QVERIFY(drill->drillRunning());
        QCOMPARE(drill->drill().correct(), correct);
        QCOMPARE(drill->drill().secondsLeft(), seconds);
        QCOMPARE(drill->controls().lblvalprobleem->text(), problem);
        QVERIFY(!registry().isEnabled(forms::mainWindow));
    }

    // A laptop started on a large screen, then mirrored on a projector: the scale is chosen
    // again by the start rule, every window (the message box too) is laid out at the new scale
    // and lies in the middle of the screen, wholly on it, and the window in use holds the
    // activation again. The drill goes on as it was.
    void aScreenChangeChoosesTheScaleAgain_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("open");
        for (const char *open : {"menu", "drill", "message box"}) {
            QTest::addRow("1920x1080, %s", open) << QSize(1920, 1080) << 1.5 << QString::fromLatin1(open);
            QTest::addRow("1280x720, %s", open) << QSize(1280, 720) << 1.0 << QString::fromLatin1(open);
            QTest::addRow("800x600, %s", open) << QSize(800, 600) << 0.75 << QString::fromLatin1(open);
        }
        QTest::newRow("3840x2160, drill") << QSize(3840, 2160) << 2.75 << QStringLiteral("drill");
        QTest::newRow("640x480, drill") << QSize(640, 480) << 0.5 << QStringLiteral("drill");
    }

    void aScreenChangeChoosesTheScaleAgain()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(QString, open);
        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect original = screen->handle()->geometry();
        auto *gather = registry().findChild<QTimer *>(QStringLiteral("screenChange"));
        const auto settled = [&] { return !gather || !gather->isActive(); };
        const auto screenTo = [&](QSize pixels) {
            QWindowSystemInterface::handleScreenGeometryChange(screen, QRect(QPoint(), pixels), QRect(QPoint(), pixels));
            // Qt draws at the desktop's ratio (1 here): the screen keeps its pixels.
            QTRY_COMPARE(screen->geometry().size(), pixels);
            gather = registry().findChild<QTimer *>(QStringLiteral("screenChange"));
            QTRY_VERIFY(settled());
        };
        // Whatever an earlier change left to be gathered is placed first.
        QTRY_VERIFY(settled());
        display::followsScreen = true;
        auto restore = qScopeGuard([&] {
            // Back to the design's scale first, then to the screen as it was, the scale left alone.
            screenTo(QSize(1024, 768));
            display::followsScreen = false;
            screenTo(original.size());
        });
        screenTo(QSize(1024, 768));
        QCOMPARE(screenscale::current(screen), 1.0);

        const bool menuOnly = open == QLatin1String("menu");
        reach("cmdplus", menuOnly ? nullptr : "Cmd50");
        QWidget *inUse = registry().windowInUse();
        auto *drill = qobject_cast<ExerciseWindow *>(inUse);
        QVERIFY(menuOnly || drill);
        if (drill) {
            testsupport::invoke(drill, "cmdStart_Click");
            QTest::keyClicks(drill->controls().txtAntwoord, QString::number(drill->problem().answer));
            QCOMPARE(drill->drill().correct(), qint16(1));
        }
        // The window manager handed another of our windows the activation (the window in use
        // takes it back), then another program holds it when the screen changes: the window
        // in use is to have it back, not the last window the window system activated.
        QWidget *choice = testsupport::form(forms::choice);
        QWindowSystemInterface::handleWindowActivated(choice->windowHandle());
        QTRY_COMPARE(QApplication::activeWindow(), inUse);
        QWindowSystemInterface::handleWindowActivated(nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), nullptr);
        const QString problem = drill ? drill->controls().lblvalprobleem->text() : QString();
        const int seconds = drill ? drill->drill().secondsLeft() : 0;

        const auto check = [&] {
            const QRect shown = screen->geometry();
            QCOMPARE(shown.size(), size);
            QCOMPARE(screenscale::current(screen), scale);
            QList<QWidget *> windows;
            for (const FormId &name : registry().loadedNames())
                if (registry().isVisible(name) && name != registry().mainName())
                    windows << registry().loaded(name);
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                windows << box;
            for (QWidget *window : std::as_const(windows)) {
                const QRect frame = window->frameGeometry();
                QVERIFY2(shown.contains(frame), qPrintable(window->objectName()));
                const QPointF expected = centredPositionTwips(shown.size() * 15, frame.size() * 15) / 15;
                QVERIFY2(qAbs(frame.left() - expected.x()) <= 1 && qAbs(frame.top() - expected.y()) <= 1,
                         qPrintable(window->objectName()));
                // Drawn at Qt's own ratio, the window system's size its own.
                QCOMPARE(window->devicePixelRatioF(), 1.0);
                QCOMPARE(window->windowHandle()->handle()->geometry().size(), window->size());
                // Laid out anew: as a window made at this scale is.
                if (qobject_cast<FormWindow *>(window)) {
                    const QString difference = testsupport::layoutDifference(window);
                    QVERIFY2(difference.isEmpty(), qPrintable(difference));
                }
            }
            QCOMPARE(registry().windowInUse(), inUse);
            if (drill) {
                QVERIFY(drill->drillRunning());
                QCOMPARE(drill->drill().correct(), qint16(1));
                QCOMPARE(drill->drill().secondsLeft(), seconds);
                QCOMPARE(drill->controls().lblvalprobleem->text(), problem);
            }
        };
        if (open == QLatin1String("message box")) {
            bool checked = false;
            auto watch = testsupport::answerNextMessageBox([&] {
                screenTo(size);
                check();
                checked = true;
            });
            QTest::keyClicks(drill->controls().txtAntwoord, QStringLiteral("x"));
            QTRY_VERIFY(watch->seen);
            QVERIFY(checked);
        } else {
            screenTo(size);
            check();
            // The window in use has the activation again.
            QTRY_COMPARE(QApplication::activeWindow(), inUse);
            QCOMPARE(registry().activeForm(), inUse);
        }
        // The drill goes on to its end with every answer counted.
        if (drill) {
            QTest::keyClicks(drill->controls().txtAntwoord, QString::number(drill->problem().answer));
            for (int i = 0; i < 61; ++i)
                testsupport::invoke(drill, "Tmrchrono_Timer");
            QVERIFY(!drill->drillRunning());
            QCOMPARE(drill->drill().correct(), qint16(2));
        }
    }

    // ---- Digits by key position ----------------------------------------------------------

    void digitByKeyPosition_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<uint>("code");
        QTest::addColumn<uint>("state");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("digit");
        const uint shift = 0x1, control = 0x4, alt = 0x8, numLock = 0x10, altGr = 0x80, secondGroup = 1u << 13;
        // X key codes: the digit row is 10..19, the keypad's 1 is 87 and its 0 is 90.
        QTest::newRow("be & is 1") << "be" << 10u << 0u << "&" << "1";
        QTest::newRow("be é is 2") << "be" << 11u << 0u << QStringLiteral("é") << "2";
        QTest::newRow("be ( is 5") << "be" << 14u << 0u << "(" << "5";
        QTest::newRow("be à is 0") << "be" << 19u << 0u << QStringLiteral("à") << "0";
        QTest::newRow("be shifted 1 types itself") << "be" << 10u << shift << "1" << "";
        QTest::newRow("be AltGr+é is @") << "be" << 11u << altGr << "@" << "";
        QTest::newRow("be Ctrl+&") << "be" << 10u << control << "" << "";
        QTest::newRow("be Alt+&") << "be" << 10u << alt << "" << "";
        QTest::newRow("be letter a") << "be" << 24u << 0u << "a" << "";
        QTest::newRow("be comma key") << "be" << 58u << 0u << "," << "";
        QTest::newRow("fr ç is 9") << "fr" << 18u << 0u << QStringLiteral("ç") << "9";
        QTest::newRow("us ! stays !") << "us" << 10u << shift << "!" << "";
        QTest::newRow("us 1 types itself") << "us" << 10u << 0u << "1" << "";
        QTest::newRow("keypad 1, Num Lock off") << "us" << 87u << 0u << "" << "1";
        QTest::newRow("keypad 0, Num Lock off, be") << "be" << 90u << 0u << "" << "0";
        QTest::newRow("keypad 1, Num Lock on") << "us" << 87u << numLock << "1" << "";
        QTest::newRow("keypad decimal, Num Lock off") << "us" << 91u << 0u << "" << "";
        QTest::newRow("second group be over us") << "us,be" << 13u << secondGroup << "'" << "4";
        QTest::newRow("first group us over be") << "us,be" << 13u << 0u << "4" << "";
    }

    void digitByKeyPosition()
    {
        QFETCH(QString, layout);
        QFETCH(uint, code);
        QFETCH(uint, state);
        QFETCH(QString, typed);
        QFETCH(QString, digit);
        std::shared_ptr<keyboard::Keymap> keymap = keyboard::Keymap::fromNames(layout);
        QVERIFY2(keymap, qPrintable(layout));
        keyboard::setKeymapForTesting(keymap);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, code, 0, state, typed);
        const std::optional<QChar> found = keyboard::digitOfKey(press);
        keyboard::setKeymapForTesting(nullptr);
        QCOMPARE(found ? QString(*found) : QString(), digit);
    }
};

QTEST_MAIN(TestChildProof)
#include "test_childproof.moc"
