/*
 * Tests the farewell window that the choice window's exit button opens: its load state, control
 * and status-panel geometry in twips, the scrolling first panel, the progress bar that counts the
 * ticks, and the end of the program on tick 151. Each test restarts the program in init and
 * installs an end handler. The handler records the exit codes, plus whether the window was visible
 * and its bar hidden at that moment. reachFarewell then walks the window chain and usually
 * stretches Timer1 to an hour, so only tick, which calls the Timer1_Timer slot directly, advances
 * the countdown. cleanup removes the handler again.
 */
#include "testsupport.h"

#include "app/farewellwindow.h"
#include "forms/formnames.h"
#include "platform/widgets/credits.h"
#include "platform/widgets/picture.h"
#include "platform/widgets/rounding.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/twips.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QtTest>

using testsupport::form;
using testsupport::invoke;

namespace {

// One hour in milliseconds (3,600,000). Set as Timer1's interval, it keeps the real timer from
// firing during a test. It also gives reactivationShowsZeroUntilNextTick a long interval whose
// remaining time shows whether the timer was restarted.
constexpr int hour = 3600 * 1000;

QString credit(const char *key)
{
    // Credit keys are namespaced under "farewell.", so credit("panel1") reads the text stored as
    // "farewell.panel1".
    return credits::text(QStringLiteral("farewell.") + QLatin1String(key));
}

} // namespace

class FarewellTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void chainReachesFarewell();
    void loadPreparesCountdown();
    void controlGeometry_data();
    void controlGeometry();
    void creditsFitTheirLabels_data();
    void creditsFitTheirLabels();
    void statusPanels_data();
    void statusPanels();
    void clockPanelsShowTheMoment();
    void barCoversSecondPanel();
    void panelTextScrolls();
    void barValueFollowsTicks_data();
    void barValueFollowsTicks();
    void endsOnTick151();
    void reactivationShowsZeroUntilNextTick_data();
    void reactivationShowsZeroUntilNextTick();
    void basisDuringCountdownDoesNotStopIt();

private:
    // Walks the window chain to the farewell window: welcome button, then the choice
    // window's exit button. Its timer is slowed down so that only the test ticks it.
    QWidget *reachFarewell(bool slowTimer = true);
    // Calls the window's slot synchronously, without the event loop, so every call is exactly one
    // countdown step; times of zero or less does nothing.
    void tick(int times = 1);

    // Set by reachFarewell and used by tick, so tick may only be called after reachFarewell in the
    // same test.
    QWidget *m_farewell = nullptr;
    // Exit codes in the order the end handler received them; an empty list means the program has
    // not been asked to end.
    QList<int> m_endings;
    // Snapshots taken inside the end handler, so endsOnTick151 can check the window's state at the
    // moment of the end, not after it.
    bool m_visibleAtEnd = false;
    bool m_barHiddenAtEnd = false;
};

void FarewellTest::init()
{
    // A fresh program per test means each one starts at the welcome window with nothing of the
    // farewell loaded.
    testsupport::startProgram();
    m_farewell = nullptr;
    m_endings.clear();
    // form may return null if the farewell window is not loaded, hence the null checks before
    // reading the window and its bar.
    programend::setHandler([this](int code) {
        m_endings.append(code);
        QWidget *farewell = form(forms::farewell);
        m_visibleAtEnd = farewell && farewell->isVisible();
        auto *bar = farewell ? farewell->findChild<QProgressBar *>(QStringLiteral("ProgressBar1")) : nullptr;
        m_barHiddenAtEnd = bar && bar->isHidden();
    });
}

void FarewellTest::cleanup()
{
    // An empty handler drops the lambda, which captures this, before the next test installs its
    // own.
    programend::setHandler({});
}

