/*
 * Tests the platform layer under the program's windows and the windows' start states. It covers
 * twips rounding, the form registry's load and activation calls, centring in twips, the main,
 * welcome and choice windows, and the saturating exercise counter. It also covers exercise
 * windows' fresh controls and layout groups, clock texts, number parsing in the Dutch (Belgium)
 * locale, the SVG pictures and icon, and buttons' accessible names. init restarts the program for
 * every test. Registry tests put ProbeForm factories under two of the program's window names, so
 * that the Form_Load and Form_Activate calls the registry makes can be counted. centreOf
 * recomputes, through the same twips functions, where centring must place a window's frame.
 */
#include "testsupport.h"

#include "platform/widgets/colours.h"

#include "app/choicewindow.h"
#include "drill/exercisecounter.h"
#include "drill/exercisewindow.h"
#include "forms/formnames.h"
#include "kinds/catalogue.h"
#include "platform/windows/centre.h"
#include "platform/widgets/controls.h"
#include "platform/system/clocktext.h"
#include "platform/windows/formwindow.h"
#include "platform/input/numberparse.h"
#include "platform/widgets/picture.h"
#include "platform/widgets/twips.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace {

// A window that counts its load and activation handlers.
class ProbeForm : public FormWindow
{
    Q_OBJECT

public:
    // The window's name doubles as its title; it has a fixed 3000 × 2000 design size and a white
    // background.
    explicit ProbeForm(const FormId &name)
        : FormWindow(name, name.name(), QSize(3000, 2000), colours::white)
    {
    }
    // Counts Form_Load calls; registryLoadsOnceAndActivatesOncePerActivation expects exactly one
    // across repeated shows.
    int loads = 0;
    // Counts Form_Activate calls, one per activation the registry passes on.
    int activations = 0;

    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
};

// Windows of the test's own, known to the registry as the program's are. Only the program's
// table makes a window's name, so they stand in for two exercise windows of the program under
// test, in the tests that register them.
const FormId &probeA = forms::frmsom10;
const FormId &probeB = forms::train40;

// Each test that uses the probes calls this after init has restarted the program, so the factories
// are in place before the first show.
void registerProbes()
{
    testsupport::registry().registerForm(probeA, [] { return new ProbeForm(probeA); });
    testsupport::registry().registerForm(probeB, [] { return new ProbeForm(probeB); });
}

ProbeForm *probe(const FormId &name)
{
    // qobject_cast yields null if the registry holds no window under the name, or a window that is
    // not a ProbeForm.
    return qobject_cast<ProbeForm *>(testsupport::registry().form(name));
}

QPoint centreOf(QWidget *window)
{
    // Screen and frame sizes are converted to twips, centred there, and converted back with
    // twips::point. The expected pixel position therefore rounds exactly as the program's centring
    // does.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPointF twipsPos = centredPositionTwips(screen.size() * twips::perPixel,
                                                  window->frameGeometry().size() * twips::perPixel);
    return twips::point(twipsPos.x(), twipsPos.y());
}

} // namespace

