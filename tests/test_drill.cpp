/*
 * Checks the timed arithmetic drill in two ways: through the exercise windows that testsupport
 * opens from the form registry, and directly on DrillModel and checkAnswer without widgets. The
 * window tests start a drill with cmdStart and move it forward by calling the timer handlers by
 * name instead of waiting for real time. They type into txtAntwoord, then read the labels, the
 * pencils, the drill counters and the choice window's counter. The model tests cover the answer
 * rule, the rating tables and what became of each problem. Each test function is preceded by
 * startProgram, and endProgram runs once after the last one.
 */
#include "testsupport.h"

#include "drill/answercheck.h"
#include "drill/drillmodel.h"
#include "drill/exercisecounter.h"
#include "drill/fallinglabel.h"
#include "drill/windowsettings.h"
#include "drill/exercisewindow.h"
#include "forms/formnames.h"
#include "kinds/catalogue.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"
#include "platform/input/keyboard.h"
#include "platform/widgets/picture.h"
#include "doubles/scriptedrandomsource.h"
#include "platform/widgets/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Shorthand for the shared form registry; the tests use it to ask which form is active.
FormRegistry &registry()
{
    return testsupport::registry();
}

// Looks the window up by its name and opens it through testsupport. The reopen tests call this
// again with the same name and keep using the first pointer, so opening a name twice gives back
// the same window.
ExerciseWindow *openWindow(const QString &name)
{
    return testsupport::openExercise(testsupport::windowNamed(name));
}

// Stands in for a timer firing by calling the named handler on the window, `times` times in a row.
// This lets a test move a drill by whole seconds or fall steps without waiting. A count of 0 or
// less calls nothing.
void tick(ExerciseWindow *w, const char *handler, int times = 1)
{
    for (int i = 0; i < times; ++i)
        testsupport::invoke(w, handler);
}

// Types the current problem's answer key by key.
void typeAnswer(ExerciseWindow *w)
{
    // keyClicks sends one key per digit, so the box passes through every partial value before the
    // whole answer is there. A right answer empties the box and draws a new problem, so calling
    // this again types the new problem's answer.
    QTest::keyClicks(w->controls().txtAntwoord, QString::number(w->problem().answer));
}

// What the choice window's counter label shows, empty while there is no choice window.
QString counterText()
{
    // testsupport::form gives null while there is no choice window, and each step below passes
    // that null on instead of dereferencing it.
    QWidget *choice = testsupport::form(forms::choice);
    auto *label = choice ? choice->findChild<QLabel *>(QStringLiteral("lblgemaakt")) : nullptr;
    return label ? label->text() : QString();
}

// Collects the pencils in the fixed order red, green, yellow, blue. isVisibleTo(w) judges
// visibility within the window itself, so the result holds even while the window is hidden. The
// rating test compares this list as it stands and takes its first entry as the pencil on top.
QStringList visiblePencils(ExerciseWindow *w)
{
    QStringList names;
    for (Picture *pencil : {w->controls().Imgpotloodrood, w->controls().Imgpotloodgroen, w->controls().Imgpotloodgeel, w->controls().Imgpotloodblauw})
        if (pencil->isVisibleTo(w))
            names << pencil->objectName();
    return names;
}

QString outcomeText(const ProblemOutcome &outcome)
{
    // The array is indexed by outcome.fate, so its order has to follow the numbering of the fate
    // values.
    static const char *const fates[] = {"right", "empty", "typing", "wrong", "undone"};
    const QString fate = QString::fromLatin1(fates[outcome.fate]);
    // The typed text follows the fate after one space; for example, a wrong 5500 becomes "wrong
    // 5500", and an outcome with nothing typed is just its fate.
    return outcome.typed.isEmpty() ? fate : fate + u' ' + outcome.typed;
}

} // namespace

