#include "testsupport.h"

#include "platform/system/programend.h"

#include <QLabel>
#include <QScopeGuard>

// The flow's own rules: which moves each stage allows, and where the count starts.
class TestFlow : public QObject
{
    Q_OBJECT

private slots:
    void init() { testsupport::startProgram(); }
    void cleanupTestCase() { testsupport::endProgram(); }

    // A move the stage does not allow changes nothing, and is told once however often it comes.
    void refusedMovesChangeNothing_data()
    {
        QTest::addColumn<int>("stagesOn"); // moves made first: 0 welcome, 1 choice, 2 menu, 3 drill
        QTest::addColumn<QString>("move");
        QTest::newRow("a drill from the welcome window") << 0 << "openExercise";
        QTest::newRow("a menu from the welcome window") << 0 << "openMenu";
        QTest::newRow("the farewell from a menu") << 2 << "toFarewell";
        QTest::newRow("a second menu over a menu") << 2 << "openMenu";
        QTest::newRow("the choice window from a drill") << 3 << "toChoice";
        QTest::newRow("a second start") << 1 << "start";
    }

    void refusedMovesChangeNothing()
    {
        QFETCH(int, stagesOn);
        QFETCH(QString, move);
        Flow &flow = testsupport::flow();
        FormRegistry &registry = testsupport::registry();
        if (stagesOn >= 1)
            flow.toChoice();
        if (stagesOn >= 2)
            flow.openMenu(Flow::Sum::Plus);
        if (stagesOn >= 3)
            flow.openExercise(forms::additionMenu, forms::train90);
        const Flow::Stage before = flow.stage();
        QWidget *inUse = registry.windowInUse();
        const QList<FormId> loaded = registry.loadedNames();

        int told = 0;
        const QtMessageHandler previous = qInstallMessageHandler(nullptr);
        static int *counter = nullptr;
        counter = &told;
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg && text.startsWith(QLatin1String("Flow:")))
                ++*counter;
        });
        auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (move == QLatin1String("openExercise"))
                flow.openExercise(forms::additionMenu, forms::train90);
            else if (move == QLatin1String("openMenu"))
                flow.openMenu(Flow::Sum::Min);
            else if (move == QLatin1String("toFarewell"))
                flow.toFarewell();
            else if (move == QLatin1String("toChoice"))
                flow.toChoice();
            else
                flow.start();
        }
        QCOMPARE(told, 1);
        QCOMPARE(flow.stage(), before);
        QCOMPARE(registry.windowInUse(), inUse);
        QCOMPARE(registry.loadedNames(), loaded);
    }

    // "&Basis" stays usable beside the farewell's countdown, and the countdown still ends the
    // program whatever the child did meanwhile.
    void theFarewellEndsTheProgramAfterBasis()
    {
        int ends = 0;
        programend::setHandler([&ends](int) { ++ends; });
        auto restore = qScopeGuard([] { programend::setHandler({}); });
        Flow &flow = testsupport::flow();
        flow.toChoice();
        flow.toFarewell();
        testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
        QVERIFY(testsupport::registry().isVisible(forms::choice));
        flow.openMenu(Flow::Sum::Plus);
        flow.farewellDone();
        QCOMPARE(ends, 1);
    }

    // Closing the main window (Alt+F4, the window manager's close) is a move of the flow's
    // table: it ends the program once, from every stage the child can reach.
    void closingTheMainWindowEndsTheProgram_data()
    {
        QTest::addColumn<int>("stagesOn"); // 0 welcome, 1 choice, 2 menu, 3 drill, 4 farewell
        QTest::newRow("welcome") << 0;
        QTest::newRow("choice") << 1;
        QTest::newRow("menu") << 2;
        QTest::newRow("drill") << 3;
        QTest::newRow("farewell") << 4;
    }

    void closingTheMainWindowEndsTheProgram()
    {
        QFETCH(int, stagesOn);
        QList<int> ends;
        programend::setHandler([&ends](int code) { ends << code; });
        auto restore = qScopeGuard([] { programend::setHandler({}); });
        Flow &flow = testsupport::flow();
        if (stagesOn >= 1)
            flow.toChoice();
        if (stagesOn == 4)
            flow.toFarewell();
        if (stagesOn >= 2 && stagesOn <= 3)
            flow.openMenu(Flow::Sum::Plus);
        if (stagesOn == 3)
            flow.openExercise(forms::additionMenu, forms::train90);
        QVERIFY(Flow::allows(flow.stage(), Flow::Move::CloseMainWindow));
        testsupport::form(forms::mainWindow)->close();
        QCOMPARE(ends, QList<int>{0});
    }

    // The count starts at 0 when the choice window first comes, and only then.
    void theCountStartsWithTheChoiceWindow()
    {
        Flow &flow = testsupport::flow();
        flow.count().set(7);
        flow.toChoice();
        QCOMPARE(flow.count().value(), qint16(0));
        flow.count().set(12);
        flow.toChoice();
        QCOMPARE(flow.count().value(), qint16(12));
        auto *label = testsupport::form(forms::choice)->findChild<QLabel *>(QStringLiteral("lblgemaakt"));
        QCOMPARE(label->text(), QStringLiteral("12"));
    }

    // The answers of a drill window join the count when the child stops, and the count stops
    // at the largest 16-bit value.
    void aStopAddsTheWindowsAnswersToTheCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("after");
        QTest::newRow("none") << 5 << 0 << 5;
        QTest::newRow("some") << 5 << 7 << 12;
        QTest::newRow("to the largest value") << 32760 << 7 << 32767;
        QTest::newRow("beyond it") << 32766 << 2 << 32767;
        QTest::newRow("at it") << 32767 << 32767 << 32767;
    }

    void aStopAddsTheWindowsAnswersToTheCount()
    {
        QFETCH(int, count);
        QFETCH(int, answers);
        QFETCH(int, after);
        Flow &flow = testsupport::flow();
        flow.toChoice();
        flow.count().set(qint16(count));
        flow.openMenu(Flow::Sum::Plus);
        flow.openExercise(forms::additionMenu, forms::train90);
        QCOMPARE(flow.count().value(), qint16(count));
        flow.backToMenu(forms::train90, forms::additionMenu, qint16(answers));
        QCOMPARE(flow.count().value(), qint16(after));
        auto *label = testsupport::form(forms::choice)->findChild<QLabel *>(QStringLiteral("lblgemaakt"));
        QCOMPARE(label->text(), QString::number(after));
    }
};

QTEST_MAIN(TestFlow)
#include "test_flow.moc"
