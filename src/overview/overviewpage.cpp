#include "overview/overviewpage.h"

#include "overview/overviewclass.h"
#include "overview/overviewmisses.h"
#include "overview/overviewwords.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace overview {

using namespace words;

namespace {

// The top of the charts' scale, far above what a class does in a minute; a count above it
// (possible, but rare: the reader refuses only what no child can type, maxCorrect) is drawn
// at the top and shown as "!" in the class table, so one such line can neither flatten the
// class's charts nor burst a cell.
constexpr int largestScale = 100;

// One time axis for every chart of the page, and one scale per kind, so a child's line
// compares with the class's in that kind: kinds differ too much in difficulty for one scale.
struct Axes
{
    QDate first;    // the left edge: midnight at its start
    QDate last;     // the right edge: midnight at its end
    int scale = 10; // the top of the charts of a kind without one of its own
    QHash<QString, int> scales; // per kind, the top of its charts, a multiple of 10
    QHash<QString, KindRange> ranges; // per kind, the class's range for its shades
    QDate today;    // "not practised this week" counts back from here

    int scaleOf(const QString &kind) const { return scales.value(kind, scale); }
};

// A multiple of 10 at or above the count, within the page's bounds.
int scaleFor(int top)
{
    return std::clamp((top + 9) / 10 * 10, 10, largestScale);
}

// The first and last day of any drill, and the highest count of each kind (and of all).
void measureDrills(const Overview &overview, Axes &axes)
{
    int top = 0;
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds) {
            if (kind.history.isEmpty())
                continue;
            // The history is in date order.
            const QDate first = kind.history.constFirst().when.date();
            const QDate last = kind.history.constLast().when.date();
            axes.first = axes.first.isValid() ? std::min(axes.first, first) : first;
            axes.last = std::max(axes.last, last);
            int &kindTop = axes.scales[kind.caption];
            for (const DrillResult &drill : kind.history)
                if (drill.correct <= largestScale)
                    kindTop = std::max(kindTop, drill.correct);
            top = std::max(top, kindTop);
        }
    for (int &kindTop : axes.scales)
        kindTop = scaleFor(kindTop);
    axes.scale = scaleFor(top);
}

Axes axesFor(const Overview &overview, const QDate &madeOn)
{
    Axes axes;
    measureDrills(overview, axes);
    axes.ranges = classRanges(overview);
    // Without a start, the axis reaches back a year from the last drill at most: one line of
    // long ago must not squeeze every child's drills into a stroke. Older drills still count
    // in the tables; the charts show the year.
    if (axes.last.isValid() && axes.first < axes.last.addDays(-365))
        axes.first = axes.last.addDays(-365);
    if (overview.period.from.isValid())
        axes.first = overview.period.from;
    if (overview.period.to.isValid())
        axes.last = overview.period.to;
    if (!axes.last.isValid())
        axes.last = madeOn;
    if (!axes.first.isValid() || axes.first > axes.last)
        axes.first = axes.last;
    axes.last = std::max(axes.last, axes.first.addDays(6));
    axes.today = overview.period.to.isValid() ? std::min(madeOn, overview.period.to) : madeOn;
    return axes;
}

// Five shades for a count, from light (few right) to dark (many right).
constexpr int shades = 5;

// The shade of a count within the class's own range for its kind: the lowest of the class
// lightest, the highest darkest.
int shadeOf(int count, const KindRange &range)
{
    if (range.high <= range.low)
        return shades / 2;
    return std::clamp((count - range.low) * shades / (range.high - range.low + 1), 0, shades - 1);
}


const QString monthNames[] = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mrt"),
                              QStringLiteral("apr"), QStringLiteral("mei"), QStringLiteral("jun"),
                              QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                              QStringLiteral("okt"), QStringLiteral("nov"), QStringLiteral("dec")};

QString monthText(const QDate &day)
{
    return QStringLiteral("%1 %2").arg(monthNames[day.month() - 1]).arg(day.year());
}

