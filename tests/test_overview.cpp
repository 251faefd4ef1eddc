/*
 * Tests the teacher's overview from end to end: reading pupils' record files from a folder into an
 * Overview, summarising each kind's drills, deciding who needs help and why, and rendering the
 * terminal text, HTML page, CSV and menu window. The helpers in the anonymous namespace write
 * files and build a seeded class whose drills carry planted place-value slips. ClassGenerator
 * simulates a whole school year of drills with planted behaviours; classOn and reasonsOn cut such
 * a class at a day and ask whoNeedsHelp for each child's reasons. readPage parses the generated
 * HTML as XML into what a reader sees, so the tests can compare section names, class-table rows
 * and chart point counts. Each test slot builds its own input, in a QTemporaryDir or in memory,
 * and compares against fixed expected values.
 */
#include "app/kindorder.h"
#include "app/teacheroverview.h"
#include "record/csv.h"
#include "overview/overviewclass.h"
#include "record/login.h"
#include "overview/overview.h"
#include "overview/overviewread.h"
#include "overview/overviewmisses.h"
#include "overview/overviewslip.h"
#include "overview/overviewcsv.h"
#include "overview/overviewpage.h"
#include "overview/overviewtext.h"
#include "record/recordfile.h"

#include <QDialog>
#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QXmlStreamReader>

#include <memory>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The record header plus its newline, put in front of nearly every file the tests write so the
// reader takes the file as a child's record; classTableAndCharts leaves it off on purpose for
// files whose login ends in '!'.
const QByteArray headerLine = QByteArray(record::header) + '\n';

// The day every test reads and draws on: the record never asks the clock.
const QDate today(2026, 12, 1);

// A fixed first drill moment for records built in memory; later drills add whole days to it, so
// beginAndNowShowTheChange's drills fall on 2, 3, 4 March and so on.
const QDateTime firstMoment(QDate(2026, 3, 2), QTime(9, 15));

// Returns an empty array when the file cannot be opened, so a missing fixture shows up as a failed
// comparison rather than a crash.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens and every byte is written; callers wrap it in QVERIFY so a short
// write stops the test at once.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A class of 26 whose drills tell what went wrong: every child now and then lets a problem
// fall, types a guess or mistypes one digit, everyone lets more fall at "D - DT", and the
// planted children make their slip at their kind in most drills.
struct PlantedSlip
{
    // The login of the planted child, the caption of the kind the slip belongs to, and the slip
    // that plantedAnswer turns into typed answers.
    QString login;
    QString kind;
    overview::Slip slip;
};

// Built once as a function-local static; three entries, one per kind and slip, matched on both
// login and caption by classWithPlantedSlips and plantedSlipsAreNamedAndNoOthers.
const QList<PlantedSlip> &plantedSlips()
{
    static const QList<PlantedSlip> planted{
        {QStringLiteral("kind03"), QStringLiteral("D + T"), overview::Slip::DigitMoved},
        {QStringLiteral("kind11"), QStringLiteral("D - DT"), overview::Slip::OperationSwapped},
        {QStringLiteral("kind19"), QStringLiteral("DHTE - TE"), overview::Slip::UnitsTensSwapped}};
    return planted;
}

// Draws a random sum shaped like the kind's caption; the caption decides the branch, and any
// caption other than the first two falls into the last one.
record::MissedSum drawSum(const QString &kind, QRandomGenerator &random)
{
    // bounded's upper bound is exclusive, hence high + 1: digit(1, 8) yields 1 to 8 inclusive.
    const auto digit = [&](int low, int high) { return int(random.bounded(low, high + 1)); };
    record::MissedSum sum;
    if (kind == u"D + T") {
        // "D + T": whole thousands 1000 to 8000 plus whole tens 10 to 90, for example 4000 + 30.
        sum.first = digit(1, 8) * 1000;
        sum.second = digit(1, 9) * 10;
    } else if (kind == u"D - DT") {
        sum.subtraction = true;
        sum.first = digit(3, 9) * 1000;
        // The subtrahend's thousands run from 1 to two below the minuend's, so the answer stays
        // positive: with first 3000 the only choice is 1000 plus tens, giving answers 1910 to
        // 1990.
        sum.second = digit(1, sum.first / 1000 - 2) * 1000 + digit(1, 9) * 10;
    } else {
        // Units and tens of the answer differ, so that turning them round shows.
        sum.subtraction = true;
        // Redraws until the answer's units and tens differ: 4047 - 35 = 4012 (units 2, tens 1) is
        // kept, while 4055 - 22 = 4033 is drawn again.
        do {
            sum.first = digit(1000, 9999);
            sum.second = digit(10, 99);
        } while (sum.answer() % 10 == sum.answer() / 10 % 10);
    }
    return sum;
}

// Turns the right sum into the answer a child with the given slip would type, so the reader has a
// pattern to find.
QString plantedAnswer(overview::Slip slip, const record::MissedSum &sum)
{
    switch (slip) {
    // The tens taken for hundreds: 4000 + 30 becomes 4000 + 300, typed as 4300.
    case overview::Slip::DigitMoved: return QString::number(sum.first + sum.second * 10);
    // Added instead of subtracted: 5000 - 2030 is typed as 7030.
    case overview::Slip::OperationSwapped: return QString::number(sum.first + sum.second);
    default: break;
    }
    const int answer = sum.answer();
    // Every other slip, in practice UnitsTensSwapped, swaps the units and tens of the right answer
    // and keeps the hundreds and up: 4012 becomes 4000 + 2 * 10 + 1 = 4021.
    return QString::number(answer - answer % 100 + answer % 10 * 10 + answer / 10 % 10);
}

// A wrong answer anyone types now and then: a guess of the answer's length, or the answer with
// one digit mistyped.
QString slipOfTheFinger(const record::MissedSum &sum, bool guess, QRandomGenerator &random)
{
    // Starts from the right answer so the wrong one has the same number of digits.
    QString typed = QString::number(sum.answer());
    do {
        if (guess) {
            // A guess: every digit random, then the first forced to 1..9 so the guess never starts
            // with a zero.
            for (QChar &c : typed)
                c = QChar(u'0' + int(random.bounded(10)));
            typed[0] = QChar(u'1' + int(random.bounded(9)));
        } else {
            // A mistype: one random position replaced by a random digit, such as 4030 becoming
            // 4080.
            typed[random.bounded(int(typed.size()))] = QChar(u'0' + int(random.bounded(10)));
        }
    } while (typed == QString::number(sum.answer()) || typed.startsWith(u'0'));
    return typed;
}

// Builds one drill of a kind with random ordinary misses for everybody, three extra empty falls at
// "D - DT" for every child, and, for a planted child, two or three undone answers showing the
// planted slip.
overview::DrillResult plantedDrill(const QDateTime &when, const QString &kind, std::optional<overview::Slip> planted,
                                 QRandomGenerator &random)
{
    QList<record::MissedSum> misses;
    const auto add = [&](record::Miss miss, const QString &typed = QString()) {
        record::MissedSum sum = drawSum(kind, random);
        sum.miss = miss;
        // An empty fall carries nothing typed; any other miss takes the given text, or "1" when
        // none is given, which is what a half-typed fall gets here.
        sum.typed = miss == record::Miss::FellEmpty ? QString() : typed.isEmpty() ? QStringLiteral("1") : typed;
        misses << sum;
        return sum;
    };
    // About three drills in ten get one empty fall and two in ten one fall while typing.
    if (random.bounded(10) < 3)
        add(record::Miss::FellEmpty);
    if (random.bounded(10) < 2)
        add(record::Miss::FellTyping);
    // Every child gets three more empty falls at "D - DT", which is what makes classTrips name
    // that kind and only that kind.
    for (int i = kind == u"D - DT" ? 3 : 0; i > 0; --i)
        add(record::Miss::FellEmpty);
    // The guess comes about two drills in ten and the one-digit mistype about one in ten, each
    // randomly marked wrong or undone.
    for (const bool guess : {true, false}) {
        if (random.bounded(10) < (guess ? 2 : 1)) {
            record::MissedSum sum = drawSum(kind, random);
            sum.miss = random.bounded(2) ? record::Miss::FellWrong : record::Miss::Undone;
            sum.typed = slipOfTheFinger(sum, guess, random);
            misses << sum;
        }
    }
    // Only a planted child's drills reach this loop; planted is dereferenced only when it holds a
    // slip.
    for (int i = planted ? int(random.bounded(2, 4)) : 0; i > 0; --i) {
        record::MissedSum sum = drawSum(kind, random);
        sum.miss = record::Miss::Undone;
        sum.typed = plantedAnswer(*planted, sum);
        misses << sum;
    }
    // The misses go through the writer and back through the parser, so the drill carries exactly
    // what reading the column from a file would give.
    const std::optional<record::DrillMisses> told = record::parseMissesColumn(record::missesColumn(misses));
    // The count of right answers is drawn from 9 to 15 and plays no part in the slip tests.
    return overview::DrillResult{when, int(random.bounded(9, 16)), told};
}

// Seed 38 keeps the class and every drawn sum the same on each run, so the expected slips and
// class trips hold every time.
overview::Overview classWithPlantedSlips()
{
    QRandomGenerator random(38);
    overview::Overview overview;
    for (int c = 1; c <= 26; ++c) {
        overview::ChildRecord child;
        // Logins and names kind01 to kind26, padded to two digits with '0'.
        child.login = child.name = QStringLiteral("kind%1").arg(c, 2, 10, QChar(u'0'));
        for (const QString caption : {QStringLiteral("D + T"), QStringLiteral("D - DT"), QStringLiteral("DHTE - TE")}) {
            std::optional<overview::Slip> planted;
            for (const PlantedSlip &p : plantedSlips())
                if (p.login == child.login && p.kind == caption)
                    planted = p.slip;
            overview::KindRecord kind;
            kind.caption = caption;
            // Twelve weekly drills per kind from 7 September 2026, shifted by c % 5 days: child 3
            // starts on 10 September; the last drill falls by 27 November, before the fixed day of
            // 1 December.
            for (int drill = 0; drill < 12; ++drill)
                kind.history << plantedDrill(QDateTime(QDate(2026, 9, 7).addDays(drill * 7 + c % 5), QTime(10, 0)),
                                             caption, planted, random);
            // summarise runs after the whole history is in place, since the kind's totals and last
            // drill come from it.
            overview::summarise(kind);
            child.kinds << kind;
            // Keeps the latest last-drill date over the child's kinds.
            child.lastEver = std::max(child.lastEver, kind.lastWhen.date());
        }
        overview.children << child;
    }
    // kindBase gives each kind in kindOrder its own index as base, as no extra-time kinds are
    // present here.
    overview.kindOrder = {QStringLiteral("D + T"), QStringLiteral("D - DT"), QStringLiteral("DHTE - TE")};
    overview.kindBase = {0, 1, 2};
    return overview;
}

} // namespace

// A class over a school year, made by the tests' own seeded generator: ordinary children who
// practise a few times a week at a level of their own with day-to-day noise, and planted
// children a teacher must find. Each child says what it is, so a test knows who must and who
// must not be listed.
enum class Planted { Flat, Improving, Weak, Falls, Stops, Never, Monthly, ExtraTime };

// One generated child: which planted behaviour it follows and the record practise builds for it.
struct PlantedChild
{
    Planted kind = Planted::Flat;
    overview::ChildRecord record;
};

// Simulates a class's drills day by day with a seeded std::mt19937; makeClass must run before
// fallDay or stopDay, as they read the start date it sets.
class ClassGenerator
{
public:
    // The same seed and noise always give the same class, so a failing seed can be rerun.
    ClassGenerator(quint32 seed, int noise) : m_random(seed), m_noise(noise) {}

    // The first school year starts on 1 September of firstYear; drills run to 15 September of
    // the next, with July and August free.
    QList<PlantedChild> makeClass(int firstYear, int children)
    {
        // The drills run from 1 September of the first year to 15 September of the next, so the
        // second school year's first weeks are in it.
        m_first = QDate(firstYear, 9, 1);
        m_last = QDate(firstYear + 1, 9, 15);
        // The first ten children take these behaviours in order, kind00 and kind01 weak and so on;
        // every child after them is Flat.
        const QList<Planted> planted{Planted::Weak,  Planted::Weak,  Planted::Falls,   Planted::Falls,
                                     Planted::Stops, Planted::Never, Planted::Monthly, Planted::ExtraTime,
                                     Planted::Improving, Planted::Improving};
        QList<PlantedChild> result;
        for (int i = 0; i < children; ++i) {
            PlantedChild child;
            child.kind = i < planted.size() ? planted.at(i) : Planted::Flat;
            // Logins start at kind00, unlike classWithPlantedSlips, which starts at kind01.
            child.record.login = child.record.name = QStringLiteral("kind%1").arg(i, 2, 10, QLatin1Char('0'));
            practise(child);
            result << child;
        }
        return result;
    }

    // The christmas holiday after which a falling child falls.
    QDate fallDay() const { return QDate(m_first.year() + 1, 1, 5); }
    // A Stops child drills on no day after 10 March of the second calendar year, which covers the
    // rest of the generated span.
    QDate stopDay() const { return QDate(m_first.year() + 1, 3, 10); }

private:
    // Both ends are inclusive, as std::uniform_int_distribution draws from the closed range.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }

    // Monday to Friday (Qt numbers Monday 1), outside July and August.
    static bool schoolDay(const QDate &day)
    {
        return day.dayOfWeek() <= 5 && day.month() != 7 && day.month() != 8;
    }

