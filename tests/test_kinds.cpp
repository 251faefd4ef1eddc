/*
 * Tests the exercise-kind catalogue, the problem generator drawProblem, drawDigit and
 * RandomSource, together with the menu tables and window settings that refer to each kind.
 * Property tests draw 2000 problems per kind from a generator whose clock reading is fixed, then
 * check ranges, empty places, per-place conditions and display text. Scripted tests turn chosen
 * digits into draws with drawFor and check the exact problem and that exactly the scripted draws
 * are consumed. Distribution tests compare counts over 36000 problems with expected frequencies.
 * Catalogue tests cross-check each kind against the button and menu found by scanning
 * menuTables().
 */
#include "drill/windowsettings.h"
#include "forms/formnames.h"
#include "kinds/catalogue.h"
#include "menus/menutables.h"
#include "doubles/scriptedrandomsource.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <array>
#include <cmath>

using namespace kinds;

// Registers QList<int> with the meta-type system, so scriptedDraws_data can use it as a QTest
// column.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// A real generator whose clock reading is fixed, so every run draws the same problems and
// a statistical check cannot flake.
class FixedClockSource : public RandomSource
{
public:
    void reseed(double) override
    {
        // The counter restarts here because drawProblem reseeds once per problem, so the limit
        // applies to each problem separately. Reseeding with the same reading still gives fresh
        // draws, as reseedWithSameReadingDoesNotRepeat checks.
        m_draws = 0;
        RandomSource::reseed(43200.25);
    }
    // A redraw that can never meet its rule (a digit left out of the redrawn set) would
    // loop for ever; a problem needs a few hundred draws at most.
    double next() override
    {
        // qFatal ends the whole test run with a message instead of letting it hang.
        if (++m_draws > 100000)
            qFatal("FixedClockSource: a problem took 100000 draws; its redraw never meets the rule");
        return RandomSource::next();
    }

private:
    int m_draws = 0;
};

// A scripted source that also records the order of reseeds and draws.
class RecordingSource : public ScriptedRandomSource
{
public:
    using ScriptedRandomSource::ScriptedRandomSource;

    void reseed(double clockReading) override
    {
        // The log keeps reseeds and draws interleaved in call order, and readings keeps each clock
        // value passed in.
        log.append(QStringLiteral("reseed"));
        readings.append(clockReading);
        ScriptedRandomSource::reseed(clockReading);
    }
    double next() override
    {
        log.append(QStringLiteral("next"));
        return ScriptedRandomSource::next();
    }

    QStringList log;
    QList<double> readings;
};

// A draw in the middle of the interval that yields digit d.
double drawFor(int d)
{
    // drawDigit maps r to digit d on [(d-1)/9, d/9). The midpoint keeps each value clear of a
    // boundary: d = 5 gives 4.5/9 = 0.5, inside [4/9, 5/9).
    return (d - 0.5) / 9.0;
}

QList<double> drawsFor(const QList<int> &digits)
{
    QList<double> values;
    for (int d : digits)
        values.append(drawFor(d));
    return values;
}

// Digits of a number by place: [D, H, T, E].
std::array<int, 4> placeDigits(int n)
{
    // For example, 4270 gives {4, 2, 7, 0}. Index 0 is thousands and index 3 is units.
    return {n / 1000, n / 100 % 10, n / 10 % 10, n % 10};
}

int placeIndex(QChar place)
{
    // Gives 0 to 3 for the place letters, the same order as placeDigits.
    return QStringLiteral("DHTE").indexOf(place);
}

// The caption names the places: "DH +DHTE" gives "DH" and "DHTE".
struct CaptionPlaces
{
    QString first;
    QString second;
    QChar op;
};

// Spaces are removed first, so trailing blanks such as "D + H " do no harm. For "DH +DHTE" this
// gives "DH+DHTE", the operator at 2, first "DH", second "DHTE" and op '+'.
CaptionPlaces placesFromCaption(const QString &caption)
{
    QString s = caption;
    s.remove(u' ');
    const qsizetype at = s.indexOf(QRegularExpression(QStringLiteral("[+-]")));
    return {s.left(at), s.mid(at + 1), s.at(at)};
}

const ExerciseKind &kindOf(const QString &window)
{
    // findByWindow gives null for an unknown name, as lookups shows. qFatal turns that into an
    // immediate abort with the name.
    const ExerciseKind *kind = findByWindow(window);
    if (!kind)
        qFatal("no kind %s", qPrintable(window));
    return *kind;
}

