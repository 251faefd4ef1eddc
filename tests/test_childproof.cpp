// What a child's habits do to the windows: taps on a window behind the one in use, the second
// click of a double click, digits typed on an AZERTY keyboard or the keypad.

#include "testsupport.h"

#include "drill/exercisewindow.h"
#include "forms/formnames.h"
#include "forms/formnames.h"
#include "platform/keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyleHints>

namespace {

FormRegistry &registry()
{
    return FormRegistry::instance();
}

QAbstractButton *button(const QString &window, const char *name)
{
    QWidget *w = testsupport::form(window);
    auto *found = w ? w->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qFatal("No button %s on %s", name, qPrintable(window));
    return found;
}

QStringList visibleForms()
{
    QStringList names;
    for (const QString &name : registry().loadedNames())
        if (registry().isVisible(name))
            names << name;
    names.sort();
    return names;
}

// A press and a release with the timestamps given, as the window system delivers them. The
// press of a second click may reach the widget as a double click alone.
void clickAt(QWidget *target, quint64 time, QEvent::Type pressType = QEvent::MouseButtonPress)
{
    const QPointF local = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(pressType, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(time);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(time + 5);
    QApplication::sendEvent(target, &release);
}

// The program as the child reaches a stage: the choice window, then a menu, then maybe a drill.
void reach(const char *menuButton, const char *exerciseButton)
{
    testsupport::startProgram();
    testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
    QTest::mouseClick(button(forms::choice, menuButton), Qt::LeftButton);
    if (exerciseButton) {
        const QString &menu = qstrcmp(menuButton, "cmdplus") == 0 ? forms::additionMenu : forms::subtractionMenu;
        QTest::mouseClick(button(menu, exerciseButton), Qt::LeftButton);
    }
}

} // namespace

class TestChildProof : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::setUpProgram(); }
    void cleanupTestCase() { registry().reset(); }

    // ---- Only the window in use takes input ----------------------------------------------

    void windowsBehindTakeNoInput_data()
    {
        QTest::addColumn<QByteArray>("menuButton");
        QTest::addColumn<QByteArray>("exerciseButton");
        QTest::addColumn<QByteArray>("behindButton");
        QTest::addColumn<QString>("inUse");
        const char *behind[] = {"cmdplus", "cmdmin", "Command1"};
        for (const char *b : behind) {
            QTest::addRow("plus menu, %s", b) << QByteArray("cmdplus") << QByteArray() << QByteArray(b) << forms::additionMenu;
            QTest::addRow("min menu, %s", b) << QByteArray("cmdmin") << QByteArray() << QByteArray(b) << forms::subtractionMenu;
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
        QWidget *inUseWindow = registry().loaded(inUse);
        QCOMPARE(registry().windowInUse(), inUseWindow);
        const QStringList stage = visibleForms();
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
        QAbstractButton *exit = button("frmSplash", "Command1");
        QSignalSpy clicks(exit, &QAbstractButton::clicked);
        QTest::mouseClick(exit, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
    }

    void choiceWindowWorksAgainOnTheWayBack()
    {
        reach("cmdplus", "Cmd50");
        auto *drill = qobject_cast<ExerciseWindow *>(testsupport::form("train30"));
        testsupport::invoke(drill, "cmdStart_Click");
        QTest::keyClicks(drill->controls().txtAntwoord, QString::number(drill->problem().answer));
        for (int i = 0; i < 61; ++i)
            testsupport::invoke(drill, "Tmrchrono_Timer");
        QTest::mouseClick(button("train30", "Cmdstop"), Qt::LeftButton);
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
    // the choice window's own activation is confirmed (or a second has passed, or the child
    // pressed the main window) that is the window manager catching up, and it is put right.
    void activationRules_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("taken");
        QTest::newRow("catching up") << false << 10 << false << false << false;
        QTest::newRow("just within the limit") << false << int(FormRegistry::unconfirmedLimitMs) - 1 << false << false
                                               << false;
        QTest::newRow("after the limit") << false << int(FormRegistry::unconfirmedLimitMs) << false << false << true;
        QTest::newRow("after the confirmation") << true << 10 << false << false << true;
        QTest::newRow("at once after a press") << false << 10 << true << false << true;
        QTest::newRow("a menu in use") << true << 5000 << true << true << false;
    }

    void activationRules()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, elapsed);
        QFETCH(bool, pressed);
        QFETCH(bool, inUse);
        QFETCH(bool, taken);
        testsupport::startProgram();
        QCoreApplication::processEvents();
        qint64 now = 100000;
        registry().setClock([&now] { return now; });
        auto restore = qScopeGuard([] { registry().setClock({}); });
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
        now += elapsed;
        if (pressed) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), activated->mapToGlobal(QPointF(5, 5)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            press.setTimestamp(quint64(now));
            QApplication::sendEvent(activated, &press);
        }
        QApplication::sendEvent(activated, &activation);
        QCOMPARE(registry().activeForm(), taken ? activated : shown);
    }

    // ---- The second click of a double click ----------------------------------------------

    void secondClickOnAWindowTheFirstOpened_data()
    {
        QTest::addColumn<QString>("firstWindow");
        QTest::addColumn<QByteArray>("firstButton");
        QTest::addColumn<QString>("secondWindow");
        QTest::addColumn<QByteArray>("secondButton");
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("asDoubleClick");
        QTest::addColumn<bool>("acts");
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const struct {
            const char *name;
            const QString &w1;
            const char *b1;
            const QString &w2;
            const char *b2;
        } pairs[] = {
            {"start, then exit", forms::welcome, "cmdkombinnen", forms::choice, "Command1"},
            {"plus, then a kind", forms::choice, "cmdplus", forms::additionMenu, "Cmd20"},
        };
        for (const auto &p : pairs) {
            for (const bool asDoubleClick : {false, true}) {
                const char *as = asDoubleClick ? "double-click event" : "press";
                QTest::addRow("%s, %s within the interval", p.name, as)
                    << p.w1 << QByteArray(p.b1) << p.w2 << QByteArray(p.b2) << 120
                    << asDoubleClick << false;
                QTest::addRow("%s, %s just within", p.name, as) << p.w1 << QByteArray(p.b1)
                                                                << p.w2 << QByteArray(p.b2)
                                                                << interval - 1 << asDoubleClick << false;
            }
            QTest::addRow("%s, after the interval", p.name) << p.w1 << QByteArray(p.b1) << p.w2
                                                            << QByteArray(p.b2) << interval << false << true;
        }
    }

    void secondClickOnAWindowTheFirstOpened()
    {
        QFETCH(QString, firstWindow);
        QFETCH(QByteArray, firstButton);
        QFETCH(QString, secondWindow);
        QFETCH(QByteArray, secondButton);
        QFETCH(int, delay);
        QFETCH(bool, asDoubleClick);
        QFETCH(bool, acts);
        testsupport::startProgram();
        if (firstWindow != forms::welcome)
            testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
        const quint64 t0 = 1000000;
        clickAt(button(firstWindow, firstButton.constData()), t0);
        QVERIFY(registry().isVisible(secondWindow));
        QAbstractButton *second = button(secondWindow, secondButton.constData());
        QSignalSpy clicks(second, &QAbstractButton::clicked);
        clickAt(second, t0 + quint64(delay), asDoubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress);
        QCOMPARE(clicks.count(), acts ? 1 : 0);
        // The dropped click is gone for good; the next click works at once.
        if (!acts) {
            clickAt(second, t0 + quint64(delay) + 30);
            QCOMPARE(clicks.count(), 1);
        }
    }

    void doubleClickOnOneWindowIsNotDropped()
    {
        testsupport::startProgram();
        testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
        // The choice window was shown before the first press: both clicks are the child's.
        QAbstractButton *plus = button(forms::choice, "cmdplus");
        QSignalSpy clicks(plus, &QAbstractButton::clicked);
        clickAt(testsupport::form(forms::choice)->findChild<QWidget *>(QStringLiteral("Frame1")), 5000);
        clickAt(plus, 5100);
        QCOMPARE(clicks.count(), 1);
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
