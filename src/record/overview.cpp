/*
 * Turns a record overview into reports: a plain-text table, an HTML page with a class table and
 * per-child SVG charts, and warning lines about flagged or skipped files. printOverview drives it.
 * It reads the folder through readOverview, cuts to a period with limitedTo (which runs summarise
 * again on each kind), then writes either overviewText to out or overviewPage to an owner-only
 * file, and finally the warnings to err. The HTML path first computes one Axes from every drill,
 * so all charts and shades share one time span and one count scale.
 */
#include "record/overview.h"

#include "record/overviewread.h"

#include "record/csv.h"
#include "record/login.h"
#include "record/recordfile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace {

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Declared ahead because overviewText and overviewPage use it; it is defined near the end of the
// file.
QString periodText(const Period &period);

QString childrenText(qsizetype count)
{
    // Only exactly 1 takes the singular; 0 takes the plural form.
    return count == 1 ? QStringLiteral("1 kind") : QStringLiteral("%1 kinderen").arg(count);
}

// The column headings of a child's table.
const QString headCaption = QStringLiteral("oefening");
// The lengths of these headings also set the widths of the number columns in overviewText, so
// changing a word changes that layout.
const QString headDrills = QStringLiteral("keren");
const QString headBest = QStringLiteral("beste");
const QString headLast = QStringLiteral("laatste");
const QString headDate = QStringLiteral("laatst op");
const QString nothingYet = QStringLiteral("nog geen afgewerkte oefeningen");

} // namespace

// Each code unit is replaced on its own, so the result has the same length as the input.
QString printable(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.category() == QChar::Other_Surrogate || c.isNonCharacter())
            c = u'?';
    return result;
}