QWidget *FarewellTest::reachFarewell(bool slowTimer)
{
    // Opens the choice window by calling the welcome button's click slot by name.
    invoke(form(forms::welcome), "cmdkombinnen_Click");
    QWidget *choice = form(forms::choice);
    // The helper returns a pointer, so QVERIFY, which returns void, cannot be used; qFatal aborts
    // the whole run instead.
    if (!choice)
        qFatal("the choice window did not open");
    auto *exit = choice->findChild<QAbstractButton *>(QStringLiteral("Command1"));
    if (!exit)
        qFatal("no Command1");
    exit->click();
    m_farewell = form(forms::farewell);
    if (!m_farewell)
        qFatal("the farewell window did not open");
    if (slowTimer)
        m_farewell->findChild<QTimer *>(QStringLiteral("Timer1"))->setInterval(hour);
    return m_farewell;
}

void FarewellTest::tick(int times)
{
    for (int i = 0; i < times; ++i)
        invoke(m_farewell, "Timer1_Timer");
}

// Only exact halves go to the even neighbour: 0.5 → 0, 1.5 → 2, 2.5 → 2, −1.5 → −2. Anything off
// the half, such as 2.4999 → 2 and 2.5001 → 3, rounds to the nearest integer.
void FarewellTest::roundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("33.5") << 33.5 << 34;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("2.4999") << 2.4999 << 2;
    QTest::newRow("2.5001") << 2.5001 << 3;
    QTest::newRow("-2.6") << -2.6 << -3;
    QTest::newRow("whole") << 5550.0 << 5550;
}

void FarewellTest::roundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(rounding::halfEven(value), expected);
}

void FarewellTest::chainReachesFarewell()
{
    QWidget *farewell = reachFarewell(false);
    FormRegistry &registry = testsupport::registry();
    QVERIFY(farewell->isVisible());
    // The choice window is hidden while the main window stays visible and enabled behind the
    // farewell window, which holds the activation.
    QVERIFY(!registry.isVisible(forms::choice));
    QVERIFY(registry.isEnabled(forms::mainWindow));
    QVERIFY(registry.isVisible(forms::mainWindow));
    QCOMPARE(registry.activeForm(), farewell);
    QCOMPARE(farewell->windowTitle(), QStringLiteral("Tot de volgende keer"));

    auto *timer = farewell->findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // At 75 ms per tick, the 151 ticks to the end take about 11.3 seconds of real time.
    QCOMPARE(timer->interval(), 75);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    // Reaching the window must not end the program; only the countdown does.
    QVERIFY(m_endings.isEmpty());
}

void FarewellTest::loadPreparesCountdown()
{
    QWidget *farewell = reachFarewell();
    auto *geld = farewell->findChild<QLabel *>(QStringLiteral("lblgeld"));
    QCOMPARE(geld->text(), credit("lblgeld"));
    // The lblgeld credit holds a CRLF line break; creditsFitTheirLabels counts lines by splitting
    // on the same pair.
    QVERIFY(geld->text().contains(QStringLiteral("\r\n")));

    auto *bar = farewell->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 150);
    // The bar runs from 0 to 150 and starts empty, with teller at 0. barValueFollowsTicks shows it
    // gains one per tick.
    QCOMPARE(bar->value(), 0);
    QVERIFY(bar->isVisible());
    QCOMPARE(static_cast<FarewellWindow *>(farewell)->teller, 0);
    // The status bar's font pixel size must match that of a 9.75-point sans-serif font built by
    // fonts::make.
    QCOMPARE(farewell->findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->font().pixelSize(),
             fonts::make(fonts::sansSerif, 9.75).pixelSize());

    auto *status = farewell->findChild<StatusBar *>(QStringLiteral("StatusBar1"));
    QCOMPARE(status->panel(0)->text(), credit("panel1"));
    // No scrolling has started yet: the first panel shows the plain credit and its tag is still
    // empty until the first tick.
    QVERIFY(status->panel(0)->tag().isEmpty());

    // Centred on the screen at load.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel of slack allows for a frame size whose difference from the screen cannot be halved
    // exactly.
    QVERIFY(qAbs(farewell->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(farewell->frameGeometry().center().y() - screen.center().y()) <= 1);
}