    void practise(PlantedChild &child)
    {
        const QStringList captions = kindCaptionsInMenuOrder();
        // Three to five kinds each, from the first twelve: most kinds are done by several.
        QList<int> kinds;
        // Picks distinct kind indices from 0 to 11 until the list holds three to five; duplicates
        // are drawn again and not added.
        while (kinds.size() < between(3, 5))
            if (const int kind = between(0, 11); !kinds.contains(kind))
                kinds << kind;
        QHash<int, double> level;
        for (const int kind : std::as_const(kinds))
            level[kind] = child.kind == Planted::Weak ? between(3, 5) : between(15, 24);
        // The never-practising child returns before any drill, so its record keeps no kinds at
        // all.
        if (child.kind == Planted::Never)
            return;
        // A child who falls practises often enough for the fall to show in the two weeks after
        // the holiday: a fall seen in one drill is a bad day.
        const double perWeek = child.kind == Planted::Falls ? between(35, 45) / 10.0 : between(20, 40) / 10.0;
        QHash<int, QList<overview::DrillResult>> history;
        // Each child starts zero to three days after 1 September, so the children's first drills
        // differ.
        const QDate start = m_first.addDays(between(0, 3));
        for (QDate day = start; day <= m_last; day = day.addDays(1)) {
            // Holidays and weekends are skipped, and so is every day of the Stops child after its
            // stop day in that year.
            if (!schoolDay(day) || (child.kind == Planted::Stops && day > stopDay() && day.year() == stopDay().year()))
                continue;
            // Every child but the monthly one starts each school year with a drill.
            const bool firstDay = day == start || day == QDate(m_first.year() + 1, 9, 1);
            // The monthly child drills only on the first Tuesday of a month (day 1 to 7, a
            // Tuesday) and gets no forced first day; others drill on a first day or by chance.
            if (child.kind == Planted::Monthly ? day.day() > 7 || day.dayOfWeek() != 2 : !firstDay && !chance(perWeek / 5))
                continue;
            // Each drill picks one of the child's kinds at random.
            const int kind = kinds.at(between(0, int(kinds.size()) - 1));
            double now = level.value(kind);
            // From 5 January the falling child drills at two thirds of its level, 21 becoming 14;
            // the stored level is left as it was.
            if (child.kind == Planted::Falls && day >= fallDay())
                now = now * 2 / 3;
            // The improving child's level rises by 0.15 per drill up to 40, after the drill's own
            // count has been taken from the old level.
            if (child.kind == Planted::Improving)
                level[kind] = std::min(now + 0.15, 40.0);
            // The count is the rounded level plus uniform noise from -noise to +noise, and never
            // below zero.
            const int count = std::max(0, int(std::lround(now)) + between(-m_noise, m_noise));
            history[kind] << overview::DrillResult{QDateTime(day, QTime(9, between(0, 59))), count};
        }
        // Only kinds that got drills become kind records, so a kind the child never drew leaves no
        // empty kind behind.
        for (const int kind : std::as_const(kinds)) {
            if (history.value(kind).isEmpty())
                continue;
            overview::KindRecord record;
            // The extra-time child's captions go through paceCaption with a 121 second drill and a
            // 50 percent fall, making every kind of hers an extra-time kind.
            record.caption = child.kind == Planted::ExtraTime
                                 ? overview::paceCaption(captions.at(kind), 121, 50)
                                 : captions.at(kind);
            record.history = history.value(kind);
            overview::summarise(record);
            child.record.kinds << record;
            child.record.lastEver = std::max(child.record.lastEver, record.lastWhen.date());
        }
    }

    std::mt19937 m_random;
    // The default of 2 is always overwritten by the constructor.
    int m_noise = 2;
    // Set by makeClass; invalid until it runs.
    QDate m_first;
    QDate m_last;
};

// The class as the teacher's menu reads it on a day: the drills up to that day, the menu's
// default period.
overview::Overview classOn(const QList<PlantedChild> &children, const QDate &day)
{
    overview::Overview overview;
    overview.kindOrder = kindCaptionsInMenuOrder();
    // Each menu kind is its own base, by its index in kindOrder.
    for (qsizetype i = 0; i < overview.kindOrder.size(); ++i)
        overview.kindBase << i;
    for (const PlantedChild &planted : children) {
        overview::ChildRecord child = planted.record;
        // lastEver is recomputed from the cut histories, since the generated one may lie after the
        // day.
        child.lastEver = QDate();
        for (overview::KindRecord &kind : child.kinds) {
            // Drills dated after the day go, and summarise runs again so the kind's totals match
            // what remains.
            kind.history.removeIf([&](const overview::DrillResult &drill) { return drill.when.date() > day; });
            overview::summarise(kind);
            if (!kind.history.isEmpty())
                child.lastEver = std::max(child.lastEver, kind.lastWhen.date());
        }
        // Kinds left without drills are dropped, so a child who began a kind later does not show
        // it yet.
        child.kinds.removeIf([](const overview::KindRecord &kind) { return kind.drills == 0; });
        for (const overview::KindRecord &kind : child.kinds)
            if (const qsizetype at = overview.kindOrder.indexOf(kind.caption); at < 0) {
                // An extra-time caption missing from kindOrder is appended with the base of the
                // caption before " (": "D + D (extra tijd: 121 s, val 50 %)" gets the index of "D
                // + D".
                overview.kindBase << overview.kindOrder.indexOf(kind.caption.section(QStringLiteral(" ("), 0, 0));
                overview.kindOrder << kind.caption;
            }
        overview.children << child;
    }
    // The result is limited to the period the menu uses by default on that day.
    return overview::limitedTo(overview, overview::defaultPeriod(day));
}

// The reasons of every child of the class on that day, by login.
QHash<QString, QString> reasonsOn(const QList<PlantedChild> &children, const QDate &day)
{
    const overview::Overview overview = classOn(children, day);
    QHash<QString, QString> reasons;
    // helpee.child is an index into the overview's children, which gives the login.
    for (const overview::Helpee &helpee : overview::whoNeedsHelp(overview, day))
        reasons.insert(overview.children.at(helpee.child).login, helpee.reasons.join(QStringLiteral("; ")));
    return reasons;
}

// The page as a reader sees it: the sections' names, the class table's rows, the charts.
struct Page
{
    // One entry per child section (class "leerling"), holding the text of its first h2.
    QStringList sections;
    // Only rows of the first table body found in a section before any child section.
    QStringList classRows;  // "name | cell | ... | last date"
    QList<int> chartPoints; // per chart, its points (one a day)
    // Counted over the whole page; each chart is expected to have one.
    int polylines = 0;
    int scripts = 0;
    // Every src or href value not starting with '#'; tests expect none.
    QStringList externals;
    // The XML reader's error text; empty when the page parsed as well-formed XML.
    QString error;
};

// Walks the page with QXmlStreamReader, so the page must be well-formed XML; openElements is the
// stack of open elements that says where each piece of text stands.
Page readPage(const QByteArray &html)
{
    Page page;
    QXmlStreamReader xml(html);
    QStringList row;
    QString element;
    QStringList openElements;
    bool inClassBody = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            const QXmlStreamAttributes attributes = xml.attributes();
            openElements << name;
            const QString cls = attributes.value(QStringLiteral("class")).toString();
            // The comparison's bool adds one for each script element.
            page.scripts += name == u"script";
            // A link inside the page (the charts' shared raster) is no outside link.
            for (const char *link : {"src", "href"})
                if (attributes.hasAttribute(QString::fromLatin1(link))
                    && !attributes.value(QString::fromLatin1(link)).startsWith(u'#'))
                    page.externals << attributes.value(QString::fromLatin1(link)).toString();
            // A chart starts as an svg of class "verloop" with no points yet.
            if (name == u"svg" && cls == u"verloop")
                page.chartPoints << 0;
            // A polyline gives the latest chart its number of space-separated points, one per
            // drawn day.
            if (name == u"polyline") {
                ++page.polylines;
                const QString points = attributes.value(QStringLiteral("points")).toString();
                page.chartPoints.last() = int(points.split(u' ', Qt::SkipEmptyParts).size());
            }
            // Only a class-less tbody inside a section, met before any child section, is the class
            // table; later tables in children's sections are not collected.
            if (name == u"tbody" && openElements.size() >= 2)
                inClassBody = openElements.contains(QStringLiteral("section")) && cls.isEmpty()
                              && page.sections.isEmpty();
            if (name == u"tr")
                row.clear();
            // A child section adds an empty name that its first h2 text fills in.
            if (name == u"section" && cls == u"leerling")
                page.sections << QString();
        } else if (xml.isEndElement()) {
            // The element is popped from the stack as it ends, so the stack mirrors the page's
            // nesting.
            const QString name = openElements.takeLast();
            // At the end of a row in the class table its cells are joined with " | ", the form the
            // expected rows use.
            if (name == u"tr" && inClassBody)
                page.classRows << row.join(QStringLiteral(" | "));
            if (name == u"tbody")
                inClassBody = false;
        } else if (xml.isCharacters() && !xml.isWhitespace() && !openElements.isEmpty()) {
            const QString &where = openElements.last();
            // Only text directly inside a td or th becomes a cell, so a nested element's text does
            // not.
            if (inClassBody && (where == u"td" || where == u"th"))
                row << xml.text().toString();
            // Only the first h2 text of a section names it, as a filled name is never overwritten.
            if (where == u"h2" && !page.sections.isEmpty() && page.sections.last().isEmpty())
                page.sections.last() = xml.text().toString();
        }
    }
    if (xml.hasError())
        page.error = xml.errorString();
    return page;
}