// The menu button that opens a kind's window: its caption names the kind's places.
const menus::ButtonEntry &buttonOf(const forms::FormId &window)
{
    // Returns the first button, over all menus in table order, whose target window matches.
    for (const menus::MenuTable &menu : menus::menuTables())
        for (const menus::ButtonEntry &button : menu.buttons)
            if (button.opens == window)
                return button;
    qFatal("no menu button opens %s", qPrintable(window.name()));
}

const menus::MenuTable &menuOf(const menus::ButtonEntry &button)
{
    // Buttons are matched by address, not name, because names repeat across menus (both have a
    // Cmd30). The argument must therefore be an element obtained from menuTables(), as buttonOf
    // returns.
    for (const menus::MenuTable &menu : menus::menuTables())
        for (const menus::ButtonEntry &b : menu.buttons)
            if (&b == &button)
                return menu;
    qFatal("button %s is in no menu", qPrintable(button.name));
}

bool hasButton(const forms::FormId &menu, const QString &name)
{
    // Searches the buttons of the single named menu by name.
    for (const menus::ButtonEntry &b : menus::findMenu(menu.name())->buttons)
        if (b.name == name)
            return true;
    return false;
}

} // namespace

// Each _data slot supplies the rows for the slot of the same name without the suffix.
class TestKinds : public QObject
{
    Q_OBJECT

private slots:
    void everyProblemOfAKind_data();
    void everyProblemOfAKind();

    void scriptedDraws_data();
    void scriptedDraws();
    void reseedsFromTheClockOnceBeforeTheFirstDigit();
    void redrawsWithoutAttemptLimit();

    void train30FirstOperandDistribution();
    void train30PassingPairsAreEquallyLikely();
    void mintrain80KeepsNeighbouringHundredsOnlyFromTheFirstDraw();

    void catalogueShape();
    void catalogueTexts_data();
    void catalogueTexts();
    void generationDataMatchesTheCaption();
    void fallTimerSwitch();
    void lookups();

    void randomSourceRange();
    void reseedWithSameReadingDoesNotRepeat();
    void drawDigit_data();
    void drawDigit();
    void drawDigitIsUniform();
};

// ---- Properties over many draws of a seeded source ----

void TestKinds::everyProblemOfAKind_data()
{
    // All bounds below are inclusive and hold the smallest and largest values a kind may produce.
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("firstMin");
    QTest::addColumn<int>("firstMax");
    QTest::addColumn<int>("secondMin");
    QTest::addColumn<int>("secondMax");
    QTest::addColumn<int>("answerMin");
    QTest::addColumn<int>("answerMax");
    // Per-place conditions: "D+" pair sums to at most 9, "H>" first digit greater,
    // "D>>" first digit at least 2 greater.
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QChar>("lastChar");

    // Each row is named after its window.
    auto row = [](const char *w, int f0, int f1, int s0, int s1, int a0, int a1,
                  const char *cond, char last) {
        QTest::newRow(w) << QString::fromLatin1(w) << f0 << f1 << s0 << s1 << a0 << a1
                         << QString::fromLatin1(cond) << QChar::fromLatin1(last);
    };
    row("teleen", 1000, 8000, 1000, 8000, 2000, 9000, "D+", '.');
    row("frmsom10", 1000, 9000, 100, 900, 1100, 9900, "", '.');
    row("frmde", 1000, 9000, 10, 90, 1010, 9090, "", '.');
    row("frmtene", 1000, 9000, 1, 9, 1001, 9009, "", '.');
    // With D2 at least 1 and D1 + D2 at most 9, D1 is at most 8, giving 1000 to 8000. The second
    // operand spans 1100 to 8900.
    row("train30", 1000, 8000, 1100, 8900, 2100, 9900, "D+", '?');
    row("train40", 1000, 8000, 1110, 8990, 2110, 9990, "D+", '?');
    row("train50", 1000, 8000, 1111, 8999, 2111, 9999, "D+", '?');
    row("train60", 1100, 8800, 1100, 8800, 2200, 9900, "D+ H+", '?');
    row("train70", 1100, 8800, 1110, 8890, 2210, 9990, "D+ H+", '?');
    row("train80", 1100, 8800, 1111, 8899, 2211, 9999, "D+ H+", '?');
    row("train90", 1110, 8880, 1110, 8880, 2220, 9990, "D+ H+ T+", '?');
    row("train100", 1111, 8888, 1111, 8888, 2222, 9999, "D+ H+ T+ E+", '?');
    row("frmminde", 2000, 9000, 1000, 8000, 1000, 8000, "D>", '.');
    row("frmminsom10", 1000, 9000, 10, 90, 910, 8990, "", '.');
    row("frmmindt", 1000, 9000, 1, 9, 991, 8999, "", '.');
    row("frmminsom100", 1000, 9000, 100, 900, 100, 8900, "", '.');
    // D1 must exceed D2 by at least 2 with D2 at least 1, so the first operand starts at 3000 and
    // the second ends at 7900.
    row("mintrain30", 3000, 9000, 1100, 7900, 1100, 7900, "D>>", '?');
    row("mintrain40", 3000, 9000, 1010, 7090, 1910, 7990, "D>>", '?');
    row("mintrain50", 3000, 9000, 1001, 7009, 1991, 7999, "D>>", '?');
    row("mintrain60", 3200, 9900, 1100, 7800, 2100, 8800, "D>> H>", '?');
    row("mintrain70", 3111, 9999, 1000, 7000, 2111, 8999, "D>>", '?');
    // Only H> is listed because neighbouring hundreds are allowed on a first draw;
    // mintrain80KeepsNeighbouringHundredsOnlyFromTheFirstDraw checks that case.
    row("mintrain80", 1211, 9999, 100, 800, 1111, 9899, "H>", '?');
    row("mintrain90", 1122, 9999, 11, 88, 1111, 9988, "T> E>", '?');
    row("mintrain100", 1222, 9999, 111, 888, 1111, 9888, "H> T> E>", '?');
}