// Qt Test runs the private slots as test functions, calling init before each one and
// cleanupTestCase once after all of them.
class TestDrill : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test function starts from a freshly started program, so counts and open windows
        // from an earlier test do not carry over.
        testsupport::startProgram();
    }

    void cleanupTestCase() { testsupport::endProgram(); }

    void wholeDrillCountsAnswersTypedKeyByKey()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("train90"));
        // A real mouse click is used here rather than invoking the handler, so the focus and
        // visibility checks below reflect what a child would see.
        QTest::mouseClick(w->controls().cmdStart, Qt::LeftButton);
        QVERIFY(w->drillRunning());
        QVERIFY(w->controls().tmrval->isActive());
        QVERIFY(!w->controls().Picpaddestoel->isVisibleTo(w));
        QVERIFY(w->controls().lblvalprobleem->isVisibleTo(w));
        QVERIFY(!w->controls().cmdStart->isVisibleTo(w));
        QVERIFY(w->controls().cmdoeifout->isVisibleTo(w));
        // A drill starts with 60 seconds left on the countdown.
        QCOMPARE(w->drill().secondsLeft(), qint16(60));
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->controls().txtAntwoord));

        // Sixty-one simulated seconds cover the whole drill. An answer is typed on every fifth
        // second, on seconds 5, 10 and so on up to 60, which is twelve answers in all.
        for (int second = 1; second <= 61; ++second) {
            if (second % 5 == 0) {
                const QString before = w->problem().displayText;
                typeAnswer(w);
                // A right answer empties the box at once and puts the new problem back at the top
                // (problemTop 0).
                QVERIFY(w->controls().txtAntwoord->text().isEmpty());
                QCOMPARE(w->problemTop(), 0.0f);
                Q_UNUSED(before);
            }
            // Each simulated second moves the falling problem three steps and the countdown one.
            tick(w, "tmrval_Timer", 3);
            tick(w, "Tmrchrono_Timer");
            if (second == 1)
                QCOMPARE(w->controls().Lblchrono->text(), QStringLiteral("59"));
            // On the 60th tick the label already reads 0 but the drill is still running. Only the
            // 61st tick ends it, which is why the other tests tick the countdown 61 times.
            if (second == 60) {
                QCOMPARE(w->controls().Lblchrono->text(), QStringLiteral("0"));
                QVERIFY(w->drillRunning());
            }
        }
        // Twelve answers: seconds 5, 10, ..., 60.
        QVERIFY(!w->drillRunning());
        // Once the drill has ended, the fall timer is stopped, the mushroom picture and Start come
        // back, the oops button goes, and the answer box is disabled.
        QVERIFY(!w->controls().tmrval->isActive());
        QCOMPARE(w->drill().correct(), qint16(12));
        QCOMPARE(w->controls().Lbltotaal->text(), QStringLiteral("12"));
        QCOMPARE(w->drill().sinceOpening(), qint16(12));
        QVERIFY(w->controls().Picpaddestoel->isVisibleTo(w));
        QVERIFY(!w->controls().lblvalprobleem->isVisibleTo(w));
        QVERIFY(w->controls().cmdStart->isVisibleTo(w));
        QVERIFY(w->controls().Cmdstop->isVisibleTo(w));
        QVERIFY(!w->controls().cmdoeifout->isVisibleTo(w));
        QVERIFY(!w->controls().txtAntwoord->isEnabled());
        QCOMPARE(w->controls().lblmemo->text(), QStringLiteral(" Dat is prima"));
        // The count reaches the choice window only through Stop.
        QCOMPARE(counterText(), QStringLiteral("0"));
        // Stop passes the drill's count to the choice window, hides the exercise window and resets
        // Lbltotaal to 0.
        QTest::mouseClick(w->controls().Cmdstop, Qt::LeftButton);
        QCOMPARE(counterText(), QStringLiteral("12"));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->controls().Lbltotaal->text(), QStringLiteral("0"));
    }

    // Three windows in turn, each run to its end and then stopped. The choice counter shows 7 + 5
    // + 0 = 12, so each Stop adds its window's count to what the counter already held.
    void countRunsOnAcrossWindows()
    {
        const struct { const char *window; int answers; } drills[] = {{"train30", 7}, {"mintrain80", 5}, {"frmminde", 0}};
        for (const auto &drill : drills) {
            ExerciseWindow *w = openWindow(QString::fromLatin1(drill.window));
            testsupport::invoke(w, "cmdStart_Click");
            for (int i = 0; i < drill.answers; ++i)
                typeAnswer(w);
            tick(w, "Tmrchrono_Timer", 61);
            testsupport::invoke(w, "Cmdstop_Click");
        }
        QCOMPARE(counterText(), QStringLiteral("12"));
    }

    void activatingAnotherWindowMidDrillKeepsTheCount()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("train30"));
        QWidget *choice = testsupport::form(forms::choice);
        testsupport::invoke(w, "cmdStart_Click");
        typeAnswer(w);
        typeAnswer(w);
        // The child clicks the choice window behind, then the drill again.
        QApplication::setActiveWindow(choice);
        QApplication::setActiveWindow(w);
        QCOMPARE(registry().activeForm(), w);
        typeAnswer(w);
        QCOMPARE(w->drill().sinceOpening(), qint16(3));
        tick(w, "Tmrchrono_Timer", 61);
        testsupport::invoke(w, "Cmdstop_Click");
        QCOMPARE(counterText(), QStringLiteral("3"));
    }

    // The window is reopened after a one-answer drill on teleen, with the shared count set to 40
    // before reopening. The counters start from 0 again. The memo and the red pencil still show
    // what that one-answer drill earned, and the window offers Start but not Stop.
    void reopenedWindowCountsAfreshAndKeepsItsRating()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("teleen"));
        testsupport::invoke(w, "cmdStart_Click");
        typeAnswer(w);
        tick(w, "Tmrchrono_Timer", 61);
        testsupport::invoke(w, "Cmdstop_Click");
        testsupport::flow().count().set(40);
        openWindow(QStringLiteral("teleen"));
        QCOMPARE(w->drill().sinceOpening(), qint16(0));
        QCOMPARE(w->controls().Lbltotaal->text(), QStringLiteral("0"));
        QCOMPARE(w->controls().lblmemo->text(), QStringLiteral(" Dat is te traag"));
        QVERIFY(w->controls().Imgpotloodrood->isVisibleTo(w));
        QVERIFY(!w->controls().Cmdstop->isVisibleTo(w));
        QVERIFY(w->controls().cmdStart->isVisibleTo(w));
        QVERIFY(w->controls().Picpaddestoel->isVisibleTo(w));
    }

    // Start is pressed a second time after the first drill has run out. This clears Lbltotaal and
    // hides the memo and the pencils. The countdown label keeps showing 0 until the first tick of
    // the new drill, which makes it read 59.
    void secondDrillCountdownText()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("train50"));
        testsupport::invoke(w, "cmdStart_Click");
        typeAnswer(w);
        tick(w, "Tmrchrono_Timer", 61);
        testsupport::invoke(w, "cmdStart_Click");
        QCOMPARE(w->controls().Lbltotaal->text(), QStringLiteral("0"));
        QCOMPARE(w->controls().Lblchrono->text(), QStringLiteral("0"));
        QVERIFY(!w->controls().lblmemo->isVisibleTo(w));
        QVERIFY(visiblePencils(w).isEmpty());
        tick(w, "Tmrchrono_Timer");
        QCOMPARE(w->controls().Lblchrono->text(), QStringLiteral("59"));
    }

    // The rows list how each window treats a leftover answer and the Stop button when it is opened
    // again.
    void openingDifferences_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("emptiesAnswer");
        QTest::addColumn<bool>("stopStaysOnReopen");
        QTest::newRow("frmsom10") << "frmsom10" << true << false;
        QTest::newRow("frmminsom10") << "frmminsom10" << true << false;
        QTest::newRow("frmtene") << "frmtene" << false << true;
        QTest::newRow("train60") << "train60" << false << false;
    }

    void openingDifferences()
    {
        QFETCH(QString, window);
        QFETCH(bool, emptiesAnswer);
        QFETCH(bool, stopStaysOnReopen);
        ExerciseWindow *w = openWindow(window);
        testsupport::invoke(w, "cmdStart_Click");
        // A single "1" is left in the box; it is not the answer, so it stays there after the drill
        // has run out.
        QTest::keyClicks(w->controls().txtAntwoord, QStringLiteral("1"));
        tick(w, "Tmrchrono_Timer", 61);
        QCOMPARE(w->controls().txtAntwoord->text(), QStringLiteral("1"));
        testsupport::invoke(w, "Cmdstop_Click");
        openWindow(window);
        // frmsom10 and frmminsom10 empty the leftover "1" when reopened, while frmtene and train60
        // keep it. Only frmtene keeps Stop visible.
        QCOMPARE(w->controls().txtAntwoord->text().isEmpty(), emptiesAnswer);
        QCOMPARE(w->controls().Cmdstop->isVisibleTo(w), stopStaysOnReopen);
        QVERIFY(w->controls().cmdStart->isVisibleTo(w));
    }

    // The tip label and its shape share index 1 and show the text belonging to the control under
    // the mouse.
    void hoverTips()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("train100"));
        QVERIFY(!w->controls().lblTip[1]->isVisibleTo(w));
        QTest::mouseMove(w->controls().cmdStart, QPoint(5, 5));
        // A hand-built move event is sent straight to the button, on top of QTest::mouseMove, so
        // the button's own move handler sets the tip.
        QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), w->controls().cmdStart->mapToGlobal(QPointF(6, 6)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->controls().cmdStart, &move);
        QVERIFY(w->controls().lblTip[1]->isVisibleTo(w));
        QVERIFY(w->controls().shpTip[1]->isVisibleTo(w));
        QCOMPARE(w->controls().lblTip[1]->text(), QStringLiteral("Vul hier zo snel mogelijk de oplossing in"));
        testsupport::invoke(w, "cmdStart_Click");
        // While a drill runs, hovering the oops button gives that button's tip text.
        QApplication::sendEvent(w->controls().cmdoeifout, &move);
        QCOMPARE(w->controls().lblTip[1]->text(), QStringLiteral("Met een klik wis je een fout antwoord "));
        // The tip stays visible after the drill ends.
        tick(w, "Tmrchrono_Timer", 61);
        QVERIFY(w->controls().lblTip[1]->isVisibleTo(w));

        // In train90, the same move over cmdoeifout during a drill is expected to leave the tip
        // with the Start button's text, so the tip texts are set per window.
        ExerciseWindow *other = openWindow(QStringLiteral("train90"));
        testsupport::invoke(other, "cmdStart_Click");
        QApplication::sendEvent(other->controls().cmdoeifout, &move);
        QCOMPARE(other->controls().lblTip[1]->text(), QStringLiteral("Vul hier zo snel mogelijk de oplossing in"));
    }

    void clockTicksWriteTimeAndDate()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("train30"));
        // One clock tick replaces the "#" placeholder in Lblnu and writes a date into Lblmoment
        // that contains the current year after two spaces.
        tick(w, "Timer1_Timer");
        QVERIFY(w->controls().Lblnu->text() != QStringLiteral("#"));
        QVERIFY(w->controls().Lblmoment->text().contains(QStringLiteral("  ") + QString::number(QDate::currentDate().year())));
    }

    // Timer1 runs from the moment the window opens, while Lblnu still shows "#". Stop halts the
    // clock. Reopening the window starts the clock again and fills Lblnu at once, without waiting
    // for a tick.
    void hiddenClockRestsAndCatchesUpWhenShown()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("train30"));
        QVERIFY(w->controls().Timer1->isActive());
        QCOMPARE(w->controls().Lblnu->text(), QStringLiteral("#"));
        testsupport::invoke(w, "Cmdstop_Click");
        QVERIFY(!w->controls().Timer1->isActive());
        openWindow(QStringLiteral("train30"));
        QVERIFY(w->controls().Timer1->isActive());
        QVERIFY(w->controls().Lblnu->text() != QStringLiteral("#"));
    }

    // Each row gives the window's fall step per tick, in twips: 30 for frmsom10 and 20 for
    // train30.
    void fallReplacesTheProblemAtTheFloor_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("step");
        QTest::newRow("frmsom10") << "frmsom10" << 30;
        QTest::newRow("train30") << "train30" << 20;
    }

    void fallReplacesTheProblemAtTheFloor()
    {
        QFETCH(QString, window);
        QFETCH(int, step);
        ExerciseWindow *w = openWindow(window);
        testsupport::invoke(w, "cmdStart_Click");
        // The label height is converted from pixels to twips so it can be compared with
        // pictureInnerHeight and the step, which are both in twips.
        const int labelHeight = w->controls().lblvalprobleem->height() * twips::perPixel;
        // This is the number of whole steps before the label's bottom would pass the floor. For
        // example, an inner height of 4260, a label of 495 and a step of 20 give (4260 − 495) / 20
        // = 188 ticks, leaving the top at 3760.
        const int ticksToFloor = (w->pictureInnerHeight() - labelHeight) / step;
        tick(w, "tmrval_Timer", ticksToFloor);
        QCOMPARE(w->problemTop(), float(ticksToFloor * step));
        // A "0" that is not the answer is typed just before the problem reaches the floor.
        QTest::keyClicks(w->controls().txtAntwoord, QStringLiteral("0"));
        // One more tick passes the floor. The problem is replaced from the top, the box is emptied
        // and nothing is counted.
        tick(w, "tmrval_Timer");
        QCOMPARE(w->problemTop(), 0.0f);
        QVERIFY(w->controls().txtAntwoord->text().isEmpty());
        QCOMPARE(w->drill().correct(), qint16(0));
        QCOMPARE(w->controls().Lbltotaal->text(), QStringLiteral("0"));
    }

    void typingCountsOnlyWhenTheWholeAnswerIsThere()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("frmsom10"));
        ScriptedRandomSource source;
        // The scripted source fixes every random draw, so the problem's answer and its placement
        // are known in advance.
        w->setRandomSource(&source);
        // D1 = 8 (r = 0.8), H2 = 4 (r = 0.35): 8000 + 400 = 8400; then the placement.
        source.setValues({0.8, 0.35, 0.5, 0.0, 0.0, 0.9, 0.5, 0.5, 0.5});
        testsupport::invoke(w, "cmdStart_Click");
        QCOMPARE(w->problem().answer, qint16(8400));
        // The partial "840" counts nothing and stays in the box; the answer is counted only when
        // the last digit makes the text equal 8400.
        QTest::keyClicks(w->controls().txtAntwoord, QStringLiteral("840"));
        QCOMPARE(w->drill().correct(), qint16(0));
        QCOMPARE(w->controls().txtAntwoord->text(), QStringLiteral("840"));
        QTest::keyClick(w->controls().txtAntwoord, Qt::Key_0);
        QCOMPARE(w->drill().correct(), qint16(1));
        QCOMPARE(w->controls().Lbltotaal->text(), QStringLiteral("1"));
        QCOMPARE(w->drill().sinceOpening(), qint16(1));
        // The remaining scripted values make the next problem's answer 1100, and the box is empty
        // and ready for it.
        QCOMPARE(w->problem().answer, qint16(1100));
        QVERIFY(w->controls().txtAntwoord->text().isEmpty());
        // Typed key by key, the box reads "0", "01", "011", "0110" and then "01100". Only the last
        // value equals 1100, so the leading zero does not prevent the count.
        QTest::keyClicks(w->controls().txtAntwoord, QStringLiteral("01100"));
        QCOMPARE(w->drill().correct(), qint16(2));
        // The source is taken back off the window before the local object goes out of scope.
        w->setRandomSource(nullptr);
    }

    void nonNumericTextBringsTheMessageAndEmptiesTheBox()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("train70"));
        testsupport::invoke(w, "cmdStart_Click");
        QTest::keyClicks(w->controls().txtAntwoord, QStringLiteral("123"));
        // The refused text must not replace the problem, so the answer is recorded before the
        // letter is typed.
        const qint16 answerBefore = w->problem().answer;
        // The watcher answers the next message box and records its text, title, icon, button count
        // and whether it appeared at all.
        auto watch = testsupport::answerNextMessageBox();
        QTest::keyClick(w->controls().txtAntwoord, Qt::Key_A);
        // The message opens after the answer box's change handler has returned.
        QVERIFY(!watch->seen);
        // A second key before it opens brings no second message.
        QTest::keyClick(w->controls().txtAntwoord, Qt::Key_B);
        // QTRY_VERIFY keeps the event loop running until the posted message has opened.
        QTRY_VERIFY(watch->seen);
        // A second watcher, given two rounds of events, sees no message, so the two letters
        // together brought exactly one.
        auto second = testsupport::answerNextMessageBox();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!second->seen);
        delete second->poll;
        QCOMPARE(watch->text, QStringLiteral("Je mag alleen cijfers invoegen"));
        QCOMPARE(watch->title, QStringLiteral("Let eens op !!"));
        QCOMPARE(watch->icon, QMessageBox::Information);
        QCOMPARE(watch->buttons, 1);
        // After the message, the box is empty and keeps the focus, and the same problem is still
        // shown.
        QVERIFY(w->controls().txtAntwoord->text().isEmpty());
        QCOMPARE(w->problem().answer, answerBefore);
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->controls().txtAntwoord));
    }

    void drillGoesOnWhileTheMessageIsOpen()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("mintrain30"));
        testsupport::invoke(w, "cmdStart_Click");
        // The extra + 1 takes the problem past the floor at this window's step of 20, so a problem
        // is replaced while the message is open.
        const int ticksToFloor = (w->pictureInnerHeight() - w->controls().lblvalprobleem->height() * twips::perPixel) / 20 + 1;
        float topWhileOpen = -1;
        // The callback runs while the message box is open, so the fall and the countdown go on
        // inside the message's own event loop.
        auto watch = testsupport::answerNextMessageBox([&] {
            // Five fall ticks at a step of 20 leave the problem's top at 100, which is checked
            // once the message has closed.
            tick(w, "tmrval_Timer", 5);
            topWhileOpen = w->problemTop();
            tick(w, "tmrval_Timer", ticksToFloor);
            // The whole countdown runs out while the message is still open.
            tick(w, "Tmrchrono_Timer", 61);
        });
        QSignalSpy finished(w, &ExerciseWindow::drillFinished);
        // A lone minus sign is refused, so it brings the message.
        QTest::keyClick(w->controls().txtAntwoord, Qt::Key_Minus);
        QVERIFY(!watch->seen);
        QTRY_VERIFY(watch->seen);
        QCOMPARE(topWhileOpen, 100.0f);
        // The drill ended inside the message's event loop, and ended cleanly: rated once,
        // the way out offered, nothing counted afterwards.
        QVERIFY(!w->drillRunning());
        // Ending inside the message's event loop still emits drillFinished once, rates the drill,
        // and leaves the fall and countdown timers stopped.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(w->drill().correct(), qint16(0));
        QVERIFY(!w->controls().txtAntwoord->isEnabled());
        QVERIFY(w->controls().txtAntwoord->text().isEmpty());
        QVERIFY(!w->controls().tmrval->isActive());
        QVERIFY(!w->controls().Tmrchrono->isActive());
        QVERIFY(w->controls().Cmdstop->isVisibleTo(w));
        QVERIFY(w->controls().cmdStart->isVisibleTo(w));
        QVERIFY(!w->controls().lblvalprobleem->isVisibleTo(w));
        QCOMPARE(w->controls().lblmemo->text(), QStringLiteral(" Dat is te traag"));
        // No modal widget is left once the watcher has answered the message.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void oopsButtonEmptiesTheBoxAndKeepsTheFocus()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("train80"));
        testsupport::invoke(w, "cmdStart_Click");
        QTest::keyClicks(w->controls().txtAntwoord, QStringLiteral("12"));
        // The oops button empties whatever is typed and hands the focus back to the box, so the
        // child can go on typing.
        QTest::mouseClick(w->controls().cmdoeifout, Qt::LeftButton);
        QVERIFY(w->controls().txtAntwoord->text().isEmpty());
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->controls().txtAntwoord));
    }

    // The falling problem is drawn from a picture made once per problem; it must look exactly
    // as the label it stands for, over the area's colour.
    void fallingProblemLooksLikeAPlainLabel()
    {
        QWidget area;
        // The area carries the colours. The labels give std::nullopt where the area gives its
        // second colour, so both labels show the area's colour through them.
        controls::setColours(&area, Qt::white, QColor(128, 0, 0));
        area.resize(400, 100);
        auto *falling = new FallingLabel(QStringLiteral("4270 + 5120 = ?"), &area);
        auto *plain = new QLabel(QStringLiteral("4270 + 5120 = ?"), &area);
        // Both labels get the same font, plain text format, colours and size, so any pixel
        // difference comes from how the falling label draws itself.
        for (QLabel *label : {static_cast<QLabel *>(falling), plain}) {
            label->setFont(fonts::make(fonts::comic, 18));
            label->setTextFormat(Qt::PlainText);
            controls::setColours(label, Qt::white, std::nullopt);
            label->resize(190, 33);
        }
        falling->move(3, 7);
        plain->move(200, 7);
        // grab works in device pixels, so each label's position and size are scaled by
        // devicePixelRatioF. At a ratio of 2, the falling label's 190×33 rectangle at (3, 7)
        // becomes 380×66 at (6, 14).
        const QImage shot = area.grab().toImage();
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(shot.copy(QRect(falling->pos() * area.devicePixelRatioF(), falling->size() * area.devicePixelRatioF())),
                     shot.copy(QRect(plain->pos() * area.devicePixelRatioF(), plain->size() * area.devicePixelRatioF())));
            // A new problem is drawn anew.
            falling->setText(QStringLiteral("8452 - 3000 = ?"));
            plain->setText(QStringLiteral("8452 - 3000 = ?"));
        }
    }

    // ---- The drill's rules, on the model alone ---------------------------------------------

    // Two drills with answers in one window: each starts from nothing.
    void everyStartBeginsFromNothing()
    {
        // DrillModel is built from the kind and the window settings found for train90, with no
        // window involved.
        const kinds::ExerciseKind *kind = kinds::findByWindow(u"train90");
        DrillModel drill(*kind, *findWindowSettings(QStringLiteral("train90")));
        // The area is set once, before the first start.
        drill.setArea(5700, 4260, 495);
        QSignalSpy ended(&drill, &DrillModel::ended);
        // Round 0 gives three right answers and round 1 gives four. After start, correct is back
        // at 0 and the countdown back at 60, while sinceOpening adds up to 3 + 4 = 7.
        for (int round = 0; round < 2; ++round) {
            drill.start();
            QCOMPARE(drill.correct(), qint16(0));
            QCOMPARE(drill.secondsLeft(), qint16(60));
            for (int i = 0; i < 3 + round; ++i)
                QVERIFY(drill.answer(QString::number(drill.problem().answer)).correct);
            QCOMPARE(drill.correct(), qint16(3 + round));
            // Sixty ticks leave the drill running; the 61st ends it and emits ended once per
            // round.
            for (int tick = 0; tick < 60; ++tick)
                drill.tick();
            QVERIFY(drill.running());
            drill.tick();
            QVERIFY(!drill.running());
            QCOMPARE(ended.count(), round + 1);
        }
        QCOMPARE(drill.sinceOpening(), qint16(7));
    }

    // What one change of the answer box means, for a problem whose answer is 8400.
    void answerRule_data()
    {
        // refuse means the text brings the message and empties the box. correct means the answer
        // counts. Only a running drill can count an answer.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("correct");
        QTest::newRow("the answer") << "8400" << true << false << true;
        QTest::newRow("leading zeros") << "008400" << true << false << true;
        QTest::newRow("blanks around") << " 8400 " << true << false << true;
        QTest::newRow("plus sign") << "+8400" << true << false << true;
        // The system's own decimal separator, as the number parse reads it.
        const QString point = QLocale::system().decimalPoint();
        QTest::newRow("decimal zero") << "8400" + point + "0" << true << false << true;
        // The text is read as a number rather than compared as a string, so leading zeros,
        // surrounding blanks, a plus sign, a zero decimal part and the exponent form 84e2 all
        // count as 8400.
        QTest::newRow("exponent") << "84e2" << true << false << true;
        QTest::newRow("part of it") << "840" << true << false << false;
        QTest::newRow("negative") << "-8400" << true << false << false;
        QTest::newRow("decimal") << "8400" + point + "5" << true << false << false;
        // 8400 + 65536 = 73936 would equal 8400 if cut to 16 bits, and it must not count. The same
        // holds for 8400 + 2³² and for a run of 400 nines.
        QTest::newRow("16 bits wrapped") << QString::number(8400 + 65536) << true << false << false;
        QTest::newRow("beyond 32 bits") << QString::number(8400 + (qint64(1) << 32)) << true << false << false;
        QTest::newRow("huge") << QString(400, u'9') << true << false << false;
        // An empty box is neither refused nor counted, while blanks alone are refused like a
        // letter.
        QTest::newRow("empty") << "" << true << false << false;
        QTest::newRow("blanks only") << "   " << true << true << false;
        QTest::newRow("letter") << "84a" << true << true << false;
        // Before the drill, even the right number does not count, but a letter is still refused.
        QTest::newRow("before the drill") << "8400" << false << false << false;
        QTest::newRow("letter before the drill") << "x" << false << true << false;
    }

    void answerRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, running);
        QFETCH(bool, refuse);
        QFETCH(bool, correct);
        // checkAnswer takes the text, the problem's answer and whether a drill is running, and
        // returns both verdicts.
        const AnswerCheck check = checkAnswer(text, 8400, running);
        QCOMPARE(check.refuse, refuse);
        QCOMPARE(check.correct, correct);
    }

    // A decimal answer close to the problem's answer is not the answer, however it rounds.
    void nearMissIsNotCounted_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        const QString point = QLocale::system().decimalPoint();
        // Values a tenth or a half either side of 9390, and a hundredth above 8400, count neither
        // way round and bring no message.
        QTest::newRow("a tenth above") << 9390 << "9390" + point + "4";
        QTest::newRow("a tenth below") << 9390 << "9389" + point + "6";
        QTest::newRow("a half above") << 9390 << "9390" + point + "5";
        QTest::newRow("a half below") << 9390 << "9389" + point + "5";
        QTest::newRow("a hundredth above") << 8400 << "8400" + point + "01";
    }

    void nearMissIsNotCounted()
    {
        QFETCH(int, answer);
        QFETCH(QString, text);
        const AnswerCheck check = checkAnswer(text, qint16(answer), true);
        QVERIFY(!check.refuse);
        QVERIFY(!check.correct);
    }

    // The drill's timers, as they run once a drill has started.
    void timerIntervals_data()
    {
        // The intervals are in milliseconds: one second for the clock and the countdown, and a
        // tenth of a second for each fall step.
        QTest::addColumn<QString>("timer");
        QTest::addColumn<int>("interval");
        QTest::newRow("clock") << "Timer1" << 1000;
        QTest::newRow("countdown") << "Tmrchrono" << 1000;
        QTest::newRow("fall") << "tmrval" << 100;
    }

    void timerIntervals()
    {
        QFETCH(QString, timer);
        QFETCH(int, interval);
        ExerciseWindow *w = openWindow(QStringLiteral("train90"));
        testsupport::invoke(w, "cmdStart_Click");
        // The timer is looked up by its object name, so the names in the rows must match the
        // timers' object names.
        auto *t = w->findChild<QTimer *>(timer);
        QVERIFY(t);
        QVERIFY(t->isActive());
        QCOMPARE(t->interval(), interval);
        // Each of the three timers is expected to be a precise timer.
        QCOMPARE(t->timerType(), Qt::PreciseTimer);
        testsupport::invoke(w, "Cmdstop_Click");
    }

    // Enter, Space or a held key as the drill ends: the child stays on the rating.
    void keysAsTheDrillEndsLeaveTheChildOnTheRating_data()
    {
        // held sends five presses, the last four marked as auto-repeat, before one release.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("held");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << false;
        QTest::newRow("Enter held") << int(Qt::Key_Return) << true;
        QTest::newRow("Space held") << int(Qt::Key_Space) << true;
    }

    void keysAsTheDrillEndsLeaveTheChildOnTheRating()
    {
        QFETCH(int, key);
        QFETCH(bool, held);
        ExerciseWindow *w = openWindow(QStringLiteral("train40"));
        QTest::mouseClick(w->controls().cmdStart, Qt::LeftButton);
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->controls().txtAntwoord));
        tick(w, "Tmrchrono_Timer", 61);
        QVERIFY(!w->drillRunning());
        // Once the drill has run out, the focus is on the window itself and not on any button. The
        // Enter, Space or repeated keys below must neither close the window nor start a new drill.
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w));
        for (int i = 0; i < (held ? 5 : 1); ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), held && i > 0);
            QApplication::sendEvent(w->focusWidget(), &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w->focusWidget(), &release);
        QVERIFY(w->isVisible());
        QVERIFY(!w->drillRunning());
        QVERIFY(w->controls().lblmemo->isVisibleTo(w));
        // Start and Stop are one Tab away, forwards and backwards.
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->controls().cmdStart));
        w->setFocus();
        QTest::keyClick(w->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->controls().Cmdstop));
    }

    // The answer typed on a Belgian keyboard's digit row without Shift, as the window system
    // delivers the keys: native key codes, the symbol of the unshifted level as text.
    void azertyDigitRowAnswers()
    {
        std::shared_ptr<keyboard::Keymap> be = keyboard::Keymap::fromNames(QStringLiteral("be"));
        QVERIFY(be);
        keyboard::setKeymapForTesting(be);
        ExerciseWindow *w = openWindow(QStringLiteral("train60"));
        testsupport::invoke(w, "cmdStart_Click");
        auto typeOnDigitRow = [&](const QString &answer) {
            for (const QChar digit : answer) {
                // Native codes are counted along the digit row: "1" to "9" map to 10 to 18, and
                // "0" maps to 19. For example, the digit 7 gives 9 + 7 = 16.
                const quint32 code = digit == u'0' ? 19 : 9 + quint32(digit.digitValue());
                const QString symbol = be->levels(code, 0).plain;
                // The event carries Qt::Key_unknown, the native code, and the keymap's unshifted
                // symbol as its text.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, code, 0, 0, symbol);
                QApplication::sendEvent(w->controls().txtAntwoord, &press);
            }
        };
        auto watch = testsupport::answerNextMessageBox();
        // The answer is typed twice on the digit row and must count two answers without a message.
        typeOnDigitRow(QString::number(w->problem().answer));
        typeOnDigitRow(QString::number(w->problem().answer));
        QCOMPARE(w->drill().correct(), qint16(2));
        QVERIFY(!watch->seen);
        // A letter still brings the message.
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 24, 0, 0, QStringLiteral("a"));
        QApplication::sendEvent(w->controls().txtAntwoord, &letter);
        QTRY_VERIFY(watch->seen);
        QCOMPARE(watch->text, QStringLiteral("Je mag alleen cijfers invoegen"));
        // The test keymap is cleared so later tests use the normal keyboard again.
        keyboard::setKeymapForTesting(nullptr);
    }

    void noAnswerCountsBeforeTheFirstDrill()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("train30"));
        // Before the first drill, the problem's answer is 0, so typing "0" would match it if idle
        // answers were counted.
        QCOMPARE(w->problem().answer, qint16(0));
        QTest::keyClicks(w->controls().txtAntwoord, QStringLiteral("0"));
        QCOMPARE(w->drill().correct(), qint16(0));
        QCOMPARE(w->drill().sinceOpening(), qint16(0));
        QCOMPARE(w->controls().Lbltotaal->text(), QStringLiteral("0"));
        QVERIFY(!w->controls().tmrval->isActive());
        QVERIFY(!w->controls().lblvalprobleem->isVisibleTo(w));
        // Letters still get their message.
        auto watch = testsupport::answerNextMessageBox();
        QTest::keyClicks(w->controls().txtAntwoord, QStringLiteral("x"));
        QTRY_VERIFY(watch->seen);
    }

    void countersStopAtTheLargestValue()
    {
        // The main window's aftrek2 handler is invoked before the shared count is set to 32766.
        testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
        testsupport::flow().count().set(32766);
        ExerciseWindow *w = openWindow(QStringLiteral("frmtene"));
        testsupport::invoke(w, "cmdStart_Click");
        // Both counters stop at 32767, the largest qint16. From 32766, two answers give 32767
        // rather than wrapping, while sinceOpening simply counts 2.
        w->drill().setCorrect(32766);
        typeAnswer(w);
        typeAnswer(w);
        QCOMPARE(w->drill().correct(), qint16(32767));
        QCOMPARE(w->drill().sinceOpening(), qint16(2));
        QCOMPARE(w->controls().Lbltotaal->text(), QStringLiteral("32767"));
        tick(w, "Tmrchrono_Timer", 61);
        testsupport::invoke(w, "Cmdstop_Click");
        // The choice counter gets 32766 + 2 and also stops at 32767.
        QCOMPARE(counterText(), QStringLiteral("32767"));
    }

    void rating_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QStringList>("visible");

        const QString red = QStringLiteral("Imgpotloodrood"), green = QStringLiteral("Imgpotloodgroen"),
                      yellow = QStringLiteral("Imgpotloodgeel"), blue = QStringLiteral("Imgpotloodblauw");
        const QString super = QStringLiteral("Dat is SUPER "), turbo = QStringLiteral("Dat is turbosnel "),
                      excellent = QStringLiteral("Dat is uitstekend "), fine = QStringLiteral(" Dat is prima"),
                      veryGood = QStringLiteral(" Dat is zeer goed"), nice = QStringLiteral("Dat gaat al aardig"),
                      practise = QStringLiteral(" Nog wat oefenen"), slow = QStringLiteral(" Dat is te traag");
        struct Row { const char *window; int count; QString message; QString seen; QStringList visible; };
        // Each table is read from the rows by the count at which the message changes. On train30,
        // 0 and 4 give the slow message, 5 and 6 the practise message, and 20 and above the green
        // pencil. At a count exactly equal to the table's size, the SUPER message is written with
        // a different capital or spacing depending on the window.
        const QList<Row> rows = {
            // The 20-table.
            {"train30", 0, slow, red, {red, yellow, blue}},
            {"train30", 4, slow, red, {red, yellow, blue}},
            {"train30", 5, practise, red, {red, yellow, blue}},
            {"train30", 6, practise, red, {red, yellow, blue}},
            {"train30", 7, nice, yellow, {yellow, blue}},
            {"train30", 9, veryGood, yellow, {yellow, blue}},
            {"train30", 10, veryGood, yellow, {yellow, blue}},
            {"train30", 11, fine, blue, {blue}},
            {"train30", 13, excellent, blue, {blue}},
            {"train30", 15, turbo, blue, {blue}},
            {"train30", 16, turbo, blue, {blue}},
            {"train30", 17, turbo, blue, {blue}},
            {"train30", 19, turbo, blue, {blue}},
            {"train30", 20, super, green, {green}},
            {"mintrain100", 31, super, green, {green}},
            // The 24-table.
            {"frmmindt", 5, slow, red, {red, yellow, blue}},
            {"frmmindt", 6, practise, red, {red, yellow, blue}},
            {"frmmindt", 9, nice, yellow, {yellow, blue}},
            {"frmmindt", 12, veryGood, yellow, {yellow, blue}},
            {"frmminde", 15, fine, blue, {blue}},
            {"frmmindt", 18, excellent, blue, {blue}},
            {"frmmindt", 21, turbo, blue, {blue}},
            {"frmmindt", 23, turbo, blue, {blue}},
            {"frmmindt", 24, QStringLiteral("dat is SUPER"), green, {green}},
            {"frmminsom10", 24, QStringLiteral("dat is SUPER"), green, {green}},
            {"frmminde", 24, QStringLiteral("Dat is SUPER"), green, {green}},
            {"frmmindt", 25, super, green, {green}},
            // The 21-table.
            {"frmminsom100", 3, slow, red, {red, yellow, blue}},
            {"frmminsom100", 4, practise, red, {red, yellow, blue}},
            {"frmminsom100", 7, nice, yellow, {yellow, blue}},
            {"frmminsom100", 10, veryGood, yellow, {yellow, blue}},
            {"frmminsom100", 13, fine, blue, {blue}},
            {"frmminsom100", 16, excellent, blue, {blue}},
            {"frmminsom100", 18, excellent, blue, {blue}},
            {"frmminsom100", 19, turbo, blue, {blue}},
            {"frmminsom100", 20, turbo, blue, {blue}},
            {"frmminsom100", 21, QStringLiteral("dat is SUPER"), green, {green}},
            {"frmminsom100", 22, super, green, {green}},
        };
        // Rows are named after the window and the count, for example "train30 7".
        for (const Row &row : rows)
            QTest::addRow("%s %d", row.window, row.count)
                << QString::fromLatin1(row.window) << row.count << row.message << row.seen << row.visible;
    }

    void rating()
    {
        QFETCH(QString, window);
        QFETCH(int, count);
        QFETCH(QString, message);
        QFETCH(QString, seen);
        QFETCH(QStringList, visible);
        ExerciseWindow *w = openWindow(window);
        testsupport::invoke(w, "cmdStart_Click");
        // The count is set directly, and the 61 ticks that follow end the drill, so the rating is
        // worked out from exactly that count.
        w->drill().setCorrect(qint16(count));
        tick(w, "Tmrchrono_Timer", 61);

        QCOMPARE(w->controls().lblmemo->text(), message);
        QVERIFY(w->controls().lblmemo->isVisibleTo(w));
        QCOMPARE(visiblePencils(w), visible);
        QCOMPARE(visible.first(), seen);   // the top of the pile, red > green > yellow > blue
        // The name of the pencil on top is mapped to its Pencil value, and that value picks the
        // expected memo colours.
        const Pencil pencil = seen == QLatin1String("Imgpotloodrood")    ? Pencil::Red
                              : seen == QLatin1String("Imgpotloodgroen") ? Pencil::Green
                              : seen == QLatin1String("Imgpotloodgeel")  ? Pencil::Yellow
                                                                         : Pencil::Blue;
        // The pairs as the children have always seen them, written out rather than asked of the code.
        const QColor background = pencil == Pencil::Red    ? QColor(255, 0, 0)
                                  : pencil == Pencil::Green  ? QColor(0, 255, 0)
                                  : pencil == Pencil::Yellow ? QColor(255, 255, 0)
                                                             : QColor(0, 0, 255);
        // The memo has white text on red and blue, and black text on green and yellow.
        const QColor text = pencil == Pencil::Red || pencil == Pencil::Blue ? QColor(255, 255, 255) : QColor(0, 0, 0);
        QCOMPARE(w->controls().lblmemo->palette().color(QPalette::Window), background);
        QCOMPARE(w->controls().lblmemo->palette().color(QPalette::WindowText), text);
        QCOMPARE(int(w->drill().correct()), count);
        QCOMPARE(w->drill().secondsLeft(), qint16(0));
    }

    void drawProblemContract_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("switchesTimerOn");
        // Every kind in the catalogue gets a row. Only train40, mintrain90 and mintrain100 leave
        // the fall timer off when a problem is drawn.
        for (const kinds::ExerciseKind &kind : kinds::catalogue()) {
            const bool leavesTimer = kind.window == forms::train40 || kind.window == forms::mintrain90
                                     || kind.window == forms::mintrain100;
            QTest::newRow(qPrintable(kind.window.name())) << kind.window.name() << !leavesTimer;
        }
    }

    void drawProblemContract()
    {
        QFETCH(QString, window);
        QFETCH(bool, switchesTimerOn);
        ExerciseWindow *w = openWindow(window);
        // A typed answer, an altered count and the current counters are set up first, to show that
        // drawProblem clears only the box and leaves the counters alone.
        w->controls().txtAntwoord->setText(QStringLiteral("12"));
        const qint16 seconds = w->drill().secondsLeft();
        w->drill().setCorrect(4);
        const qint16 sinceOpening = w->drill().sinceOpening();
        QVERIFY(!w->controls().tmrval->isActive());
        w->drawProblem();
        QCOMPARE(w->controls().tmrval->isActive(), switchesTimerOn);
        QVERIFY(w->controls().txtAntwoord->text().isEmpty());
        QVERIFY(w->controls().lblvalprobleem->isVisibleTo(w));
        // The new problem starts at the top of the picture area and fits inside it horizontally.
        QCOMPARE(w->controls().lblvalprobleem->y(), 0);
        QCOMPARE(w->controls().lblvalprobleem->text(), w->problem().displayText);
        QVERIFY(w->controls().lblvalprobleem->x() >= 0);
        QVERIFY(w->controls().lblvalprobleem->geometry().right() < w->controls().pictureArea->width());
        QCOMPARE(w->drill().secondsLeft(), seconds);
        QCOMPARE(w->drill().correct(), qint16(4));
        QCOMPARE(w->drill().sinceOpening(), sinceOpening);
        // The fall timer is stopped so it cannot fire after the test has finished.
        w->controls().tmrval->stop();
    }

    // What became of every problem, from the keys the child types, the oops button and the
    // fall: digits are typed, "<" is a backspace, "floor" ticks the fall until the problem is
    // replaced, "end" ticks the countdown to the drill's end.
    void whatBecameOfEveryProblem_data()
    {
        // Each row gives a script of steps and the outcomes the drill should record, in order.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("outcomes");
        QTest::newRow("right") << "5050" << QStringList{"right"};
        QTest::newRow("right with leading zeros") << "05050" << QStringList{"right"};
        QTest::newRow("untouched") << "floor" << QStringList{"empty"};
        QTest::newRow("half typed") << "50 floor" << QStringList{"typing 50"};
        // A wrong answer like 5500 or 55000 is recorded as wrong. Half typed texts such as "50"
        // and "0505" are recorded as typing.
        QTest::newRow("leading zeros are no digits of the answer") << "0505 floor" << QStringList{"typing 0505"};
        QTest::newRow("wrong answer left to fall") << "5500 floor" << QStringList{"wrong 5500"};
        QTest::newRow("longer wrong answer, one miss") << "55000 floor" << QStringList{"wrong 55000"};
        // Emptying a wrong answer records it as undone. The problem then falls with an empty box
        // and is also recorded as empty.
        QTest::newRow("wrong answer emptied") << "5500 oops floor" << QStringList{"undone 5500", "empty"};
        QTest::newRow("wrong answer changed, then right") << "5500 < < < 050" << QStringList{"undone 5500", "right"};
        QTest::newRow("wrong answer changed to another") << "5500 < 1 floor"
                                                         << QStringList{"undone 5500", "wrong 5501"};
        QTest::newRow("a letter empties the box") << "5500 x floor" << QStringList{"undone 5500", "empty"};
        // A problem still falling when the drill ends records nothing; here only the first, right
        // answer appears.
        QTest::newRow("still falling at the end") << "5050 5500 end" << QStringList{"right"};
        QTest::newRow("undone just before the end") << "5500 oops end" << QStringList{"undone 5500"};
        QTest::newRow("one after another") << "5050 5500 floor 50 floor floor 5050"
                                           << QStringList{"right", "wrong 5500", "typing 50", "empty", "right"};
    }

    void whatBecameOfEveryProblem()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, outcomes);
        // SameDraws makes every problem the same, so every recorded problem has the answer 5050.
        ExerciseWindow *w = openWindow(QStringLiteral("frmde"));
        testsupport::SameDraws same;
        w->setRandomSource(&same);
        testsupport::invoke(w, "cmdStart_Click");
        QCOMPARE(w->problem().answer, qint16(5050));
        int right = 0;
        for (const QString &step : script.split(u' ')) {
            if (step == u"floor") {
                // Right after a new problem is drawn its top is 0, so one tick is needed before
                // the loop can wait for the top to return to 0. The 1000-tick cap stops a fall
                // that never resets from hanging the test.
                tick(w, "tmrval_Timer");
                for (int i = 0; i < 1000 && w->problemTop() != 0.0f; ++i)
                    tick(w, "tmrval_Timer");
            } else if (step == u"end") {
                // The countdown is ticked until the drill reports that it has ended.
                while (w->drillRunning())
                    tick(w, "Tmrchrono_Timer");
            } else if (step == u"oops") {
                QTest::mouseClick(w->controls().cmdoeifout, Qt::LeftButton);
            } else if (step == u"<") {
                QTest::keyClick(w->controls().txtAntwoord, Qt::Key_Backspace);
            } else if (step == u"x") {
                // The watcher answers the message. The step then waits until the box has been
                // emptied, since that happens only after the key handler has returned.
                auto watch = testsupport::answerNextMessageBox();
                QTest::keyClick(w->controls().txtAntwoord, Qt::Key_X);
                QVERIFY(QTest::qWaitFor([w] { return w->controls().txtAntwoord->text().isEmpty(); }));
            } else {
                QTest::keyClicks(w->controls().txtAntwoord, step);
            }
        }
        QStringList seen;
        for (const ProblemOutcome &outcome : w->drill().outcomes()) {
            seen << outcomeText(outcome);
            QCOMPARE(outcome.problem.answer, qint16(5050));
            right += outcome.fate == ProblemOutcome::Right;
        }
        QCOMPARE(seen, outcomes);
        // The window counts as it always did.
        QCOMPARE(w->drill().correct(), qint16(right));
        QCOMPARE(w->controls().Lbltotaal->text(), QString::number(right));
        while (w->drillRunning())
            tick(w, "Tmrchrono_Timer");
        // Real random draws are restored before a new drill is started.
        w->setRandomSource(nullptr);
        // The next drill reports its own problems only.
        testsupport::invoke(w, "cmdStart_Click");
        // Starting again clears the list, so each drill reports only its own problems.
        QVERIFY(w->drill().outcomes().isEmpty());
        tick(w, "Tmrchrono_Timer", 61);
    }

    void placementUsesTheLastDraw()
    {
        ExerciseWindow *w = openWindow(QStringLiteral("frmde"));
        // Only the last of the three draws, 0.75, decides the horizontal placement.
        ScriptedRandomSource source({0.1, 0.2, 0.75});
        w->setRandomSource(&source);
        w->drawProblem();
        // The left edge is the draw times the width left over beside the fixed 3255. For example,
        // an inner width of 5700 gives (5700 − 3255) × 0.75 = 1833.75.
        const float expected = float(w->pictureInnerWidth() - 3255) * 0.75f;
        QCOMPARE(w->problemLeft(), expected);
        // twips::edge turns that twip position into the label's pixel x.
        QCOMPARE(w->controls().lblvalprobleem->x(), twips::edge(expected));
        w->setRandomSource(nullptr);
        w->controls().tmrval->stop();
    }
};

// QTEST_MAIN creates the application object and runs the test slots, and the moc include supplies
// the meta-object code they need.
QTEST_MAIN(TestDrill)
#include "test_drill.moc"