// Case-insensitive order first. Exact comparison breaks ties, so names that differ only in case
// still get a fixed order: "Anna" before "anna", since 'A' sorts below 'a'.
bool namesBefore(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

// The stable sort keeps drills with equal timestamps in their read order, so the later-read one
// counts as last. An empty history gives best and last 0 and an invalid lastWhen.
void summarise(KindRecord &kind)
{
    std::stable_sort(kind.history.begin(), kind.history.end(),
                     [](const DrillResult &a, const DrillResult &b) { return a.when < b.when; });
    kind.drills = int(kind.history.size());
    kind.best = 0;
    for (const DrillResult &drill : std::as_const(kind.history))
        kind.best = std::max(kind.best, drill.correct);
    kind.last = kind.history.isEmpty() ? 0 : kind.history.constLast().correct;
    kind.lastWhen = kind.history.isEmpty() ? QDateTime() : kind.history.constLast().when;
}

// An invalid bound leaves that side open; both bounds are inclusive.
bool Period::contains(const QDate &day) const
{
    return (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
}

// September through August. A day in month 8 of year Y falls in the year that starts in September
// of Y−1.
Period schoolYear(const QDate &day)
{
    const int startYear = day.month() >= 9 ? day.year() : day.year() - 1;
    return Period{QDate(startYear, 9, 1), QDate(startYear + 1, 8, 31)};
}

// Works on a copy, so the given overview is unchanged. Kinds left with no drill in the period are
// dropped. Children are kept even with no kinds left, and their reports then show nothingYet.
Overview limitedTo(const Overview &overview, const Period &period)
{
    Overview result = overview;
    result.period = period;
    for (ChildRecord &child : result.children) {
        QList<KindRecord> kept;
        for (KindRecord kind : std::as_const(child.kinds)) {
            kind.history.removeIf([&](const DrillResult &drill) { return !period.contains(drill.when.date()); });
            summarise(kind);
            if (kind.drills > 0)
                kept << kind;
        }
        child.kinds = kept;
    }
    return result;
}


// Only the first maxNamedFiles flagged files are named, and the rest are counted in one line.
// Every line starts with "rekenregen: ", which overviewPage strips by its length.
QStringList flagWarnings(const Overview &overview)
{
    QStringList lines;
    if (!overview.ownersKept)
        lines << QStringLiteral("rekenregen: deze map houdt geen eigenaars bij (alle bestanden zijn van dezelfde "
                                "gebruiker): elk verslag heet naar zijn bestandsnaam");
    for (const FlaggedFile &file : overview.flagged.first(std::min<qsizetype>(overview.flagged.size(), maxNamedFiles)))
        lines << QStringLiteral("rekenregen: let op: %1 (van %2): %3").arg(file.fileName, file.owner, file.reason);
    if (overview.flagged.size() > maxNamedFiles)
        lines << QStringLiteral("rekenregen: let op: en nog %1 bestanden zoals deze")
                     .arg(overview.flagged.size() - maxNamedFiles);
    return lines;
}

namespace {

// What was skipped, in one sentence without the program's name.
QString skippedSummary(const Overview &overview)
{
    // The empty result is what both callers test to write nothing.
    if (overview.skipped.isEmpty())
        return QString();
    int lines = 0;
    QStringList parts;
    for (const SkippedFile &file : overview.skipped) {
        // Lines are summed over every skipped file, including those past maxNamedFiles that are
        // not named.
        lines += file.lines;
        if (parts.size() < maxNamedFiles)
            parts << (file.unreadable ? QStringLiteral("%1 (onleesbaar)").arg(file.fileName)
                                      : QStringLiteral("%1 (%2)").arg(file.fileName).arg(file.lines));
    }
    if (overview.skipped.size() > maxNamedFiles)
        parts << QStringLiteral("en nog %1 bestanden").arg(overview.skipped.size() - maxNamedFiles);
    const QString what = lines == 1 ? QStringLiteral("1 beschadigde of vreemde regel overgeslagen")
                                    : QStringLiteral("%1 beschadigde of vreemde regels overgeslagen").arg(lines);
    return QStringLiteral("%1: %2").arg(what, parts.join(QStringLiteral(", ")));
}

} // namespace

// The prefix is added only when there is something to report.
QString skippedWarning(const Overview &overview)
{
    const QString summary = skippedSummary(overview);
    return summary.isEmpty() ? summary : QStringLiteral("rekenregen: ") + summary;
}

QString overviewText(const Overview &overview)
{
    QString text;
    QTextStream out(&text);
    out << "Rekenregen: overzicht van " << overview.folder << " (" << childrenText(overview.children.size())
        << ")\n";
    // The period line appears only when at least one bound is set.
    if (!overview.period.isOpen())
        out << "Oefeningen " << periodText(overview.period) << '\n';
    if (overview.children.isEmpty()) {
        out << "\nNog geen verslagen.\n";
        return text;
    }
    // One width for the kinds' column in every table, so the tables line up.
    qsizetype captionWidth = headCaption.size();
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            captionWidth = std::max(captionWidth, kind.caption.size());
    // Kinds are listed in each child's own order. rightJustified pads without cutting, so a number
    // wider than its heading widens only that row.
    for (const ChildRecord &child : overview.children) {
        out << '\n' << child.name << '\n';
        if (child.kinds.isEmpty()) {
            out << "  " << nothingYet << '\n';
            continue;
        }
        out << "  " << headCaption.leftJustified(captionWidth) << "  " << headDrills << "  " << headBest << "  "
            << headLast << "  " << headDate << '\n';
        for (const KindRecord &kind : child.kinds) {
            out << "  " << kind.caption.leftJustified(captionWidth) << "  "
                << QString::number(kind.drills).rightJustified(headDrills.size()) << "  "
                << QString::number(kind.best).rightJustified(headBest.size()) << "  "
                << QString::number(kind.last).rightJustified(headLast.size()) << "  "
                << dateText(kind.lastWhen.date()) << '\n';
        }
    }
    return text;
}

namespace {

// The top of the charts' scale, far above what a class does in a minute; a count above it
// (possible, but rare: the reader refuses only what no child can type, maxCorrect) is drawn
// at the top and shown as "!" in the class table, so one such line can neither flatten the
// class's charts nor burst a cell.
constexpr int largestScale = 100;

// One time axis and one count scale for every chart and colour of the page, so lines and
// cells compare across children and kinds.
struct Axes
{
    QDate first;    // the left edge: midnight at its start
    QDate last;     // the right edge: midnight at its end
    int scale = 10; // the top of every chart, a multiple of 10
    QDate today;    // "not practised this week" counts back from here
};

// The first pass finds the earliest and latest drill day and the highest count not above
// largestScale. Fallbacks then follow in order, and later steps override earlier ones. Example: a
// top count of 37 gives (37+9)/10*10 = 40; no drills give 0, which is clamped to 10; 100 stays
// 100.
Axes axesFor(const Overview &overview, const QDate &madeOn)
{
    Axes axes;
    int top = 0;
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            for (const DrillResult &drill : kind.history) {
                const QDate day = drill.when.date();
                if (!axes.first.isValid() || day < axes.first)
                    axes.first = day;
                if (!axes.last.isValid() || day > axes.last)
                    axes.last = day;
                if (drill.correct <= largestScale)
                    top = std::max(top, drill.correct);
            }
    // Without a start, the axis reaches back a year from the last drill at most: one line of
    // long ago must not squeeze every child's drills into a stroke. Older drills still count
    // in the tables; the charts show the year.
    if (axes.last.isValid() && axes.first < axes.last.addDays(-365))
        axes.first = axes.last.addDays(-365);
    // A set period bound overrides the one-year limit, even if it reaches further back.
    if (overview.period.from.isValid())
        axes.first = overview.period.from;
    if (overview.period.to.isValid())
        axes.last = overview.period.to;
    // With no drills and no end bound, the axis ends on the day the report is made.
    if (!axes.last.isValid())
        axes.last = madeOn;
    // A start after the end (such as a period that starts after the last drill) collapses to a
    // single day.
    if (!axes.first.isValid() || axes.first > axes.last)
        axes.first = axes.last;
    // At least seven days, inclusive, so a single day still spans some width and x() never divides
    // by zero.
    if (axes.first.daysTo(axes.last) < 6)
        axes.last = axes.first.addDays(6);
    axes.scale = std::clamp((top + 9) / 10 * 10, 10, largestScale);
    // When the period ended earlier than madeOn, "this week" is judged at the period's end.
    axes.today = overview.period.to.isValid() ? std::min(madeOn, overview.period.to) : madeOn;
    return axes;
}

// Five shades for a count, from light (few right) to dark (many right).
constexpr int shades = 5;

// Spreads the scale+1 values 0..scale over five bands. Example, scale 10: count*5/11 maps 0–2 to
// 0, 3–4 to 1, 5–6 to 2, 7–8 to 3 and 9–10 to 4. Counts above the scale clamp to the darkest band,
// and negative counts to the lightest.
int shadeOf(int count, int scale)
{
    return std::clamp(count * shades / (scale + 1), 0, shades - 1);
}

// Whole values are written without decimals and others with one: 392 gives "392" and 2.6 gives
// "2.6".
QString number(double n)
{
    return QString::number(n, 'f', n == std::floor(n) ? 0 : 1);
}

const QString monthNames[] = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mrt"),
                              QStringLiteral("apr"), QStringLiteral("mei"), QStringLiteral("jun"),
                              QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                              QStringLiteral("okt"), QStringLiteral("nov"), QStringLiteral("dec")};

QString monthText(const QDate &day)
{
    return QStringLiteral("%1 %2").arg(monthNames[day.month() - 1]).arg(day.year());
}

// The start of every month (or, over more than two years, of every year) inside the axis:
// at most 24 lines whatever the dates.
QList<QDate> axisTicks(const Axes &axes)
{
    // Starts at the first day of the axis's first month. A tick on axes.first itself is dropped
    // because it would fall on the left edge. Collecting stops at 25, a count that means months
    // are too many and years are used instead. More than 24 years give no ticks at all.
    QList<QDate> months;
    for (QDate day(axes.first.year(), axes.first.month(), 1); day <= axes.last && months.size() <= 24;
         day = day.addMonths(1))
        if (day > axes.first)
            months << day;
    if (months.size() <= 24)
        return months;
    QList<QDate> years;
    for (int year = axes.first.year() + 1; year <= axes.last.year() && years.size() <= 24; ++year)
        years << QDate(year, 1, 1);
    return years.size() <= 24 ? years : QList<QDate>();
}

// A kind's counts in date order as a line over the page's time axis: one dot per drill,
// the last one larger and orange.
void writeLineChart(QXmlStreamWriter &xml, const QString &child, const KindRecord &kind, const Axes &axes)
{
    // Units of 0.25 mm: 98 mm by 9 mm on paper.
    const double width = 392, height = 36;
    // Units inside the viewBox: 22 on the left for the scale numbers and 4 on the other sides.
    const double left = 22, right = width - 4, top = 4, bottom = height - 4;
    // From midnight before the first day to midnight after the last, so a drill late on the last
    // day still lands inside. axesFor makes the span at least seven days.
    const qint64 span = QDateTime(axes.first, QTime(0, 0)).secsTo(QDateTime(axes.last.addDays(1), QTime(0, 0)));
    const QDateTime start(axes.first, QTime(0, 0));
    auto x = [&](const QDateTime &when) {
        const double share = std::clamp(double(start.secsTo(when)) / double(span), 0.0, 1.0);
        return left + share * (right - left);
    };
    auto y = [&](int count) {
        // A count above the scale is drawn on the top line.
        return bottom - double(std::clamp(count, 0, axes.scale)) * (bottom - top) / axes.scale;
    };

    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("verloop"));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(number(width), number(height)));
    xml.writeAttribute(QStringLiteral("width"), QStringLiteral("%1mm").arg(number(width / 4)));
    xml.writeAttribute(QStringLiteral("height"), QStringLiteral("%1mm").arg(number(height / 4)));
    xml.writeAttribute(QStringLiteral("role"), QStringLiteral("img"));
    xml.writeAttribute(QStringLiteral("font-family"), QStringLiteral("Liberation Sans, Arial, sans-serif"));
    xml.writeAttribute(QStringLiteral("font-size"), QStringLiteral("9"));
    const QString times = kind.drills == 1 ? QStringLiteral("1 keer") : QStringLiteral("%1 keer").arg(kind.drills);
    // constFirst needs at least one drill in kind.history; the title gives the first and the last
    // count.
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("%1, %2: %3, eerst %4 en laatst %5 juist")
                                                      .arg(child, kind.caption, times)
                                                      .arg(kind.history.constFirst().correct)
                                                      .arg(kind.last));

    const auto line = [&](double x1, double y1, double x2, double y2, const char *colour) {
        xml.writeEmptyElement(QStringLiteral("line"));
        xml.writeAttribute(QStringLiteral("x1"), number(x1));
        xml.writeAttribute(QStringLiteral("y1"), number(y1));
        xml.writeAttribute(QStringLiteral("x2"), number(x2));
        xml.writeAttribute(QStringLiteral("y2"), number(y2));
        xml.writeAttribute(QStringLiteral("stroke"), QString::fromLatin1(colour));
        xml.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("0.8"));
    };
    // A light vertical rule at each tick, a paler rule at half the scale, then the base line and
    // the left axis.
    for (const QDate &tick : axisTicks(axes))
        line(x(QDateTime(tick, QTime(0, 0))), top, x(QDateTime(tick, QTime(0, 0))), bottom, "#dddddd");
    line(left, y(axes.scale / 2), right, y(axes.scale / 2), "#e4e4e4");
    line(left, bottom, right, bottom, "#888888");
    line(left, top, left, bottom, "#888888");
    // The scale's two numbers, their glyphs kept inside the chart: the top one hangs from the
    // top line, the bottom one stands on the base line.
    for (const int count : {0, axes.scale}) {
        xml.writeStartElement(QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("x"), number(left - 3));
        // With a 9-unit font, a baseline 7 below the top keeps the top number's glyphs hanging
        // inside the chart.
        xml.writeAttribute(QStringLiteral("y"), number(count == 0 ? bottom : top + 7));
        xml.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("end"));
        xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#444444"));
        xml.writeCharacters(QString::number(count));
        xml.writeEndElement();
    }

    // One point a day, the day's last drill: a day is narrower than a dot on the page anyway,
    // and so no chart holds more points than its axis has days, however many lines a file has.
    QList<DrillResult> days;
    // Relies on history being in time order, as summarise leaves it, so drills of one date lie
    // next to each other and the later one replaces the earlier.
    for (const DrillResult &drill : kind.history) {
        if (drill.when.date() < axes.first || drill.when.date() > axes.last)
            continue;
        if (!days.isEmpty() && days.constLast().when.date() == drill.when.date())
            days.last() = drill;
        else
            days << drill;
    }
    // When no drill falls inside the axis, the polyline has no points and no dots are drawn.
    QStringList points;
    for (const DrillResult &drill : std::as_const(days))
        points << QStringLiteral("%1,%2").arg(number(x(drill.when)), number(y(drill.correct)));
    xml.writeEmptyElement(QStringLiteral("polyline"));
    xml.writeAttribute(QStringLiteral("points"), points.join(u' '));
    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
    xml.writeAttribute(QStringLiteral("stroke"), QStringLiteral("#1f4e8c"));
    xml.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("1.2"));
    xml.writeAttribute(QStringLiteral("stroke-linejoin"), QStringLiteral("round"));
    for (qsizetype i = 0; i < days.size(); ++i) {
        const bool lastOne = i == days.size() - 1;
        xml.writeEmptyElement(QStringLiteral("circle"));
        xml.writeAttribute(QStringLiteral("cx"), number(x(days.at(i).when)));
        xml.writeAttribute(QStringLiteral("cy"), number(y(days.at(i).correct)));
        xml.writeAttribute(QStringLiteral("r"), lastOne ? QStringLiteral("2.6") : QStringLiteral("1.4"));
        xml.writeAttribute(QStringLiteral("fill"), lastOne ? QStringLiteral("#e08a1e") : QStringLiteral("#1f4e8c"));
    }
    xml.writeEndElement(); // svg
}