void TestKinds::everyProblemOfAKind()
{
    QFETCH(QString, window);
    QFETCH(int, firstMin);
    QFETCH(int, firstMax);
    QFETCH(int, secondMin);
    QFETCH(int, secondMax);
    QFETCH(int, answerMin);
    QFETCH(int, answerMax);
    QFETCH(QString, conditions);
    QFETCH(QChar, lastChar);

    const ExerciseKind &kind = kindOf(window);
    // The kind's expected places and operator come from its menu caption, not from the kind
    // itself, so this also checks caption and generator against each other.
    const CaptionPlaces places = placesFromCaption(buttonOf(kind.window).caption);
    const bool adds = places.op == u'+';
    // Two positive numbers with no leading zero, the operator, "=", and a closing '?' or '.'.
    const QRegularExpression form(QStringLiteral("^([1-9][0-9]*) ([+-]) ([1-9][0-9]*) = ([?.])$"));
    const QStringList conditionList = conditions.split(u' ', Qt::SkipEmptyParts);

    FixedClockSource source;
    for (int i = 0; i < 2000; ++i) {
        const Draw draw = drawProblem(kind, source);
        const Problem &p = draw.problem;
        const QString at = QStringLiteral("%1 (problem %2)").arg(p.displayText).arg(i);

        QVERIFY2(p.first >= firstMin && p.first <= firstMax, qPrintable(at));
        QVERIFY2(p.second >= secondMin && p.second <= secondMax, qPrintable(at));
        QVERIFY2(p.answer >= answerMin && p.answer <= answerMax, qPrintable(at));
        QCOMPARE(p.operation, adds ? Operation::Addition : Operation::Subtraction);
        QCOMPARE(p.answer, adds ? p.first + p.second : p.first - p.second);

        // A place the operand has holds a drawn digit 1 to 9; any other place holds 0.
        const auto first = placeDigits(p.first);
        const auto second = placeDigits(p.second);
        for (int k = 0; k < 4; ++k) {
            const QChar place = QStringLiteral("DHTE").at(k);
            // This works because drawn digits run 1 to 9, so a zero can only come from a place the
            // caption leaves out.
            QVERIFY2((first[k] != 0) == places.first.contains(place), qPrintable(at));
            QVERIFY2((second[k] != 0) == places.second.contains(place), qPrintable(at));
        }

        for (const QString &c : conditionList) {
            // The first character names the place and the rest is the test: "H>" gives k = 1 and
            // test ">".
            const int k = placeIndex(c.at(0));
            const QStringView test = QStringView(c).mid(1);
            if (test == u"+")
                QVERIFY2(first[k] + second[k] <= 9, qPrintable(at));
            else if (test == u">")
                QVERIFY2(first[k] > second[k], qPrintable(at));
            else if (test == u">>")
                QVERIFY2(first[k] - second[k] >= 2, qPrintable(at));
            else
                QFAIL("unknown condition in the test table");
        }

        const QRegularExpressionMatch m = form.match(p.displayText);
        QVERIFY2(m.hasMatch(), qPrintable(at));
        QCOMPARE(m.captured(1).toInt(), int(p.first));
        QCOMPARE(m.captured(2), QString(places.op));
        QCOMPARE(m.captured(3).toInt(), int(p.second));
        QCOMPARE(p.displayText.back(), lastChar);

        // The placement is a separate draw that must lie in [0, 1).
        QVERIFY(draw.placement >= 0.0 && draw.placement < 1.0);
    }
}