// Each private slot is a test; a slot ending in _data supplies rows to the slot of the same name
// without it, wherever in the class it stands.
class TestOverview : public QObject
{
    Q_OBJECT

private slots:
    // A file name is the pupil's own text: its control characters never reach the teacher's
    // terminal through the overview's warnings (a planted entry, a file with damaged lines).
    void overviewWarningsPrintNoControlCharacters()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        // A fifo is not a plain file, so it is flagged with its name printed in a warning; mkfifo
        // returns 0 on success.
        QVERIFY(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("a\x1b[2Jb@pc.csv"))).constData(), 0666) == 0);
        // Each of these files has the header and one damaged line, so its name appears in the
        // warning about skipped lines.
        QVERIFY(writeFile(folder.filePath(QStringLiteral("c\rd\x07@pc.csv")), headerLine + "kapot\n"));
        // U+009B is a C1 control character, in the Other_Control category the check below rejects.
        QVERIFY(writeFile(folder.filePath(QStringLiteral("e\nf\u009b@pc.csv")), headerLine + "kapot\n"));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // Output and warnings go to two string-backed streams so the test can read what the
        // teacher's terminal would get.
        overview::printOverview(folder.path(), QString(), outStream, errStream, kindCaptionsInMenuOrder(), today);
        // The warning stream is flushed so its buffered text reaches err before it is checked.
        errStream.flush();
        // The damaged files and the fifo must give some warning, otherwise the loop below would
        // check nothing.
        QVERIFY(!err.isEmpty());
        // Every character of the warnings must be a newline or neither a control nor a format
        // character; the failure message shows the code point in hex and the text HTML-escaped so
        // it prints nothing raw itself.
        for (const QChar c : std::as_const(err))
            QVERIFY2(c == u'\n' || (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format),
                     qPrintable(QStringLiteral("U+%1 in: %2").arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(err.toHtmlEscaped())));
    }

    void overviewMatchesTheStoredTable()
    {
        // QFINDTESTDATA looks the fixture up near the source or the binary and gives an empty
        // string when it is not found.
        const QString folder = QFINDTESTDATA("fixtures/record/map");
        QVERIFY(!folder.isEmpty());
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // An exit code of 0 means the overview was printed.
        QCOMPARE(overview::printOverview(folder, QString(), outStream, errStream, kindCaptionsInMenuOrder(), today), 0);
        const QString expected = QString::fromUtf8(readAll(QFINDTESTDATA("fixtures/record/overview.txt")));
        // The stored text holds the marker "@MAP@" where the folder's path goes, as that path
        // differs between machines.
        QCOMPARE(out, QString(expected).replace(QStringLiteral("@MAP@"), folder));
        // The warnings must match the stored warning file byte for byte as text.
        QCOMPARE(err, QString::fromUtf8(readAll(QFINDTESTDATA("fixtures/record/overview-warning.txt"))));
    }

    void overviewOfAMissingFolderSaysSo()
    {
        QTemporaryDir dir;
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const QString missing = dir.filePath(QStringLiteral("nergens"));
        // A missing folder gives exit code 1, nothing on standard output and one warning line that
        // names the path.
        QCOMPARE(overview::printOverview(missing, QString(), outStream, errStream, kindCaptionsInMenuOrder(), today), 1);
        QCOMPARE(out, QString());
        QCOMPARE(err.count(u'\n'), 1);
        QVERIFY(err.contains(missing));
    }

    // Lines belong to the file's owner, whatever its name says; a name that is not its owner's
    // and anything that is not a plain file are told; one child's files on two computers are one.
    void overviewBelievesOwnersNotNames()
    {
        // Changing a file's owner to another user needs root, so the test is skipped otherwise.
        if (geteuid() != 0)
            QSKIP("giving files to other users needs the superuser");
        QTemporaryDir dir;
        const QDir folder(dir.path());
        // One valid drill line; each file gets it as many times as its lines field says.
        const QByteArray line = "2026-03-02;09:00:00;pc;D + D;7;Dat gaat al aardig\n";
        // Name, owner uid and number of lines; the test expects uid 65534 to be named nobody and
        // uid 1 daemon on the host.
        const struct { const char *name; uid_t owner; int lines; } files[] = {
            {"nobody@pc1.csv", 65534, 2}, {"nobody@pc2~00ab.csv", 65534, 1}, {"daemon.csv", 1, 1},
            {"bin@pc1.csv", 65534, 1}};
        for (const auto &file : files) {
            QByteArray data = headerLine;
            for (int i = 0; i < file.lines; ++i)
                data += line;
            const QString path = folder.filePath(QString::fromLatin1(file.name));
            QVERIFY(writeFile(path, data));
            // Both owner and group are set to the uid; chown returns 0 on success.
            QVERIFY(::chown(QFile::encodeName(path).constData(), file.owner, file.owner) == 0);
        }
        QVERIFY(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("sys@pc1.csv"))).constData(), 0666) == 0);
        // The symbolic link bin.csv points at daemon.csv and belongs to root; daemon's single
        // drill shows that its line is not read a second time through the link.
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("daemon.csv")), folder.filePath(QStringLiteral("bin.csv"))));

        const std::optional<overview::Overview> overview = overview::readOverview(folder.path(), kindCaptionsInMenuOrder(), today);
        QVERIFY(overview);
        // Files have different owners here, so the reader keeps owners rather than names.
        QVERIFY(overview->ownersKept);
        QCOMPARE(overview->children.size(), 2);
        // Children come in login order, daemon before nobody.
        QCOMPARE(overview->children.at(0).name, QStringLiteral("daemon"));
        QCOMPARE(overview->children.at(0).kinds.first().drills, 1);
        QCOMPARE(overview->children.at(1).name, QStringLiteral("nobody"));
        QCOMPARE(overview->children.at(1).kinds.first().drills, 4);
        QStringList flagged;
        for (const overview::FlaggedFile &file : overview->flagged)
            flagged << file.fileName + u':' + file.owner;
        // The flagged files in name order, each with the owner the reader found.
        QCOMPARE(flagged, (QStringList{"bin.csv:root", "bin@pc1.csv:nobody", "sys@pc1.csv:root"}));
        QVERIFY(overview->flagged.at(1).reason.contains(QLatin1String("heet naar bin maar is van nobody")));
        // One warning for each flagged file.
        QCOMPARE(overview::flagWarnings(*overview).size(), 3);
    }


    // A line is a drill only at a moment a clock can show; later versions' extra columns
    // are read past.
    void clockMomentsAreChecked_data()
    {
        // A line's columns are date;time;computer;kind;count;text, optionally followed by more.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain") << QByteArray("2026-03-02;09:00:00;pc;D + D;7;x") << true;
        // The time must be HH:MM:SS from 00:00:00 to 23:59:59; 24:00:00, minute 60, second 60 and
        // a signed hour are all rejected.
        QTest::newRow("last second of a day") << QByteArray("2026-03-02;23:59:59;pc;D + D;7;x") << true;
        QTest::newRow("midnight") << QByteArray("2026-03-02;00:00:00;pc;D + D;7;x") << true;
        QTest::newRow("25:61:61") << QByteArray("2026-03-02;25:61:61;pc;D + D;7;x") << false;
        QTest::newRow("24:00:00") << QByteArray("2026-03-02;24:00:00;pc;D + D;7;x") << false;
        QTest::newRow("minute 60") << QByteArray("2026-03-02;09:60:00;pc;D + D;7;x") << false;
        QTest::newRow("second 60") << QByteArray("2026-03-02;09:00:60;pc;D + D;7;x") << false;
        QTest::newRow("signed hour") << QByteArray("2026-03-02;+9:00:00;pc;D + D;7;x") << false;
        // The date must exist: 29 February counts only in a leap year such as 2024.
        QTest::newRow("29 February of a leap year") << QByteArray("2024-02-29;09:00:00;pc;D + D;7;x") << true;
        QTest::newRow("29 February otherwise") << QByteArray("2026-02-29;09:00:00;pc;D + D;7;x") << false;
        QTest::newRow("month 13") << QByteArray("2026-13-01;09:00:00;pc;D + D;7;x") << false;
        QTest::newRow("day 0") << QByteArray("2026-03-00;09:00:00;pc;D + D;7;x") << false;
        // Two more columns, as later versions write, are read past; a line with only five columns
        // has no text column and is rejected.
        QTest::newRow("two more columns") << QByteArray("2026-03-02;09:00:00;pc;D + D;7;x;90;75") << true;
        QTest::newRow("five columns") << QByteArray("2026-03-02;09:00:00;pc;D + D;7") << false;
    }

    void clockMomentsAreChecked()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        // One file with the header and the one line of the row.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")), headerLine + line + '\n'));
        const std::optional<overview::Overview> overview = overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today);
        QVERIFY(overview);
        // The file has a header, so its child is there even when its only line is rejected.
        QCOMPARE(overview->children.size(), 1);
        QCOMPARE(overview->children.first().kinds.size(), kept ? 1 : 0);
        // A rejected line leaves exactly one entry in skipped and no kind for the child.
        QCOMPARE(overview->skipped.size(), kept ? 0 : 1);
    }

    // The byte budget holds inside a line: a line that runs past it is not read to its end,
    // so what follows it is never reached.
    void byteBudgetHoldsInsideALine()
    {
        QTemporaryDir dir;
        const QByteArray good = "2026-03-02;09:00:00;pc;D + D;7;x\n";
        // The file holds the header, a good line, a line of 3000 'x' and another good line.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")),
                          headerLine + good + QByteArray(3000, 'x') + '\n' + good));
        overview::ReadBounds bounds;
        // A budget of 1000 bytes ends inside the long line, so the second good line is never read.
        bounds.fileBytes = 1000;
        const std::optional<overview::Overview> overview =
            overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today, bounds);
        QVERIFY(overview);
        QCOMPARE(overview->children.first().kinds.first().drills, 1);
        QCOMPARE(overview->skipped.size(), 1);
        // One skipped entry whose line count covers the long line and what stayed unread after it.
        QCOMPARE(overview->skipped.first().lines, 2); // the long line and the rest unread
    }

    // One child's files, however many, are one history in time order; beyond the files a
    // read takes per owner, the rest are named, not read.
    void oneOwnersFilesMergeInTimeOrder()
    {
        QTemporaryDir dir;
        for (int pc = 0; pc < 4; ++pc) {
            QByteArray data = headerLine;
            // Each of the four files holds three lines: file pc on days day * 2 + pc % 2, so pc0
            // on 2, 4, 6 March and pc1 on 3, 5, 7 March, with count day * 10 + pc.
            for (int day = 1; day <= 3; ++day)
                data += QStringLiteral("2026-03-%1;09:0%2:00;pc%2;D + D;%3;x\n")
                            .arg(day * 2 + (pc % 2), 2, 10, QLatin1Char('0'))
                            .arg(pc)
                            .arg(day * 10 + pc)
                            .toLatin1();
            QVERIFY(writeFile(dir.filePath(QStringLiteral("an@pc%1.csv").arg(pc)), data));
        }
        overview::ReadBounds bounds;
        bounds.filesPerChild = 3;
        const std::optional<overview::Overview> overview =
            overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today, bounds);
        QVERIFY(overview);
        QCOMPARE(overview->children.size(), 1);
        const overview::KindRecord &kind = overview->children.first().kinds.first();
        // Three files of three lines make nine drills.
        QCOMPARE(kind.drills, 9);
        // The merged history is in time order even though the files interleave by day.
        for (qsizetype i = 1; i < kind.history.size(); ++i)
            QVERIFY(kind.history.at(i - 1).when <= kind.history.at(i).when);
        // The latest read drill is 7 March from pc1 at day 3, count 3 * 10 + 1 = 31; the unread
        // pc3 line of that day would have said 33.
        QCOMPARE(kind.last, 31); // pc1 on 7 March
        QCOMPARE(overview->flagged.size(), 1);
        QCOMPARE(overview->flagged.first().fileName, QStringLiteral("an@pc3.csv"));
    }

    // A folder that keeps no owners (a copy, an SMB share shows every file as one account)
    // bounds the files per child its names give: one pupil's many files leave every classmate
    // read, and the warning says whose files were left unread.
    void manyFilesOfOnePupilHideNoClassmate()
    {
        QTemporaryDir dir;
        // Every file gets the same single drill line; all are written by the same user.
        const QByteArray data = headerLine + "2026-03-02;09:00:00;pc;D + D;7;x\n";
        for (int i = 0; i < 5; ++i)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("an@pc%1.csv").arg(i)), data));
        for (const char *name : {"bert@pc.csv", "cas@pc.csv"})
            QVERIFY(writeFile(dir.filePath(QString::fromLatin1(name)), data));
        overview::ReadBounds bounds;
        bounds.filesPerChild = 3;
        const std::optional<overview::Overview> overview =
            overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today, bounds);
        QVERIFY(overview);
        // Here the reader expects owners not to tell children apart and goes by the names.
        QVERIFY(!overview->ownersKept);
        QStringList logins;
        for (const overview::ChildRecord &child : overview->children)
            logins << child.login;
        // bert and cas are read despite an's five files, because the limit is per child.
        QCOMPARE(logins, (QStringList{QStringLiteral("an"), QStringLiteral("bert"), QStringLiteral("cas")}));
        // Three of an's five files are read, one drill each.
        QCOMPARE(overview->children.first().kinds.first().drills, 3);
        // The two unread files both belong to an, and each warning names whose files they are.
        QCOMPARE(overview->flagged.size(), 2);
        for (const overview::FlaggedFile &flag : overview->flagged)
            QVERIFY2(flag.fileName.startsWith(QLatin1String("an@")) && flag.reason.contains(QLatin1String("van an,")),
                     qPrintable(flag.reason));
    }

    // A share that shows '@' as "%40" (smbnetfs) names the same child as the '@' itself; a
    // login's own '@' stays escaped in either form.
    void atSignAsTheShareShowsIt_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("logins");
        // "%40" in a file name stands for '@'; the part after the last separator names the
        // computer and "~00ff" is part of that file name.
        QTest::newRow("as written") << QStringList{"an@pcA.csv", "an@pcB~00ff.csv", "bert@pcA.csv"}
                                    << QStringList{"an", "bert"};
        QTest::newRow("as smbnetfs shows it") << QStringList{"an%40pcA.csv", "an%40pcB~00ff.csv", "bert%40pcA.csv"}
                                              << QStringList{"an", "bert"};
        QTest::newRow("both") << QStringList{"an%40pcA.csv", "an@pcB.csv"} << QStringList{"an"};
        // Only the last "%40" or '@' separates the computer, so both files belong to the one login
        // "jan@school".
        QTest::newRow("a login with an '@' of its own")
            << QStringList{"jan%40school@pcA.csv", "jan%40school%40pcB.csv"} << QStringList{"jan@school"};
    }

    void atSignAsTheShareShowsIt()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, logins);
        QTemporaryDir dir;
        for (const QString &name : files)
            QVERIFY(writeFile(dir.filePath(name), headerLine + "2026-03-02;09:00:00;pc;D + D;7;x\n"));
        const std::optional<overview::Overview> overview = overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today);
        QVERIFY(overview);
        QStringList found;
        int drills = 0;
        for (const overview::ChildRecord &child : overview->children) {
            found << child.login;
            drills += child.kinds.first().drills;
        }
        QCOMPARE(found, logins);
        // The total drills equal the number of files: every file was read once.
        QCOMPARE(drills, int(files.size()));
    }

    // One line of long ago, on a page without a period, leaves the other drills spread out.
    void anOldLineDoesNotSqueezeTheCharts()
    {
        QTemporaryDir dir;
        // One drill of 1 January 2020, then twenty drills on 1 to 20 February 2026 with counts 1
        // to 20.
        QByteArray data = headerLine + "2020-01-01;09:00:00;pc;D + D;5;x\n";
        for (int day = 1; day <= 20; ++day)
            data += QStringLiteral("2026-02-%1;09:00:00;pc;D + D;%2;x\n").arg(day, 2, 10, QLatin1Char('0')).arg(day).toLatin1();
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")), data));
        const std::optional<overview::Overview> overview = overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today);
        QVERIFY(overview);
        // All 21 drills count in the tables.
        QCOMPARE(overview->children.first().kinds.first().drills, 21);
        const QString html = overview::overviewHtml(*overview, QDate(2026, 3, 3));
        const Page page = readPage(html.toUtf8());
        // Shown on 3 March 2026 with no period, the chart draws the twenty February days and
        // leaves out the old drill.
        QCOMPARE(page.chartPoints, QList<int>{20});
        // Not even the old year appears on the page.
        QVERIFY(!html.contains(QStringLiteral("2020")));
    }


    // The class is a group's members, each one shown even without a drill, by full name, with
    // the login where two names are the same.
    void classIsAGroupOfAccounts()
    {
        overview::Overview overview;
        overview.kindOrder = kindCaptionsInMenuOrder();
        // Three children with one drill each, their names still their logins; "zoe.stranger" is
        // not in the group below.
        for (const char *login : {"an.peeters", "bert", "zoe.stranger"}) {
            overview::ChildRecord child;
            child.login = child.name = QString::fromLatin1(login);
            overview::KindRecord kind;
            kind.caption = QStringLiteral("D + D");
            kind.history = {{firstMoment, 7}};
            overview::summarise(kind);
            child.kinds = {kind};
            child.lastEver = firstMoment.date();
            overview.children << child;
        }
        // Full names by login; a login with an empty name keeps its login as the shown name.
        const QHash<QString, QString> names{{"an.peeters", "An Peeters"}, {"an.peeters2", "An Peeters"},
                                            {"bert", "Bert Claes"}, {"cas", ""}};
        // The first function gives a group's members, or nullopt for an unknown group; the second
        // gives a member's full name.
        school::Accounts accounts{
            [](const QString &group) -> std::optional<QStringList> {
                if (group != u"4a")
                    return std::nullopt;
                return QStringList{"bert", "an.peeters", "an.peeters2", "cas"};
            },
            [&](const QString &login) { return names.value(login); }};
        // An unknown group leaves the class as it was and returns false.
        QVERIFY(!overview::shapeClass(overview, QStringLiteral("5b"), accounts));
        QCOMPARE(overview.children.size(), 3);
        // The group's members become the class: zoe.stranger, not a member, goes; members without
        // drills come in with no kinds.
        QVERIFY(overview::shapeClass(overview, QStringLiteral("4a"), accounts));
        QStringList shown;
        for (const overview::ChildRecord &child : overview.children)
            shown << child.name + u'=' + QString::number(child.kinds.size());
        // Two members with the same full name get their logins in brackets; the list is in name
        // order.
        QCOMPARE(shown, (QStringList{"An Peeters (an.peeters)=1", "An Peeters (an.peeters2)=0", "Bert Claes=1", "cas=0"}));
        // With an empty period every child gets a section, and cas has a dash under the kind and
        // "nooit" as the last date.
        const Page page = readPage(overview::overviewPage(overview::limitedTo(overview, {}), QDate(2026, 3, 3)));
        QCOMPARE(page.sections.size(), 4);
        QVERIFY(page.classRows.contains(QStringLiteral("cas | \u2013 | nooit")));
    }

    // The option names the class; without it, the school's file may.
    void classGroupFromOptionOrSchool_data()
    {
        QTest::addColumn<QString>("option");
        // The settings file's text; an empty value means no file, and nullptr is passed instead.
        QTest::addColumn<QByteArray>("school"); // the school file's contents; empty: no file
        QTest::addColumn<QString>("group");
        QTest::newRow("neither") << "" << QByteArray() << "";
        // The school's value may be quoted and is read without its quotes.
        QTest::newRow("the school's") << "" << QByteArray("[verslag]\nmap=\"/srv/v\"\nklas=\"4a\"\n") << "4a";
        // An option, when given, wins over the school's file.
        QTest::newRow("the option first") << "5b" << QByteArray("[verslag]\nklas=4a\n") << "5b";
        QTest::newRow("a school file without one") << "" << QByteArray("[verslag]\nmap=/srv/v\n") << "";
    }

    void classGroupFromOptionOrSchool()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, school);
        QFETCH(QString, group);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Rekenregen.conf"));
        if (school.isEmpty()) {
            QCOMPARE(school::classGroupFor(option, nullptr), group);
            return;
        }
        QVERIFY(writeFile(file, school));
        // The settings are read from the temporary file in INI format.
        const QSettings settings(file, QSettings::IniFormat);
        QCOMPARE(school::classGroupFor(option, &settings), group);
    }

    // Who needs help comes first, with the reason in words.
    void whoNeedsHelpAndWhy_data()
    {
        // A day apart from 1 February 2026, one count per day.
        QTest::addColumn<QList<int>>("counts"); // one child's drills of one kind, a day apart
        QTest::addColumn<QString>("reason");    // what the child's line says; empty: no help
        QTest::newRow("steady") << QList<int>{20, 21, 22, 21, 23, 22, 24} << QString();
        QTest::newRow("a fall") << QList<int>{22, 21, 22, 22, 21, 22, 15, 8, 8, 9, 8}
                                << QStringLiteral("achteruit bij D + D: van 22 naar 8 juist");
        QTest::newRow("one bad day is no fall") << QList<int>{22, 21, 22, 20, 8, 22, 23} << QString();
        QTest::newRow("low in the class") << QList<int>{3, 4, 3, 4, 3, 4, 3} << QStringLiteral("laag bij D + D: 3 juist (klas 3 tot 30)");
        QTest::newRow("never") << QList<int>{} << QStringLiteral("nooit geoefend");
    }

    void whoNeedsHelpAndWhy()
    {
        QFETCH(QList<int>, counts);
        QFETCH(QString, reason);
        overview::Overview overview;
        // The overview covers February 2026, and the help list is asked on its last day.
        overview.period = {QDate(2026, 2, 1), QDate(2026, 2, 28)};
        // Adds one child with one "D + D" drill per day from 1 February; an empty list gives a
        // child with no kinds.
        const auto child = [&](const QString &name, const QList<int> &drills) {
            overview::ChildRecord record;
            record.name = record.login = name;
            if (!drills.isEmpty()) {
                overview::KindRecord kind;
                kind.caption = QStringLiteral("D + D");
                for (qsizetype i = 0; i < drills.size(); ++i)
                    kind.history << overview::DrillResult{QDateTime(QDate(2026, 2, 1 + int(i)), QTime(9, 0)), drills.at(i)};
                overview::summarise(kind);
                record.kinds = {kind};
                record.lastEver = kind.lastWhen.date();
            }
            overview.children << record;
        };
        // Three classmates at steady levels near 30, 19 and 12 give the class's range and middle.
        child(QStringLiteral("ander1"), {25, 26, 27, 28, 29, 30, 30});
        child(QStringLiteral("ander2"), {15, 16, 17, 18, 17, 18, 19});
        child(QStringLiteral("ander3"), {10, 12, 11, 12, 13, 14, 12});
        // The tested child is added last, so it is index 3.
        child(QStringLiteral("kind"), counts);
        const QList<overview::Helpee> helpees = overview::whoNeedsHelp(overview, QDate(2026, 2, 28));
        // Every child is a helpee, with or without reasons.
        QCOMPARE(helpees.size(), 4);
        if (reason.isEmpty()) {
            for (const overview::Helpee &helpee : helpees)
                QVERIFY2(helpee.reasons.isEmpty(), qPrintable(helpee.reasons.join(u';')));
            return;
        }
        // A child with a reason is sorted to the top of the list.
        QCOMPARE(helpees.first().child, 3);
        // The low reason names the child's last count and the class's range from the lowest last
        // count to the highest, here 3 to 30 from ander1's last 30.
        QVERIFY2(helpees.first().reasons.contains(reason), qPrintable(helpees.first().reasons.join(u';')));
    }

    // Without a period, "few drills" counts from the child's first drill, and not beyond the
    // school year.
    void fewDrillsCountFromTheFirstDrill()
    {
        overview::Overview overview;
        // Three children with four weekly drills at 20 on 7, 14, 21 and 28 February, without a
        // period.
        for (const char *name : {"an", "bert", "cas"}) {
            overview::ChildRecord child;
            child.name = child.login = QString::fromLatin1(name);
            overview::KindRecord kind;
            kind.caption = QStringLiteral("D + D");
            for (int day = 1; day <= 4; ++day)
                kind.history << overview::DrillResult{QDateTime(QDate(2026, 2, day * 7), QTime(9, 0)), 20};
            overview::summarise(kind);
            child.kinds = {kind};
            overview.children << child;
        }
        for (const overview::Helpee &helpee : overview::whoNeedsHelp(overview, QDate(2026, 3, 1)))
            QVERIFY2(helpee.reasons.isEmpty(), qPrintable(helpee.reasons.join(u';')));
        // A school year in which the class did not practise makes nobody's few.
        for (const overview::Helpee &helpee : overview::whoNeedsHelp(overview, QDate(2027, 2, 1)))
            QVERIFY2(helpee.reasons.isEmpty(), qPrintable(helpee.reasons.join(u';')));
    }

    // Each rule of the help list at its thresholds. One child practises one kind, a drill a day
    // from 2 February; "others" are classmates with the same kind at a steady count, a drill a
    // day over the same days.
    void helpRulesAtTheirBoundaries_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<int>>("others"); // the classmates' steady counts
        QTest::addColumn<QString>("reason");    // a reason the child must have; empty: none
        // Six drills at 20 give a flat level of 20 with no ups and downs.
        const QList<int> six20{20, 20, 20, 20, 20, 20};
        const QList<int> swinging{20, 24, 20, 24, 20, 24}; // ups and downs of 4, level 22
        // The child's last drills, as many as the rule looks at.
        const auto then = [](QList<int> before, int count) {
            return before << QList<int>(overview::help::fallRecentDrills, count);
        };
        // The smallest drop the share rule counts: 20 minus 20 divided by the divisor; one more
        // than it is less than the share and gives no fall.
        const int fifthBelow = 20 - 20 / overview::help::fallShareDivisor;
        // The level 22 of the swinging drills less fallSpreads times their swing of 4, rounded; a
        // count at that value is within the ups and downs, one below it beyond.
        const int atSpreads = qRound(22 - overview::help::fallSpreads * 4);
        QTest::newRow("steady") << then(six20, 20) << QList<int>{} << QString();
        // A fall: the last drills at least a fifth below the level before them...
        QTest::newRow("a fifth below") << then(six20, fifthBelow) << QList<int>{}
                                       << QStringLiteral("achteruit bij D + D: van 20 naar %1 juist").arg(fifthBelow);
        QTest::newRow("less than a fifth below") << then(six20, fifthBelow + 1) << QList<int>{} << QString();
        // ... and more than so many times the child's usual ups and downs.
        QTest::newRow("at the ups and downs") << then(swinging, atSpreads) << QList<int>{} << QString();
        QTest::newRow("beyond them") << then(swinging, atSpreads - 1) << QList<int>{}
                                     << QStringLiteral("achteruit bij D + D: van 22 naar %1 juist").arg(atSpreads - 1);
        // A single 8 among eleven drills at 20 is a bad day and no fall.
        QTest::newRow("one bad day is no fall") << (QList<int>{20, 20, 20, 20, 20, 20, 20, 20, 8, 20, 20})
                                                << QList<int>{} << QString();
        // One drill fewer than the level needs, then the judged drills at 5, is too little history
        // to call a fall.
        QTest::newRow("too few drills before to tell")
            << (QList<int>(overview::help::fallLevelDrills - 1, 20) << QList<int>(overview::help::fallJudgedDrills, 5))
            << QList<int>{} << QString();
        // Low: below half of the class's middle child, where at least three children did the kind.
        QTest::newRow("half of the middle") << QList<int>{10, 10, 10}
                                            << QList<int>{20, 20} << QString();
        QTest::newRow("below half") << QList<int>{9, 9, 9} << QList<int>{20, 20}
                                    << QStringLiteral("laag bij D + D: 9 juist (klas 9 tot 20)");
        // With only one classmate the kind has two children, too few for the low rule.
        QTest::newRow("two children are no class") << QList<int>{3, 3, 3} << QList<int>{20} << QString();
    }

    void helpRulesAtTheirBoundaries()
    {
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, others);
        QFETCH(QString, reason);
        overview::Overview overview;
        // Adds one child with one "D + D" drill per day from 2 February; the classmates get as
        // many drills as the child, all at their steady count.
        const auto child = [&](const QString &name, const QList<int> &drills) {
            overview::ChildRecord record;
            record.name = record.login = name;
            overview::KindRecord kind;
            kind.caption = QStringLiteral("D + D");
            for (qsizetype i = 0; i < drills.size(); ++i)
                kind.history << overview::DrillResult{QDateTime(QDate(2026, 2, 2 + int(i)), QTime(9, 0)), drills.at(i)};
            overview::summarise(kind);
            record.kinds = {kind};
            record.lastEver = kind.lastWhen.date();
            overview.children << record;
        };
        child(QStringLiteral("kind"), counts);
        for (qsizetype i = 0; i < others.size(); ++i)
            child(QStringLiteral("ander%1").arg(i), QList<int>(counts.size(), others.at(i)));
        // The help list is asked on the day after the child's last drill.
        const QList<overview::Helpee> helpees = overview::whoNeedsHelp(overview, QDate(2026, 2, 2).addDays(counts.size()));
        for (const overview::Helpee &helpee : helpees) {
            // Every other child, and the child itself when no reason is expected, must have no
            // reasons; otherwise the child has exactly the one expected reason.
            if (helpee.child != 0 || reason.isEmpty()) {
                QVERIFY2(helpee.reasons.isEmpty(), qPrintable(helpee.reasons.join(u';')));
                continue;
            }
            QCOMPARE(helpee.reasons, QStringList{reason});
        }
    }

    // "Few" counts from the child's first school day in the period: the school year's start,
    // or the child's first drill if later; one drill every two weeks is enough.
    void fewDrillsCountFromTheFirstSchoolDay_data()
    {
        QTest::addColumn<QList<QDate>>("drills");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("reason"); // empty: not few
        // 1 September 2025 is the first day of that school year.
        const QDate first(2025, 9, 1);
        // Two drills are enough on 29 September, while one drill is few then but still enough a
        // day earlier.
        QTest::newRow("one every two weeks") << QList<QDate>{first, first.addDays(1)} << first.addDays(28) << QString();
        QTest::newRow("one short") << QList<QDate>{first} << first.addDays(28)
                                   << QStringLiteral("weinig geoefend: 1 keer sinds 01/09/2025");
        QTest::newRow("a day sooner it is enough") << QList<QDate>{first} << first.addDays(27) << QString();
        // A pupil whose first drill is 3 November counts from that day, so one drill is enough by
        // 16 November.
        QTest::newRow("a new pupil counts from the first drill")
            << QList<QDate>{QDate(2025, 11, 3)} << QDate(2025, 11, 16) << QString();
        QList<QDate> lastYear;
        for (int day = 1; day <= 20; ++day)
            lastYear << QDate(2025, 5, day);
        // Twenty drills in May 2025 lie in the previous school year and do not count in September.
        QTest::newRow("last year's drills do not count")
            << (lastYear << QDate(2025, 9, 2)) << QDate(2025, 9, 30)
            << QStringLiteral("weinig geoefend: 1 keer sinds 01/09/2025");
    }

    void fewDrillsCountFromTheFirstSchoolDay()
    {
        QFETCH(QList<QDate>, drills);
        QFETCH(QDate, today);
        QFETCH(QString, reason);
        overview::Overview overview;
        overview::ChildRecord child;
        child.name = child.login = QStringLiteral("an");
        overview::KindRecord kind;
        kind.caption = QStringLiteral("D + D");
        // Every drill is at 09:00 with count 20; only the dates matter here.
        for (const QDate &day : drills)
            kind.history << overview::DrillResult{QDateTime(day, QTime(9, 0)), 20};
        overview::summarise(kind);
        child.kinds = {kind};
        child.lastEver = kind.lastWhen.date();
        overview.children << child;
        // What the menu reads in September: last school year too.
        const overview::Overview shown = overview::limitedTo(overview, overview::defaultPeriod(today));
        const QList<overview::Helpee> helpees = overview::whoNeedsHelp(shown, today);
        // The first helpee's reasons must be exactly the expected one, or none.
        QCOMPARE(helpees.first().reasons, reason.isEmpty() ? QStringList() : QStringList{reason});
    }

    // Stopped: no drill in the last three weeks in which the class practised, in every view;
    // a period in which nobody practised names nobody; a child who practised only after the
    // period is not said to have practised before it.
    void stoppedAndEmptyPeriods()
    {
        overview::Overview overview;
        // Each menu kind is its own base, as in classOn.
        overview.kindOrder = kindCaptionsInMenuOrder();
        for (qsizetype i = 0; i < overview.kindOrder.size(); ++i)
            overview.kindBase << i;
        // Three classmates practise every Monday from September; "an" stops on 9 February,
        // "bert" on 16 February; "cas" practised once, on 23 February.
        const auto child = [&](const char *name, const QDate &from, const QDate &to) {
            // Adds one child with a "D + D" drill at count 20 every seven days from 'from' to
            // 'to'.
            overview::ChildRecord record;
            record.name = record.login = QString::fromLatin1(name);
            overview::KindRecord kind;
            kind.caption = QStringLiteral("D + D");
            for (QDate day = from; day <= to; day = day.addDays(7))
                kind.history << overview::DrillResult{QDateTime(day, QTime(9, 0)), 20};
            overview::summarise(kind);
            record.kinds = {kind};
            record.lastEver = kind.lastWhen.date();
            overview.children << record;
        };
        const QDate september(2025, 9, 1); // a Monday
        child("an", september, QDate(2026, 2, 9));
        child("bert", september, QDate(2026, 2, 16));
        child("cas", QDate(2026, 2, 23), QDate(2026, 2, 23));
        for (const char *name : {"dirk", "emma", "fien"})
            child(name, september, QDate(2026, 3, 2));
        // The class practised on 16 February, 23 February and 2 March after an's last drill, three
        // class weeks; after bert's only two.
        const QDate today(2026, 3, 9); // three whole class weeks after an's last, two after bert's
        // The school year around 9 March 2026, 1 September 2025 to 31 August 2026.
        const overview::Overview year = overview::limitedTo(overview, overview::schoolYear(today));
        QHash<QString, QStringList> reasons;
        for (const overview::Helpee &helpee : overview::whoNeedsHelp(year, today))
            reasons.insert(year.children.at(helpee.child).login, helpee.reasons);
        QCOMPARE(reasons.value("an"), QStringList{"gestopt: laatst geoefend op 09/02/2026"});
        // bert is not stopped yet, with two class weeks since his last drill.
        QCOMPARE(reasons.value("bert"), QStringList());
        // Every view says it.
        QVERIFY(overview::overviewText(year, today).contains(QStringLiteral("an: gestopt: laatst geoefend op 09/02/2026")));
        QVERIFY(overview::overviewHtml(year, today).contains(QStringLiteral("an</strong>: gestopt: laatst geoefend op 09/02/2026")));
        QVERIFY(QString::fromUtf8(overview::overviewCsv(year, today)).contains(QStringLiteral(";gestopt: laatst geoefend op 09/02/2026")));

        // Four weeks in the summer: nobody practised, nobody is named.
        const overview::Overview summer = overview::limitedTo(overview, {QDate(2026, 7, 1), QDate(2026, 7, 28)});
        for (const overview::Helpee &helpee : overview::whoNeedsHelp(summer, QDate(2026, 7, 28)))
            QVERIFY2(helpee.reasons.isEmpty(), qPrintable(helpee.reasons.join(u';')));
        // The HTML says that nobody in the class practised.
        QVERIFY(overview::overviewHtml(summer, QDate(2026, 7, 28)).contains(QStringLiteral("niemand van de klas oefende")));
        // January: cas practised only after it.
        const overview::Overview january = overview::limitedTo(overview, {QDate(2026, 1, 1), QDate(2026, 1, 31)});
        for (const overview::Helpee &helpee : overview::whoNeedsHelp(january, QDate(2026, 3, 3)))
            if (january.children.at(helpee.child).login == u"cas")
                QCOMPARE(helpee.reasons, QStringList{"niet in deze periode"});
    }

    // The help list measured on generated classes (30 children, a school year, ±2 and ±3
    // noise): at most 2 in 100 children without a fall are listed for one, every planted fall
    // of a third is listed, and so are the weak, the never and rarely practising and the
    // child who stopped; on the first 15 September only those who truly practised little are
    // listed for it.
    void helpListHoldsOnGeneratedClasses_data()
    {
        QTest::addColumn<int>("noise");
        QTest::newRow("noise of 2") << 2;
        QTest::newRow("noise of 3") << 3;
    }

    void helpListHoldsOnGeneratedClasses()
    {
        QFETCH(int, noise);
        // Views of steady children, and how many of them were listed for a fall, give the
        // false-fall rate.
        int steadyViews = 0;
        int falseFalls = 0;
        // Planted falls seen while the school year runs, and how many of them were listed.
        int falls = 0;
        int fallsListed = 0;
        // Failures are collected instead of stopping at the first, so one run shows many cases.
        QStringList wrong;
        for (quint32 seed = 1; seed <= 20; ++seed) {
            // seed * 7919 + noise gives each noise level its own twenty classes.
            ClassGenerator generator(seed * 7919 + quint32(noise), noise);
            // Thirty children for the school year from 1 September 2025, drills running to 15
            // September 2026.
            const QList<PlantedChild> children = generator.makeClass(2025, 30);
            const QDate january(2026, 1, 15), june(2026, 6, 20), firstSeptember(2025, 9, 15),
                nextSeptember(2026, 9, 15);
            // Early in the first year, mid-year, near its end, and early in the next school year.
            for (const QDate &day : {firstSeptember, january, june, nextSeptember}) {
                const QHash<QString, QString> reasons = reasonsOn(children, day);
                for (const PlantedChild &child : children) {
                    const QString why = reasons.value(child.record.login);
                    // Records a failure line naming the seed, day, login, behaviour number, what
                    // went wrong and the reason given.
                    const auto expect = [&](bool holds, const char *what) {
                        if (!holds)
                            wrong << QStringLiteral("seed %1, %2, %3 (%4): %5 [%6]")
                                         .arg(seed).arg(day.toString(Qt::ISODate), child.record.login)
                                         .arg(int(child.kind)).arg(QLatin1String(what), why);
                    };
                    const bool yearGoing = day == january || day == june;
                    switch (child.kind) {
                    case Planted::Flat:
                    case Planted::Improving:
                    case Planted::ExtraTime:
                        ++steadyViews;
                        // Steady, improving and extra-time children may be listed for a fall, as
                        // counted noise, but for nothing else.
                        falseFalls += why.contains(QStringLiteral("achteruit"));
                        expect(why.isEmpty() || why.startsWith(QStringLiteral("achteruit")), "listed while steady");
                        break;
                    case Planted::Weak:
                        // A weak child must be listed as low on every one of the four days.
                        expect(why.contains(QStringLiteral("laag bij")), "weak, not listed as low");
                        break;
                    case Planted::Falls:
                        // In January and June every planted fall must be listed; on the first 15
                        // September the fall has not happened and must not be listed, and next
                        // September is not checked.
                        if (yearGoing) {
                            ++falls;
                            fallsListed += why.contains(QStringLiteral("achteruit"));
                        } else if (day == firstSeptember) {
                            expect(!why.contains(QStringLiteral("achteruit")), "a fall before it fell");
                        }
                        break;
                    case Planted::Stops:
                        // The stopped child must be listed as stopped on exactly the days after
                        // its stop, in June and the next September.
                        expect(why.contains(QStringLiteral("gestopt")) == (day == june || day == nextSeptember),
                               "stopped, listed when it did not stop or not when it did");
                        break;
                    case Planted::Never:
                        // The child who never practised has that one reason and nothing else.
                        expect(why == u"nooit geoefend", "never practised");
                        break;
                    case Planted::Monthly:
                        // The monthly child is checked only while the school year runs.
                        if (yearGoing)
                            expect(why.contains(QStringLiteral("weinig geoefend")), "practises once a month");
                        break;
                    }
                }
            }
        }
        qInfo("noise %d: %d of %d steady children's views listed for a fall, %d of %d planted falls listed", noise,
              falseFalls, steadyViews, fallsListed, falls);
        // Shows at most the first ten failures.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(u'\n')));
        // At most 2 in 100 steady views listed for a fall, checked in whole numbers without a
        // division.
        QVERIFY2(falseFalls * 100 <= 2 * steadyViews, qPrintable(QString::number(falseFalls)));
        // Every planted fall must be listed.
        QCOMPARE(fallsListed, falls);
    }

    // "begin" and "nu" of two or three drills never hide the change between them.
    void beginAndNowShowTheChange_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("now");
        // One drill is both begin and now; two give the first and the last; three of 13, 19, 19
        // give 13 and 19.
        QTest::newRow("one") << QList<int>{13} << 13 << 13;
        QTest::newRow("two") << QList<int>{13, 19} << 13 << 19;
        QTest::newRow("three") << QList<int>{13, 19, 19} << 13 << 19;
        // Four drills of 13, 15, 19, 21 give 14 and 20, the middles of (13 + 15) / 2 and (19 + 21)
        // / 2; six and seven drills give 14 and 20 too, and the 30 in the middle of seven counts
        // in neither.
        QTest::newRow("four") << QList<int>{13, 15, 19, 21} << 14 << 20;
        QTest::newRow("six") << QList<int>{13, 15, 14, 19, 21, 20} << 14 << 20;
        QTest::newRow("seven") << QList<int>{13, 15, 14, 30, 19, 21, 20} << 14 << 20;
    }

    void beginAndNowShowTheChange()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, begin);
        QFETCH(int, now);
        overview::KindRecord kind;
        kind.caption = QStringLiteral("D + D");
        for (qsizetype i = 0; i < counts.size(); ++i)
            kind.history << overview::DrillResult{firstMoment.addDays(i), counts.at(i)};
        overview::summarise(kind);
        const overview::KindProgress progress = overview::progressOf(kind);
        QCOMPARE(progress.first, begin);
        QCOMPARE(progress.last, now);
    }

    // Every kind's example sum has the kind's own sign and the numbers of its button.
    void examplesHaveTheirKindsSign()
    {
        const QStringList captions = kindCaptionsInMenuOrder();
        const QStringList examples = kindExamplesInMenuOrder();
        // The test expects 24 kinds, each with one example.
        QCOMPARE(examples.size(), 24);
        for (qsizetype i = 0; i < captions.size(); ++i) {
            const bool plus = captions.at(i).contains(u'+');
            // Each caption holds exactly one of '+' and '-'.
            QVERIFY2(plus != captions.at(i).contains(u'-'), qPrintable(captions.at(i)));
            // Each example holds its caption's sign and not the other.
            QVERIFY2(examples.at(i).contains(plus ? u'+' : u'-') && !examples.at(i).contains(plus ? u'-' : u'+'),
                     qPrintable(captions.at(i) + QStringLiteral(": ") + examples.at(i)));
        }
        // The example of "D - DT" is a fixed sum.
        QCOMPARE(examples.at(captions.indexOf(QStringLiteral("D - DT"))), QStringLiteral("8000 - 3050"));
    }

    // One child with extra time does not double the class table: the kinds' columns stay one
    // per usual kind, her cells marked and the mark explained once.
    void extraTimeSharesItsKindsColumn()
    {
        QTemporaryDir dir;
        // an's two drills carry the designed length and fall of 61 seconds and 100 percent.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")),
                          headerLine + "2026-03-02;09:00:00;pc;D + D;7;x;61;100\n2026-03-02;09:05:00;pc;D - D;8;x;61;100\n"));
        // zoe's drills carry a 121 second drill with a 50 percent fall.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("zoe.csv")),
                          headerLine + "2026-03-03;09:00:00;pc;D + D;14;x;121;50\n2026-03-03;09:05:00;pc;D - D;12;x;121;50\n"));
        // The school gives zoe her extra time.
        const overview::ExtraTimeGiven school = [](const QString &login) { return login == QLatin1String("zoe"); };
        std::optional<overview::Overview> overview =
            overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today, {}, school);
        QVERIFY(overview);
        const Page page = readPage(overview::overviewPage(*overview, QDate(2026, 3, 4)));
        // zoe's cells sit in the usual kinds' columns, marked with '*'.
        QCOMPARE(page.classRows, (QStringList{"an | 7 | 8 | 02/03/2026", "zoe | 14* | 12* | 03/03/2026"}));
        const QString html = overview::overviewHtml(*overview, QDate(2026, 3, 4));
        // One column heading per usual kind, not one per extra-time kind.
        QCOMPARE(html.count(QStringLiteral("class=\"soort\"")), 2);
        // The mark's explanation appears once in the HTML, and the text view has it too.
        QCOMPARE(html.count(QStringLiteral("* met extra tijd")), 1);
        QVERIFY(overview::overviewText(*overview, QDate(2026, 3, 4)).contains(QStringLiteral("* met extra tijd")));
    }

    // The terminal's view and the window's: who needs help, the rules, the class, begin and now.
    void textViewHasTheHelpList()
    {
        overview::Overview overview;
        overview.folder = QStringLiteral("/srv/verslag");
        // Three children, each with four "D + D" drills on 2 to 5 March at count + day: an 20 to
        // 23, bert 22 to 25, cas 3 to 6.
        for (const auto &[name, count] : {std::pair{"an", 20}, std::pair{"bert", 22}, std::pair{"cas", 3}}) {
            overview::KindRecord kind;
            kind.caption = QStringLiteral("D + D");
            for (int day = 0; day < 4; ++day)
                kind.history << overview::DrillResult{QDateTime(QDate(2026, 3, 2 + day), QTime(9, 0)), count + day};
            overview::summarise(kind);
            overview.children << overview::ChildRecord{QString::fromLatin1(name), {kind}};
        }
        // The text view on 6 March.
        const QString text = overview::overviewText(overview, QDate(2026, 3, 6));
        const QStringList lines = text.split(u'\n');
        const qsizetype help = lines.indexOf(QStringLiteral("Eerst helpen"));
        QVERIFY(help > 0);
        // cas is listed first as low: last count 6, with the class's last counts running from 6 to
        // bert's 25.
        QCOMPARE(lines.at(help + 1), QStringLiteral("   1. cas: laag bij D + D: 6 juist (klas 6 tot 25)"));
        // Every help rule is listed with a leading "  - ".
        for (const QString &rule : overview::helpRules())
            QVERIFY(lines.contains(QStringLiteral("  - ") + rule));
        // cas's kind table: 4 drills, begin 4, now 6, best 6, last drill on 5 March.
        QVERIFY(text.contains(QStringLiteral("  oefening  keren  begin  nu  beste  laatst op\n"
                                             "  D + D         4      4   6      6  05/03/2026")));
        // The class table: cas first, the kind's caption upright over its column.
        const qsizetype table = lines.indexOf(QStringLiteral("De klas (juist bij de laatste keer)"));
        QVERIFY(table > help);
        // The caption "D + D" is written one character per line over its column.
        QCOMPARE(lines.at(table + 1), QStringLiteral("          D"));
        QCOMPARE(lines.at(table + 2), QStringLiteral("          +"));
        // cas's row in the class table: last count 6 and the date of the last drill.
        QCOMPARE(lines.at(table + 4), QStringLiteral("  cas     6  05/03/2026"));
    }

    // Without a browser the menu entry's window shows the help list and the class, and offers
    // the CSV file to the spreadsheet program only where the desktop has one.
    void windowWithoutBrowserShowsTheClass_data()
    {
        // A value the fake query prints; empty means the desktop names no program.
        QTest::addColumn<QString>("answer"); // what the desktop names for text/csv
        QTest::addColumn<bool>("offered");
        QTest::newRow("a spreadsheet") << "libreoffice-calc.desktop" << true;
        QTest::newRow("none") << "" << false;
    }

    void windowWithoutBrowserShowsTheClass()
    {
        QFETCH(QString, answer);
        QFETCH(bool, offered);
        QTemporaryDir dir;
        // an has one drill on 8 September 2026; cas has no file.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")), headerLine + "2026-09-08;09:00:00;pc;D + D;7;x\n"));
        // Every group has an and cas as members; only cas has a full name.
        const school::Accounts accounts{[](const QString &) -> std::optional<QStringList> { return QStringList{"an", "cas"}; },
                                        [](const QString &login) { return login == u"cas" ? QStringLiteral("Cas Öztürk") : QString(); }};
        const teacheroverview::Plan plan = teacheroverview::plan(dir.path(), {kindCaptionsInMenuOrder(), kindExamplesInMenuOrder()},
                                                                 {}, QDate(2026, 9, 14), QStringLiteral("4a"), accounts);
        // A shell script stands in for the desktop's query and prints the row's answer; it is
        // executable by its owner only.
        const QString query = dir.filePath(QStringLiteral("mime"));
        QVERIFY(writeFile(query, "#!/bin/sh\necho '" + answer.toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(query, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        teacheroverview::Opener opener;
        // The opener points at a program that does not exist, so no browser shows the page.
        opener.program = dir.filePath(QStringLiteral("geen-opener"));
        opener.mimeQuery = query;
        // The dialog is owned by the unique_ptr and deleted at the end of the test.
        const std::unique_ptr<QDialog> window(
            teacheroverview::classWindow(plan, dir.filePath("overzicht.html"), dir.filePath("overzicht.csv"), opener));
        window->show();
        const auto *text = window->findChild<QPlainTextEdit *>(QStringLiteral("klasTekst"));
        QVERIFY(text);
        // The help list names cas by full name with the never-practised reason.
        QVERIFY(text->toPlainText().contains(QStringLiteral("Eerst helpen\n   1. Cas Öztürk: nooit geoefend")));
        QVERIFY(text->toPlainText().contains(QStringLiteral("De klas")));
        // The explanation label names the CSV file's path.
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("uitleg"))->text().contains(dir.filePath("overzicht.csv")));
        // The spreadsheet button exists exactly when the desktop named a program.
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("rekenblad")) != nullptr, offered);
        // Enter closes it, from the text too.
        QTest::keyClick(const_cast<QPlainTextEdit *>(text), Qt::Key_Return);
        QVERIFY(!window->isVisible());
    }

    // The CSV is for a spreadsheet: a name that looks like a formula stays text.
    void csvIsSpreadsheetSafe()
    {
        overview::Overview overview;
        overview::ChildRecord child;
        child.login = QStringLiteral("x");
        // A name that starts like a spreadsheet formula.
        child.name = QStringLiteral("=HYPERLINK(\"http://x\";\"klik\")");
        overview::KindRecord kind;
        kind.caption = QStringLiteral("D + D");
        kind.history = {{firstMoment, 7}, {firstMoment.addDays(1), 9}};
        overview::summarise(kind);
        child.kinds = {kind};
        overview.children << child;
        overview::ChildRecord never;
        // A child with no drills whose login and name start with '-', which a spreadsheet also
        // reads as a formula.
        never.login = never.name = QStringLiteral("-1+1");
        overview.children << never;
        const QByteArray bytes = overview::overviewCsv(overview, QDate(2026, 3, 4));
        // A spreadsheet reads accents right without asking only after a byte order mark.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The mark's three bytes are dropped before the text is split, and empty lines are
        // skipped.
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u'\n', Qt::SkipEmptyParts);
        // A header and one row per child.
        QCOMPARE(lines.size(), 3);
        // Thirteen columns, including four for what went wrong and one for the help reasons.
        QCOMPARE(lines.at(0), QStringLiteral("kind;login;oefening;keren;begin;nu;beste;laatst op;gevallen leeg;"
                                             "gevallen half;fout;vergissing;hulp"));
        // No row starts with '=', '-' or '"=', so no cell is taken for a formula.
        for (const QString &line : lines.mid(1))
            QVERIFY2(!line.startsWith(u'=') && !line.startsWith(u'-') && !line.startsWith(u'"' + QStringLiteral("=")),
                     qPrintable(line));
        // In the help list's order, each row with the child's reasons; lines that tell nothing
        // of what went wrong leave those cells empty.
        QVERIFY2(lines.at(1).endsWith(QStringLiteral(";nooit;;;;;nooit geoefend")), qPrintable(lines.at(1)));
        // The other row: 2 drills, begin 7, now 9, best 9, last on 3 March 2026 (firstMoment plus
        // a day), and no reasons.
        QVERIFY2(lines.at(2).endsWith(QStringLiteral(";D + D;2;7;9;9;2026-03-03;;;;;")), qPrintable(lines.at(2)));
        // Parsed back, the row gives all 13 fields, so quoting the name keeps the fields apart.
        const std::optional<QStringList> fields = record::csv::parse(lines.at(2));
        QVERIFY(fields);
        QCOMPARE(fields->size(), 13);
    }

    void namedPeriods_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // Four weeks reach 27 days back: from 4 February to 3 March 2026.
        QTest::newRow("four weeks") << "vier-weken" << QDate(2026, 3, 3) << QDate(2026, 2, 4) << QDate(2026, 3, 3);
        QTest::newRow("this school year") << "schooljaar" << QDate(2026, 3, 3) << QDate(2025, 9, 1) << QDate(2026, 8, 31);
        QTest::newRow("last school year") << "vorig-schooljaar" << QDate(2026, 3, 3) << QDate(2024, 9, 1) << QDate(2025, 8, 31);
        // On 1 September 2026 the previous school year is the one that has just ended.
        QTest::newRow("last school year on 1 September") << "vorig-schooljaar" << QDate(2026, 9, 1) << QDate(2025, 9, 1) << QDate(2026, 8, 31);
        // The menu without a choice: in September last year comes along.
        QTest::newRow("menu in March") << "" << QDate(2026, 3, 3) << QDate(2025, 9, 1) << QDate(2026, 8, 31);
        // On 14 September the default period reaches from the previous school year's start to the
        // current one's end; on 1 October it is the current school year alone.
        QTest::newRow("menu in September") << "" << QDate(2026, 9, 14) << QDate(2025, 9, 1) << QDate(2027, 8, 31);
        QTest::newRow("menu on 1 October") << "" << QDate(2026, 10, 1) << QDate(2026, 9, 1) << QDate(2027, 8, 31);
    }

    void namedPeriods()
    {
        QFETCH(QString, name);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // An empty name asks for the menu's default period; any other name goes through
        // namedPeriod.
        const overview::Period period = name.isEmpty() ? overview::defaultPeriod(today) : overview::namedPeriod(name, today);
        QCOMPARE(period.from, from);
        QCOMPARE(period.to, to);
    }


    // The menu's plan: the page and the CSV of the class, or a message naming what is wrong.
    void menuPlanNamesTheClassOrWhatIsWrong()
    {
        QTemporaryDir dir;
        // an practised on 8 September 2026, bert on 4 May 2026, and cas has no file.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")), headerLine + "2026-09-08;09:00:00;pc;D + D;7;x\n"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("bert.csv")), headerLine + "2026-05-04;09:00:00;pc;D + D;9;x\n"));
        // Group 4a has three members; any other group is unknown.
        const school::Accounts accounts{[](const QString &group) -> std::optional<QStringList> {
                                            if (group == u"4a")
                                                return QStringList{"an", "bert", "cas"};
                                            return std::nullopt;
                                        },
                                        [](const QString &) { return QString(); }};
        // The kinds have captions but no examples.
        const teacheroverview::Kinds kinds{kindCaptionsInMenuOrder(), {}};
        // In September the menu counts last school year too: bert practised in May.
        const teacheroverview::Plan plan =
            teacheroverview::plan(dir.path(), kinds, {}, QDate(2026, 9, 14), QStringLiteral("4a"), accounts);
        // An empty message means the plan succeeded.
        QVERIFY(plan.message.isEmpty());
        const Page page = readPage(plan.html.toUtf8());
        // cas, who never practised, comes first; bert's May drill falls in the default period on
        // 14 September.
        QCOMPARE(page.classRows, (QStringList{"cas | \u2013 | nooit", "an | 7 | 08/09/2026", "bert | 9 | 04/05/2026"}));
        // A header and three rows make four lines.
        QCOMPARE(QString::fromUtf8(plan.csv).count(u'\n'), 4);
        // This school year alone: bert practised, just not in it.
        const teacheroverview::Plan year = teacheroverview::plan(
            dir.path(), kinds, overview::namedPeriod(QStringLiteral("schooljaar"), QDate(2026, 9, 14)), QDate(2026, 9, 14),
            QStringLiteral("4a"), accounts);
        QVERIFY(year.html.contains(QStringLiteral("bert</strong>: niet in deze periode (laatst op 04/05/2026)")));
        // An unknown group gives no page and a message naming that group.
        const teacheroverview::Plan noClass =
            teacheroverview::plan(dir.path(), kinds, {}, QDate(2026, 9, 14), QStringLiteral("5b"), accounts);
        QVERIFY(noClass.html.isEmpty());
        QVERIFY(noClass.message.contains(QStringLiteral("5b")));
    }

    // The menu's opener: only an opener that ends in failure (or cannot start) is no browser;
    // one still running after the settling time is a browser showing the page.
    void openerTellsTheTruth_data()
    {
        // A shell script body; an empty one means no program is written at the opener's path.
        QTest::addColumn<QString>("script"); // empty: no such program
        QTest::addColumn<bool>("opened");
        QTest::newRow("opened and ended") << "exit 0" << true;
        // Exit codes 3 and 4 and a killed opener count as no browser.
        QTest::newRow("no method to open") << "exit 3" << false;
        QTest::newRow("the browser failed") << "exit 4" << false;
        QTest::newRow("killed") << "kill -9 $$" << false;
        QTest::newRow("no opener at all") << "" << false;
        // Keeps running until a file named after the script plus ".stop" exists or the script
        // itself is gone.
        QTest::newRow("still showing") << "until [ -e \"$0.stop\" ] || [ ! -e \"$0\" ]; do sleep 0.05; done" << true;
    }

    void openerTellsTheTruth()
    {
        QFETCH(QString, script);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("opener"));
        if (!script.isEmpty()) {
            QVERIFY(writeFile(program, "#!/bin/sh\n" + script.toUtf8() + "\n"));
            QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        teacheroverview::Opener opener;
        opener.program = program;
        // The running script gets a settling time of 200 ms; the others a long one, so their
        // result must come from how they end.
        opener.settleMs = script.contains(QStringLiteral("until")) ? 200 : 60000;
        QCOMPARE(teacheroverview::openPage(dir.filePath(QStringLiteral("overzicht.html")), opener), opened);
        // Creating the stop file ends the still-running script; for the other rows it does
        // nothing.
        QVERIFY(writeFile(program + QStringLiteral(".stop"), "")); // ends the one still running
    }

    void impossibleCountsAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<bool>("kept");
        // Counts from 0 to maxCorrect are kept; one above it and the signed, exponent, fraction
        // and overlong forms are not.
        QTest::newRow("0") << QByteArray("0") << true;
        QTest::newRow("the most a child can type") << QByteArray::number(overview::maxCorrect) << true;
        QTest::newRow("one more") << QByteArray::number(overview::maxCorrect + 1) << false;
        QTest::newRow("the counter's ceiling") << QByteArray("32767") << false;
        QTest::newRow("negative") << QByteArray("-1") << false;
        QTest::newRow("far beyond") << QByteArray("9999999999") << false;
        QTest::newRow("exponent") << QByteArray("1e3") << false;
        QTest::newRow("fraction") << QByteArray("12.5") << false;
    }

    // A forged date far from today would stretch the page's one time axis to a dot.
    void implausibleDatesAreSkipped_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("kept");
        QTest::newRow("year 1") << QDate(1, 1, 1) << false;
        // Dates from 1 January 2020 to the day after the fixed day are kept.
        QTest::newRow("before the program") << QDate(2019, 12, 31) << false;
        QTest::newRow("its first day") << QDate(2020, 1, 1) << true;
        QTest::newRow("today") << today << true;
        // One day ahead is allowed for a clock running ahead; two days ahead is not.
        QTest::newRow("tomorrow, a clock ahead") << today.addDays(1) << true;
        QTest::newRow("the day after") << today.addDays(2) << false;
        QTest::newRow("year 9999") << QDate(9999, 12, 31) << false;
    }

    void implausibleDatesAreSkipped()
    {
        QFETCH(QDate, day);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        // A valid first drill, then a second drill on the row's day.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")),
                          headerLine + "2026-03-02;09:00:00;pc;D + D;7;x\n" + day.toString(Qt::ISODate).toLatin1()
                              + ";09:01:00;pc;D + D;9;x\n"));
        const std::optional<overview::Overview> overview = overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today);
        QVERIFY(overview);
        // A rejected date leaves one drill and one skipped entry.
        QCOMPARE(overview->children.first().kinds.first().drills, kept ? 2 : 1);
        QCOMPARE(overview->skipped.size(), kept ? 0 : 1);
    }

    // One pupil's own files must not make the overview unbounded: a huge file is read up to
    // a limit and its rest counted as one damaged line; thousands of strange files are named
    // a few at a time; a day's many drills are one point of the chart.
    void onePupilCannotFloodTheOverview()
    {
        QTemporaryDir dir;
        QByteArray many = headerLine;
        // The same drill line again and again until the file reaches 5 MiB.
        const QByteArray line = "2026-03-02;09:00:00;pc;D + D;7;Goed\n";
        while (many.size() < 5 * 1024 * 1024)
            many += line;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")), many));
        // Sixty files without the header, each holding one strange line.
        for (int i = 0; i < 60; ++i)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("x%1.csv").arg(i)), "vreemd\n"));
        const std::optional<overview::Overview> overview = overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today);
        QVERIFY(overview);
        const overview::KindRecord &kind = overview->children.first().kinds.first();
        // The reading stops somewhere: more than a thousand drills are read, but fewer than the
        // file holds.
        QVERIFY(kind.drills > 1000);
        QVERIFY(kind.drills < (5 * 1024 * 1024) / line.size());
        const QString warning = overview::skippedWarning(*overview);
        // The warning about skipped files stays under 2000 characters and summarises the rest with
        // "en nog".
        QVERIFY2(warning.size() < 2000, qPrintable(QString::number(warning.size())));
        QVERIFY(warning.contains(QStringLiteral("en nog")));
        const QString page = overview::overviewHtml(*overview, QDate(2026, 3, 3));
        // All drills share one day, so the chart draws one point.
        QCOMPARE(page.count(QStringLiteral("<circle")), 1);
    }

    void impossibleCountsAreSkipped()
    {
        QFETCH(QByteArray, count);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")),
                          headerLine + "2026-03-02;09:00:00;pc;D + D;7;x\n2026-03-02;09:01:00;pc;D + D;" + count + ";x\n"));
        const std::optional<overview::Overview> overview = overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today);
        QVERIFY(overview);
        QCOMPARE(overview->children.size(), 1);
        // A rejected count leaves one drill and one skipped entry.
        QCOMPARE(overview->children.first().kinds.first().drills, kept ? 2 : 1);
        QCOMPARE(overview->skipped.size(), kept ? 0 : 1);
    }

    // A drill with extra time is a kind of its own, marked as such, beside the same kind as
    // designed, for a child whom the school gives extra time; lines written before the drill's
    // length and fall were recorded are drills as designed; a length or fall no school may set
    // is a damaged line. A child whom the school gives no extra time cannot move drills out of
    // the ordinary row by marking them: they are ordinary drills, held to an ordinary count,
    // and the file is named for it in words.
    void extraTimeIsShownApart_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("given");
        // Each entry is caption:drills for one of the child's kinds, in order.
        QTest::addColumn<QStringList>("kinds"); // caption:drills
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("flagged");
        const QByteArray older = "2026-03-02;09:00:00;pc;D + D;7;x\n";
        // A line with the designed length and fall, 61 seconds and 100 percent.
        const QByteArray designed = "2026-03-03;09:00:00;pc;D + D;9;x;61;100\n";
        // A line with extra time: 121 seconds and a 50 percent fall.
        const QByteArray longer = "2026-03-04;09:00:00;pc;D + D;14;x;121;50\n";
        QTest::newRow("older and newer lines of the usual drill are one kind")
            << QByteArray(record::headerBefore) + "\n" + older + designed << true << QStringList{"D + D:2"} << 0 << false;
        QTest::newRow("extra time apart")
            << headerLine + older + designed + longer << true
            << QStringList{"D + D:2", "D + D (extra tijd: 121 s, val 50 %):1"} << 0 << false;
        // A count of 396 is accepted for the longer drill, while 397 is a damaged line.
        QTest::newRow("a longer drill may count more")
            << headerLine + "2026-03-04;09:00:00;pc;D + D;396;x;121;50\n" << true
            << QStringList{"D + D (extra tijd: 121 s, val 50 %):1"} << 0 << false;
        QTest::newRow("but not more than it lasts longer")
            << headerLine + designed + "2026-03-04;09:00:00;pc;D + D;397;x;121;50\n" << true << QStringList{"D + D:1"}
            << 1 << false;
        // A 400 second length or a 5 percent fall is a damaged line.
        QTest::newRow("a length no school may set") << headerLine + designed + "2026-03-04;09:00:00;pc;D + D;9;x;400;50\n"
                                                    << true << QStringList{"D + D:1"} << 1 << false;
        QTest::newRow("a fall no school may set") << headerLine + designed + "2026-03-04;09:00:00;pc;D + D;9;x;121;5\n"
                                                  << true << QStringList{"D + D:1"} << 1 << false;
        // Without extra time given, the marked line joins the ordinary kind, making 3 drills, and
        // the file is flagged.
        QTest::newRow("extra time the school does not give")
            << headerLine + older + designed + longer << false << QStringList{"D + D:3"} << 0 << true;
        // Judged as an ordinary drill, the count of 396 is too high, so the line is skipped as
        // well as flagged.
        QTest::newRow("extra time the school does not give counts as an ordinary drill")
            << headerLine + designed + "2026-03-04;09:00:00;pc;D + D;396;x;121;50\n" << false << QStringList{"D + D:1"}
            << 1 << true;
    }

    void extraTimeIsShownApart()
    {
        QFETCH(QByteArray, lines);
        QFETCH(bool, given);
        QFETCH(QStringList, kinds);
        QFETCH(int, skipped);
        QFETCH(bool, flagged);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")), lines));
        QStringList asked;
        // Records every login the school is asked about, which must be an, once.
        const overview::ExtraTimeGiven school = [&](const QString &login) {
            asked << login;
            return given;
        };
        std::optional<overview::Overview> overview =
            overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today, {}, school);
        QVERIFY(overview);
        QStringList seen;
        for (const overview::KindRecord &kind : overview->children.first().kinds)
            seen << QStringLiteral("%1:%2").arg(kind.caption).arg(kind.drills);
        QCOMPARE(seen, kinds);
        // The number of skipped lines; zero when nothing was skipped.
        QCOMPARE(overview->skipped.isEmpty() ? 0 : overview->skipped.first().lines, skipped);
        QCOMPARE(asked, QStringList{QStringLiteral("an")});
        const QStringList warnings = overview::flagWarnings(*overview);
        // The flag warning about extra time not given appears exactly when the row expects it.
        QVERIFY2(warnings.join(u'\n').contains(QLatin1String("geeft an geen extra tijd")) == flagged,
                 qPrintable(warnings.join(u'\n')));
        // The kinds' examples are set before the page is rendered.
        overview::setKindExamples(*overview, kindExamplesInMenuOrder());
        const QByteArray page = overview::overviewPage(*overview, today);
        // The mark's explanation is on the page exactly when an extra-time kind exists: more than
        // one kind, or a bracketed caption.
        QCOMPARE(page.contains("* met extra tijd"), kinds.size() > 1 || kinds.first().contains(u'('));
    }

    // The column of what went wrong is read only as the program writes it: anything else sets
    // the line aside as damaged, never half read.
    void missesColumnIsReadOnlyAsWritten_data()
    {
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<bool>("kept");
        // Eight empty falls, each followed by a space, so a ninth entry or a count can follow
        // directly.
        const QByteArray eight = QByteArray("leeg:4000+30 ").repeated(8);
        QTest::newRow("nothing went wrong") << QByteArray() << true;
        // Entries are separated by single spaces: a wrong answer, an empty fall, a half-typed
        // fall, an undone answer, and a wrong answer given as '?'.
        QTest::newRow("every kind of miss") << QByteArray("fout:4000+30=4300 leeg:500+20 half:4000+30=43 "
                                                          "gewist:4500-30=4530 fout:4000+30=?") << true;
        // After exactly eight listed entries, one count entry "+n" may tell how many more there
        // were.
        QTest::newRow("eight listed and more counted") << eight + "leeg:+3" << true;
        // Leading zeros are allowed in what the child typed, but never in the sum itself.
        QTest::newRow("leading zeros as typed") << QByteArray("half:4000+30=0403 fout:4000+30=04300") << true;
        QTest::newRow("an unknown word") << QByteArray("mis:4000+30=4300") << false;
        QTest::newRow("no word") << QByteArray("4000+30=4300") << false;
        QTest::newRow("two blanks") << QByteArray("leeg:4000+30  leeg:4000+30") << false;
        QTest::newRow("a blank at the end") << QByteArray("leeg:4000+30 ") << false;
        QTest::newRow("a number of five digits") << QByteArray("leeg:40000+30") << false;
        QTest::newRow("a leading zero in the sum") << QByteArray("leeg:04000+30") << false;
        // Sums have at most four digits per number and answers from 1 to 9999.
        QTest::newRow("an answer beyond 9999") << QByteArray("leeg:9000+3000") << false;
        QTest::newRow("an answer below 1") << QByteArray("leeg:30-30") << false;
        QTest::newRow("no operation") << QByteArray("leeg:4000*30") << false;
        // An empty fall has nothing typed; a half-typed fall must have typed part of the answer,
        // not nothing and not all of it.
        QTest::newRow("typed on an empty box") << QByteArray("leeg:4000+30=43") << false;
        QTest::newRow("nothing typed while typing") << QByteArray("half:4000+30") << false;
        QTest::newRow("a whole answer while typing") << QByteArray("half:4000+30=4300") << false;
        // A wrong or undone answer must differ from the right answer and be no shorter than it.
        QTest::newRow("the right answer as wrong") << QByteArray("fout:4000+30=4030") << false;
        QTest::newRow("a short answer as wrong") << QByteArray("gewist:4000+30=430") << false;
        QTest::newRow("nine digits typed") << QByteArray("fout:4000+30=123456789") << false;
        QTest::newRow("a sign typed") << QByteArray("fout:4000+30=-4300") << false;
        // A ninth listed entry, a count before eight are listed, an entry after the count, a
        // second count, or a count of zero or of six digits all mark the line damaged.
        QTest::newRow("a ninth listed") << eight + "leeg:4000+30" << false;
        QTest::newRow("more counted before eight listed") << QByteArray("leeg:4000+30 leeg:+3") << false;
        QTest::newRow("listed after the count") << eight + "leeg:+3 leeg:4000+30" << false;
        QTest::newRow("counted twice") << eight + "leeg:+3 leeg:+3" << false;
        QTest::newRow("a count of nought") << eight + "leeg:+0" << false;
        QTest::newRow("a count of six digits") << eight + "leeg:+100000" << false;
        // The drill lasts 61 seconds: eight falls plus 53 counted is 61 and kept, plus 54 is 62,
        // one more than the seconds.
        QTest::newRow("more falls than seconds") << eight + "leeg:+54" << false;
        QTest::newRow("as many falls as seconds") << eight + "leeg:+53" << true;
        QTest::newRow("more undone than keys allow") << QByteArray("gewist:4000+30=4300 ").repeated(8) + "gewist:+193"
                                                     << false;
    }

    void missesColumnIsReadOnlyAsWritten()
    {
        QFETCH(QByteArray, column);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("an.csv")),
                          headerLine + "2026-03-02;09:00:00;pc;D + D;7;x;61;100;" + column + "\n"));
        const std::optional<overview::Overview> overview = overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), today);
        QVERIFY(overview);
        // A rejected column leaves the line skipped and the child without kinds.
        QCOMPARE(overview->skipped.isEmpty(), kept);
        QCOMPARE(overview->children.first().kinds.size(), kept ? 1 : 0);
    }

    // The place-value slip behind a wrong answer, and answers that fit none.
    void slipOfAWrongAnswer_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<bool>("subtraction");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("slip");
        const auto row = [](const char *name, int first, bool subtraction, int second, const char *typed,
                            overview::Slip slip) {
            // The expected slip is stored and compared as an int.
            QTest::newRow(name) << first << subtraction << second << QString::fromLatin1(typed) << int(slip);
        };
        using S = overview::Slip;
        // 4000 + 30 typed as 4300: the tens added as hundreds; 7000 takes them as thousands, 430
        // the thousands as hundreds.
        row("D + T: the tens as hundreds", 4000, false, 30, "4300", S::DigitMoved);
        row("D + T: the tens as thousands", 4000, false, 30, "7000", S::DigitMoved);
        row("D + T: the thousands as hundreds", 4000, false, 30, "430", S::DigitMoved);
        // 8000 - 30 is 7970; typing 7700 subtracts the tens as hundreds.
        row("D - T: the tens as hundreds", 8000, true, 30, "7700", S::DigitMoved);
        row("DH + H: the hundreds as tens", 4500, false, 300, "4530", S::DigitMoved);
        // 4500 - 30 typed as 4530 added instead of subtracted.
        row("DH - T: added", 4500, true, 30, "4530", S::OperationSwapped);
        row("DH - H: added, one place apart too", 4500, true, 100, "4600", S::OperationSwapped);
        row("D + D: subtracted", 6000, false, 2000, "4000", S::OperationSwapped);
        // 4000 + 35 is 4035; 4053 swaps the answer's units and tens.
        row("units and tens of the answer", 4000, false, 35, "4053", S::UnitsTensSwapped);
        // 4047 + 35 is 4082; 4100 comes from reading 35 as 53, and 4028 from swapping the answer's
        // units and tens.
        row("units and tens of a number read", 4047, false, 35, "4100", S::UnitsTensSwapped);
        row("units and tens with a carry", 4047, false, 35, "4028", S::UnitsTensSwapped);
        // 4070 + 60 is 4130; 4030 is one place off, the carry into the hundreds lost.
        row("the carry forgotten", 4070, false, 60, "4030", S::OnePlace);
        // 4530 - 70 is 4460; 4560 is one place off, the borrow forgotten.
        row("a borrow forgotten", 4530, true, 70, "4560", S::OnePlace);
        row("one digit mistyped", 5000, false, 50, "5080", S::OnePlace);
        // Leading zeros are ignored: 04300 is read as the 4300 of the first row.
        row("leading zeros", 4000, false, 30, "04300", S::DigitMoved);
        row("the right answer", 4000, false, 30, "4030", S::None);
        row("far off", 4000, false, 30, "5555", S::None);
        // 4070 + 50 is 4120; 4230 differs in two places and fits no slip.
        row("two places off", 4070, false, 50, "4230", S::None);
        row("a digit too many", 4000, false, 30, "40300", S::None);
        row("no number", 4000, false, 30, "?", S::None);
        row("nothing typed", 4000, false, 30, "", S::None);
    }

    void slipOfAWrongAnswer()
    {
        QFETCH(int, first);
        QFETCH(bool, subtraction);
        QFETCH(int, second);
        QFETCH(QString, typed);
        QFETCH(int, slip);
        QCOMPARE(int(overview::slipOf(first, subtraction, second, typed)), slip);
    }

    // In a class where three children each make one planted slip, each of them is named with
    // that slip, in "Eerst helpen" and on their section, with real examples; no other child is
    // said to make one, and the class list names the kind the whole class trips on.
    void plantedSlipsAreNamedAndNoOthers()
    {
        const overview::Overview overview = classWithPlantedSlips();
        const QDate day(2026, 12, 1);
        // Phrases of the slip reasons; none may appear among the reasons of a child without a
        // planted slip.
        const QStringList slipPhrases{QStringLiteral("zet cijfers op de verkeerde plaats"),
                                      QStringLiteral("in plaats van"), QStringLiteral("draait eenheden en tientallen om"),
                                      QStringLiteral("rekent telkens")};
        QHash<QString, QStringList> reasons;
        // The reasons of every child by login.
        for (const overview::Helpee &helpee : overview::whoNeedsHelp(overview, day))
            reasons.insert(overview.children.at(helpee.child).login, helpee.reasons);
        const QString page = overview::overviewHtml(overview, day);
        int named = 0;
        for (const overview::ChildRecord &child : overview.children) {
            for (const overview::KindRecord &kind : child.kinds) {
                const overview::KindMisses misses = overview::missesAt(kind);
                // Each kind's twelve drills all carried a misses column the reader parsed.
                QCOMPARE(misses.drillsTold, 12);
                overview::Slip expected = overview::Slip::None;
                for (const PlantedSlip &p : plantedSlips())
                    if (p.login == child.login && p.kind == kind.caption)
                        expected = p.slip;
                // Each kind shows its planted slip, or none.
                QVERIFY2(misses.slip == expected, qPrintable(child.login + u' ' + kind.caption));
                if (expected == overview::Slip::None)
                    continue;
                ++named;
                // A planted slip's text is among its child's reasons and on the page, in full or
                // in its words.
                const QString text = overview::slipText(misses);
                QVERIFY2(reasons.value(child.login).contains(text), qPrintable(reasons.value(child.login).join(u';')));
                QVERIFY(page.contains(text) || page.contains(overview::slipWords(misses)));
                // Three examples per named slip, each on the page HTML-escaped.
                QCOMPARE(misses.examples.size(), 3);
                for (const QString &example : misses.examples)
                    QVERIFY2(page.contains(example.toHtmlEscaped()), qPrintable(example));
            }
            const bool planted = std::any_of(plantedSlips().cbegin(), plantedSlips().cend(),
                                             [&](const PlantedSlip &p) { return p.login == child.login; });
            // A planted child's reasons are not checked for slip phrases, in any of its kinds.
            if (planted)
                continue;
            for (const QString &reason : reasons.value(child.login))
                for (const QString &phrase : slipPhrases)
                    QVERIFY2(!reason.contains(phrase), qPrintable(child.login + u' ' + reason));
        }
        // Exactly the three planted slips were named.
        QCOMPARE(named, 3);
        QVERIFY(reasons.value(QStringLiteral("kind03")).contains(QStringLiteral("zet cijfers op de verkeerde plaats bij D + T")));
        QVERIFY(reasons.value(QStringLiteral("kind11")).contains(QStringLiteral("telt op in plaats van af te trekken bij D - DT")));
        QVERIFY(reasons.value(QStringLiteral("kind19")).contains(QStringLiteral("draait eenheden en tientallen om bij DHTE - TE")));
        // The whole class lets problems fall at D - DT, and only there more than one in ten.
        const QStringList trips = overview::classTrips(overview);
        QCOMPARE(trips.size(), 1);
        QVERIFY2(trips.first().startsWith(QStringLiteral("D - DT: ")), qPrintable(trips.first()));
        QVERIFY(page.contains(QStringLiteral("Waar de klas over struikelt")));
        QVERIFY(page.contains(trips.first().toHtmlEscaped()));
        const QString text = overview::overviewText(overview, day);
        QVERIFY(text.contains(QStringLiteral("D + T: ")) && text.contains(QStringLiteral("zet cijfers op de verkeerde plaats")));
        const QString csvText = QString::fromUtf8(overview::overviewCsv(overview, day));
        // The CSV carries the kind with its 12 drills and the slip's words.
        QVERIFY(csvText.contains(QStringLiteral(";D + T;12;")));
        QVERIFY(csvText.contains(QStringLiteral(";zet cijfers op de verkeerde plaats;")));
    }

    // A forged count must not make the page huge: the scale has at most a handful of lines.
    void chartScaleIsBounded()
    {
        overview::Overview overview;
        overview.folder = QStringLiteral("/srv/verslag");
        // A normal best of 12 and one at 32767, each a single drill.
        for (const int best : {12, 32767}) {
            overview::ChildRecord child;
            child.name = QStringLiteral("kind%1").arg(best);
            overview::KindRecord kind;
            kind.caption = QStringLiteral("D + D");
            kind.history << overview::DrillResult{firstMoment, best};
            overview::summarise(kind);
            child.kinds << kind;
            overview.children << child;
        }
        const QString page = overview::overviewHtml(overview, QDate(2026, 3, 2));
        // The forged count must not grow the page past 20000 characters.
        QVERIFY2(page.size() < 20000, qPrintable(QString::number(page.size())));
        QXmlStreamReader xml(page);
        int lines = 0;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"line")
                ++lines;
        QVERIFY(!xml.hasError());
        // At most 11 scale lines for each of the two charts.
        QVERIFY2(lines <= 2 * 11, qPrintable(QString::number(lines)));
    }

    void htmlPageIsWellFormed_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("shown");
        // The fixture folder's children as they are shown.
        QTest::newRow("fixture folder") << "fixtures/record/map" << QStringList{"an", "Bert", "cas", "SCHOOL\\dirk"}
                                        << QStringList{"an", "Bert", "cas", "SCHOOL\\dirk"};
        // Names with HTML and entity characters must be shown as typed.
        QTest::newRow("names that need escaping") << "" << QStringList{"<b>&amp;"} << QStringList{"<b>&amp;"};
        QTest::newRow("empty folder") << "" << QStringList() << QStringList();
        // A child may name a file with an escape sequence or a character XML forbids.
        QTest::newRow("control characters in a name") << "" << QStringList{QStringLiteral("\x1b[2Jjan\x01")}
                                                      << QStringList{QStringLiteral("?[2Jjan?")};
    }

    void htmlPageIsWellFormed()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, children);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        QString folder;
        if (!fixture.isEmpty()) {
            folder = QFINDTESTDATA(fixture);
        } else {
            // A folder name with '<', '>', '&' and quotes, so any unescaped use of the path breaks
            // the XML.
            folder = dir.filePath(QStringLiteral("klas <4> & \"co\""));
            QVERIFY(QDir().mkdir(folder));
            for (const QString &child : children)
                QVERIFY(writeFile(QDir(folder).filePath(record::safeFileName(child) + QStringLiteral(".csv")),
                                  headerLine + "2026-03-02;09:00:00;pc;D + D;7;Dat gaat al aardig\n"));
        }
        const QString file = dir.filePath(QStringLiteral("overzicht.html"));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // printOverview writes the HTML to the given file and returns 0.
        QCOMPARE(overview::printOverview(folder, file, outStream, errStream, kindCaptionsInMenuOrder(), today), 0);
        // The page names children: only the teacher reads it.
        QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        const Page page = readPage(readAll(file));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        // Who needs help comes first; here only the names count.
        QStringList sections = page.sections;
        QStringList rows = page.classRows;
        std::sort(sections.begin(), sections.end());
        std::sort(rows.begin(), rows.end());
        std::sort(shown.begin(), shown.end());
        QCOMPARE(sections, shown);
        QCOMPARE(rows.size(), shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            QVERIFY2(rows.at(i).startsWith(shown.at(i) + QStringLiteral(" | ")), qPrintable(rows.at(i)));
        // One chart per child in a generated folder; the fixture folder has seven.
        QCOMPARE(page.chartPoints.size(), fixture.isEmpty() ? int(children.size()) : 7);
        // Each chart has one polyline, and the page has no scripts and no links outside itself.
        QCOMPARE(page.polylines, page.chartPoints.size());
        QCOMPARE(page.scripts, 0);
        QCOMPARE(page.externals, QStringList());
    }

    // The class table, the charts and the period on small classes: each file is "login" and its
    // lines; the rows are "name | last count per kind anyone did | date of the last drill".
    void classTableAndCharts_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // "name | last count per kind anyone did | date of the last drill", in the page's order.
        QTest::addColumn<QStringList>("rows");
        // The drawn points of each chart, in page order.
        QTest::addColumn<QList<int>>("points");

        // an's lines out of time order over two school years, four of "D + D" and one of "D - D";
        // the first line of each string is the login.
        const QString twoYears = QStringLiteral(
            "an\n"
            "2024-10-01;10:00:00;pc;D + D;5;x\n"
            "2026-09-03;10:00:00;pc;D + D;14;x\n"
            "2025-09-02;10:00:00;pc;D + D;8;x\n"
            "2026-03-01;10:00:00;pc;D + D;11;x\n"
            "2025-09-01;08:00:00;pc;D - D;3;x\n");
        const QString bertLongAgo = QStringLiteral("Bert\n2024-11-05;10:00:00;pc;DH + DH;9;x\n");

        QTest::newRow("no drills") << QStringList{QStringLiteral("an\n")} << QDate() << QDate()
                                   << QStringList{"an | nooit"} << QList<int>{};
        QTest::newRow("one drill") << QStringList{QStringLiteral("an\n2026-03-02;09:00:00;pc;D + D;7;x\n")}
                                   << QDate() << QDate() << QStringList{"an | 7 | 02/03/2026"} << QList<int>{1};
        // Without a period the charts reach a year back from the last drill: older drills
        // count in the tables but are not drawn.
        QTest::newRow("two years, all of it")
            << QStringList{twoYears, bertLongAgo} << QDate() << QDate()
            << QStringList{"Bert | \u2013 | 9 | \u2013 | 05/11/2024", "an | 14 | \u2013 | 3 | 03/09/2026"}
            << QList<int>{0, 2, 0};
        // The school year that the launcher shows: the first and last day count.
        const overview::Period year = overview::schoolYear(QDate(2026, 3, 1));
        // The school year 2025 to 2026: an's "D + D" drills of 2 September and 1 March, and her "D
        // - D" drill of 1 September; Bert's only drill lies outside it.
        QTest::newRow("two years, one school year")
            << QStringList{twoYears, bertLongAgo} << year.from << year.to
            << QStringList{"Bert | \u2013 | \u2013 | niet in deze periode", "an | 11 | 3 | 01/03/2026"}
            << QList<int>{2, 1};
        // Up to 1 September 2025, with no start: an's 2024 "D + D" drill of 5 and her "D - D"
        // drill of 3.
        QTest::newRow("up to a day") << QStringList{twoYears} << QDate() << QDate(2025, 9, 1)
                                     << QStringList{"an | 5 | 3 | 01/09/2025"} << QList<int>{1, 1};
        // Lines that only look like drills count nowhere; a file with the header is a child's.
        QTest::newRow("only damaged lines")
            << QStringList{QStringLiteral("carl\n2026-01-13;10:0\n2026-01-14;\"10:00:00;pc;D + D;7;x\n"),
                           QStringLiteral("dirk!\nniet;een;oefening\n2026-01-15;10:00:00;pc;D + D;9999999;x\n"),
                           QStringLiteral("an\n2026-03-02;09:00:00;pc;D + D;7;x\n")}
            << QDate() << QDate() << QStringList{"carl | \u2013 | nooit", "an | 7 | 02/03/2026"} << QList<int>{1};
    }

    void classTableAndCharts()
    {
        QFETCH(QStringList, files);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, points);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("klas"));
        QVERIFY(QDir().mkdir(folder));
        for (const QString &file : files) {
            // The first line of the string is the login; the rest is the file's body.
            QString login = file.section(u'\n', 0, 0);
            // "name!" writes the file without the header.
            const bool bare = login.endsWith(u'!');
            if (bare)
                login.chop(1);
            QVERIFY(writeFile(QDir(folder).filePath(login + QStringLiteral(".csv")),
                              (bare ? QByteArray() : headerLine) + file.section(u'\n', 1).toUtf8()));
        }
        const QString file = dir.filePath(QStringLiteral("overzicht.html"));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // Empty from and to dates mean no bound on that side.
        QCOMPARE(overview::printOverview(folder, file, outStream, errStream, kindCaptionsInMenuOrder(), today, {from, to}), 0);
        const Page page = readPage(readAll(file));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        QCOMPARE(page.classRows, rows);
        QCOMPARE(page.chartPoints, points);
        QCOMPARE(page.scripts, 0);
    }

    void schoolYearRunsFromSeptemberToAugust_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("first");
        // The school year runs from 1 September to 31 August, New Year's Day in its middle; 29
        // February 2024 falls in the school year from 1 September 2023.
        QTest::newRow("first day") << QDate(2025, 9, 1) << QDate(2025, 9, 1);
        QTest::newRow("new year") << QDate(2026, 1, 1) << QDate(2025, 9, 1);
        QTest::newRow("last day") << QDate(2026, 8, 31) << QDate(2025, 9, 1);
        QTest::newRow("leap year") << QDate(2024, 2, 29) << QDate(2023, 9, 1);
    }

    void schoolYearRunsFromSeptemberToAugust()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, first);
        const overview::Period year = overview::schoolYear(day);
        QCOMPARE(year.from, first);
        QCOMPARE(year.to, QDate(first.year() + 1, 8, 31));
        QVERIFY(year.contains(day));
    }

    // A forged count far beyond any drill keeps the class's scale and its cell's width.
    void aForgedCountNeitherFlattensNorBursts()
    {
        overview::Overview overview;
        overview.kindOrder = kindCaptionsInMenuOrder();
        // A normal count of 20 and a forged one of 32767, each a single drill on 2 March 2026.
        for (const auto &[name, count] : {std::pair{"an", 20}, std::pair{"bob", 32767}}) {
            overview::KindRecord kind;
            kind.caption = QStringLiteral("D + D");
            kind.history = {{QDateTime(QDate(2026, 3, 2), QTime(9, 0)), count}};
            overview::summarise(kind);
            overview.children << overview::ChildRecord{QString::fromLatin1(name), {kind}};
        }
        const Page page = readPage(overview::overviewHtml(overview, QDate(2026, 3, 3)).toUtf8());
        // The forged count's cell shows '!' instead of the number, and the row keeps its date.
        QCOMPARE(page.classRows, (QStringList{"an | 20 | 02/03/2026", "bob | ! | 02/03/2026"}));
        // The count of 20 still has its own label on the chart, so the scale is not stretched to
        // 32767.
        QVERIFY(overview::overviewHtml(overview, QDate(2026, 3, 3)).contains(QStringLiteral(">20</text>")));
    }
};

// QTEST_MAIN supplies main, which runs every test slot of the class in turn.
QTEST_MAIN(TestOverview)

#include "test_overview.moc"
