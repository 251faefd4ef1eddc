// The registry's parts alone, on plain windows: the activation keeper, the input guard and
// the placement after a screen change.

#include "platform/windows/activationkeeper.h"
#include "platform/windows/centre.h"
#include "platform/input/inputguard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

struct Windows
{
    std::unique_ptr<QWidget> main = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> a = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> b = std::make_unique<QWidget>();

    Windows()
    {
        main->setObjectName(QStringLiteral("main"));
        a->setObjectName(QStringLiteral("a"));
        b->setObjectName(QStringLiteral("b"));
        for (QWidget *w : {main.get(), a.get(), b.get()}) {
            w->resize(200, 100);
            w->show();
        }
    }
    QWidget *byName(const QString &name) const
    {
        for (QWidget *w : {main.get(), a.get(), b.get()})
            if (w->objectName() == name)
                return w;
        return nullptr;
    }
};

std::unique_ptr<QMouseEvent> pressAt(QPointF global, quint64 time, QEvent::Type type = QEvent::MouseButtonPress)
{
    auto press = std::make_unique<QMouseEvent>(type, QPointF(5, 5), global, Qt::LeftButton, Qt::LeftButton,
                                               Qt::NoModifier);
    press->setTimestamp(time);
    return press;
}

} // namespace

class TestWindowParts : public QObject
{
    Q_OBJECT

private slots:
    // ---- Activation keeping --------------------------------------------------------------