void FarewellTest::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("twipsRect");
    const QString client = QStringLiteral("frminfo_client");
    const QString frame = QStringLiteral("Frame1");
    // Rows hold twips rectangles and the parent's object name; the expected pixels are derived
    // with twips::rect, as the window's own layout is.
    auto row = [](const char *name, const QString &parent, int l, int t, int w, int h) {
        QTest::newRow(name) << QString::fromLatin1(name) << parent << QRect(l, t, w, h);
    };
    row("Frame1", client, 1560, 360, 7080, 4050);
    row("lblmemo", frame, 2355, 720, 3255, 330);
    row("lblinstituut", frame, 2520, 1440, 4245, 660);
    row("lblmening", frame, 3480, 2340, 3375, 360);
    row("Imgzon", frame, 0, 720, 2520, 2610);
    row("imgtamu", frame, 240, 3480, 480, 480);
    row("Lblidee", frame, 840, 3720, 1095, 255);
    row("lbladres1", frame, 2640, 3240, 4335, 255);
    row("Lblwebinfo", frame, 4680, 3480, 2295, 255);
    row("lblmail", frame, 3840, 3720, 3135, 255);
    row("Image4", client, 120, 4080, 480, 420);
    row("Image3", client, 8760, 4080, 480, 420);
    row("lblgeld", client, 1560, 4440, 7080, 735);
    // The status bar spans the client's full 10185-twip width at top 5550.
    row("StatusBar1", client, 0, 5550, 10185, 375);
}

void FarewellTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, twipsRect);
    QWidget *farewell = reachFarewell();
    auto *control = farewell->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    // Comparing with twips::rect means a control's pixel edges must round exactly as the
    // conversion does, not merely be close.
    QCOMPARE(control->geometry(),
             twips::rect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
}

void FarewellTest::creditsFitTheirLabels_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"lblmemo", "lblinstituut", "lblmening", "Lblidee", "lbladres1", "Lblwebinfo", "lblmail",
                             "lblgeld"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void FarewellTest::creditsFitTheirLabels()
{
    QFETCH(QString, name);
    QWidget *farewell = reachFarewell();
    auto *label = farewell->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), credit(name.toLatin1().constData()));
    QVERIFY(!label->text().trimmed().isEmpty());
    // The text must fit without wrapping a word away or running past the bottom.
    const QRect area = label->contentsRect();
    // The text is measured wrapped at the label's width and with the label's alignment, in a
    // 10000-pixel-tall box so that the height is never clipped.
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(QRect(0, 0, area.width(), 10000),
                                           int(label->alignment()) | Qt::TextWordWrap, label->text());
    QVERIFY2(needed.width() <= area.width() && needed.height() <= area.height(),
             qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                            .arg(needed.width()).arg(needed.height()).arg(area.width()).arg(area.height())));
    const int lines = int(label->text().split(QStringLiteral("\r\n")).size());
    // With 2 CRLF lines and a spacing of 16 px, the needed height must stay below 48. A word
    // wrapped onto a third line reaches 48 and fails.
    QVERIFY(needed.height() < (lines + 1) * QFontMetrics(label->font()).lineSpacing());
}

void FarewellTest::statusPanels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("leftTwips");
    QTest::addColumn<int>("widthTwips");
    // Left edges accumulate the widths: 0, 2000, 5500, 6700, 7700. The fifth panel ends at 10700
    // twips, past the bar's 10185.
    QTest::newRow("1 scrolling line") << 0 << int(StatusPanel::Text) << 0 << 2000;
    QTest::newRow("2 under the bar") << 1 << int(StatusPanel::Text) << 2000 << 3500;
    QTest::newRow("3 date") << 2 << int(StatusPanel::Date) << 5500 << 1200;
    QTest::newRow("4 time") << 3 << int(StatusPanel::Time) << 6700 << 1000;
    QTest::newRow("5 free") << 4 << int(StatusPanel::Text) << 7700 << 3000;
}

