#include "overview/overviewclass.h"

#include "overview/overviewmisses.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace overview {

namespace {

// The middle of the counts; of an even number, the mean of the two in the middle.
double middleOf(QList<int> counts)
{
    if (counts.isEmpty())
        return 0;
    std::sort(counts.begin(), counts.end());
    const qsizetype half = counts.size() / 2;
    return counts.size() % 2 ? counts.at(half) : (counts.at(half - 1) + counts.at(half)) / 2.0;
}

int medianOf(const QList<int> &counts)
{
    return qRound(middleOf(counts));
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

bool shapeClass(Overview &overview, const QString &group, const school::Accounts &accounts)
{
    if (!group.isEmpty()) {
        const std::optional<QStringList> members = accounts.members(group);
        if (!members)
            return false;
        QHash<QString, qsizetype> present;
        for (qsizetype i = 0; i < overview.children.size(); ++i)
            present.insert(overview.children.at(i).login, i);
        QList<ChildRecord> children;
        for (const QString &login : *members) {
            if (present.contains(login)) {
                children << overview.children.at(present.value(login));
            } else {
                ChildRecord child;
                child.login = login;
                child.name = login;
                children << child;
            }
        }
        overview.children = children;
        overview.className = group;
    }
    // Full names, with the login where two children share one.
    QHash<QString, int> uses;
    QList<QString> names;
    for (const ChildRecord &child : std::as_const(overview.children)) {
        const QString full = printable(accounts.fullName(child.login));
        names << (full.isEmpty() ? child.name : full);
        ++uses[names.constLast()];
    }
    for (qsizetype i = 0; i < overview.children.size(); ++i) {
        ChildRecord &child = overview.children[i];
        child.name = uses.value(names.at(i)) > 1 ? QStringLiteral("%1 (%2)").arg(names.at(i), child.name) : names.at(i);
    }
    std::stable_sort(overview.children.begin(), overview.children.end(),
                     [](const ChildRecord &a, const ChildRecord &b) { return namesBefore(a.name, b.name); });
    return true;
}

QStringList helpRules()
{
    using namespace help;
    return {
        QStringLiteral("Weinig geoefend: minder dan \u00e9\u00e9n oefening per %1 dagen sinds de eerste schooldag van het kind "
                       "in de periode (het begin van het schooljaar, of zijn eerste oefening als die later kwam), als de "
                       "klas sindsdien oefende.")
            .arg(fewDaysPerDrill),
        QStringLiteral("Gestopt: geen oefening in de laatste %1 volle weken waarin de klas oefende (minstens 1 op "
                       "%2 kinderen).")
            .arg(stoppedWeeks)
            .arg(classWeekShare),
        QStringLiteral("Achteruit: van de laatste %1 tot %2 oefeningen ligt de middelste meer dan %3 keer het gewone "
                       "op en neer van het kind en liggen ze samen minstens 1/%4 onder zijn beste niveau ervoor (de "
                       "mediaan van %5 oefeningen na elkaar), elke oefening tegen haar eigen soort.")
            .arg(fallJudgedDrills)
            .arg(fallRecentDrills)
            .arg(QString::number(fallSpreads).replace(u'.', u','))
            .arg(fallShareDivisor)
            .arg(fallLevelDrills),
        QStringLiteral("Laag: \u201cnu\u201d is minder dan 1/%1 van wat het middelste kind van de klas haalt, bij een "
                       "oefening die minstens %2 kinderen deden.")
            .arg(lowDivisor)
            .arg(lowMinChildren),
        QStringLiteral("Vergissing: dezelfde fout met de plaatswaarde (cijfers op de verkeerde plaats, optellen en "
                       "aftrekken verwisseld, eenheden en tientallen omgedraaid, telkens \u00e9\u00e9n plaats fout) bij "
                       "minstens %1 foute antwoorden van een oefening, minstens 1/%2 ervan en minstens 1 op %3 "
                       "sommen.")
            .arg(slipAtLeast)
            .arg(slipShareDivisor)
            .arg(slipProblemDivisor),
    };
}

KindProgress progressOf(const KindRecord &kind)
{
    KindProgress progress;
    progress.caption = kind.caption;
    progress.drills = kind.drills;
    progress.best = kind.best;
    progress.lastDay = kind.lastWhen.date();
    const qsizetype n = kind.history.size();
    const qsizetype window = std::min<qsizetype>(help::progressDrills, std::max<qsizetype>(1, n / 2));
    QList<int> first;
    QList<int> last;
    for (qsizetype i = 0; i < n && i < window; ++i)
        first << kind.history.at(i).correct;
    for (qsizetype i = std::max<qsizetype>(0, n - window); i < n; ++i)
        last << kind.history.at(i).correct;
    progress.first = medianOf(first);
    progress.last = medianOf(last);
    return progress;
}

QHash<QString, KindRange> classRanges(const Overview &overview)
{
    QHash<QString, QList<int>> lasts;
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            lasts[kind.caption] << progressOf(kind).last;
    QHash<QString, KindRange> ranges;
    for (auto it = lasts.cbegin(); it != lasts.cend(); ++it) {
        const auto [low, high] = std::minmax_element(it->cbegin(), it->cend());
        ranges.insert(it.key(), KindRange{*low, *high, medianOf(*it), int(it->size())});
    }
    return ranges;
}

namespace {

// A kind's level before its last drills and its usual ups and downs; nothing where it has too
// few drills to tell.
struct KindLevel
{
    double level = 0;
    double spread = 1;
};

std::optional<KindLevel> levelBefore(const QList<DrillResult> &history, qsizetype count)
{
    if (count < help::fallLevelDrills)
        return std::nullopt;
    KindLevel result;
    // Blocks of successive drills counted back from the last: the best block's median is
    // the level the child reached.
    for (qsizetype end = count; end >= help::fallLevelDrills; end -= help::fallLevelDrills) {
        QList<int> block;
        for (qsizetype i = end - help::fallLevelDrills; i < end; ++i)
            block << history.at(i).correct;
        result.level = std::max(result.level, middleOf(block));
    }
    double steps = 0;
    for (qsizetype i = 1; i < count; ++i)
        steps += std::abs(history.at(i).correct - history.at(i - 1).correct);
    result.spread = std::max(1.0, steps / double(count - 1));
    return result;
}

// The child's drills over every kind, latest first, each as the position of its kind.
QList<qsizetype> kindsLatestFirst(const ChildRecord &child)
{
    QList<std::pair<QDateTime, qsizetype>> all;
    for (qsizetype k = 0; k < child.kinds.size(); ++k)
        for (const DrillResult &drill : child.kinds.at(k).history)
            all << std::pair{drill.when, k};
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<qsizetype> kinds;
    for (qsizetype i = 0; i < all.size() && i < help::fallRecentDrills; ++i)
        kinds << all.at(i).second;
    return kinds;
}

// One kind's part of a fall: its level and the median of its recent drills.
struct KindFall
{
    QString caption;
    int level = 0;
    int now = 0;
};

// The child's last drills against their kinds' levels before them.
struct FallFigures
{
    int judged = 0;          // recent drills of a kind with a level
    double spreadsBelow = 0; // their middle distance below it, in the kind's ups and downs
    double shareBelow = 0;   // how much of the level they fall short together
    QList<KindFall> kinds;

    bool isFall() const
    {
        return judged >= help::fallJudgedDrills && spreadsBelow > help::fallSpreads
               && shareBelow * help::fallShareDivisor >= 1;
    }
};

// The figures of the child's last `recent` drills.
FallFigures fallOver(const ChildRecord &child, const QList<qsizetype> &latestFirst, qsizetype recent)
{
    QHash<qsizetype, int> perKind;
    for (qsizetype i = 0; i < recent && i < latestFirst.size(); ++i)
        ++perKind[latestFirst.at(i)];
    FallFigures figures;
    QList<double> below;
    double levels = 0;
    double counts = 0;
    for (auto it = perKind.cbegin(); it != perKind.cend(); ++it) {
        const KindRecord &kind = child.kinds.at(it.key());
        const qsizetype n = kind.history.size();
        const std::optional<KindLevel> before = levelBefore(kind.history, n - it.value());
        if (!before)
            continue;
        QList<int> now;
        for (qsizetype i = n - it.value(); i < n; ++i) {
            now << kind.history.at(i).correct;
            below << (before->level - kind.history.at(i).correct) / before->spread;
            levels += before->level;
            counts += kind.history.at(i).correct;
            ++figures.judged;
        }
        figures.kinds << KindFall{kind.caption, qRound(before->level), medianOf(now)};
    }
    if (figures.judged > 0) {
        // The middle drill's distance: one bad day among good ones is no fall.
        std::sort(below.begin(), below.end());
        const qsizetype half = below.size() / 2;
        figures.spreadsBelow = below.size() % 2 ? below.at(half) : (below.at(half - 1) + below.at(half)) / 2;
        figures.shareBelow = levels > 0 ? (levels - counts) / levels : 0;
    }
    return figures;
}

// A fall in the child's last drills (the last fallJudgedDrills to fallRecentDrills, whichever
// shows it most), in words with its weight; nothing where there is none.
std::optional<std::pair<int, QString>> fallOf(const ChildRecord &child)
{
    const QList<qsizetype> latestFirst = kindsLatestFirst(child);
    std::optional<FallFigures> fall;
    for (qsizetype recent = help::fallJudgedDrills; recent <= latestFirst.size(); ++recent)
        if (const FallFigures figures = fallOver(child, latestFirst, recent);
            figures.isFall() && (!fall || figures.spreadsBelow > fall->spreadsBelow))
            fall = figures;
    if (!fall)
        return std::nullopt;
    std::stable_sort(fall->kinds.begin(), fall->kinds.end(),
                     [](const KindFall &a, const KindFall &b) { return a.level - a.now > b.level - b.now; });
    QStringList parts;
    for (const KindFall &kind : std::as_const(fall->kinds))
        if ((kind.now < kind.level || parts.isEmpty()) && parts.size() < 2)
            parts << QStringLiteral("bij %1: van %2 naar %3 juist").arg(kind.caption).arg(kind.level).arg(kind.now);
    return std::pair{100 + qRound(fall->spreadsBelow * 10), QStringLiteral("achteruit ") + parts.join(QStringLiteral(", "))};
}

// Low against the class in a kind, in words with its weight.
std::optional<std::pair<int, QString>> lowIn(const KindRecord &kind, const KindRange &range)
{
    const KindProgress p = progressOf(kind);
    if (range.children < help::lowMinChildren || p.last * help::lowDivisor >= range.middle)
        return std::nullopt;
    return std::pair{50 + range.middle - p.last, QStringLiteral("laag bij %1: %2 juist (klas %3 tot %4)")
                                                     .arg(kind.caption).arg(p.last).arg(range.low).arg(range.high)};
}

// A place-value slip that is clearly the child's in a kind, weighed by the wrong answers it
// explains: below a fall and a low kind, as a trouble of the same kind as they are.
std::optional<std::pair<int, QString>> slipIn(const KindRecord &kind)
{
    const KindMisses misses = missesAt(kind);
    if (misses.slip == Slip::None)
        return std::nullopt;
    return std::pair{40 + misses.slips[size_t(misses.slip)], slipText(misses)};
}

// The first day the child counts from in the period: the school year's start (or the
// period's, if later), or the child's first drill if that is later still.
QDate firstSchoolDay(const ChildRecord &child, const Period &period, const QDate &end)
{
    QDate start = schoolYear(end).from;
    if (period.from.isValid())
        start = std::max(start, period.from);
    QDate first = child.firstEver;
    for (const KindRecord &kind : child.kinds)
        if (!kind.history.isEmpty() && (!first.isValid() || kind.history.constFirst().when.date() < first))
            first = kind.history.constFirst().when.date();
    return first.isValid() ? std::max(start, first) : start;
}

// What the class as a whole did, as the rules need it.
struct ClassFacts
{
    QHash<QString, KindRange> ranges;
    QList<QDate> weeks; // the Mondays of the whole weeks in which the class practised, latest first
    QDate end;          // the last day counted
    QDate lastDrill;    // the class's last drill up to it
};

QDate mondayOf(const QDate &day)
{
    return day.addDays(1 - day.dayOfWeek());
}

QDate lastDrill(const ChildRecord &child)
{
    QDate last;
    for (const KindRecord &kind : child.kinds)
        last = std::max(last, kind.lastWhen.date());
    return last;
}

ClassFacts classFacts(const Overview &overview, const QDate &today)
{
    ClassFacts facts;
    facts.ranges = classRanges(overview);
    facts.end = overview.period.to.isValid() ? std::min(overview.period.to, today) : today;
    QHash<QDate, int> children;
    int practising = 0;
    for (const ChildRecord &child : overview.children) {
        QSet<QDate> weeks;
        for (const KindRecord &kind : child.kinds)
            for (const DrillResult &drill : kind.history)
                if (drill.when.date() <= facts.end) {
                    weeks.insert(mondayOf(drill.when.date()));
                    facts.lastDrill = std::max(facts.lastDrill, drill.when.date());
                }
        practising += !child.kinds.isEmpty();
        for (const QDate &week : std::as_const(weeks))
            ++children[week];
    }
    // The week that is still going on counts once it is over.
    for (auto it = children.cbegin(); it != children.cend(); ++it)
        if (it.value() * help::classWeekShare >= practising && it.key() < mondayOf(facts.end))
            facts.weeks << it.key();
    std::sort(facts.weeks.begin(), facts.weeks.end(), std::greater<>());
    return facts;
}

// A reason with its weight: larger goes first.
using Reason = std::pair<int, QString>;

// Stopped: no drill in the last whole weeks in which the class practised.
std::optional<Reason> stoppedOf(const ChildRecord &child, const ClassFacts &facts)
{
    const QDate last = lastDrill(child);
    const auto missed = std::count_if(facts.weeks.cbegin(), facts.weeks.cend(),
                                      [&](const QDate &week) { return week > mondayOf(last); });
    if (missed < help::stoppedWeeks)
        return std::nullopt;
    return Reason{300 + int(missed), QStringLiteral("gestopt: laatst geoefend op %1").arg(dayText(last))};
}

// Few: fewer drills than one every two weeks since the child's first school day in the period.
std::optional<Reason> fewOf(const ChildRecord &child, const ClassFacts &facts, const Period &period)
{
    const QDate start = firstSchoolDay(child, period, facts.end);
    int drills = 0;
    for (const KindRecord &kind : child.kinds)
        drills += int(std::count_if(kind.history.cbegin(), kind.history.cend(), [&](const DrillResult &drill) {
            return drill.when.date() >= start && drill.when.date() <= facts.end;
        }));
    // While nobody practises, nobody practises little.
    const int expected = facts.lastDrill >= start ? int(start.daysTo(facts.end) / help::fewDaysPerDrill) : 0;
    if (drills >= expected)
        return std::nullopt;
    return Reason{200 + (expected - drills),
                  QStringLiteral("weinig geoefend: %1 keer sinds %2").arg(drills).arg(dayText(start))};
}

// Why a child who practised in the period needs help: stopped, few drills, then the two
// weightiest troubles (a fall, a low kind), and how many more.
Helpee helpFor(qsizetype index, const ChildRecord &child, const ClassFacts &facts, const Period &period)
{
    Helpee helpee{index, {}, 0};
    for (const std::optional<Reason> &reason : {stoppedOf(child, facts), fewOf(child, facts, period)})
        if (reason) {
            helpee.reasons << reason->second;
            helpee.urgency += reason->first;
        }
    QList<Reason> troubles;
    if (const auto fall = fallOf(child))
        troubles << *fall;
    for (const KindRecord &kind : child.kinds) {
        if (const auto low = lowIn(kind, facts.ranges.value(kind.caption)))
            troubles << *low;
        if (const auto slip = slipIn(kind))
            troubles << *slip;
    }
    std::stable_sort(troubles.begin(), troubles.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype t = 0; t < troubles.size() && t < 2; ++t) {
        helpee.reasons << troubles.at(t).second;
        helpee.urgency += troubles.at(t).first;
    }
    if (troubles.size() > 2) {
        helpee.reasons << (troubles.size() == 3 ? QStringLiteral("en nog 1 oefening zo")
                                                : QStringLiteral("en nog %1 oefeningen zo").arg(troubles.size() - 2));
        helpee.urgency += int(troubles.size() - 2) * 10;
    }
    return helpee;
}

} // namespace

namespace {

// The usual kind a kind is played as: itself, or the kind it gives extra time to.
QString usualKind(const Overview &overview, const QString &caption)
{
    const qsizetype at = overview.kindOrder.indexOf(caption);
    if (at < 0 || at >= overview.kindBase.size())
        return caption;
    return overview.kindOrder.value(overview.kindBase.at(at), caption);
}

} // namespace

std::pair<QString, QString> captionParts(const Overview &overview, const QString &caption)
{
    const QString usual = usualKind(overview, caption);
    if (usual == caption || !caption.startsWith(usual + QStringLiteral(" (")) || !caption.endsWith(u')'))
        return {caption, QString()};
    // As paceCaption() writes it: the usual kind, then its extra time between brackets.
    return {usual, caption.mid(usual.size() + 2).chopped(1)};
}

QStringList classColumns(const Overview &overview)
{
    QStringList columns;
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            if (const QString usual = usualKind(overview, kind.caption); !columns.contains(usual))
                columns << usual;
    // In menu order, or as met where the order is not known.
    std::stable_sort(columns.begin(), columns.end(), [&](const QString &a, const QString &b) {
        return overview.kindOrder.indexOf(a) < overview.kindOrder.indexOf(b);
    });
    return columns;
}

QList<ClassCell> classRow(const Overview &overview, const ChildRecord &child, const QStringList &columns)
{
    QList<ClassCell> cells(columns.size());
    for (const KindRecord &kind : child.kinds) {
        const qsizetype column = columns.indexOf(usualKind(overview, kind.caption));
        if (column < 0 || kind.history.isEmpty())
            continue;
        ClassCell &cell = cells[column];
        if (cell.done && cell.when >= kind.lastWhen)
            continue;
        cell = ClassCell{true, kind.last, kind.caption != columns.at(column), kind.caption, kind.lastWhen};
    }
    return cells;
}

bool classPractised(const Overview &overview)
{
    return std::any_of(overview.children.cbegin(), overview.children.cend(),
                       [](const ChildRecord &child) { return !child.kinds.isEmpty(); });
}

QList<Helpee> whoNeedsHelp(const Overview &overview, const QDate &today)
{
    const ClassFacts facts = classFacts(overview, today);
    const bool anyone = classPractised(overview);
    QList<Helpee> helpees;
    for (qsizetype i = 0; i < overview.children.size(); ++i) {
        const ChildRecord &child = overview.children.at(i);
        if (!anyone)
            helpees << Helpee{i, {}, 0};
        else if (!child.kinds.isEmpty())
            helpees << helpFor(i, child, facts, overview.period);
        else if (!child.lastEver.isValid())
            helpees << Helpee{i, {QStringLiteral("nooit geoefend")}, 1000};
        else if (overview.period.from.isValid() && child.lastEver < overview.period.from)
            helpees << Helpee{i, {QStringLiteral("niet in deze periode (laatst op %1)").arg(dayText(child.lastEver))}, 900};
        else
            helpees << Helpee{i, {QStringLiteral("niet in deze periode")}, 900};
    }
    std::stable_sort(helpees.begin(), helpees.end(),
                     [](const Helpee &a, const Helpee &b) { return a.urgency > b.urgency; });
    return helpees;
}

} // namespace overview