// A4 portrait with 15 mm margins leaves 180 mm. The style is raw text in an HTML page, so it
// holds no character that XML escapes (quotes, '<', '&'). The class table turns its kinds' headings
// upright so 24 columns fit; a child's section is never split over two pages.
const char *const pageStyle = R"(
@page { size: A4; margin: 15mm; }
* { box-sizing: border-box; }
body { font-family: Liberation Sans, Arial, sans-serif; font-size: 9pt; color: #000; width: 180mm; margin: 8mm auto; }
h1 { font-size: 16pt; margin: 0 0 1mm; }
h2 { font-size: 12pt; margin: 0 0 1.5mm; overflow-wrap: anywhere; }
p { margin: 0 0 2mm; overflow-wrap: anywhere; }
p.bron { color: #444; margin-bottom: 4mm; }
table { border-collapse: collapse; table-layout: fixed; width: 180mm; }
th, td { padding: 0 1mm; text-align: right; border-bottom: 0.2mm solid #bbb; overflow-wrap: anywhere; }
thead th { border-bottom: 0.3mm solid #444; vertical-align: bottom; }
th.naam, td.naam { text-align: left; }
section.klas { margin-bottom: 5mm; }
table.klas { font-size: 7.5pt; }
table.klas td, table.klas th { height: 4.6mm; }
table.klas th.soort { height: 20mm; padding: 0.5mm 0; text-align: center; }
table.klas th.soort span { writing-mode: vertical-rl; transform: rotate(180deg); white-space: nowrap; }
table.klas td.tel { text-align: center; padding: 0; font-variant-numeric: tabular-nums; }
td.oud { font-weight: bold; background: #f6d5d5; }
.b0 { background: #eff3ff; } .b1 { background: #bdd7e7; } .b2 { background: #6baed6; }
.b3 { background: #3182bd; color: #fff; } .b4 { background: #08519c; color: #fff; }
p.legende span { display: inline-block; min-width: 11mm; padding: 0 1mm; margin-right: 1mm; text-align: center; }
section.leerling { border-top: 0.4mm solid #444; padding: 2mm 0 3mm; break-inside: avoid; page-break-inside: avoid; }
table.kind td { height: 9.6mm; }
table.kind td.verloop { padding: 0.3mm 1mm 0; }
svg.verloop { display: block; }
p.waarschuwing { margin-top: 4mm; color: #7a0000; }
@media print { body { margin: 0; } section.klas { break-after: page; } }
)";

// One row per child and one column per kind in kindsDone. Each cell holds the child's last count
// for that kind, shaded against the shared scale, and a final column holds the child's latest
// drill date.
void writeClassTable(QXmlStreamWriter &xml, const Overview &overview, const Axes &axes,
                     const QStringList &kindsDone)
{
    xml.writeStartElement(QStringLiteral("section"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("klas"));
    xml.writeTextElement(QStringLiteral("h2"), QStringLiteral("De klas"));
    xml.writeTextElement(QStringLiteral("p"),
                         QStringLiteral("Per kind en oefening: hoeveel juist bij de laatste keer (hoe donkerder, hoe "
                                        "meer). Vet op rood: niet geoefend in de week tot %1.")
                             .arg(dateText(axes.today)));

    // Name and date columns take 26 and 17 mm; the kinds share what is left.
    const double kindWidth = kindsDone.isEmpty() ? 0 : std::min(14.0, (180.0 - 26 - 17) / kindsDone.size());
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("klas"));
    xml.writeStartElement(QStringLiteral("colgroup"));
    const auto col = [&](double mm) {
        xml.writeEmptyElement(QStringLiteral("col"));
        xml.writeAttribute(QStringLiteral("style"), QStringLiteral("width: %1mm").arg(mm, 0, 'f', 2));
    };
    // The name column takes whatever the kinds leave. With 10 kinds, kindWidth is (180−43)/10 =
    // 13.7, and the name column gets 180−17−137 = 26 mm. With 5 kinds, the cap of 14 gives it 93
    // mm.
    col(180.0 - 17 - kindWidth * kindsDone.size());
    for (qsizetype i = 0; i < kindsDone.size(); ++i)
        col(kindWidth);
    col(17);
    xml.writeEndElement(); // colgroup
    xml.writeStartElement(QStringLiteral("thead"));
    xml.writeStartElement(QStringLiteral("tr"));
    xml.writeStartElement(QStringLiteral("th"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
    xml.writeCharacters(QStringLiteral("kind"));
    xml.writeEndElement();
    for (const QString &caption : kindsDone) {
        xml.writeStartElement(QStringLiteral("th"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("soort"));
        xml.writeTextElement(QStringLiteral("span"), caption);
        xml.writeEndElement();
    }
    xml.writeTextElement(QStringLiteral("th"), QStringLiteral("laatst geoefend"));
    xml.writeEndElement(); // tr
    xml.writeEndElement(); // thead

    bool impossible = false;
    xml.writeStartElement(QStringLiteral("tbody"));
    for (const ChildRecord &child : overview.children) {
        xml.writeStartElement(QStringLiteral("tr"));
        xml.writeStartElement(QStringLiteral("th"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
        xml.writeAttribute(QStringLiteral("scope"), QStringLiteral("row"));
        xml.writeCharacters(child.name);
        xml.writeEndElement();
        // The most recent lastWhen across this child's kinds.
        QDateTime latest;
        for (const QString &caption : kindsDone) {
            const auto kind = std::find_if(child.kinds.cbegin(), child.kinds.cend(),
                                           [&](const KindRecord &k) { return k.caption == caption; });
            xml.writeStartElement(QStringLiteral("td"));
            // An en dash marks a kind this child never did.
            if (kind == child.kinds.cend()) {
                xml.writeAttribute(QStringLiteral("class"), QStringLiteral("tel"));
                xml.writeCharacters(QStringLiteral("\u2013"));
            } else {
                xml.writeAttribute(QStringLiteral("class"),
                                   QStringLiteral("tel b%1").arg(shadeOf(kind->last, axes.scale)));
                // Remembered so that the legend explains the "!" only when one was shown.
                impossible = impossible || kind->last > largestScale;
                xml.writeCharacters(kind->last > largestScale ? QStringLiteral("!") : QString::number(kind->last));
                if (!latest.isValid() || kind->lastWhen > latest)
                    latest = kind->lastWhen;
            }
            xml.writeEndElement();
        }
        xml.writeStartElement(QStringLiteral("td"));
        // Marked when the child did no drill in the seven days ending on axes.today, or never
        // practised at all.
        if (!latest.isValid() || latest.date() < axes.today.addDays(-6))
            xml.writeAttribute(QStringLiteral("class"), QStringLiteral("oud"));
        xml.writeCharacters(latest.isValid() ? dateText(latest.date()) : QStringLiteral("nooit"));
        xml.writeEndElement();
        xml.writeEndElement(); // tr
    }
    xml.writeEndElement(); // tbody
    xml.writeEndElement(); // table

    // The legend: each shade with the counts it stands for.
    xml.writeStartElement(QStringLiteral("p"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("legende"));
    xml.writeCharacters(QStringLiteral("Juist: "));
    // For each shade, walks the counts upward while they still map to it. Scale 10 gives 0–2, 3–4,
    // 5–6, 7–8, 9+. The last shade is open-ended because counts above the scale get it too.
    int from = 0;
    for (int shade = 0; shade < shades; ++shade) {
        int to = from;
        while (to < axes.scale && shadeOf(to + 1, axes.scale) == shade)
            ++to;
        xml.writeStartElement(QStringLiteral("span"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("b%1").arg(shade));
        xml.writeCharacters(shade == shades - 1 ? QStringLiteral("%1+").arg(from)
                                                : QStringLiteral("%1\u2013%2").arg(from).arg(to));
        xml.writeEndElement();
        from = to + 1;
    }
    if (impossible)
        xml.writeCharacters(QStringLiteral(" ! meer dan %1 juist").arg(largestScale));
    xml.writeEndElement(); // p
    xml.writeEndElement(); // section
}

// The six column widths add up to the page's 180 mm. The 100 mm chart column holds the 98 mm chart
// with 1 mm padding on each side.
void writeChildSection(QXmlStreamWriter &xml, const ChildRecord &child, const Axes &axes)
{
    xml.writeStartElement(QStringLiteral("section"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("leerling"));
    xml.writeTextElement(QStringLiteral("h2"), child.name);
    if (child.kinds.isEmpty()) {
        xml.writeTextElement(QStringLiteral("p"), nothingYet);
        xml.writeEndElement();
        return;
    }
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("kind"));
    xml.writeStartElement(QStringLiteral("colgroup"));
    for (const char *mm : {"24", "12", "12", "14", "18", "100"}) {
        xml.writeEmptyElement(QStringLiteral("col"));
        xml.writeAttribute(QStringLiteral("style"), QStringLiteral("width: %1mm").arg(QString::fromLatin1(mm)));
    }
    xml.writeEndElement(); // colgroup
    xml.writeStartElement(QStringLiteral("thead"));
    xml.writeStartElement(QStringLiteral("tr"));
    xml.writeStartElement(QStringLiteral("th"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
    xml.writeCharacters(headCaption);
    xml.writeEndElement();
    for (const QString &head : {headDrills, headBest, headLast, headDate})
        xml.writeTextElement(QStringLiteral("th"), head);
    xml.writeStartElement(QStringLiteral("th"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
    // The heading names the months at both ends of the shared axis.
    xml.writeCharacters(QStringLiteral("verloop, %1 \u2013 %2").arg(monthText(axes.first), monthText(axes.last)));
    xml.writeEndElement();
    xml.writeEndElement(); // tr
    xml.writeEndElement(); // thead
    xml.writeStartElement(QStringLiteral("tbody"));
    for (const KindRecord &kind : child.kinds) {
        xml.writeStartElement(QStringLiteral("tr"));
        xml.writeStartElement(QStringLiteral("td"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
        xml.writeCharacters(kind.caption);
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("td"), QString::number(kind.drills));
        xml.writeTextElement(QStringLiteral("td"), QString::number(kind.best));
        xml.writeTextElement(QStringLiteral("td"), QString::number(kind.last));
        xml.writeTextElement(QStringLiteral("td"), dateText(kind.lastWhen.date()));
        xml.writeStartElement(QStringLiteral("td"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("verloop"));
        writeLineChart(xml, child.name, kind, axes);
        xml.writeEndElement(); // td
        xml.writeEndElement(); // tr
    }
    xml.writeEndElement(); // tbody
    xml.writeEndElement(); // table
    xml.writeEndElement(); // section
}

// Empty for an open period; a period with one bound gets a one-sided phrase.
QString periodText(const Period &period)
{
    if (period.isOpen())
        return QString();
    if (!period.to.isValid())
        return QStringLiteral("vanaf %1").arg(dateText(period.from));
    if (!period.from.isValid())
        return QStringLiteral("tot en met %1").arg(dateText(period.to));
    return QStringLiteral("van %1 tot en met %2").arg(dateText(period.from), dateText(period.to));
}

} // namespace

// The same page decoded from UTF-8, for callers that want text.
QString overviewHtml(const Overview &overview, const QDate &madeOn)
{
    return QString::fromUtf8(overviewPage(overview, madeOn));
}

QByteArray overviewPage(const Overview &overview, const QDate &madeOn)
{
    const Axes axes = axesFor(overview, madeOn);
    // The kinds anyone did, in menu order (or as met, when the order is not known).
    QStringList kindsDone;
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            if (!kindsDone.contains(kind.caption))
                kindsDone << kind.caption;
    // A caption missing from kindOrder gets index −1 and sorts before every known one. The stable
    // sort keeps such captions in the order they were met.
    std::stable_sort(kindsDone.begin(), kindsDone.end(), [&](const QString &a, const QString &b) {
        return overview.kindOrder.indexOf(a) < overview.kindOrder.indexOf(b);
    });

    // Written as UTF-8 at once: a class of hundreds of children makes a page of many
    // megabytes, and a second copy in UTF-16 would double it.
    QByteArray html;
    QXmlStreamWriter xml(&html);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    // The HTML5 doctype with the XHTML namespace keeps the page valid both as HTML and as the XML
    // the writer produces.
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
    xml.writeTextElement(QStringLiteral("h1"), QStringLiteral("Rekenregen: overzicht"));
    xml.writeStartElement(QStringLiteral("p"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("bron"));
    QStringList about{overview.folder, childrenText(overview.children.size())};
    if (!overview.period.isOpen())
        about << periodText(overview.period);
    about << QStringLiteral("gemaakt op %1").arg(dateText(madeOn));
    xml.writeCharacters(about.join(QStringLiteral(" \u00b7 ")));
    xml.writeEndElement();
    // Without children there is no class table, and the loop below writes no sections.
    if (overview.children.isEmpty())
        xml.writeTextElement(QStringLiteral("p"), QStringLiteral("Nog geen verslagen."));
    else
        writeClassTable(xml, overview, axes, kindsDone);

    for (const ChildRecord &child : overview.children)
        writeChildSection(xml, child, axes);

    QStringList warnings = flagWarnings(overview);
    // sizeof counts the terminating null, so subtracting 1 removes exactly the 12 characters of
    // "rekenregen: ".
    for (QString &warning : warnings)
        warning.remove(0, qsizetype(sizeof "rekenregen: ") - 1);
    // skippedSummary may be empty; empty warnings are passed over below.
    warnings << skippedSummary(overview);
    for (const QString &warning : std::as_const(warnings)) {
        if (warning.isEmpty())
            continue;
        xml.writeStartElement(QStringLiteral("p"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("waarschuwing"));
        xml.writeCharacters(warning);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // body
    xml.writeEndElement(); // html
    xml.writeEndDocument();
    // trimmed drops the whitespace the auto-formatting leaves at either end, and one newline then
    // ends the file.
    return html.trimmed() + '\n';
}

// Empty on success, an error text otherwise. QSaveFile writes to a temporary file and renames it
// on commit, so a failed write leaves any older file untouched, and commit also fails when an
// earlier write did.
QString writePrivateFile(const QString &fileName, const QByteArray &contents)
{
    QSaveFile file(fileName);
    // QSaveFile gives the new file the old one's permissions, or the umask's: set them.
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Owner read and write only, because the page names children.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(contents);
    if (!file.commit())
        return file.errorString();
    return QString();
}

// Returns 1 when the folder cannot be read or the HTML file was not written, 0 otherwise. The
// warnings go to err in either HTML outcome.
int printOverview(const QString &folder, const QString &htmlFile, QTextStream &out, QTextStream &err,
                  const QStringList &kindsInMenuOrder, const QDate &today, const Period &period)
{
    std::optional<Overview> overview = readOverview(folder, kindsInMenuOrder, today);
    if (!overview) {
        err << "rekenregen: de map " << folder << " bestaat niet of kan niet gelezen worden\n";
        err.flush();
        return 1;
    }
    // Only a bounded period cuts the overview; an open one keeps every drill.
    if (!period.isOpen())
        overview = limitedTo(*overview, period);
    int status = 0;
    if (htmlFile.isEmpty()) {
        out << overviewText(*overview);
    } else {
        const QString problem = writePrivateFile(htmlFile, overviewPage(*overview, today));
        if (!problem.isEmpty()) {
            err << "rekenregen: " << htmlFile << " niet geschreven: " << problem << '\n';
            status = 1;
        } else {
            out << "Overzicht geschreven naar " << htmlFile << '\n';
        }
    }
    // out is flushed before the warnings, so the two streams do not interleave when they share a
    // terminal.
    out.flush();
    for (const QString &line : flagWarnings(*overview))
        err << line << '\n';
    const QString warning = skippedWarning(*overview);
    if (!warning.isEmpty())
        err << warning << '\n';
    err.flush();
    return status;
}

} // namespace record