void FarewellTest::statusPanels()
{
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(int, leftTwips);
    QFETCH(int, widthTwips);
    QWidget *farewell = reachFarewell();
    auto *status = farewell->findChild<StatusBar *>(QStringLiteral("StatusBar1"));
    QCOMPARE(status->panelCount(), 5);
    StatusPanel *panel = status->panel(index);
    QVERIFY(panel);
    QCOMPARE(int(panel->kind()), kind);
    QCOMPARE(panel->widthTwips(), double(widthTwips));
    QCOMPARE(panel->parentWidget(), status);
    // Side by side from the left edge at their own widths, however wide the bar.
    QCOMPARE(panel->x(), twips::edge(leftTwips));
    QCOMPARE(panel->x() + panel->width(), twips::edge(leftTwips + widthTwips));
    // Date and time panels fill themselves; only text panels may be blank.
    if (kind != int(StatusPanel::Text))
        QVERIFY(!panel->text().isEmpty());
    if (index == 1)
        QVERIFY(panel->text().isEmpty());
    if (index == 4) {
        QCOMPARE(panel->text(), credit("panel5"));
        // The last panel runs past the bar's right edge and is cut off there.
        QVERIFY(panel->geometry().right() > status->rect().right());
        QVERIFY(panel->x() < status->width());
    }
}

void FarewellTest::clockPanelsShowTheMoment()
{
    QWidget *farewell = reachFarewell();
    auto *status = farewell->findChild<StatusBar *>(QStringLiteral("StatusBar1"));
    // A fixed moment makes the date and time texts predictable; showClock writes them without
    // waiting for the clock timer.
    const QDateTime moment(QDate(2031, 3, 7), QTime(9, 41, 5));
    status->showClock(moment);
    const QLocale locale = QLocale::system();
    // The date and time panels use the system locale's short formats, so the expected strings are
    // built the same way.
    QCOMPARE(status->panel(2)->text(), locale.toString(moment.date(), QLocale::ShortFormat));
    QCOMPARE(status->panel(3)->text(), locale.toString(moment.time(), QLocale::ShortFormat));
    QCOMPARE(status->panel(0)->text(), credit("panel1"));
    QCOMPARE(status->panel(4)->text(), credit("panel5"));
    // The bar keeps them current by itself.
    auto *clock = status->findChild<QTimer *>(QStringLiteral("clock"));
    QVERIFY(clock && clock->isActive());
    // A tick of at most one second keeps the shown time from lagging more than a second behind.
    QVERIFY(clock->interval() <= 1000);
}