    // The program asks for window a while the main window is active; then the window system
    // reports what the steps say. The activation of the main window at the end is taken
    // only once the wait for a is over by state: a's confirmation, the child's press, a
    // hidden, or a already active when it was asked for. No clock plays a part: however late
    // the main window's activation comes before a's confirmation, it is put right.
    void activationKeeping_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QStringList>("activations");
        const QStringList none;
        QTest::newRow("catching up") << QStringList{"arrive main"} << "a" << QStringList{"a"};
        QTest::newRow("catching up, then confirmed")
            << QStringList{"arrive main", "arrive a"} << "a" << QStringList{"a"};
        QTest::newRow("after the confirmation: the child's own choice")
            << QStringList{"arrive a", "arrive main"} << "main" << QStringList{"a", "main"};
        QTest::newRow("after a press on the main window")
            << QStringList{"press main", "arrive main"} << "main" << QStringList{"a", "main"};
        QTest::newRow("a hidden before its confirmation")
            << QStringList{"hide a", "arrive main"} << "main" << QStringList{"a", "main"};
        QTest::newRow("a already active when asked for") << QStringList{"activate a first", "arrive main"} << "main"
                                                         << QStringList{"a", "main"};
        QTest::newRow("b asked for next: a's late activation is catching up")
            << QStringList{"ask b", "arrive a"} << "b" << QStringList{"a", "b"};
        QTest::newRow("b asked for next and confirmed")
            << QStringList{"ask b", "arrive a", "arrive b", "arrive a"} << "a" << QStringList{"a", "b", "a"};
        QTest::newRow("a in use: the main window stays inert")
            << QStringList{"in use a", "arrive a", "press main", "arrive main"} << "a" << QStringList{"a"};
        QTest::newRow("a disabled window takes no activation")
            << QStringList{"arrive a", "disable main", "arrive main"} << "a" << QStringList{"a"};
        QTest::newRow("a hidden window's late activation")
            << QStringList{"arrive a", "hide b", "arrive b"} << "a" << QStringList{"a"};
    }

    void activationKeeping()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, active);
        QFETCH(QStringList, activations);
        Windows windows;
        InputGuard guard;
        ActivationKeeper keeper(guard);
        QStringList activated;
        keeper.onActivated([&activated](QWidget *w) { activated << w->objectName(); });
        keeper.setMainWindow(windows.main.get());
        keeper.asked(windows.main.get());
        keeper.arrived(windows.main.get());
        activated.clear();
        if (steps.first() == QLatin1String("activate a first")) {
            windows.a->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(windows.a.get()));
            steps.removeFirst();
        }
        // From here on no events are processed: only the steps below reach the keeper.
        keeper.asked(windows.a.get());
        for (const QString &step : std::as_const(steps)) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            QWidget *w = windows.byName(step.section(QLatin1Char(' '), -1));
            QVERIFY2(w, qPrintable(step));
            if (verb == QLatin1String("arrive"))
                keeper.arrived(w);
            else if (verb == QLatin1String("ask"))
                keeper.asked(w);
            else if (verb == QLatin1String("press"))
                keeper.childPressed(w);
            else if (verb == QLatin1String("hide")) {
                w->hide();
                keeper.hidden(w);
            } else if (verb == QLatin1String("disable"))
                w->setEnabled(false);
            else if (step == QLatin1String("in use a"))
                guard.setWindowInUse(w);
            else
                QFAIL(qPrintable(step));
        }
        QVERIFY(keeper.active());
        QCOMPARE(keeper.active()->objectName(), active);
        QCOMPARE(activated, activations);
    }

    // The main window's activation (a click on it, or start-up) must not leave it over the
    // secondary windows: they are raised again in the order they were last in front.
    void secondariesStayInFrontInTheirOrder()
    {
        Windows windows;
        InputGuard guard;
        ActivationKeeper keeper(guard);
        keeper.setMainWindow(windows.main.get());
        keeper.asked(windows.main.get());
        keeper.asked(windows.b.get());
        keeper.asked(windows.a.get());
        keeper.arrived(windows.a.get());
        // The child clicks b: b comes in front of a.
        keeper.childPressed(windows.b.get());
        keeper.arrived(windows.b.get());
        const QList<QWidget *> expected{windows.main.get(), windows.a.get(), windows.b.get()};
        QCOMPARE(keeper.stackingOrder(), expected);
        windows.b->hide();
        keeper.hidden(windows.b.get());
        // A hidden window keeps its place, to come back where it was.
        QCOMPARE(keeper.stackingOrder(), expected);
        windows.b.reset();
        QCOMPARE(keeper.stackingOrder(), (QList<QWidget *>{windows.main.get(), windows.a.get()}));
    }

    // ---- The input guard -----------------------------------------------------------------

    void inertWindowsTakeNoInput_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("onInert");
        QTest::addColumn<bool>("dropped");
        const QList<std::pair<QEvent::Type, const char *>> input{
            {QEvent::KeyPress, "a key press"}, {QEvent::KeyRelease, "a key release"},
            {QEvent::ShortcutOverride, "a shortcut"}, {QEvent::Wheel, "the wheel"},
            {QEvent::MouseButtonPress, "a press"}, {QEvent::MouseButtonRelease, "a release"}};
        for (const auto &[type, name] : input) {
            QTest::addRow("%s on the window behind", name) << int(type) << true << true;
            QTest::addRow("%s on the window in use", name) << int(type) << false << false;
        }
        QTest::newRow("a paint on the window behind") << int(QEvent::Paint) << true << false;
        QTest::newRow("a move on the window behind") << int(QEvent::Move) << true << false;
    }

    void inertWindowsTakeNoInput()
    {
        QFETCH(int, type);
        QFETCH(bool, onInert);
        QFETCH(bool, dropped);
        Windows windows;
        InputGuard guard;
        guard.setWindowInUse(windows.a.get());
        QWidget *target = onInert ? windows.b.get() : windows.a.get();
        std::unique_ptr<QEvent> event;
        const auto t = QEvent::Type(type);
        if (t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride)
            event = std::make_unique<QKeyEvent>(t, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        else if (t == QEvent::Wheel)
            event = std::make_unique<QWheelEvent>(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120),
                                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        else if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease)
            event = pressAt(QPointF(5, 5), 1000, t);
        else
            event = std::make_unique<QEvent>(t);
        QCOMPARE(guard.drop(target, target, event.get()), dropped);
    }

    // However the window in use goes, nothing stays inert behind it.
    void theWindowInUseGone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("hidden by the program") << "hidden";
        QTest::newRow("hidden by the window system") << "hide event";
        QTest::newRow("minimised") << "minimised";
    }

    void theWindowInUseGone()
    {
        QFETCH(QString, how);
        Windows windows;
        InputGuard guard;
        guard.setWindowInUse(windows.a.get());
        QVERIFY(guard.isInert(windows.b.get()));
        if (how == QLatin1String("hidden")) {
            guard.hidden(windows.a.get());
        } else if (how == QLatin1String("hide event")) {
            QEvent hide(QEvent::Hide);
            guard.drop(windows.a.get(), windows.a.get(), &hide);
        } else {
            windows.a->setWindowState(Qt::WindowMinimized);
            QWindowStateChangeEvent change(Qt::WindowNoState);
            guard.drop(windows.a.get(), windows.a.get(), &change);
        }
        QCOMPARE(guard.windowInUse(), nullptr);
        QVERIFY(!guard.isInert(windows.b.get()));
    }

    // The second click of a double click on a window shown after the first press: its press,
    // double-click event and release are all dropped; the first click's are not. A press seen
    // again on its way to a parent widget keeps its fate.
    void aDoubleClickOnAWindowItOpened()
    {
        Windows windows;
        InputGuard guard;
        const QPointF spot(300, 200);
        const quint64 first = 100000;
        const auto press1 = pressAt(spot, first);
        const auto release1 = pressAt(spot, first + 30, QEvent::MouseButtonRelease);
        QVERIFY(!guard.drop(windows.a.get(), windows.a.get(), press1.get()));
        QVERIFY(!guard.drop(windows.a.get(), windows.a.get(), release1.get()));
        // The first click opened window b under the pointer.
        guard.shown(windows.b.get());
        const auto press2 = pressAt(spot, first + 90);
        const auto doubleClick = pressAt(spot, first + 90, QEvent::MouseButtonDblClick);
        const auto release2 = pressAt(spot, first + 120, QEvent::MouseButtonRelease);
        QVERIFY(guard.drop(windows.b.get(), windows.b.get(), press2.get()));
        QVERIFY(guard.drop(windows.b.get(), windows.b.get(), press2.get()));
        QVERIFY(guard.drop(windows.b.get(), windows.b.get(), doubleClick.get()));
        QVERIFY(guard.drop(windows.b.get(), windows.b.get(), release2.get()));
        // Later than a double click: a click of its own.
        const auto press3 = pressAt(spot, first + 120 + 5000);
        QVERIFY(!guard.drop(windows.b.get(), windows.b.get(), press3.get()));
    }

    // ---- Placement after a screen change ---------------------------------------------------

    void placedAgainInTheMiddle()
    {
        Windows windows;
        QScreen *screen = QGuiApplication::primaryScreen();
        windows.main->move(7, 9);
        windows.a->move(-50, 3000);
        windows.b->move(400, -20);
        windows.b->hide();
        const QList<QWidget *> order =
            placingOrder(windows.a.get(), windows.b.get(), {windows.main.get(), windows.b.get(), windows.a.get()});
        // Hidden windows are left where they are; the window in use comes first.
        QCOMPARE(order, (QList<QWidget *>{windows.a.get(), windows.main.get()}));
        placeAgain(order, windows.main.get());
        QCOMPARE(windows.main->pos(), QPoint(7, 9));
        QCOMPARE(windows.b->pos(), QPoint(400, -20));
        const QRect frame = windows.a->frameGeometry();
        const QPointF expected =
            centredPositionTwips(screen->geometry().size() * 15, frame.size() * 15) / 15 + screen->geometry().topLeft();
        QVERIFY(qAbs(frame.left() - expected.x()) <= 1 && qAbs(frame.top() - expected.y()) <= 1);
    }
};

QTEST_MAIN(TestWindowParts)
#include "test_windowparts.moc"