// ---- Exact sequences from a scripted source ----

void TestKinds::scriptedDraws_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<int>>("digits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("answer");

    auto row = [](const char *name, const char *w, QList<int> digits, const char *text,
                  int answer) {
        QTest::newRow(name) << QString::fromLatin1(w) << digits << QString::fromLatin1(text)
                            << answer;
    };
    // Draw orders, first draws that pass and are used as drawn.
    row("train90 order", "train90", {4, 5, 2, 1, 7, 2}, "4270 + 5120 = ?", 9390);
    row("train100 sums of 9 pass", "train100", {1, 8, 2, 7, 3, 6, 4, 5}, "1234 + 8765 = ?", 9999);
    row("mintrain70 order", "mintrain70", {8, 3, 4, 5, 2}, "8452 - 3000 = ?", 5452);
    row("mintrain90 order", "mintrain90", {7, 8, 9, 2, 5, 2}, "7895 - 22 = ?", 7873);
    row("mintrain100 order", "mintrain100", {6, 9, 2, 8, 3, 4, 1}, "6984 - 231 = ?", 6753);
    row("mintrain40", "mintrain40", {8, 3, 5}, "8000 - 3050 = ?", 4950);
    row("mintrain50", "mintrain50", {6, 2, 7}, "6000 - 2007 = ?", 3993);
    row("frmtene", "frmtene", {4, 9}, "4000 + 9 = .", 4009);
    row("frmminsom100 smallest", "frmminsom100", {1, 9}, "1000 - 900 = .", 100);

    // A failed rule redraws the redrawn set, in draw order; other digits keep their values.
    row("train90 redraws all six", "train90", {6, 5, 2, 1, 7, 2, 4, 5, 2, 1, 7, 2},
        "4270 + 5120 = ?", 9390);
    // D1 = 6, D2 = 5 and H2 = 7 are drawn. The sum 11 fails, only D1 and D2 are redrawn as 2 and
    // 3, and H2 stays 7.
    row("train30 keeps H2", "train30", {6, 5, 7, 2, 3}, "2000 + 3700 = ?", 5700);
    // The first draw is D 6/5, H 1/1, T2 3, E2 4, and D sums to 11. All four thousands and
    // hundreds digits are redrawn as 2, 3, 1, 1, while T2 and E2 keep 3 and 4.
    row("train80 keeps T2 and E2", "train80", {6, 5, 1, 1, 3, 4, 2, 3, 1, 1},
        "2100 + 3134 = ?", 5234);
    row("train100 units sum 10 fails", "train100",
        {1, 8, 2, 7, 3, 6, 5, 5, 1, 8, 2, 7, 3, 6, 4, 5}, "1234 + 8765 = ?", 9999);
    // D1 = 5 and D2 = 4 are one apart, so they are redrawn as 5 and 3. H2 = 3 stays.
    row("mintrain30 thousands one apart fail", "mintrain30", {5, 4, 3, 5, 3},
        "5000 - 3300 = ?", 1700);
    // D 6/2 passes, but the hundreds 4 and 4 are equal. All four digits are redrawn as 6, 2, 4, 1.
    row("mintrain60 equal hundreds fail", "mintrain60", {6, 2, 4, 4, 6, 2, 4, 1},
        "6400 - 2100 = ?", 4300);
    row("mintrain90 keeps D1 and H1", "mintrain90", {7, 8, 2, 2, 5, 1, 9, 2, 5, 2},
        "7895 - 22 = ?", 7873);
    row("teleen sum 10 fails", "teleen", {5, 5, 5, 3}, "5000 + 3000 = .", 8000);
    row("frmminde equal fails", "frmminde", {4, 4, 7, 5}, "7000 - 5000 = .", 2000);

    // mintrain80 draws H2 before H1, keeps a first draw one hundred apart, but asks two
    // hundreds apart after a redraw.
    row("mintrain80 first draw one apart", "mintrain80", {6, 3, 4, 8, 9}, "6489 - 300 = ?", 6189);
    // H2 5 and H1 5 fail. The redraw 3, 4 is one apart and fails, and 2, 4 passes.
    row("mintrain80 redraw one apart fails", "mintrain80", {6, 5, 5, 8, 9, 3, 4, 2, 4},
        "6489 - 200 = ?", 6289);
    row("mintrain80 redraw two apart passes", "mintrain80", {6, 9, 1, 8, 9, 2, 4},
        "6489 - 200 = ?", 6289);
}