// The start of every month (or, over more than two years, of every year) on the axis:
// at most 24 lines whatever the dates.
QList<QDate> axisTicks(const Axes &axes)
{
    QList<QDate> months;
    for (QDate day(axes.first.year(), axes.first.month(), 1); day <= axes.last && months.size() <= 24;
         day = day.addMonths(1))
        if (day >= axes.first)
            months << day;
    if (months.size() <= 24)
        return months;
    QList<QDate> years;
    for (int year = axes.first.year() + 1; year <= axes.last.year() && years.size() <= 24; ++year)
        years << QDate(year, 1, 1);
    return years.size() <= 24 ? years : QList<QDate>();
}

// The charts' frame, in units of 0.25 mm: 80 mm by 9 mm on paper, so that a child's 24 kinds
// fit on one A4 page, with extra time too.
struct ChartFrame
{
    static constexpr int width = 320, height = 36;
    static constexpr int left = 22, right = width - 4, top = 4, bottom = height - 12;
    QDateTime start;
    qint64 span = 1;

    explicit ChartFrame(const Axes &axes)
        : start(axes.first, QTime(0, 0)), span(start.secsTo(QDateTime(axes.last.addDays(1), QTime(0, 0))))
    {
    }

    int x(const QDateTime &when) const
    {
        const double share = std::clamp(double(start.secsTo(when)) / double(span), 0.0, 1.0);
        return qRound(left + share * (right - left));
    }
};

void writeText(QXmlStreamWriter &xml, int x, int y, const QString &anchor, const QString &what)
{
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeAttribute(QStringLiteral("x"), QString::number(x));
    xml.writeAttribute(QStringLiteral("y"), QString::number(y));
    if (!anchor.isEmpty())
        xml.writeAttribute(QStringLiteral("text-anchor"), anchor);
    xml.writeCharacters(what);
    xml.writeEndElement();
}

