#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// What the teacher reads: per child, per exercise kind, every drill's count in date order,
// and from those how many drills, the best and the last count and the date of the last drill.
namespace record {

struct DrillResult
{
    QDateTime when;
    int correct = 0;
};

struct KindRecord
{
    QString caption;
    QList<DrillResult> history; // in date order; of two at the same second, the later line last
    // Derived from history by summarise().
    int drills = 0;
    int best = 0;
    int last = 0;
    QDateTime lastWhen;
};

// Sorts the history by date (keeping the order of equal times) and derives the figures.
void summarise(KindRecord &kind);

// A period of days, both ends included; an invalid date leaves that end open.
struct Period
{
    QDate from;
    QDate to;
    bool contains(const QDate &day) const;
    bool isOpen() const { return !from.isValid() && !to.isValid(); }
};

// The Flemish school year that a day falls in: 1 September to 31 August.
Period schoolYear(const QDate &day);

struct ChildRecord
{
    QString name;            // the login of the files' owner (from the files' names where the
                             // folder keeps no owners)
    QList<KindRecord> kinds; // the kinds practised, in menu order, over all the child's files
};

struct SkippedFile
{
    QString fileName;
    int lines = 0;           // lines that are not a finished drill of a known kind
    bool unreadable = false; // the file could not be opened at all
};

// A file the teacher should look at: its name is not its owner's, or it is no plain file (a
// link, a folder, a pipe) and was not read.
struct FlaggedFile
{
    QString fileName;
    QString owner;  // the owner's login
    QString reason; // Dutch, e.g. "heet naar carl maar is van bert"
};

struct Overview
{
    QString folder;
    Period period; // what limitedTo() kept; open: everything
    QStringList kindOrder; // every kind's caption in menu order
    QList<ChildRecord> children; // sorted by name
    QList<SkippedFile> skipped;  // in the order of the files' names
    QList<FlaggedFile> flagged;  // in the order of the files' names
    // False where the folder shows every file as one user (a CIFS mount, a copied folder):
    // then names come from the files' names, and that is said once.
    bool ownersKept = true;
};

// The largest count a child can bring about in one drill: every answer has at least three
// digits (the first number has thousands), and nobody types ten keys a second for a whole
// minute: 61 s x 10 / 3 is about 200. A higher count is a forged line.
inline constexpr int maxCorrect = 200;

// Reads every child's file in the folder; nothing when the folder cannot be read. A file's
// lines belong to the login that owns the file (files "<login>.csv", "<login>@<computer>.csv"
// and "<login>@<computer>~<tag>.csv" are read); a file whose name names someone else is
// flagged, as is anything that is not a plain file. Lines that are broken, foreign (another
// format, an unknown kind) or impossible (a count above maxCorrect) are skipped and counted;
// a file with neither the header nor one good line is not a child's file.
std::optional<Overview> readOverview(const QString &folder, const QStringList &kindsInMenuOrder);

// Only the drills within the period: kinds without one are left out, children stay (a child
// without a drill in the period is what a teacher looks for).
Overview limitedTo(const Overview &overview, const Period &period);

// The overview as text tables, one per child.
QString overviewText(const Overview &overview);

// The overview as one self-contained HTML page for screen and A4: the whole class in one
// table first, then per child a table with a line chart of every kind's counts over time.
QString overviewHtml(const Overview &overview, const QDate &madeOn);
// The same page as UTF-8, as it is written to a file.
QByteArray overviewPage(const Overview &overview, const QDate &madeOn);

// One line that counts the skipped lines and unreadable files, or an empty string.
QString skippedWarning(const Overview &overview);

// One line per flagged file, and one about a folder that keeps no owners; none when all is well.
QStringList flagWarnings(const Overview &overview);

// The command "--overzicht MAP [--html FILE] [--van DATUM] [--tot DATUM]": prints the tables to
// out, or writes the page to htmlFile; problems go to err. Returns the exit status.
int printOverview(const QString &folder, const QString &htmlFile, QTextStream &out, QTextStream &err,
                  const QStringList &kindsInMenuOrder, const Period &period = {});

// Writes text to a file only its owner may read (the record names children), replacing it
// whole or not at all; returns an empty string or the reason it failed.
QString writePrivateFile(const QString &fileName, const QByteArray &contents);

} // namespace record