void TestKinds::scriptedDraws()
{
    QFETCH(QString, window);
    QFETCH(QList<int>, digits);
    QFETCH(QString, text);
    QFETCH(int, answer);

    QList<double> values = drawsFor(digits);
    // The last scripted value is taken as the placement and comes back unchanged.
    values.append(0.625); // the placement
    RecordingSource source(values);

    const Draw draw = drawProblem(kindOf(window), source);

    QCOMPARE(draw.problem.displayText, text);
    QCOMPARE(int(draw.problem.answer), answer);
    QCOMPARE(draw.placement, 0.625);
    // Exactly the scripted draws: no extra attempt, none skipped.
    QCOMPARE(source.drawsTaken(), values.size());
    QCOMPARE(source.reseeds(), 1);
}

void TestKinds::reseedsFromTheClockOnceBeforeTheFirstDigit()
{
    // Twelve digits redraw all six once, as in the scriptedDraws row, and the thirteenth value is
    // the placement.
    RecordingSource source(drawsFor({6, 5, 2, 1, 7, 2, 4, 5, 2, 1, 7, 2, 1}));
    const double before = secondsSinceMidnight();
    drawProblem(kindOf(QStringLiteral("train90")), source);

    QCOMPARE(source.log.count(QStringLiteral("reseed")), 1);
    QCOMPARE(source.log.first(), QStringLiteral("reseed"));
    QCOMPARE(source.log.count(QStringLiteral("next")), 13);

    const double reading = source.readings.first();
    QVERIFY(reading >= 0.0 && reading < 86400.0);
    // The reading is the clock's, give or take a midnight in between.
    const double apart = std::fmod(reading - before + 86400.0, 86400.0);
    QVERIFY2(apart < 60.0 || apart > 86400.0 - 60.0, qPrintable(QString::number(apart)));
}

void TestKinds::redrawsWithoutAttemptLimit()
{
    // 500 attempts with every pair summing to 18, then one that passes.
    QList<int> digits;
    // 4000 nines make 500 attempts of 8 digits each. Every pair sums to 18, so each attempt fails.
    for (int i = 0; i < 500 * 8; ++i)
        digits.append(9);
    // Sums are 9, 5, 2 and 8, so this attempt passes and gives 2415 + 7113.
    digits.append({2, 7, 4, 1, 1, 1, 5, 3});
    QList<double> values = drawsFor(digits);
    values.append(0.5);
    ScriptedRandomSource source(values);

    const Draw draw = drawProblem(kindOf(QStringLiteral("train100")), source);

    QCOMPARE(draw.problem.displayText, QStringLiteral("2415 + 7113 = ?"));
    // exhausted() shows that all 4008 digits and the placement were drawn, with no attempt cut
    // short.
    QVERIFY(source.exhausted());
}

// ---- Distributions, from a fixed seed ----

void TestKinds::train30FirstOperandDistribution()
{
    // Each of the 36 pairs D1 + D2 <= 9 is equally likely: D1 = 1 in 8 of them, D1 = 8 in 1.
    const ExerciseKind &kind = kindOf(QStringLiteral("train30"));
    FixedClockSource source;
    const int n = 36000;
    int thousand = 0;
    int eightThousand = 0;
    for (int i = 0; i < n; ++i) {
        // 36000 = 36 × 1000, so each passing pair is expected 1000 times.
        const qint16 first = drawProblem(kind, source).problem.first;
        thousand += first == 1000;
        eightThousand += first == 8000;
    }
    // Expected 8000 and 1000, standard deviations about 79 and 31.
    QVERIFY2(std::abs(thousand - 8000) < 400, qPrintable(QString::number(thousand)));
    QVERIFY2(std::abs(eightThousand - 1000) < 160, qPrintable(QString::number(eightThousand)));
}

