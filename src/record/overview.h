#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// What the teacher reads: per child, per exercise kind, how many drills, the best and the
// last count and the date of the last drill.
namespace record {

struct KindRecord
{
    QString caption;
    int drills = 0;
    int best = 0;
    int last = 0;
    QDateTime lastWhen;
};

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
    QList<ChildRecord> children; // sorted by name
    QList<SkippedFile> skipped;  // in the order of the files' names
    QList<FlaggedFile> flagged;  // in the order of the files' names
    // False where the folder shows every file as one user (a CIFS mount, a copied folder):
    // then names come from the files' names, and that is said once.
    bool ownersKept = true;
};

// The largest count a drill can end with: its count of correct answers is a 16-bit number
// that stops there.
inline constexpr int maxCorrect = 32767;

// Reads every child's file in the folder; nothing when the folder cannot be read. A file's
// lines belong to the login that owns the file (files "<login>.csv", "<login>@<computer>.csv"
// and "<login>@<computer>~<tag>.csv" are read); a file whose name names someone else is
// flagged, as is anything that is not a plain file. Lines that are broken, foreign (another
// format, an unknown kind) or impossible (a count above maxCorrect) are skipped and counted;
// a file with neither the header nor one good line is not a child's file.
std::optional<Overview> readOverview(const QString &folder, const QStringList &kindsInMenuOrder);

// The overview as text tables, one per child.
QString overviewText(const Overview &overview);

// The overview as one self-contained HTML page with a bar chart per child, for screen and A4.
QString overviewHtml(const Overview &overview, const QDate &madeOn);

// One line that counts the skipped lines and unreadable files, or an empty string.
QString skippedWarning(const Overview &overview);

// One line per flagged file, and one about a folder that keeps no owners; none when all is well.
QStringList flagWarnings(const Overview &overview);

// The command "--overzicht MAP [--html FILE]": prints the tables to out, or writes the page to
// htmlFile; problems go to err. Returns the exit status.
int printOverview(const QString &folder, const QString &htmlFile, QTextStream &out, QTextStream &err,
                  const QStringList &kindsInMenuOrder);

} // namespace record