void FarewellTest::barCoversSecondPanel()
{
    QWidget *farewell = reachFarewell();
    auto *status = farewell->findChild<StatusBar *>(QStringLiteral("StatusBar1"));
    auto *bar = farewell->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    QCOMPARE(bar->parentWidget(), status);
    QCOMPARE(bar->geometry(), status->panel(1)->geometry());
    // panelRect returns an optional; index 1 exists, so dereferencing is sound here. Index 5 is
    // one past the five panels and yields none.
    const StatusBar::PixelRect rect = *status->panelRect(1);
    QCOMPARE(bar->geometry(), QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    QVERIFY(bar->isVisible());
    // In front of the panel, so the panel does not show through.
    QCOMPARE(status->childAt(bar->geometry().center()), bar);
    QVERIFY(!status->panelRect(5).has_value());
}

void FarewellTest::panelTextScrolls()
{
    QWidget *farewell = reachFarewell();
    auto *status = farewell->findChild<StatusBar *>(QStringLiteral("StatusBar1"));
    StatusPanel *panel = status->panel(0);
    const QString line = credit("panel1");
    QCOMPARE(panel->text(), line);

    // The first tick builds the tag as blanks followed by the credit line, then shows it with its
    // first character dropped.
    tick();
    // Padded with as many blanks as fill the panel's width, then one character dropped.
    const QString tag = panel->tag();
    QVERIFY(tag.endsWith(line));
    const qsizetype n = tag.size() - line.size();
    QCOMPARE(tag, QString(n, QLatin1Char(' ')) + line);
    // The space's pixel width is turned into twips at 15 per pixel. For a 4-pixel space (60
    // twips), 2000 / 60 = 33.3 rounds to 33 blanks, which lie within half a blank of the panel's
    // 2000 twips.
    const double blankTwips = QFontMetrics(status->font()).horizontalAdvance(QLatin1Char(' ')) * 15.0;
    QCOMPARE(n, qsizetype(rounding::halfEven(2000 / blankTwips)));
    QVERIFY(qAbs(n * blankTwips - 2000) <= blankTwips / 2);
    QCOMPARE(panel->text(), tag.mid(1));

    tick();
    QCOMPARE(panel->text(), tag.mid(2));
    tick();
    QCOMPARE(panel->text(), tag.mid(3));

    // Runs out at the left after as many ticks as the tag is long, then starts again.
    const int length = int(tag.size());
    // Checks that the scroll's full round, length + 2 ticks, fits inside the 150-tick countdown,
    // so the end never cuts it short.
    QVERIFY(length + 2 <= 150);
    // After the 3 ticks above, length − 3 more ticks make length in all, and mid(length) is empty.
    // The next tick restarts from the full tag, and the one after drops its first character again.
    tick(length - 3);
    QCOMPARE(panel->text(), QString());
    tick();
    QCOMPARE(panel->text(), tag);
    tick();
    QCOMPARE(panel->text(), tag.mid(1));
    QCOMPARE(panel->tag(), tag);
}

void FarewellTest::barValueFollowsTicks_data()
{
    QTest::addColumn<int>("ticks");
    QTest::newRow("1") << 1;
    QTest::newRow("75") << 75;
    QTest::newRow("150") << 150;
}

void FarewellTest::barValueFollowsTicks()
{
    QFETCH(int, ticks);
    QWidget *farewell = reachFarewell();
    auto *bar = farewell->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    // The bar's value equals the number of ticks so far and never passes its maximum of 150; no
    // tick up to 150 ends the program.
    for (int i = 1; i <= ticks; ++i) {
        tick();
        QVERIFY(bar->value() <= bar->maximum());
        QCOMPARE(bar->value(), i);
    }
    QCOMPARE(bar->value(), ticks);
    QCOMPARE(bar->maximum(), 150);
    QVERIFY(farewell->isVisible());
    QVERIFY(m_endings.isEmpty());
}

void FarewellTest::endsOnTick151()
{
    QWidget *farewell = reachFarewell();
    auto *bar = farewell->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    auto *timer = farewell->findChild<QTimer *>(QStringLiteral("Timer1"));
    auto *client = farewell->findChild<QWidget *>(QStringLiteral("frminfo_client"));
    // 150 ticks fill the bar without ending anything; the window and its timer are still live.
    tick(150);
    QVERIFY(m_endings.isEmpty());
    QVERIFY(farewell->isVisible());
    QVERIFY(timer->isActive());

    // Tick 151 ends the program once, with exit code 0.
    tick();
    QCOMPARE(m_endings, QList<int>{0});
    // The bar went back to the window and the window was hidden before the end.
    QVERIFY(!m_visibleAtEnd);
    QVERIFY(m_barHiddenAtEnd);
    QVERIFY(!farewell->isVisible());
    QVERIFY(!testsupport::registry().isVisible(forms::farewell));
    QVERIFY(!timer->isActive());
    // On the last tick the bar is moved back from the status bar to the client widget and hidden,
    // keeps its value 150, and teller is reset to 0.
    QCOMPARE(bar->parentWidget(), client);
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->value(), 150);
    QCOMPARE(static_cast<FarewellWindow *>(farewell)->teller, 0);
}

void FarewellTest::reactivationShowsZeroUntilNextTick_data()
{
    QTest::addColumn<bool>("throughRegistry");
    QTest::newRow("Form_Activate") << false;
    QTest::newRow("shown again after the choice window") << true;
}