void TestKinds::train30PassingPairsAreEquallyLikely()
{
    // Redrawing only D1 and D2 leaves H2 uniform and every passing thousands pair at 1/36.
    const ExerciseKind &kind = kindOf(QStringLiteral("train30"));
    FixedClockSource source;
    const int n = 36000;
    QHash<int, int> pairs;
    std::array<int, 10> hundreds{};
    for (int i = 0; i < n; ++i) {
        const Problem p = drawProblem(kind, source).problem;
        // The key is D1 × 10 + D2, so 6000 + 2500 counts under 62.
        ++pairs[p.first / 1000 * 10 + p.second / 1000];
        ++hundreds[p.second / 100 % 10];
    }
    // Exactly 36 keys shows that every passing pair occurs and no failing pair does.
    QCOMPARE(pairs.size(), 36);
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        QVERIFY2(std::abs(it.value() - 1000) < 200, qPrintable(QString::number(it.key())));
    for (int h = 1; h <= 9; ++h)
        QVERIFY2(std::abs(hundreds[h] - 4000) < 300, qPrintable(QString::number(h)));
}

void TestKinds::mintrain80KeepsNeighbouringHundredsOnlyFromTheFirstDraw()
{
    // Hundreds one apart survive only a first draw: chance 8/81 per call. Always accepting
    // them would give 8/36; never accepting them, 0.
    const ExerciseKind &kind = kindOf(QStringLiteral("mintrain80"));
    FixedClockSource source;
    const int n = 36000;
    int oneApart = 0;
    for (int i = 0; i < n; ++i) {
        const Problem p = drawProblem(kind, source).problem;
        // The second operand has only hundreds, so second / 100 is H2 and the test is H1 - H2 ==
        // 1. Of 81 first-draw pairs, 8 (H2 from 1 to 8) are one apart.
        oneApart += p.first / 100 % 10 - p.second / 100 == 1;
    }
    const double expected = n * 8.0 / 81.0; // about 3556, standard deviation about 57
    QVERIFY2(std::abs(oneApart - expected) < 300, qPrintable(QString::number(oneApart)));
}

// ---- The catalogue ----

void TestKinds::catalogueShape()
{
    const QList<ExerciseKind> &kinds = catalogue();
    // Both the kind count and the distinct-window count are 24, so no window belongs to two kinds.
    QCOMPARE(kinds.size(), 24);

    QSet<forms::FormId> windows;
    for (const ExerciseKind &k : kinds) {
        windows.insert(k.window);
        // The full variant is the train windows, plain the rest.
        const bool full = k.window.name().startsWith(u"train") || k.window.name().startsWith(u"mintrain");
        QCOMPARE(k.variant, full ? Variant::Full : Variant::Plain);
    }
    QCOMPARE(windows.size(), 24);

    // Every kind has one button on the menus, and each menu holds one operation.
    QSet<QString> buttons;
    QSet<forms::FormId> opened;
    int onAdditionMenu = 0;
    for (const menus::MenuTable &menu : menus::menuTables()) {
        for (const menus::ButtonEntry &b : menu.buttons) {
            // The key includes the menu name because a button name such as Cmd30 appears on both
            // menus.
            buttons.insert(menu.name.name() + u'/' + b.name);
            opened.insert(b.opens);
            const ExerciseKind &k = kindOf(b.opens.name());
            const bool adds = k.operation == Operation::Addition;
            QCOMPARE(menu.name, adds ? forms::additionMenu : forms::subtractionMenu);
            onAdditionMenu += adds;
        }
    }
    QCOMPARE(buttons.size(), 24);
    // Buttons open exactly the kinds' windows: none is left out and none is extra.
    QCOMPARE(opened, windows);
    // Twelve of the 24 buttons are additions, leaving twelve subtractions.
    QCOMPARE(onAdditionMenu, 12);
}

