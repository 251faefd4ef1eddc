/*
 * Builds a class's roster from a system group and ranks its children by how much help they need.
 * systemMembers and systemFullName read the group and password databases, and systemAccounts packs
 * them so shapeClass can take either them or other Accounts. shapeClass reorders, filters and
 * renames overview.children; whoNeedsHelp then derives per-kind class ranges through progressOf
 * and classRanges, a threshold for few drills, and weighted troubles per child that helpFor turns
 * into reasons and an urgency. Each Helpee holds an index into overview.children, so the children
 * must not be reshaped after the helpees are computed.
 */
#include "record/overviewclass.h"

#include "record/overviewmisses.h"

#include <QHash>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <vector>

#include <grp.h>
#include <pwd.h>

namespace record {

namespace {

std::optional<QStringList> systemMembers(const QString &group)
{
    std::vector<char> buffer(65536);
    ::group entry{};
    ::group *found = nullptr;
    // The reentrant lookup keeps the entry's strings in the buffer; any nonzero return or a
    // missing entry yields no list, which shapeClass reports as false.
    if (getgrnam_r(group.toLocal8Bit().constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    QStringList logins;
    // gr_mem is a null-terminated array of login strings.
    for (char **member = found->gr_mem; member && *member; ++member)
        logins << QString::fromLocal8Bit(*member);
    const gid_t gid = found->gr_gid;
    // Those whose own group it is are members too, without being listed.
    setpwent();
    // getpwent walks the whole password database, so setpwent rewinds it first and endpwent closes
    // it after.
    while (const passwd *user = getpwent())
        if (user->pw_gid == gid)
            logins << QString::fromLocal8Bit(user->pw_name);
    endpwent();
    // A login both listed and having this as its own group would appear twice; the first
    // occurrence stays, so listed members keep their order.
    logins.removeDuplicates();
    return logins;
}

QString systemFullName(const QString &login)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwnam_r(login.toLocal8Bit().constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found
        || !found->pw_gecos)
        return QString();
    // Only the first comma-separated GECOS field is kept: "Ann Jansen,Room 4,," gives "Ann
    // Jansen".
    return QString::fromLocal8Bit(found->pw_gecos).section(u',', 0, 0).trimmed();
}

int medianOf(QList<int> counts)
{
    if (counts.isEmpty())
        return 0;
    std::sort(counts.begin(), counts.end());
    // For an even count this takes the upper middle: {3, 7} gives 7; {5, 2, 9} sorts to {2, 5, 9}
    // and gives 5. An empty list gives 0.
    return counts.at(counts.size() / 2);
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

// Fewer drills than one every two weeks of the period so far (at least three) is few. A
// period without a start starts with the class's first drill.
int fewDrills(const Overview &overview, const QDate &today)
{
    const Period &period = overview.period;
    // The end is the period's end, clamped to today, or today when the period has no end.
    const QDate end = period.to.isValid() ? std::min(period.to, today) : today;
    QDate start = period.from;
    if (!start.isValid()) {
        start = end;
        for (const ChildRecord &child : overview.children)
            for (const KindRecord &kind : child.kinds)
                if (!kind.history.isEmpty())
                    start = std::min(start, kind.history.constFirst().when.date());
    }
    // Example: 70 days give 5 drills, 20 days give 1, raised to 3. A start after the end gives a
    // negative count, which the floor of three also covers.
    return std::max(3, int(start.daysTo(end) / 14));
}

} // namespace

Accounts systemAccounts()
{
    return Accounts{systemMembers, systemFullName};
}

QString classGroupFor(const QString &option, const QSettings *school)
{
    // A non-empty option always wins; with no settings the empty option comes back unchanged.
    if (!option.isEmpty() || !school)
        return option;
    return school->value(QLatin1String(classKey)).toString().trimmed();
}

bool shapeClass(Overview &overview, const QString &group, const Accounts &accounts)
{
    // With no group, the children stay as they are and are only renamed and sorted.
    if (!group.isEmpty()) {
        const std::optional<QStringList> members = accounts.members(group);
        // Returning here, before any change, leaves the overview untouched.
        if (!members)
            return false;
        // Maps each existing login to its position; for a login present twice, the later position
        // is kept.
        QHash<QString, qsizetype> present;
        for (qsizetype i = 0; i < overview.children.size(); ++i)
            present.insert(overview.children.at(i).login, i);
        QList<ChildRecord> children;
        // The new list follows the group's member order, and children whose login is not a member
        // are dropped.
        for (const QString &login : *members) {
            if (present.contains(login)) {
                children << overview.children.at(present.value(login));
            } else {
                // A member without a record gets one with no kinds, which the views and
                // whoNeedsHelp treat as a child without drills.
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
        // Falls back to the child's current name when the account has no full name.
        const QString full = printable(accounts.fullName(child.login));
        names << (full.isEmpty() ? child.name : full);
        ++uses[names.constLast()];
    }
    for (qsizetype i = 0; i < overview.children.size(); ++i) {
        ChildRecord &child = overview.children[i];
        // Two children whose names both come out as "Ann Jansen" become "Ann Jansen (x)", with x
        // each child's previous name, which for a new member is its login.
        child.name = uses.value(names.at(i)) > 1 ? QStringLiteral("%1 (%2)").arg(names.at(i), child.name) : names.at(i);
    }
    // The stable sort keeps member order among equal names.
    std::stable_sort(overview.children.begin(), overview.children.end(),
                     [](const ChildRecord &a, const ChildRecord &b) { return namesBefore(a.name, b.name); });
    return true;
}

KindProgress progressOf(const KindRecord &kind)
{
    KindProgress progress;
    progress.caption = kind.caption;
    progress.drills = kind.drills;
    progress.best = kind.best;
    progress.lastDay = kind.lastWhen.date();
    QList<int> first;
    QList<int> last;
    // With fewer than three drills both lists hold the same entries: a history of 5 then 9 gives
    // first and last both 9.
    for (qsizetype i = 0; i < kind.history.size() && i < 3; ++i)
        first << kind.history.at(i).correct;
    // Example: correct counts 4, 6, 8, 10, 12 give first 6 (from 4, 6, 8) and last 10 (from 8, 10,
    // 12).
    for (qsizetype i = std::max<qsizetype>(0, kind.history.size() - 3); i < kind.history.size(); ++i)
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
        // Each list holds at least one value, since it was created by appending, so both iterators
        // are dereferenceable.
        const auto [low, high] = std::minmax_element(it->cbegin(), it->cend());
        // Example: lasts {3, 8, 5, 10} give low 3, high 10, middle 8 (upper median of the sorted
        // four) and 4 children.
        ranges.insert(it.key(), KindRange{*low, *high, medianOf(*it), int(it->size())});
    }
    return ranges;
}

namespace {

// A kind's trouble, with its weight: a fall, or counts low against the class.
QList<std::pair<int, QString>> troublesWith(const KindRecord &kind, const KindRange &range)
{
    QList<std::pair<int, QString>> troubles;
    // Fall example: first 20, last 12 gives 8, at least max(4, 5), so weight 108; first 8, last 5
    // gives 3 < 4, no fall. Low example: middle 10, last 4 gives 8 < 10, weight 56.
    const KindProgress p = progressOf(kind);
    // A fall: the last three clearly below the first three, more than a bad day.
    if (kind.drills >= 4 && p.first - p.last >= std::max(4, p.first / 4))
        troubles.append({100 + p.first - p.last,
                         QStringLiteral("achteruit bij %1: van %2 naar %3 juist").arg(kind.caption).arg(p.first).arg(p.last)});
    // Low against the class: below half of what the middle child of the class does in that
    // kind, where at least three children did it.
    if (range.children >= 3 && p.last * 2 < range.middle)
        troubles.append({50 + range.middle - p.last, QStringLiteral("laag bij %1: %2 juist (klas %3 tot %4)")
                                                         .arg(kind.caption).arg(p.last).arg(range.low).arg(range.high)});
    // A place-value slip that is clearly the child's, weighed by the wrong answers it explains.
    const KindMisses misses = missesAt(kind);
    // The weight is 40 plus the count stored at the slip's own index in misses.slips.
    if (misses.slip != Slip::None)
        troubles.append({40 + misses.slips[size_t(misses.slip)], slipText(misses)});
    return troubles;
}

// Why a child who practised needs help: few drills, then the two weightiest troubles of
// their kinds, and how many more.
Helpee helpFor(qsizetype index, const ChildRecord &child, const QHash<QString, KindRange> &ranges, int few)
{
    // No reasons and urgency 0 mean the child needs no help.
    Helpee helpee{index, {}, 0};
    QList<std::pair<int, QString>> troubles;
    int drills = 0;
    for (const KindRecord &kind : child.kinds) {
        drills += kind.drills;
        // A caption missing from ranges yields a default KindRange with 0 children, which switches
        // off the low-against-class check.
        troubles += troublesWith(kind, ranges.value(kind.caption));
    }
    // Heaviest troubles first; ties keep the kinds' order.
    std::stable_sort(troubles.begin(), troubles.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    if (drills < few) {
        helpee.reasons << (drills == 1 ? QStringLiteral("weinig geoefend: 1 keer")
                                       : QStringLiteral("weinig geoefend: %1 keer").arg(drills));
        // Example: few 5 and 2 drills add 203.
        helpee.urgency += 200 + (few - drills);
    }
    // Only the two heaviest troubles are named and weighed in full.
    for (qsizetype t = 0; t < troubles.size() && t < 2; ++t) {
        helpee.reasons << troubles.at(t).second;
        helpee.urgency += troubles.at(t).first;
    }
    if (troubles.size() > 2) {
        // Example: five troubles add "en nog 3 oefeningen zo" and 30 urgency.
        helpee.reasons << (troubles.size() == 3 ? QStringLiteral("en nog 1 oefening zo")
                                                : QStringLiteral("en nog %1 oefeningen zo").arg(troubles.size() - 2));
        helpee.urgency += int(troubles.size() - 2) * 10;
    }
    return helpee;
}

} // namespace

QList<Helpee> whoNeedsHelp(const Overview &overview, const QDate &today)
{
    const QHash<QString, KindRange> ranges = classRanges(overview);
    const int few = fewDrills(overview, today);
    QList<Helpee> helpees;
    for (qsizetype i = 0; i < overview.children.size(); ++i) {
        const ChildRecord &child = overview.children.at(i);
        // A child with no kinds in the period gets a fixed urgency of 1000 and one reason, chosen
        // by whether lastEver is valid.
        if (!child.kinds.isEmpty())
            helpees << helpFor(i, child, ranges, few);
        else if (child.lastEver.isValid())
            helpees << Helpee{i, {QStringLiteral("niet in deze periode (laatst op %1)").arg(dayText(child.lastEver))}, 1000};
        else
            helpees << Helpee{i, {QStringLiteral("nooit geoefend")}, 1000};
    }
    // Descending urgency; the stable sort keeps shapeClass's name order among equal urgencies, so
    // children with urgency 0 end up by name.
    std::stable_sort(helpees.begin(), helpees.end(),
                     [](const Helpee &a, const Helpee &b) { return a.urgency > b.urgency; });
    return helpees;
}

} // namespace record