void FarewellTest::reactivationShowsZeroUntilNextTick()
{
    QFETCH(bool, throughRegistry);
    QWidget *farewell = reachFarewell();
    auto *status = farewell->findChild<StatusBar *>(QStringLiteral("StatusBar1"));
    auto *bar = farewell->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    auto *timer = farewell->findChild<QTimer *>(QStringLiteral("Timer1"));
    tick(40);
    QCOMPARE(static_cast<FarewellWindow *>(farewell)->teller, 40);
    const QString scrolled = status->panel(0)->text();
    // Moving the window by an offset checks that reactivation leaves the farewell window where the
    // child put it, unlike the welcome window, which recentres.
    const QPoint moved = farewell->pos() + QPoint(37, 23);
    farewell->move(moved);
    // Some of the hour-long interval has gone by; a restarted timer would begin it again.
    QTRY_VERIFY(timer->remainingTime() < hour - 20);
    const int remaining = timer->remainingTime();

    if (throughRegistry) {
        // The registry route opens the choice window from the main menu's item, then shows the
        // farewell window again so that it is activated anew.
        invoke(form(forms::mainWindow), "aftrek2_Click");
        QCOMPARE(testsupport::registry().activeForm(), form(forms::choice));
        testsupport::registry().show(forms::farewell);
        QCOMPARE(testsupport::registry().activeForm(), farewell);
    } else {
        static_cast<FarewellWindow *>(farewell)->Form_Activate();
    }

    // Activation resets the bar's display to 0 and puts it back over panel 2, but keeps teller at
    // 40, the timer running, the position and the scrolled text.
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->parentWidget(), status);
    QCOMPARE(bar->geometry(), status->panel(1)->geometry());
    QVERIFY(bar->isVisible());
    QVERIFY(timer->isActive());
    QVERIFY2(timer->remainingTime() <= remaining, "re-activation restarted the farewell timer");
    QCOMPARE(farewell->pos(), moved);
    QCOMPARE(static_cast<FarewellWindow *>(farewell)->teller, 40);
    QCOMPARE(status->panel(0)->text(), scrolled);

    tick();
    // The next tick shows 41, so the count resumes from teller. 109 more ticks reach 150 (40 + 1 +
    // 109), and the one after ends the program.
    QCOMPARE(bar->value(), 41);
    tick(109);
    QCOMPARE(bar->value(), 150);
    QVERIFY(m_endings.isEmpty());
    tick();
    QCOMPARE(m_endings, QList<int>{0});
}

void FarewellTest::basisDuringCountdownDoesNotStopIt()
{
    QWidget *farewell = reachFarewell();
    auto *timer = farewell->findChild<QTimer *>(QStringLiteral("Timer1"));
    auto *bar = farewell->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    FormRegistry &registry = testsupport::registry();
    // After 30 ticks the main window's "&Basis" action is triggered while the countdown runs.
    tick(30);

    // "&Basis" can be used: its window and the item are enabled.
    QWidget *main = form(forms::mainWindow);
    auto *basis = main->findChild<QAction *>(QStringLiteral("aftrek2"));
    QVERIFY(basis);
    QVERIFY(main->isEnabled());
    QVERIFY(basis->isEnabled());
    basis->trigger();

    // The choice window comes up and takes the activation, but the farewell window stays visible,
    // its timer keeps running and the bar keeps 30.
    QVERIFY(registry.isVisible(forms::choice));
    QCOMPARE(registry.activeForm(), form(forms::choice));
    QVERIFY(farewell->isVisible());
    QVERIFY(timer->isActive());
    QCOMPARE(bar->value(), 30);

    tick(120);
    // 30 + 120 = 150 ticks fill the bar; tick 151 still ends the program and hides the farewell
    // window.
    QCOMPARE(bar->value(), 150);
    QVERIFY(m_endings.isEmpty());
    tick();
    QCOMPARE(m_endings, QList<int>{0});
    QVERIFY(!farewell->isVisible());
}

QTEST_MAIN(FarewellTest)
#include "test_farewell.moc"