void TestKinds::catalogueTexts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("menuWindow");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");

    auto row = [](const char *w, const forms::FormId &m, const char *b, const char *c, const char *t) {
        QTest::newRow(w) << QString::fromLatin1(w) << m.name()
                         << QString::fromLatin1(b) << QString::fromLatin1(c)
                         << QString::fromLatin1(t);
    };
    // Captions are stored with their exact spacing, including trailing blanks, and are compared as
    // such.
    row("teleen", forms::additionMenu, "Cmd40", "D + D", "5000 + 3000");
    row("frmsom10", forms::additionMenu, "Cmd70", "D + H ", "3000 + 500");
    row("train30", forms::additionMenu, "Cmd50", "D + DH ", "6000 + 2500");
    row("train40", forms::additionMenu, "Cmd60", "D + DHT ", "4000 + 2640");
    row("train80", forms::additionMenu, "Cmd80", "DH +DHTE", "2400 + 4569");
    row("train100", forms::additionMenu, "cmd100b", "DHTE + DHTE", "2415 + 3261");
    row("frmminde", forms::subtractionMenu, "Cmd30", "D - D ", "7000 - 5000");
    row("frmminsom100", forms::subtractionMenu, "cmdminE", "D - H", "8000 - 600");
    row("mintrain40", forms::subtractionMenu, "Cmd100", "D - DT", "8000 + 3050");
    row("mintrain50", forms::subtractionMenu, "Command1", "D - DE", "6000 - 2007");
    row("mintrain60", forms::subtractionMenu, "Cmd70", "DH -DH", "6400 - 2100");
    row("mintrain90", forms::subtractionMenu, "Command2", "DHTE - TE", "7895 - 22");
}

void TestKinds::catalogueTexts()
{
    QFETCH(QString, window);
    QFETCH(QString, menuWindow);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);

    const menus::ButtonEntry &b = buttonOf(kindOf(window).window);
    QCOMPARE(menuOf(b).name.name(), menuWindow);
    QCOMPARE(b.name, button);
    QCOMPARE(b.caption, caption);
    QCOMPARE(b.tooltip, tooltip);
    // The drill goes back to the menu it came from.
    const WindowSettings *settings = findWindowSettings(window);
    QVERIFY(settings);
    QCOMPARE(settings->menu.name(), menuWindow);
}

void TestKinds::generationDataMatchesTheCaption()
{
    // Every kind draws exactly the places its caption names, each digit once, thousands first.
    for (const ExerciseKind &k : catalogue()) {
        const CaptionPlaces places = placesFromCaption(buttonOf(k.window).caption);
        QCOMPARE(k.operation, places.op == u'+' ? Operation::Addition : Operation::Subtraction);
        QCOMPARE(k.firstPlaces(), places.first);
        QCOMPARE(k.secondPlaces(), places.second);

        QSet<Digit> expected;
        for (QChar c : places.first)
            expected.insert(Digit(placeIndex(c)));
        for (QChar c : places.second)
            expected.insert(Digit(4 + placeIndex(c)));
        const QSet<Digit> drawn(k.drawOrder.cbegin(), k.drawOrder.cend());
        // Equal set and list sizes mean drawOrder names no digit twice.
        QVERIFY2(drawn == expected && drawn.size() == k.drawOrder.size(), qPrintable(k.window.name()));
        QCOMPARE(k.drawOrder.first(), Digit::D1);

        for (Digit d : k.redrawnSet)
            QVERIFY2(drawn.contains(d), qPrintable(k.window.name()));
        // Both rule lists, first-draw and after-redraw, may compare only digits that a failure
        // redraws.
        for (const auto *list : {&k.rule.firstDraw, &k.rule.afterRedraw}) {
            for (const Condition &c : *list) {
                QVERIFY2(k.redrawnSet.contains(c.left) && k.redrawnSet.contains(c.right),
                         qPrintable(k.window.name()));
                // Additions test sums, subtractions differences.
                QCOMPARE(c.test, k.operation == Operation::Addition
                                     ? Condition::Test::SumAtMost
                                     : Condition::Test::ExceedsByAtLeast);
            }
        }
    }
}

void TestKinds::fallTimerSwitch()
{
    QSet<forms::FormId> leaveTimer;
    for (const ExerciseKind &k : catalogue()) {
        // Every other kind switches the fall timer on, so this collects the kinds that leave it
        // alone.
        if (!k.switchesFallTimerOn)
            leaveTimer.insert(k.window);
    }
    QCOMPARE(leaveTimer, (QSet<forms::FormId>{forms::train40, forms::mintrain90, forms::mintrain100}));
}