// What every chart shares, written once and used by each: the month lines and names, the
// middle line and the axes. Hundreds of children's charts would otherwise repeat it
// thousands of times.
void writeRaster(QXmlStreamWriter &xml, const Axes &axes)
{
    const ChartFrame frame(axes);
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("gedeeld"));
    xml.writeAttribute(QStringLiteral("width"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("height"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("aria-hidden"), QStringLiteral("true"));
    xml.writeStartElement(QStringLiteral("defs"));
    xml.writeStartElement(QStringLiteral("g"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("raster"));
    QString grid;
    const QList<QDate> ticks = axisTicks(axes);
    for (const QDate &tick : ticks)
        grid += QStringLiteral("M%1 %2V%3").arg(frame.x(QDateTime(tick, QTime(0, 0)))).arg(frame.top).arg(frame.bottom);
    const int middle = (frame.top + frame.bottom) / 2;
    // Drawn by attributes, not the style sheet: a used copy does not take the page's
    // selectors in every browser.
    const auto path = [&](const QString &d, const char *colour) {
        xml.writeEmptyElement(QStringLiteral("path"));
        xml.writeAttribute(QStringLiteral("d"), d);
        xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
        xml.writeAttribute(QStringLiteral("stroke"), QString::fromLatin1(colour));
        xml.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("0.8"));
    };
    path(grid + QStringLiteral("M%1 %2H%3").arg(frame.left).arg(middle).arg(frame.right), "#dddddd");
    path(QStringLiteral("M%1 %2V%3H%4").arg(frame.left).arg(frame.top).arg(frame.bottom).arg(frame.right), "#888888");
    xml.writeStartElement(QStringLiteral("g"));
    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#444444"));
    // The base line's number stands on it.
    writeText(xml, frame.left - 3, frame.bottom, QStringLiteral("end"), QStringLiteral("0"));
    // The months named below their line (the years stand in the column's heading); over
    // many months, every third with its year.
    const int every = ticks.size() > 12 ? 3 : 1;
    for (qsizetype i = 0; i < ticks.size(); i += every) {
        const QDate &tick = ticks.at(i);
        const int tx = frame.x(QDateTime(tick, QTime(0, 0)));
        if (tx > frame.right - 12)
            break;
        writeText(xml, tx + 1, frame.height - 2, QString(), every > 1 ? monthText(tick) : monthNames[tick.month() - 1]);
    }
    xml.writeEndElement(); // g of the texts
    xml.writeEndElement(); // g
    xml.writeEndElement(); // defs
    xml.writeEndElement(); // svg
}

// A kind's counts in date order as a line over the page's time axis, on the kind's own
// scale, over the shared raster: one point a day, the last drill a larger dot.
void writeLineChart(QXmlStreamWriter &xml, const QString &child, const KindRecord &kind, const Axes &axes)
{
    const ChartFrame frame(axes);
    const int scale = axes.scaleOf(kind.caption);
    auto y = [&](int count) {
        return qRound(frame.bottom - double(std::clamp(count, 0, scale)) * (frame.bottom - frame.top) / scale);
    };

    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("verloop"));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(frame.width).arg(frame.height));
    xml.writeAttribute(QStringLiteral("width"), QStringLiteral("%1mm").arg(frame.width / 4));
    xml.writeAttribute(QStringLiteral("height"), QStringLiteral("%1mm").arg(frame.height / 4));
    xml.writeAttribute(QStringLiteral("role"), QStringLiteral("img"));
    const QString times = kind.drills == 1 ? QStringLiteral("1 keer") : QStringLiteral("%1 keer").arg(kind.drills);
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("%1, %2: %3, eerst %4 en laatst %5 juist")
                                                      .arg(child, kind.caption, times)
                                                      .arg(kind.history.constFirst().correct)
                                                      .arg(kind.last));
    xml.writeEmptyElement(QStringLiteral("use"));
    xml.writeAttribute(QStringLiteral("href"), QStringLiteral("#raster"));
    // The top of the kind's scale hangs from the top line.
    writeText(xml, frame.left - 3, frame.top + 7, QStringLiteral("end"), QString::number(scale));

    // One point a day, the day's last drill: a day is narrower than a dot on the page anyway,
    // and so no chart holds more points than its axis has days, however many lines a file has.
    QList<DrillResult> days;
    for (const DrillResult &drill : kind.history) {
        if (drill.when.date() < axes.first || drill.when.date() > axes.last)
            continue;
        if (!days.isEmpty() && days.constLast().when.date() == drill.when.date())
            days.last() = drill;
        else
            days << drill;
    }
    QStringList points;
    for (const DrillResult &drill : std::as_const(days))
        points << QStringLiteral("%1,%2").arg(frame.x(drill.when)).arg(y(drill.correct));
    xml.writeEmptyElement(QStringLiteral("polyline"));
    xml.writeAttribute(QStringLiteral("points"), points.join(u' '));
    if (!days.isEmpty()) {
        xml.writeEmptyElement(QStringLiteral("circle"));
        xml.writeAttribute(QStringLiteral("cx"), QString::number(frame.x(days.constLast().when)));
        xml.writeAttribute(QStringLiteral("cy"), QString::number(y(days.constLast().correct)));
        xml.writeAttribute(QStringLiteral("r"), QStringLiteral("3"));
    }
    xml.writeEndElement(); // svg
}

