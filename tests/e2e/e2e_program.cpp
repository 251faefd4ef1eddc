// The whole program on a real X server with a real window manager, driven as a child would:
// mouse clicks, typed answers, a dragged window, Alt+F4. Timer intervals are shortened
// through the object tree so a drill takes a moment instead of a minute.

#include "testsupport.h"

#include "drill/exercisecounter.h"
#include "drill/exercisewindow.h"
#include "platform/centre.h"
#include "platform/controls.h"
#include "platform/formwindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QTimer>

namespace {

QWidget *form(const char *name)
{
    return FormRegistry::instance().loaded(QString::fromLatin1(name));
}

QAbstractButton *button(QWidget *window, const char *name)
{
    auto *found = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!found)
        qFatal("No button %s on %s", name, qPrintable(window->objectName()));
    return found;
}

void click(QWidget *window, const char *name)
{
    QAbstractButton *target = button(window, name);
    QVERIFY2(target->isVisible() && target->isEnabled(), name);
    QTest::mouseClick(target, Qt::LeftButton);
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
    w->Tmrchrono->setInterval(1000);
    click(w, "cmdStart");
    // Hold the countdown while the answers are typed.
    w->Tmrchrono->start(600000);
    w->tmrval->setInterval(20);
    for (int i = 0; i < answers; ++i)
        QTest::keyClicks(w->txtAntwoord, QString::number(w->problem().answer));
    w->Tmrchrono->start(5);
    if (!QTest::qWaitFor([w] { return !w->drillRunning(); }, 10000))
        return -1;
    w->Tmrchrono->setInterval(1000);
    w->tmrval->setInterval(100);
    return w->juist;
}

// Alt+F4 on a window once it is active, and a moment for the window manager to act on it.
void pressAltF4On(QWidget *window)
{
    QVERIFY(QTest::qWaitForWindowActive(window));
    xKey("alt+F4");
    QTest::qWait(300);
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

    int m_exitCode = -1;
    int m_ends = 0;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        testsupport::setUpProgram();
        programend::setHandler([this](int code) {
            m_exitCode = code;
            ++m_ends;
        });
    }

    void init()
    {
        m_exitCode = -1;
        m_ends = 0;
        testsupport::startProgram();
        QVERIFY(QTest::qWaitForWindowExposed(form("MDIForm2")));
    }

    void cleanupTestCase()
    {
        programend::setHandler({});
        FormRegistry::instance().reset();
    }

    void childWalksThroughTheWholeProgram()
    {
        QWidget *main = form("MDIForm2");
        QWidget *welcome = form("frmrozazoda1");
        QVERIFY(QTest::qWaitForWindowExposed(welcome));
        click(welcome, "cmdkombinnen");
        QWidget *choice = form("frmSplash");
        QVERIFY(QTest::qWaitForWindowActive(choice));
        QVERIFY(!welcome->isVisible());

        click(choice, "cmdplus");
        QWidget *plus = form("frmbasis");
        QVERIFY(QTest::qWaitForWindowActive(plus));
        QVERIFY(!main->isEnabled());

        click(plus, "Cmd50");
        auto *train30 = qobject_cast<ExerciseWindow *>(form("train30"));
        QVERIFY(QTest::qWaitForWindowActive(train30));
        QVERIFY(!plus->isVisible() && !plus->isEnabled());
        const int first = playDrill(train30, 4);
        QCOMPARE(first, 4);
        QVERIFY(train30->lblmemo->isVisible());
        QCOMPARE(train30->lblmemo->text(), QStringLiteral(" Dat is te traag"));
        click(train30, "Cmdstop");
        QVERIFY(QTest::qWaitForWindowActive(plus));
        QVERIFY(!train30->isVisible());
        click(plus, "Cmdeinde");
        QVERIFY(QTest::qWaitForWindowActive(choice));
        QVERIFY(main->isEnabled());
        QCOMPARE(choice->findChild<QLabel *>(QStringLiteral("lblgemaakt"))->text(), QStringLiteral("4"));

        click(choice, "cmdmin");
        QWidget *min = form("frmbasis2");
        QVERIFY(QTest::qWaitForWindowActive(min));
        click(min, "Cmd30");
        auto *frmminde = qobject_cast<ExerciseWindow *>(form("frmminde"));
        QVERIFY(QTest::qWaitForWindowActive(frmminde));
        QVERIFY(!frmminde->Cmdstop->isVisible());
        const int second = playDrill(frmminde, 3);
        click(frmminde, "Cmdstop");
        QVERIFY(QTest::qWaitForWindowActive(min));
        click(min, "Cmdeinde");
        QVERIFY(QTest::qWaitForWindowActive(choice));
        QCOMPARE(choice->findChild<QLabel *>(QStringLiteral("lblgemaakt"))->text(), QString::number(first + second));

        click(choice, "Command1");
        QWidget *farewell = form("frminfo");
        QVERIFY(QTest::qWaitForWindowExposed(farewell));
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
        testsupport::invoke(form("MDIForm2"), "aftrek2_Click");
        QWidget *choice = form("frmSplash");
        click(choice, "cmdplus");
        auto *menu = qobject_cast<FormWindow *>(form("frmbasis"));
        QVERIFY(QTest::qWaitForWindowActive(menu));
        const QPoint home = menu->frameGeometry().topLeft();
        QCOMPARE(home, centred(menu));

        // Drag the menu by its caption strip, away from the choice window.
        const QPoint grip = menu->captionRect().center();
        QTest::mousePress(menu, Qt::LeftButton, {}, grip);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(menu, grip + QPoint(-30 * step, -10 * step));
        QTest::mouseRelease(menu, Qt::LeftButton, {}, grip + QPoint(-300, -100));
        QTRY_VERIFY(menu->frameGeometry().topLeft() != home);

        // The child clicks the uncovered choice window: while a menu is in use the menu keeps
        // the activation, so the choice window's buttons stay behind it.
        QTest::qWait(700);
        const QPoint moved = menu->frameGeometry().topLeft();
        choice->activateWindow();
        QTest::qWait(300);
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QCOMPARE(FormRegistry::instance().activeForm(), menu);
        QCOMPARE(menu->frameGeometry().topLeft(), moved);

        // When the menu becomes active again, on the way back from a drill, it is in the middle.
        click(menu, "Cmd50");
        auto *drill = qobject_cast<ExerciseWindow *>(form("train30"));
        QVERIFY(QTest::qWaitForWindowActive(drill));
        QCOMPARE(playDrill(drill, 1), 1);
        click(drill, "Cmdstop");
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QTRY_COMPARE(menu->frameGeometry().topLeft(), home);
        click(menu, "Cmdeinde");
    }

    void altF4IsIgnoredBySecondaryWindows()
    {
        testsupport::invoke(form("MDIForm2"), "aftrek2_Click");
        QWidget *choice = form("frmSplash");
        pressAltF4On(choice);
        QVERIFY(choice->isVisible());
        QCOMPARE(m_ends, 0);

        click(choice, "cmdplus");
        QWidget *menu = form("frmbasis");
        pressAltF4On(menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(m_ends, 0);
        click(menu, "Cmdeinde");
    }

    void closingTheMainWindowEndsTheProgram()
    {
        QWidget *main = form("MDIForm2");
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        xKey("alt+F4");
        QTRY_COMPARE(m_ends, 1);
        QCOMPARE(m_exitCode, 0);
    }
};

QTEST_MAIN(TestEndToEnd)
#include "e2e_program.moc"