void TestKinds::lookups()
{
    const ExerciseKind *k = findByWindow(u"train90");
    QVERIFY(k);
    QCOMPARE(buttonOf(k->window).name, QStringLiteral("cmd90b"));
    // Lookup is by whole name: the prefix "train" and the empty name both find nothing.
    QVERIFY(!findByWindow(u"train"));
    QVERIFY(!findByWindow(u""));

    // Both menus have a Cmd30; the menu decides.
    QCOMPARE(menuOf(buttonOf(forms::frmde)).name, forms::additionMenu);
    QCOMPARE(buttonOf(forms::frmde).name, QStringLiteral("Cmd30"));
    QCOMPARE(menuOf(buttonOf(forms::frmminde)).name, forms::subtractionMenu);
    QCOMPARE(buttonOf(forms::frmminde).name, QStringLiteral("Cmd30"));
    QCOMPARE(buttonOf(forms::mintrain100).name, QStringLiteral("Cmd20"));
    QVERIFY(!hasButton(forms::additionMenu, QStringLiteral("cmdminE")));
    QVERIFY(!hasButton(forms::subtractionMenu, QStringLiteral("Cmdeinde")));

    for (const ExerciseKind &kind : catalogue()) {
        // findByWindow must return the catalogue's own element, not a copy, since addresses are
        // compared.
        QCOMPARE(findByWindow(kind.window.name()), &kind);
        QCOMPARE(buttonOf(kind.window).opens, kind.window);
    }
}

// ---- The random source ----

void TestKinds::randomSourceRange()
{
    RandomSource source;
    source.reseed(12345.678);
    double sum = 0.0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const double r = source.next();
        QVERIFY(r >= 0.0 && r < 1.0);
        sum += r;
    }
    // The standard deviation of the mean of 100000 uniform draws is about 0.0009, so 0.01 is a
    // wide margin.
    QVERIFY(std::abs(sum / n - 0.5) < 0.01);
}

void TestKinds::reseedWithSameReadingDoesNotRepeat()
{
    // Two problems within one clock tick must not be the same draws.
    RandomSource source;
    QList<double> firstRun;
    QList<double> secondRun;
    source.reseed(3600.5);
    for (int i = 0; i < 8; ++i)
        firstRun.append(source.next());
    source.reseed(3600.5);
    for (int i = 0; i < 8; ++i)
        secondRun.append(source.next());
    QVERIFY(firstRun != secondRun);
    // Comparing the first draws separately rules out runs that differ only later.
    QVERIFY(firstRun.first() != secondRun.first());
}

void TestKinds::drawDigit_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("digit");
    QTest::newRow("0") << 0.0 << 1;
    // 1/9 is about 0.1111, so 0.111 and 0.112 fall on either side of the first boundary.
    QTest::newRow("just below 1/9") << 0.111 << 1;
    QTest::newRow("just above 1/9") << 0.112 << 2;
    QTest::newRow("middle") << 0.5 << 5;
    QTest::newRow("just below 8/9") << 0.888 << 8;
    QTest::newRow("just above 8/9") << 0.889 << 9;
    // The largest double below 1 must still give 9, never 10.
    QTest::newRow("largest below 1") << std::nextafter(1.0, 0.0) << 9;
}

void TestKinds::drawDigit()
{
    QFETCH(double, r);
    QFETCH(int, digit);
    ScriptedRandomSource source({r});
    // The leading :: selects the free drawDigit, which this member slot of the same name would
    // otherwise hide.
    QCOMPARE(::drawDigit(source), digit);
}

void TestKinds::drawDigitIsUniform()
{
    RandomSource source;
    source.reseed(100.0);
    std::array<int, 10> counts{};
    for (int i = 0; i < 90000; ++i)
        ++counts[::drawDigit(source)];
    // Index 0 is counted too, to show that 0 is never drawn. Each of 1 to 9 expects 10000, with a
    // standard deviation of about 94.
    QCOMPARE(counts[0], 0);
    for (int d = 1; d <= 9; ++d)
        QVERIFY2(std::abs(counts[d] - 10000) < 500, qPrintable(QString::number(d)));
}

// Runs the tests with no GUI. The moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_GUILESS_MAIN(TestKinds)
#include "test_kinds.moc"