// A4 portrait with 15 mm margins leaves 180 mm by 267 mm. The style is raw text in an HTML page,
// so it holds no character that XML escapes (quotes, '<', '&'). The class table turns its kinds'
// headings upright so 24 columns fit, never breaks a number, and is printed on a page of its
// own; a child's section is never split over two pages (one taller than a page repeats the
// child's name on the next). Shades run from
// light to dark with the number written in every cell, and help is said in words, so the page
// reads in black and white; every text meets 4.5:1 against its background.
const char *const pageStyle = R"(
@page { size: A4; margin: 15mm; }
* { box-sizing: border-box; }
body { font-family: Liberation Sans, Arial, sans-serif; font-size: 9pt; color: #000; background: #fff; width: 180mm; margin: 8mm auto; }
h1 { font-size: 16pt; margin: 0 0 1mm; }
h2 { font-size: 12pt; margin: 0 0 1.5mm; overflow-wrap: anywhere; }
p { margin: 0 0 2mm; overflow-wrap: anywhere; }
p.bron { color: #444; margin-bottom: 4mm; }
ol.hulp { margin: 0 0 2mm; padding-left: 6mm; }
ol.hulp li { overflow-wrap: anywhere; }
ul.regels { margin: 0 0 4mm; padding-left: 4mm; font-size: 7.5pt; color: #444; }
p.struikel { margin: 0; }
ul.struikel { margin: 0 0 2mm; padding-left: 6mm; }
table { border-collapse: collapse; table-layout: fixed; width: 180mm; }
th, td { padding: 0 1mm; text-align: right; border-bottom: 0.2mm solid #bbb; overflow-wrap: anywhere; }
thead th { border-bottom: 0.3mm solid #444; vertical-align: bottom; }
th.naam, td.naam { text-align: left; }
section.klas { margin-bottom: 5mm; }
table.klas { font-size: 7.5pt; }
table.klas td, table.klas th { height: 4.6mm; }
table.klas th.soort { height: 20mm; padding: 0.5mm 0; text-align: center; }
table.klas th.soort span { writing-mode: vertical-rl; transform: rotate(180deg); white-space: nowrap; }
table.klas td.tel { text-align: center; padding: 0; font-variant-numeric: tabular-nums; white-space: nowrap; overflow-wrap: normal; }
td.oud { font-weight: bold; background: #f6d5d5; }
.b0 { background: #eff3ff; } .b1 { background: #c6dbef; } .b2 { background: #9ecae1; }
.b3 { background: #2b6cb0; color: #fff; } .b4 { background: #08306b; color: #fff; }
p.legende span { display: inline-block; min-width: 11mm; padding: 0 1mm; margin-right: 1mm; text-align: center; }
p.soorten { font-size: 7.5pt; }
section.leerling { border-top: 0.4mm solid #444; padding: 2mm 0 3mm; break-inside: avoid; page-break-inside: avoid; }
table.kind td { height: 9.6mm; }
table.kind tr { break-inside: avoid; page-break-inside: avoid; }
tr.wie { display: none; }
table.kind td.verloop { padding: 0.3mm 1mm 0; }
table.kind tr.fouten td { height: auto; padding: 0 1mm 1mm; font-size: 8pt; }
span.som { display: block; color: #444; font-size: 7.5pt; }
svg.gedeeld { position: absolute; }
svg.verloop { display: block; font-family: Liberation Sans, Arial, sans-serif; font-size: 8px; }
svg.verloop text { fill: #444; }
svg.verloop polyline { fill: none; stroke: #1f4e8c; stroke-width: 1.4; stroke-linejoin: round; }
svg.verloop circle { fill: #000; }
p.waarschuwing { margin-top: 4mm; color: #7a0000; }
@media print {
  body { margin: 0; }
  section.klas { break-before: page; break-after: page; break-inside: avoid; page-break-inside: avoid; }
  tr.wie { display: table-row; }
}
)";

// Who needs help first and why, then the rules that chose them, one sentence each.
void writeHelpList(QXmlStreamWriter &xml, const Overview &overview, const QList<Helpee> &helpees)
{
    xml.writeStartElement(QStringLiteral("section"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("hulp"));
    xml.writeTextElement(QStringLiteral("h2"), helpHeading);
    xml.writeStartElement(QStringLiteral("ol"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("hulp"));
    int shown = 0;
    for (const Helpee &helpee : helpees) {
        if (helpee.reasons.isEmpty())
            break;
        xml.writeStartElement(QStringLiteral("li"));
        xml.writeTextElement(QStringLiteral("strong"), overview.children.at(helpee.child).name);
        xml.writeCharacters(QStringLiteral(": ") + helpee.reasons.join(QStringLiteral("; ")));
        xml.writeEndElement();
        ++shown;
    }
    if (shown == 0)
        xml.writeTextElement(QStringLiteral("li"), nobodyToHelp(classPractised(overview)));
    xml.writeEndElement(); // ol
    xml.writeStartElement(QStringLiteral("ul"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("regels"));
    for (const QString &rule : helpRules())
        xml.writeTextElement(QStringLiteral("li"), rule);
    xml.writeEndElement(); // ul
    xml.writeEndElement(); // section
}

// A kind's example sum, or an empty string where the page was not given one.
QString exampleOf(const Overview &overview, const QString &caption)
{
    const qsizetype at = overview.kindOrder.indexOf(caption);
    return at >= 0 && at < overview.kindExamples.size() ? overview.kindExamples.at(at) : QString();
}

void writeHeading(QXmlStreamWriter &xml, const QString &cls, const QString &text)
{
    xml.writeStartElement(QStringLiteral("th"));
    if (!cls.isEmpty())
        xml.writeAttribute(QStringLiteral("class"), cls);
    xml.writeAttribute(QStringLiteral("scope"), QStringLiteral("col"));
    xml.writeCharacters(text);
    xml.writeEndElement();
}

// The class table's columns and headings: name and date columns take 26 and 17 mm, the
// kinds share what is left, their headings upright.
void writeClassHead(QXmlStreamWriter &xml, const QStringList &columns)
{
    const double kindWidth = columns.isEmpty() ? 0 : std::min(14.0, (180.0 - 26 - 17) / columns.size());
    xml.writeStartElement(QStringLiteral("colgroup"));
    const auto col = [&](double mm) {
        xml.writeEmptyElement(QStringLiteral("col"));
        xml.writeAttribute(QStringLiteral("style"), QStringLiteral("width: %1mm").arg(mm, 0, 'f', 2));
    };
    col(180.0 - 17 - kindWidth * columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        col(kindWidth);
    col(17);
    xml.writeEndElement(); // colgroup
    xml.writeStartElement(QStringLiteral("thead"));
    xml.writeStartElement(QStringLiteral("tr"));
    writeHeading(xml, QStringLiteral("naam"), QStringLiteral("kind"));
    for (const QString &caption : columns) {
        xml.writeStartElement(QStringLiteral("th"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("soort"));
        xml.writeAttribute(QStringLiteral("scope"), QStringLiteral("col"));
        xml.writeTextElement(QStringLiteral("span"), caption);
        xml.writeEndElement();
    }
    writeHeading(xml, QString(), QStringLiteral("laatst geoefend"));
    xml.writeEndElement(); // tr
    xml.writeEndElement(); // thead
}

// What the class table's cells hold that its legend explains.
struct CellMarks
{
    bool impossible = false; // a count above the page's scale
    bool extraTime = false;  // a drill with extra time
};

// One child's row.
void writeClassRow(QXmlStreamWriter &xml, const Overview &overview, const ChildRecord &child,
                   const QStringList &columns, const Axes &axes, CellMarks &marks)
{
    xml.writeStartElement(QStringLiteral("tr"));
    xml.writeStartElement(QStringLiteral("th"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
    xml.writeAttribute(QStringLiteral("scope"), QStringLiteral("row"));
    xml.writeCharacters(child.name);
    xml.writeEndElement();
    QDateTime latest;
    for (const ClassCell &cell : classRow(overview, child, columns)) {
        xml.writeStartElement(QStringLiteral("td"));
        if (!cell.done) {
            xml.writeAttribute(QStringLiteral("class"), QStringLiteral("tel"));
            xml.writeCharacters(QStringLiteral("\u2013"));
        } else {
            // A drill with extra time is not shaded against the usual drills of the class.
            xml.writeAttribute(QStringLiteral("class"),
                               cell.extraTime ? QStringLiteral("tel extra")
                                              : QStringLiteral("tel b%1").arg(shadeOf(cell.count, axes.ranges.value(cell.caption))));
            marks.impossible = marks.impossible || cell.count > largestScale;
            marks.extraTime = marks.extraTime || cell.extraTime;
            xml.writeCharacters((cell.count > largestScale ? QStringLiteral("!") : QString::number(cell.count))
                                + (cell.extraTime ? extraTimeMark : QString()));
            latest = std::max(latest, cell.when);
        }
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("td"));
    if (!latest.isValid() || latest.date() < axes.today.addDays(-6))
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("oud"));
    xml.writeCharacters(lastDrillText(child, latest));
    xml.writeEndElement();
    xml.writeEndElement(); // tr
}

// The legend of the shades, and each kind with an example sum as the menu's button shows it.
void writeClassLegend(QXmlStreamWriter &xml, const Overview &overview, const QStringList &columns, const CellMarks &marks)
{
    xml.writeStartElement(QStringLiteral("p"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("legende"));
    xml.writeCharacters(QStringLiteral("Binnen de klas, per oefening: "));
    for (int shade = 0; shade < shades; ++shade) {
        xml.writeStartElement(QStringLiteral("span"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("b%1").arg(shade));
        xml.writeCharacters(shade == 0 ? QStringLiteral("laagst") : shade == shades - 1 ? QStringLiteral("hoogst")
                                                                                        : QStringLiteral("\u00a0"));
        xml.writeEndElement();
    }
    if (marks.impossible)
        xml.writeCharacters(QStringLiteral(" ! meer dan %1 juist").arg(largestScale));
    xml.writeEndElement(); // p

    QStringList examples;
    for (const QString &caption : columns) {
        if (const QString example = exampleOf(overview, caption); !example.isEmpty())
            examples << QStringLiteral("%1: %2").arg(caption, example);
    }
    if (!examples.isEmpty()) {
        xml.writeStartElement(QStringLiteral("p"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("soorten"));
        xml.writeCharacters(QStringLiteral("Voorbeelden: ") + examples.join(QStringLiteral(" \u00b7 ")));
        xml.writeEndElement();
    }
    if (marks.extraTime)
        xml.writeTextElement(QStringLiteral("p"), extraTimeNote);
}

// The kinds that most of the class trips on, when any does: a few lines above the table.
void writeClassTrips(QXmlStreamWriter &xml, const Overview &overview)
{
    const QStringList trips = classTrips(overview);
    if (trips.isEmpty())
        return;
    xml.writeStartElement(QStringLiteral("p"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("struikel"));
    xml.writeTextElement(QStringLiteral("strong"), QStringLiteral("Waar de klas over struikelt"));
    xml.writeEndElement(); // p
    xml.writeStartElement(QStringLiteral("ul"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("struikel"));
    for (const QString &trip : trips)
        xml.writeTextElement(QStringLiteral("li"), trip);
    xml.writeEndElement(); // ul
}

// What went wrong at a kind where the child answered wrong: a row of its own under the
// kind's, so that it stays with it on paper. A kind where problems only fell gets none: a row
// for each of 24 kinds would no longer let a child's section fit its page (the terminal view
// and the CSV give those counts for every kind).
void writeKindMisses(QXmlStreamWriter &xml, const KindRecord &kind)
{
    const KindMisses misses = missesAt(kind);
    if (misses.wrong == 0)
        return;
    const QString sentence = missesSentence(misses);
    xml.writeStartElement(QStringLiteral("tr"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("fouten"));
    xml.writeStartElement(QStringLiteral("td"));
    xml.writeAttribute(QStringLiteral("colspan"), QStringLiteral("7"));
    xml.writeTextElement(QStringLiteral("b"), QStringLiteral("Wat misgaat bij %1").arg(kind.caption));
    xml.writeCharacters(QStringLiteral(": ") + sentence);
    xml.writeEndElement(); // td
    xml.writeEndElement(); // tr
}

void writeClassTable(QXmlStreamWriter &xml, const Overview &overview, const QList<Helpee> &helpees, const Axes &axes,
                     const QStringList &columns)
{
    xml.writeStartElement(QStringLiteral("section"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("klas"));
    xml.writeTextElement(QStringLiteral("h2"), classHeading);
    writeClassTrips(xml, overview);
    xml.writeTextElement(QStringLiteral("p"),
                         QStringLiteral("Wie eerst hulp nodig heeft, staat bovenaan. Per kind en oefening: hoeveel juist "
                                        "bij de laatste keer, hoe donkerder hoe hoger binnen de klas voor die oefening. "
                                        "Vet op rood: niet geoefend in de week tot %1.")
                             .arg(dateText(axes.today)));
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("klas"));
    writeClassHead(xml, columns);
    CellMarks marks;
    xml.writeStartElement(QStringLiteral("tbody"));
    for (const Helpee &helpee : helpees)
        writeClassRow(xml, overview, overview.children.at(helpee.child), columns, axes, marks);
    xml.writeEndElement(); // tbody
    xml.writeEndElement(); // table
    writeClassLegend(xml, overview, columns, marks);
    xml.writeEndElement(); // section
}

void writeChildSection(QXmlStreamWriter &xml, const Overview &overview, const ChildRecord &child,
                       const QStringList &reasons, const Axes &axes)
{
    xml.writeStartElement(QStringLiteral("section"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("leerling"));
    xml.writeTextElement(QStringLiteral("h2"), child.name);
    if (!reasons.isEmpty())
        xml.writeTextElement(QStringLiteral("p"), QStringLiteral("Hulp nodig: ") + reasons.join(QStringLiteral("; ")));
    if (child.kinds.isEmpty()) {
        xml.writeTextElement(QStringLiteral("p"), child.lastEver.isValid()
                                                      ? QStringLiteral("niet in deze periode (laatst op %1)")
                                                            .arg(dateText(child.lastEver))
                                                      : nothingYet);
        xml.writeEndElement();
        return;
    }
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("kind"));
    xml.writeStartElement(QStringLiteral("colgroup"));
    for (const char *mm : {"37", "12", "11", "8", "11", "18", "83"}) {
        xml.writeEmptyElement(QStringLiteral("col"));
        xml.writeAttribute(QStringLiteral("style"), QStringLiteral("width: %1mm").arg(QString::fromLatin1(mm)));
    }
    xml.writeEndElement(); // colgroup
    xml.writeStartElement(QStringLiteral("thead"));
    // Printed only: a section taller than a page repeats its head, and so the child's name,
    // on the next page.
    xml.writeStartElement(QStringLiteral("tr"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("wie"));
    xml.writeStartElement(QStringLiteral("th"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
    xml.writeAttribute(QStringLiteral("colspan"), QStringLiteral("7"));
    xml.writeAttribute(QStringLiteral("scope"), QStringLiteral("colgroup"));
    xml.writeCharacters(child.name);
    xml.writeEndElement(); // th
    xml.writeEndElement(); // tr
    xml.writeStartElement(QStringLiteral("tr"));
    writeHeading(xml, QStringLiteral("naam"), headCaption);
    for (const QString &text : {headDrills, headFirst, headLastThree, headBest, headDate})
        writeHeading(xml, QString(), text);
    writeHeading(xml, QStringLiteral("naam"),
                 QStringLiteral("verloop, %1 \u2013 %2").arg(monthText(axes.first), monthText(axes.last)));
    xml.writeEndElement(); // tr
    xml.writeEndElement(); // thead
    xml.writeStartElement(QStringLiteral("tbody"));
    for (const KindRecord &kind : child.kinds) {
        const KindProgress progress = progressOf(kind);
        xml.writeStartElement(QStringLiteral("tr"));
        xml.writeStartElement(QStringLiteral("td"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
        // The kind, its example sum and its extra time on lines of their own, so that a row
        // keeps its height.
        const auto [usual, extraTime] = captionParts(overview, kind.caption);
        xml.writeCharacters(usual);
        for (const QString &line : {exampleOf(overview, kind.caption), extraTime}) {
            if (line.isEmpty())
                continue;
            xml.writeStartElement(QStringLiteral("span"));
            xml.writeAttribute(QStringLiteral("class"), QStringLiteral("som"));
            xml.writeCharacters(line);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("td"), QString::number(kind.drills));
        xml.writeTextElement(QStringLiteral("td"), QString::number(progress.first));
        xml.writeTextElement(QStringLiteral("td"), QString::number(progress.last));
        xml.writeTextElement(QStringLiteral("td"), QString::number(kind.best));
        xml.writeTextElement(QStringLiteral("td"), dateText(kind.lastWhen.date()));
        xml.writeStartElement(QStringLiteral("td"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("verloop"));
        writeLineChart(xml, child.name, kind, axes);
        xml.writeEndElement(); // td
        xml.writeEndElement(); // tr
        writeKindMisses(xml, kind);
    }
    xml.writeEndElement(); // tbody
    xml.writeEndElement(); // table
    xml.writeEndElement(); // section
}
} // namespace

QString overviewHtml(const Overview &overview, const QDate &madeOn)
{
    return QString::fromUtf8(overviewPage(overview, madeOn));
}

QByteArray overviewPage(const Overview &overview, const QDate &madeOn)
{
    const Axes axes = axesFor(overview, madeOn);

    // Written as UTF-8 at once: a class of hundreds of children makes a page of many
    // megabytes, and a second copy in UTF-16 would double it.
    QByteArray html;
    QXmlStreamWriter xml(&html);
    // No indenting: with hundreds of children it would be megabytes of blanks.
    xml.writeDTD(QStringLiteral("<!DOCTYPE html>"));
    xml.writeStartElement(QStringLiteral("html"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/1999/xhtml"));
    xml.writeAttribute(QStringLiteral("lang"), QStringLiteral("nl"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeEmptyElement(QStringLiteral("meta"));
    xml.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Rekenregen: overzicht"));
    xml.writeTextElement(QStringLiteral("style"), QString::fromLatin1(pageStyle));
    xml.writeEndElement(); // head

    xml.writeStartElement(QStringLiteral("body"));
    xml.writeStartElement(QStringLiteral("main"));
    xml.writeTextElement(QStringLiteral("h1"), QStringLiteral("Rekenregen: overzicht"));
    xml.writeStartElement(QStringLiteral("p"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("bron"));
    QStringList about{overview.folder};
    if (!overview.className.isEmpty())
        about << QStringLiteral("klas %1").arg(overview.className);
    about << childrenText(overview.children.size());
    if (!overview.period.isOpen())
        about << periodText(overview.period);
    about << QStringLiteral("gemaakt op %1").arg(dateText(madeOn));
    xml.writeCharacters(about.join(QStringLiteral(" \u00b7 ")));
    xml.writeEndElement();
    const QList<Helpee> helpees = whoNeedsHelp(overview, madeOn);
    if (overview.children.isEmpty()) {
        xml.writeTextElement(QStringLiteral("p"), QStringLiteral("Nog geen verslagen."));
    } else {
        writeHelpList(xml, overview, helpees);
        writeClassTable(xml, overview, helpees, axes, classColumns(overview));
    }

    if (!overview.children.isEmpty())
        writeRaster(xml, axes);
    for (const Helpee &helpee : helpees)
        writeChildSection(xml, overview, overview.children.at(helpee.child), helpee.reasons, axes);

    QStringList warnings = flagWarnings(overview);
    for (QString &warning : warnings)
        warning.remove(0, qsizetype(sizeof "rekenregen: ") - 1);
    warnings << skippedSummary(overview);
    for (const QString &warning : std::as_const(warnings)) {
        if (warning.isEmpty())
            continue;
        xml.writeStartElement(QStringLiteral("p"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("waarschuwing"));
        xml.writeCharacters(warning);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // main
    xml.writeEndElement(); // body
    xml.writeEndElement(); // html
    xml.writeEndDocument();
    return html.trimmed() + '\n';
}

} // namespace overview