class TestFoundation : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testsupport::startProgram();
    }
    void cleanupTestCase() { testsupport::endProgram(); }

    void twipsRoundEdgesNotSizes()
    {
        // Two neighbours sharing an edge at 1507.5 twips neither gap nor overlap.
        const QRect left = twips::rect(0, 0, 1507, 100);
        const QRect right = twips::rect(1507, 0, 1508, 100);
        // The second check shows 15 twips per pixel (120 → 8, 5775 → 385). Both rectangles round
        // the shared edge at 1507 twips to the same pixel, 100, so left.right() + 1 meets
        // right.left().
        QCOMPARE(left.right() + 1, right.left());
        QCOMPARE(twips::rect(120, 480, 5775, 4335), QRect(8, 32, 385, 289));
    }

    void registryLoadsOnceAndActivatesOncePerActivation()
    {
        registerProbes();
        FormRegistry &registry = testsupport::registry();
        registry.show(probeA);
        ProbeForm *a = probe(probeA);
        // Waiting for activation and then draining events lets the activation handler run before
        // counting.
        QVERIFY(QTest::qWaitForWindowActive(a));
        QCoreApplication::processEvents();
        QCOMPARE(a->loads, 1);
        QCOMPARE(a->activations, 1);

        // Shown again while active: no second activation.
        registry.show(probeA);
        QCoreApplication::processEvents();
        QCOMPARE(a->activations, 1);

        registry.show(probeB);
        ProbeForm *b = probe(probeB);
        QVERIFY(QTest::qWaitForWindowActive(b));
        QCOMPARE(b->activations, 1);

        // The child clicks window A: the window system activates it.
        a->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a));
        QCoreApplication::processEvents();
        QCOMPARE(a->activations, 2);
        QCOMPARE(b->activations, 1);

        // Hiding and showing again reuses the loaded window (loads stays 1) but counts as a fresh
        // activation (3).
        registry.hide(probeA);
        registry.show(probeA);
        QCOMPARE(a->loads, 1);
        QCOMPARE(a->activations, 3);
        registry.hide(probeA);
        registry.hide(probeB);
    }

    void disabledWindowTakesNoActivation()
    {
        registerProbes();
        FormRegistry &registry = testsupport::registry();
        registry.show(probeA);
        registry.show(probeB);
        ProbeForm *a = probe(probeA);
        ProbeForm *b = probe(probeB);
        QVERIFY(QTest::qWaitForWindowActive(b));
        const int before = a->activations;
        a->setEnabled(false);
        a->activateWindow();
        // Whatever the window system made of the request has been delivered once its queue
        // is empty.
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
        // A disabled window must get no activation call, and the registry keeps B as the active
        // form.
        QCOMPARE(a->activations, before);
        QCOMPARE(registry.activeForm(), b);
        a->setEnabled(true);
        registry.hide(probeA);
        registry.hide(probeB);
    }

    void centringUsesOuterSizeWithoutClamping_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPointF>("expected");
        // Each row is half the difference of the outer sizes: (19200 − 11250) / 2 = 3975 and
        // (14400 − 7125) / 2 = 3637.5. Odd sizes give halves such as 2499.5. A window larger than
        // the screen gets a negative position (−825, −262.5), not clamped to 0.
        QTest::newRow("smaller") << QSize(19200, 14400) << QSize(11250, 7125) << QPointF(3975, 3637.5);
        QTest::newRow("odd twips") << QSize(15000, 9000) << QSize(10001, 6001) << QPointF(2499.5, 1499.5);
        QTest::newRow("larger than screen") << QSize(9600, 7200) << QSize(11250, 7725) << QPointF(-825, -262.5);
    }

    void centringUsesOuterSizeWithoutClamping()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        QFETCH(QPointF, expected);
        QCOMPARE(centredPositionTwips(screen, window), expected);
    }

    void centringMovesTheFrame()
    {
        QWidget *welcome = testsupport::form(forms::welcome);
        welcome->move(3, 4);
        // Starting from (3, 4) ensures that the centring actually moved the frame, not just left
        // it in place.
        CentreerVenster(welcome);
        QCOMPARE(welcome->frameGeometry().topLeft(), centreOf(welcome));
    }

    void startShowsMainAndCentredWelcome()
    {
        auto *main = qobject_cast<QMainWindow *>(testsupport::form(forms::mainWindow));
        QWidget *welcome = testsupport::form(forms::welcome);
        QVERIFY(main && welcome);
        QVERIFY(main->isVisible() && main->isEnabled());
        QVERIFY(welcome->isVisible());
        // The welcome window holds the keyboard, in front of the backdrop.
        QCOMPARE(testsupport::registry().activeForm(), welcome);
        QCOMPARE(main->windowTitle(), QStringLiteral(" Alle kinderen moeten alle kansen krijgen."));
        // The backdrop starts maximized; its normal client size is the design's.
        QVERIFY(main->windowState() & Qt::WindowMaximized);
        main->showNormal();
        QTRY_COMPARE(main->centralWidget()->size(), QSize(662, 455));
        QCOMPARE(welcome->frameGeometry().topLeft(), centreOf(welcome));
        QCOMPARE(welcome->windowTitle(), QStringLiteral("Welkom"));
        // The choice window is not loaded until a move leads there.
        QVERIFY(!testsupport::form(forms::choice));
    }

    void welcomeButtonAndMenuItemLeadToTheChoiceWindow_data()
    {
        QTest::addColumn<bool>("viaMenu");
        QTest::newRow("button") << false;
        QTest::newRow("menu item") << true;
    }

    void welcomeButtonAndMenuItemLeadToTheChoiceWindow()
    {
        QFETCH(bool, viaMenu);
        QWidget *main = testsupport::form(forms::mainWindow);
        if (viaMenu) {
            auto *item = main->findChild<QAction *>(QStringLiteral("aftrek2"));
            QVERIFY(item);
            QCOMPARE(item->text(), QStringLiteral("&Basis"));
            item->trigger();
        } else {
            auto *button = testsupport::form(forms::welcome)->findChild<QAbstractButton *>(QStringLiteral("cmdkombinnen"));
            // Clicking through QTest sends real mouse events, so the button's click path is
            // covered as well as the menu action.
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QWidget *choice = testsupport::form(forms::choice);
        QVERIFY(choice && choice->isVisible());
        QVERIFY(!testsupport::form(forms::welcome)->isVisible());
        QVERIFY(main->isVisible() && main->isEnabled());
        // The count label starts at "0" on the first arrival at the choice window.
        QCOMPARE(choice->findChild<QLabel *>(QStringLiteral("lblgemaakt"))->text(), QStringLiteral("0"));
        QCOMPARE(choice->frameGeometry().topLeft(), centreOf(choice));
        QCOMPARE(testsupport::registry().activeForm(), choice);
    }

    // The child drags the welcome window away, clicks the main window, then the welcome
    // window again: it is back in the middle.
    void welcomeWindowRecentresWhenActivatedAgain()
    {
        QWidget *main = testsupport::form(forms::mainWindow);
        QWidget *welcome = testsupport::form(forms::welcome);
        // The welcome window holds the activation at start: the child clicks the backdrop.
        QTest::mouseClick(static_cast<QMainWindow *>(main)->centralWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTRY_COMPARE(testsupport::registry().activeForm(), main);
        // The welcome window is dragged 70 × 30 pixels away before it is activated again.
        welcome->move(welcome->pos() + QPoint(70, 30));
        welcome->activateWindow();
        QTRY_COMPARE(testsupport::registry().activeForm(), welcome);
        QCOMPARE(welcome->frameGeometry().topLeft(), centreOf(welcome));
    }

    void menuItemWhileChoiceIsShownRecentresIt()
    {
        QWidget *main = testsupport::form(forms::mainWindow);
        auto *item = main->findChild<QAction *>(QStringLiteral("aftrek2"));
        // The first trigger opens the choice window, which is then moved to (10, 10).
        item->trigger();
        QWidget *choice = testsupport::form(forms::choice);
        QVERIFY(QTest::qWaitForWindowActive(choice));
        choice->move(10, 10);
        // The child uses the menu: the main window becomes the active form first.
        main->activateWindow();
        QTRY_COMPARE(testsupport::registry().activeForm(), main);
        // A second trigger while the choice window is shown brings it back to the centre, and the
        // main window stays enabled.
        item->trigger();
        QCOMPARE(choice->frameGeometry().topLeft(), centreOf(choice));
        QVERIFY(main->isEnabled());
    }

    void counterSaturatesAndSignalsChanges_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("changes");
        QTest::newRow("from zero") << 0 << 12 << 12 << 12;
        QTest::newRow("up to the largest") << 32765 << 2 << 32767 << 2;
        // From 32766, the first of 3 answers reaches 32767 and emits once; the other two leave the
        // value and emit nothing. A start of −5 is held at 0.
        QTest::newRow("stops at the largest") << 32766 << 3 << 32767 << 1;
        QTest::newRow("at the largest") << 32767 << 1 << 32767 << 0;
        QTest::newRow("negative is zero") << -5 << 0 << 0 << 0;
    }

    void counterSaturatesAndSignalsChanges()
    {
        QFETCH(int, start);
        QFETCH(int, answers);
        QFETCH(int, value);
        QFETCH(int, changes);
        ExerciseCounter count;
        count.set(qint16(start));
        // The spy is attached after the start value is set, so only the increments' emissions are
        // counted.
        QSignalSpy changed(&count, &ExerciseCounter::changed);
        for (int i = 0; i < answers; ++i)
            count.set(ExerciseCounter::increment(count.value()));
        QCOMPARE(int(count.value()), value);
        QCOMPARE(int(changed.count()), changes);
        // The last emission carries the new value as a qint16.
        if (changes > 0)
            QCOMPARE(changed.last().first().value<qint16>(), qint16(value));
    }

    void exerciseWindowOpensInItsFreshState()
    {
        testsupport::openExercise(forms::train90);
        auto *w = qobject_cast<ExerciseWindow *>(testsupport::form(forms::train90));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("DHT + DHT"));
        // A fresh exercise window's client is 10185 × 6255 twips. Only Timer1 runs (1000 ms),
        // while the problem and chronometer timers wait, and the start button has focus.
        QCOMPARE(w->client()->size(), twips::size(10185, 6255));
        QVERIFY(w->controls().Picpaddestoel->isVisible());
        QVERIFY(!w->controls().lblvalprobleem->isVisible());
        // The hidden problem label holds a single blank, not an empty string.
        QCOMPARE(w->controls().lblvalprobleem->text(), QStringLiteral(" "));
        QVERIFY(w->controls().cmdStart->isVisible());
        QVERIFY(!w->controls().Cmdstop->isVisible());
        QVERIFY(!w->controls().cmdoeifout->isVisible());
        QCOMPARE(w->controls().Lbltotaal->text(), QStringLiteral("0"));
        QCOMPARE(w->controls().Lblchrono->text(), QStringLiteral("60"));
        QCOMPARE(w->controls().Lblnu->text(), QStringLiteral("#"));
        QCOMPARE(w->controls().Lblmoment->text(), QStringLiteral("#"));
        QVERIFY(w->controls().txtAntwoord->isEnabled());
        QVERIFY(w->controls().txtAntwoord->text().isEmpty());
        QVERIFY(!w->controls().lblmemo->isVisible());
        QVERIFY(!w->controls().Imgpotloodrood->isVisible());
        QVERIFY(!w->controls().Tmrchrono->isActive());
        QVERIFY(!w->controls().tmrval->isActive());
        QVERIFY(w->controls().Timer1->isActive());
        QCOMPARE(w->controls().Timer1->interval(), 1000);
        QCOMPARE(w->controls().tmrval->interval(), 100);
        QCOMPARE(w->controls().tmrval->timerType(), Qt::PreciseTimer);
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->controls().cmdStart));
        QCOMPARE(w->problem().answer, qint16(0));
    }

    void layoutGroupsMoveTheRightColumn_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("label2");
        QTest::addColumn<int>("frame1Left");
        QTest::addColumn<int>("answerTop");
        QTest::newRow("A train90") << "train90" << QPoint(6480, 720) << 6960 << 4920;
        QTest::newRow("B train100") << "train100" << QPoint(6480, 840) << 6960 << 4980;
        QTest::newRow("C mintrain30") << "mintrain30" << QPoint(6600, 720) << 6960 << 4920;
        // Rows give, in twips, Label2's position, Frame1's left edge and the answer box's top for
        // one window of each layout group A–D.
        QTest::newRow("D frmde") << "frmde" << QPoint(6120, 720) << 6480 << 4920;
    }

    void layoutGroupsMoveTheRightColumn()
    {
        QFETCH(QString, window);
        QFETCH(QPoint, label2);
        QFETCH(int, frame1Left);
        QFETCH(int, answerTop);
        auto *w = testsupport::openExercise(testsupport::windowNamed(window));
        QCOMPARE(w->controls().Label2->pos(), twips::point(label2.x(), label2.y()));
        QCOMPARE(w->controls().Frame1->x(), twips::edge(frame1Left));
        QCOMPARE(w->controls().txtAntwoord->y(), twips::edge(answerTop));
        // The pencils and their message move with the column.
        QCOMPARE(w->controls().lblmemo->pos() - w->controls().Imgpotloodblauw->pos(), QPoint(48, 12));
    }

    void singleDifferences()
    {
        // Opens four windows, each checked below for its one difference from the others.
        for (const forms::FormId *name : {&forms::teleen, &forms::mintrain60, &forms::mintrain90, &forms::frmminde})
            testsupport::openExercise(*name);
        auto *teleen = qobject_cast<ExerciseWindow *>(testsupport::form(forms::teleen));
        auto *mintrain60 = qobject_cast<ExerciseWindow *>(testsupport::form(forms::mintrain60));
        auto *mintrain90 = qobject_cast<ExerciseWindow *>(testsupport::form(forms::mintrain90));
        auto *frmminde = qobject_cast<ExerciseWindow *>(testsupport::form(forms::frmminde));
        QCOMPARE(teleen->controls().cmdStart->x(), twips::edge(4920));
        QCOMPARE(mintrain60->controls().cmdStart->background(), QColor(255, 0, 255));
        QCOMPARE(mintrain90->controls().cmdoeifout->pos(), twips::point(3840, 5280));
        // The width is taken from twips::size, so it rounds as the window's layout does.
        QCOMPARE(frmminde->controls().Picpaddestoel->width(), twips::size(5655, 1).width());
        QCOMPARE(frmminde->windowTitle(), QStringLiteral("D - D"));
    }

    void topPencilIsTheOneSeen_data()
    {
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QColor>("seen");
        QTest::newRow("red over blue") << QStringList{"Imgpotloodrood", "Imgpotloodblauw"} << QColor(255, 0, 0);
        QTest::newRow("yellow over blue") << QStringList{"Imgpotloodgeel", "Imgpotloodblauw"} << QColor(255, 255, 0);
        QTest::newRow("green over yellow") << QStringList{"Imgpotloodgroen", "Imgpotloodgeel"} << QColor(0, 255, 0);
        // Show order does not set the stacking: the red pencil is shown first in the last row and
        // is still the one seen, so each pencil's place on top comes from the window itself.
        QTest::newRow("red over all") << QStringList{"Imgpotloodrood", "Imgpotloodgroen", "Imgpotloodgeel",
                                                     "Imgpotloodblauw"} << QColor(255, 0, 0);
    }

    void topPencilIsTheOneSeen()
    {
        QFETCH(QStringList, visible);
        QFETCH(QColor, seen);
        testsupport::openExercise(forms::train30);
        auto *w = qobject_cast<ExerciseWindow *>(testsupport::form(forms::train30));
        for (const QString &name : visible)
            w->findChild<QWidget *>(name)->show();
        // A point on the pencil's body, beside the message.
        const QPoint body = w->controls().Imgpotloodblauw->geometry().topLeft() + QPoint(30 + 20, 20);
        const QImage image = w->client()->grab().toImage();
        // The grabbed image is in device pixels, so the logical point is scaled by its device
        // pixel ratio before sampling.
        QCOMPARE(QColor(image.pixel(body * image.devicePixelRatio())), seen);
    }

    void startPictureCoversTheProblem()
    {
        testsupport::openExercise(forms::train30);
        auto *w = qobject_cast<ExerciseWindow *>(testsupport::form(forms::train30));
        // A wide four-digit problem text, shown under the start picture.
        w->controls().lblvalprobleem->setText(QStringLiteral("8888 + 8888 = ?"));
        w->controls().lblvalprobleem->show();
        const QImage image = w->controls().pictureArea->grab().toImage();
        // No white problem text shows through the start picture's white... so compare
        // with the picture alone.
        w->controls().lblvalprobleem->hide();
        // Grabs with and without the label must be identical, so no part of the problem text shows
        // through the picture.
        QCOMPARE(w->controls().pictureArea->grab().toImage(), image);
    }

    void clockTexts()
    {
        const QLocale dutch(QLocale::Dutch, QLocale::Belgium);
        QCOMPARE(clocktext::longDate(QDate(2026, 3, 5), dutch), QStringLiteral("05  maart  2026"));
        QCOMPARE(clocktext::longTime(QTime(14, 5, 9), dutch), QStringLiteral("14:05:09"));
        // The time text in the C locale carries no time-zone name.
        QVERIFY(!clocktext::longTime(QTime(14, 5, 9), QLocale::c()).contains(QLatin1String("UTC")));
    }

    void numberParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        QTest::newRow("digits") << "8400" << true << 8400.0;
        QTest::newRow("leading zeros") << "08400" << true << 8400.0;
        QTest::newRow("blanks") << "  12 " << true << 12.0;
        QTest::newRow("sign") << "-7" << true << -7.0;
        QTest::newRow("plus sign") << "+7" << true << 7.0;
        QTest::newRow("decimal") << "8400,0" << true << 8400.0;
        QTest::newRow("exponent") << "84e2" << true << 8400.0;
        // A number too large for a double still parses, as infinity, while the word "inf" is
        // rejected.
        QTest::newRow("huge") << QString(400, u'9') << true << qInf();
        QTest::newRow("letter") << "84a" << false << 0.0;
        QTest::newRow("lone minus") << "-" << false << 0.0;
        QTest::newRow("lone separator") << "," << false << 0.0;
        QTest::newRow("blank only") << " " << false << 0.0;
        QTest::newRow("dangling exponent") << "8e" << false << 0.0;
        QTest::newRow("inf word") << "inf" << false << 0.0;
        // In the Dutch (Belgium) locale the comma is the decimal separator, so "8400,0" parses and
        // "84.5" is rejected.
        QTest::newRow("other separator") << "84.5" << false << 0.0;
    }

    void numberParse()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        const auto parsed = numberparse::parse(text, QLocale(QLocale::Dutch, QLocale::Belgium));
        QCOMPARE(parsed.has_value(), numeric);
        if (numeric)
            QCOMPARE(*parsed, value);
    }

    void everyPictureRenders_data()
    {
        QTest::addColumn<QString>("file");
        QDir assets(QStringLiteral(":/"));
        // Every SVG at the resource root becomes one row.
        for (const QString &file : assets.entryList({QStringLiteral("*.svg")}))
            QTest::newRow(qPrintable(file)) << file;
    }

    void everyPictureRenders()
    {
        QFETCH(QString, file);
        const QSize size = pictures::designSize(file);
        // Each picture's design size must be non-empty and equal to the SVG renderer's default
        // size.
        QVERIFY(!size.isEmpty());
        QCOMPARE(size, QSvgRenderer(pictures::path(file)).defaultSize());
        const QImage image = pictures::pixmap(file, size, 1.0).toImage();
        QCOMPARE(image.size(), size);
        bool painted = false;
        // The scan stops at the first pixel with any alpha, proving the rendering is not fully
        // transparent.
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY(painted);
    }

    // The window icon comes ready-made in the sizes the X11 platform takes from a scalable
    // icon, pixel for pixel what the SVG gives at those sizes.
    void windowIconIsTheSvgPrerendered_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 64, 128})
            QTest::addRow("%d", size) << size;
    }

    void windowIconIsTheSvgPrerendered()
    {
        QFETCH(int, size);
        const QIcon icon = pictures::icon(QStringLiteral("rekenregen.svg"));
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // Both images are converted to ARGB32 first, so the comparison checks pixels and not the
        // storage format.
        const QImage ours = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        const QIcon svg(pictures::path(QStringLiteral("rekenregen.svg")));
        QCOMPARE(ours, svg.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    // A screen reader names a button by its caption, or else by its accessible name.
    void everyButtonHasAName_data()
    {
        QTest::addColumn<QString>("window");
        for (const FormId *id : {&forms::mainWindow, &forms::welcome, &forms::choice, &forms::additionMenu,
                                 &forms::subtractionMenu, &forms::farewell})
            QTest::newRow(qPrintable(id->name())) << id->name();
        for (const kinds::ExerciseKind &kind : kinds::catalogue())
            QTest::newRow(qPrintable(kind.window.name())) << kind.window.name();
    }

    void everyButtonHasAName()
    {
        QFETCH(QString, window);
        QWidget *form = testsupport::registry().form(testsupport::windowNamed(window));
        QVERIFY(form);
        const QList<QAbstractButton *> buttons = form->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if (button->objectName().startsWith(QLatin1String("qt_")))
                continue;  // Qt's own, such as the menu bar's overflow arrow
            // Removing '&' turns a mnemonic caption such as "&Basis" into "Basis". A caption of
            // only '&' and blanks counts as empty, and the button then needs an accessible name.
            const QString caption = button->text().remove(u'&').trimmed();
            QVERIFY2(!caption.isEmpty() || !button->accessibleName().trimmed().isEmpty(),
                     qPrintable(button->objectName()));
        }
    }
};

QTEST_MAIN(TestFoundation)
#include "test_foundation.moc"
