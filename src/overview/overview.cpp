/*
 * Gathers the helpers around an Overview and the command that prints it. printable() and
 * namesBefore() make names safe to show and set their order; summarise() derives a kind's figures
 * from its history; the Period functions give school years, named periods and the default;
 * limitedTo() cuts an overview to a period. printOverview() ties them together: readOverview, then
 * the example sums, then shapeClass, then the period cut, then text, HTML or CSV output, then
 * warnings on err. It returns 1 when the folder cannot be read, the group is unknown or a file was
 * not written.
 */
#include "overview/overview.h"

#include "school/accommodation.h"
#include "overview/overviewclass.h"
#include "overview/overviewcsv.h"
#include "overview/overviewpage.h"
#include "overview/overviewread.h"
#include "overview/overviewtext.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace overview {

using school::Pace;
using school::systemAccounts;

QString printable(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.category() == QChar::Other_Surrogate || c.isNonCharacter())
            c = u'?';
    return result;
}

bool namesBefore(const QString &a, const QString &b)
{
    // For example, "anna" comes before "Bert" when case is folded, and "Anna" comes before "anna"
    // because 'A' has a lower code than 'a'.
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

void summarise(KindRecord &kind)
{
    // The sort is stable, so drills with equal times keep the order they were read in.
    std::stable_sort(kind.history.begin(), kind.history.end(),
                     [](const DrillResult &a, const DrillResult &b) { return a.when < b.when; });
    kind.drills = int(kind.history.size());
    kind.best = 0;
    for (const DrillResult &drill : std::as_const(kind.history))
        kind.best = std::max(kind.best, drill.correct);
    // An empty history gives drills, best and last of 0 and an invalid lastWhen.
    kind.last = kind.history.isEmpty() ? 0 : kind.history.constLast().correct;
    kind.lastWhen = kind.history.isEmpty() ? QDateTime() : kind.history.constLast().when;
}

bool Period::contains(const QDate &day) const
{
    return (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
}

Period schoolYear(const QDate &day)
{
    // A day in September or later opens the school year of its own year; a day in March of year Y
    // falls in the year that starts 1 September of Y−1.
    const int startYear = day.month() >= 9 ? day.year() : day.year() - 1;
    return Period{QDate(startYear, 9, 1), QDate(startYear + 1, 8, 31)};
}

QStringList periodNames()
{
    return {QStringLiteral("vier-weken"), QStringLiteral("schooljaar"), QStringLiteral("vorig-schooljaar")};
}

Period namedPeriod(const QString &name, const QDate &today)
{
    // Today plus the 27 days before it makes 28 days, both ends counted.
    if (name == u"vier-weken")
        return Period{today.addDays(-27), today};
    if (name == u"schooljaar")
        return schoolYear(today);
    // The day before this year's 1 September is 31 August, which lies in the previous school year.
    if (name == u"vorig-schooljaar")
        return schoolYear(schoolYear(today).from.addDays(-1));
    // Both dates are invalid here, so the period is open and isOpen() is true.
    return {};
}

Period defaultPeriod(const QDate &today)
{
    const Period year = schoolYear(today);
    if (today.month() != 9)
        return year;
    // Only in September does the period reach back to the previous year's start, so it spans two
    // school years.
    return Period{schoolYear(year.from.addDays(-1)).from, year.to};
}

Overview limitedTo(const Overview &overview, const Period &period)
{
    // The result is a copy; the overview passed in is unchanged.
    Overview result = overview;
    result.period = period;
    for (ChildRecord &child : result.children) {
        QList<KindRecord> kept;
        for (KindRecord kind : std::as_const(child.kinds)) {
            // firstEver is taken from the full history before it is cut, and it can only move
            // earlier.
            if (!kind.history.isEmpty() && (!child.firstEver.isValid() || kind.history.constFirst().when.date() < child.firstEver))
                child.firstEver = kind.history.constFirst().when.date();
            // Drills outside the period are removed before summarise() recomputes the figures; a
            // kind with no drill left is dropped, but the child stays.
            kind.history.removeIf([&](const DrillResult &drill) { return !period.contains(drill.when.date()); });
            summarise(kind);
            if (kind.drills > 0)
                kept << kind;
        }
        child.kinds = kept;
    }
    return result;
}

QStringList flagWarnings(const Overview &overview)
{
    QStringList lines;
    if (!overview.ownersKept)
        lines << QStringLiteral("rekenregen: deze map houdt geen eigenaars bij (alle bestanden zijn van dezelfde "
                                "gebruiker): elk verslag heet naar zijn bestandsnaam");
    for (const FlaggedFile &file : overview.flagged.first(std::min<qsizetype>(overview.flagged.size(), maxNamedFiles)))
        lines << QStringLiteral("rekenregen: let op: %1 (van %2): %3").arg(file.fileName, file.owner, file.reason);
    // With 25 flagged files, 20 are named and one more line counts the other 5.
    if (overview.flagged.size() > maxNamedFiles)
        lines << QStringLiteral("rekenregen: let op: en nog %1 bestanden zoals deze")
                     .arg(overview.flagged.size() - maxNamedFiles);
    return lines;
}

QString skippedSummary(const Overview &overview)
{
    if (overview.skipped.isEmpty())
        return QString();
    int lines = 0;
    QStringList parts;
    for (const SkippedFile &file : overview.skipped) {
        // The line count covers every skipped file, including those beyond the first twenty that
        // are not named.
        lines += file.lines;
        if (parts.size() < maxNamedFiles)
            parts << (file.unreadable ? QStringLiteral("%1 (onleesbaar)").arg(file.fileName)
                                      : QStringLiteral("%1 (%2)").arg(file.fileName).arg(file.lines));
    }
    if (overview.skipped.size() > maxNamedFiles)
        parts << QStringLiteral("en nog %1 bestanden").arg(overview.skipped.size() - maxNamedFiles);
    // Exactly one line gets the singular wording; zero lines takes the plural.
    const QString what = lines == 1 ? QStringLiteral("1 beschadigde of vreemde regel overgeslagen")
                                    : QStringLiteral("%1 beschadigde of vreemde regels overgeslagen").arg(lines);
    return QStringLiteral("%1: %2").arg(what, parts.join(QStringLiteral(", ")));
}

QString skippedWarning(const Overview &overview)
{
    const QString summary = skippedSummary(overview);
    return summary.isEmpty() ? summary : QStringLiteral("rekenregen: ") + summary;
}

QString writePrivateFile(const QString &fileName, const QByteArray &contents)
{
    QSaveFile file(fileName);
    // QSaveFile gives the new file the old one's permissions, or the umask's: set them.
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The permissions are set on the temporary file before commit() renames it, so the finished
    // file is owner-only from the start. If commit() fails, the old file stays as it was.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(contents);
    if (!file.commit())
        return file.errorString();
    return QString();
}

QString paceCaption(const QString &kind, int seconds, int fallPercent)
{
    // Only the design pace gives back the bare caption; 90 s with a fall of 5 gives "kind (extra
    // tijd: 90 s, val 5 %)".
    if (seconds == Pace::designSeconds && fallPercent == Pace::designFallPercent)
        return kind;
    return QStringLiteral("%1 (extra tijd: %2 s, val %3 %)").arg(kind).arg(seconds).arg(fallPercent);
}

void setKindExamples(Overview &overview, const QStringList &examplesInMenuOrder)
{
    overview.kindExamples.clear();
    for (qsizetype i = 0; i < overview.kindOrder.size(); ++i) {
        // A position with no kindBase entry counts as its own usual kind, and an index past the
        // examples list gives an empty string.
        const qsizetype base = i < overview.kindBase.size() ? overview.kindBase.at(i) : i;
        overview.kindExamples << examplesInMenuOrder.value(base);
    }
}

int printOverview(const QString &folder, const QString &htmlFile, QTextStream &out, QTextStream &err,
                  const QStringList &kindsInMenuOrder, const QDate &today, const Period &period,
                  const OverviewExtras &extras)
{
    std::optional<Overview> overview = readOverview(folder, kindsInMenuOrder, today, {}, extras.extraTimeGiven);
    if (!overview) {
        err << "rekenregen: de map " << folder << " bestaat niet of kan niet gelezen worden\n";
        err.flush();
        return 1;
    }
    setKindExamples(*overview, extras.kindExamples);
    // The examples are set first; shapeClass then replaces or adds children, and an unknown group
    // stops the command with status 1.
    if (!shapeClass(*overview, extras.classGroup, extras.accounts ? *extras.accounts : systemAccounts())) {
        err << "rekenregen: de groep " << extras.classGroup << " bestaat niet\n";
        err.flush();
        return 1;
    }
    if (!period.isOpen())
        overview = limitedTo(*overview, period);
    int status = 0;
    // A failed write sets status 1 but does not stop the other file from being written.
    const auto write = [&](const QString &file, const QByteArray &contents) {
        const QString problem = writePrivateFile(file, contents);
        if (!problem.isEmpty()) {
            err << "rekenregen: " << file << " niet geschreven: " << problem << '\n';
            status = 1;
        } else {
            out << "Overzicht geschreven naar " << file << '\n';
        }
    };
    // The plain tables are printed only when neither an HTML nor a CSV file was asked for.
    if (htmlFile.isEmpty() && extras.csvFile.isEmpty())
        out << overviewText(*overview, today);
    if (!htmlFile.isEmpty())
        write(htmlFile, overviewPage(*overview, today));
    if (!extras.csvFile.isEmpty())
        write(extras.csvFile, overviewCsv(*overview, today));
    // out is flushed before the warnings are written to err.
    out.flush();
    for (const QString &line : flagWarnings(*overview))
        err << line << '\n';
    const QString warning = skippedWarning(*overview);
    if (!warning.isEmpty())
        err << warning << '\n';
    err.flush();
    return status;
}

} // namespace overview
