/*
 * Reads the extra-tijd section of the school's settings into accepted entries and refused names,
 * and decides for each child which pace holds. readAccommodations checks each line with readEntry,
 * which splits the key and parses the value with parsePace. paceFor then walks the result in a
 * fixed order: the child's refused line, the child's own line, any refused group, then the best
 * group line. extraTimeGivenBy reads the section once and, for each login, looks up the account's
 * groups with groupsOfAccount before asking paceFor.
 */
#include "school/accommodation.h"

#include <QRegularExpression>
#include <QSettings>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace school {

namespace {

const QString childPrefix = QStringLiteral("leerling");
const QString groupPrefix = QStringLiteral("groep");

// Gives the value as one text again, so the comma form of a pace, "121, 50", still reaches
// parsePace whole.
QString valueText(const QVariant &value)
{
    // Unquoted, a comma in the file splits the value into a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

// Longest drill first, then the slowest fall.
bool moreTime(const Pace &a, const Pace &b)
{
    // Example: 121 s at 50 % beats 91 s at 25 %, and at an equal 121 s, 50 % beats 75 %.
    if (a.seconds != b.seconds)
        return a.seconds > b.seconds;
    return a.fallPercent < b.fallPercent;
}

} // namespace

QString secondsError(int seconds)
{
    // The bounds are inclusive: 61 and 300 pass, while 60 and 301 fail.
    if (seconds < Pace::designSeconds || seconds > Pace::longestSeconds)
        return QStringLiteral("een oefening duurt van %1 tot %2 seconden, niet %3")
            .arg(Pace::designSeconds)
            .arg(Pace::longestSeconds)
            .arg(seconds);
    return QString();
}

QString fallPercentError(int percent)
{
    // Inclusive too: 25 and 100 pass, and a fall faster than the design's is refused.
    if (percent < Pace::slowestFallPercent || percent > Pace::designFallPercent)
        return QStringLiteral("de valsnelheid is van %1 tot %2 procent, niet %3")
            .arg(Pace::slowestFallPercent)
            .arg(Pace::designFallPercent)
            .arg(percent);
    return QString();
}

std::optional<Pace> parsePace(const QString &text, QString *error)
{
    // At most six digits each keeps toInt inside an int. The separator is one comma, semicolon or
    // space, with s and % optional, so "121 s 50 %" and "121;50" both match.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,6})\s*s?\s*[,; ]\s*(\d{1,6})\s*%?\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    QString why;
    Pace pace;
    if (!match.hasMatch()) {
        why = QStringLiteral("verwacht seconden en procent, bv. \"121 50\"");
    } else {
        pace.seconds = match.captured(1).toInt();
        pace.fallPercent = match.captured(2).toInt();
        // Only the first complaint is kept, because the length is checked before the fall.
        why = secondsError(pace.seconds);
        if (why.isEmpty())
            why = fallPercentError(pace.fallPercent);
    }
    // The error is written on success too, as an empty text, so an earlier value in the caller's
    // string never survives.
    if (error)
        *error = why;
    if (!why.isEmpty())
        return std::nullopt;
    return pace;
}

namespace {

// One line of the section as an entry, or why it is set aside.
QString readEntry(const QString &entryKey, const QString &text, const std::function<bool(const QString &)> &groupExists,
                  Accommodations::Entry &entry)
{
    // "groep/extratijd" gives prefix "groep" and name "extratijd". section(…, 1) keeps everything
    // after the first slash, so "groep/a/b" leaves a slash in the name and is refused. The fields
    // are filled before any check because readAccommodations reads them for a refused line.
    const QString prefix = entryKey.section(u'/', 0, 0);
    entry.isGroup = prefix == groupPrefix;
    entry.name = entryKey.section(u'/', 1);
    if ((prefix != childPrefix && !entry.isGroup) || entry.name.isEmpty() || entry.name.contains(u'/'))
        return QStringLiteral("verwacht leerling/<login> of groep/<groep>");
    // An unknown group is refused but keeps its name, so it still reaches refusedGroups.
    if (entry.isGroup && !groupExists(entry.name))
        return QStringLiteral("de groep '%1' bestaat niet").arg(entry.name);
    QString why;
    // On a bad pace the entry keeps the design's pace, but the non-empty reason sets it aside.
    if (const std::optional<Pace> pace = parsePace(text, &why))
        entry.pace = *pace;
    return why;
}

} // namespace

Accommodations readAccommodations(const QSettings &school, const std::function<bool(const QString &)> &groupExists)
{
    Accommodations result;
    const QString section = QLatin1String(accommodationGroup) + QLatin1Char('/');
    // allKeys lists the keys of every section as "section/key", so only those under the
    // accommodation section are kept.
    for (const QString &key : school.allKeys()) {
        if (!key.startsWith(section))
            continue;
        const QString entryKey = key.mid(section.size());
        const QString text = valueText(school.value(key));
        Accommodations::Entry entry;
        const QString why = readEntry(entryKey, text, groupExists, entry);
        if (why.isEmpty()) {
            result.entries << entry;
            continue;
        }
        result.setAside << QStringLiteral("[%1] %2=%3: %4").arg(QLatin1String(accommodationGroup), entryKey, text, why);
        // A refused line with no usable name refuses no one. A line with another prefix, such as
        // "klas/x", has a name but matches neither branch below, so it refuses no one either.
        if (entry.name.isEmpty() || entry.name.contains(u'/'))
            continue;
        if (entryKey.startsWith(childPrefix + u'/'))
            result.refusedLogins << entry.name;
        else if (entry.isGroup)
            result.refusedGroups << entry.name;
    }
    return result;
}

Governed paceFor(const Accommodations &accommodations, const QString &login, const QStringList &groups)
{
    Governed result;
    // Used for any refused line: the child is governed with the design's pace, so the child's
    // groups can give no extra time.
    const auto refused = [&] {
        result.governed = true;
        result.pace = Pace();
        return result;
    };
    // A line of the child's own that was set aside: the design's drill, not a group's.
    if (accommodations.refusedLogins.contains(login)) {
        result.source = childPrefix + u'/' + login;
        return refused();
    }
    for (const Accommodations::Entry &entry : accommodations.entries) {
        if (!entry.isGroup && entry.name == login) {
            result = {true, entry.pace, childPrefix + u'/' + login};
            return result;
        }
    }
    // A refused group among the child's groups beats every accepted group line, even one with more
    // time. It does not beat the child's own accepted line, which was checked above.
    for (const QString &group : groups) {
        if (accommodations.refusedGroups.contains(group)) {
            result.source = groupPrefix + u'/' + group;
            return refused();
        }
    }
    for (const Accommodations::Entry &entry : accommodations.entries) {
        if (!entry.isGroup || !groups.contains(entry.name))
            continue;
        // The first matching group is taken as it is; later ones replace it only when moreTime
        // says so, so the file's order decides only exact ties.
        if (!result.governed || moreTime(entry.pace, result.pace))
            result = {true, entry.pace, groupPrefix + u'/' + entry.name};
    }
    return result;
}

std::function<bool(const QString &login)> extraTimeGivenBy(const QSettings *school)
{
    if (!school)
        return [](const QString &) { return false; };
    // The section is read once here and copied into the returned function, while the groups are
    // looked up again for each login.
    const Accommodations accommodations = readAccommodations(*school, groupExists);
    return [accommodations](const QString &login) {
        const Governed governed = paceFor(accommodations, login, groupsOfAccount(login));
        // A refused line gives the design's pace, so it counts as no extra time.
        return governed.governed && !governed.pace.isDesign();
    };
}

QStringList groupsOfAccount(const QString &login)
{
    const QByteArray name = login.toLocal8Bit();
    const passwd *account = getpwnam(name.constData());
    if (!account)
        return {};
    const gid_t primary = account->pw_gid;
    // getgrouplist answers -1 when the array is too small and may then put the needed count in
    // count. When it does not raise count, the array doubles: 32, 64, 128, 256 over four tries.
    int count = 32;
    std::vector<gid_t> ids;
    for (int tries = 0; tries < 4; ++tries) {
        ids.resize(size_t(count));
        const int wanted = count;
        if (getgrouplist(name.constData(), primary, ids.data(), &count) >= 0) {
            ids.resize(size_t(count));
            break;
        }
        if (count <= wanted)
            count = wanted * 2;
        // After the fourth failed try the list stays empty, so the account is taken to have no
        // groups.
        ids.clear();
    }
    QStringList groups;
    // A group id without a name in the group database is left out.
    for (const gid_t id : ids)
        if (const group *entry = getgrgid(id))
            groups << QString::fromLocal8Bit(entry->gr_name);
    return groups;
}

bool groupExists(const QString &group)
{
    return getgrnam(group.toLocal8Bit().constData()) != nullptr;
}

} // namespace school
