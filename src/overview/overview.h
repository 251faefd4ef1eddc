#pragma once

#include "record/misses.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTextStream;
namespace school { struct Accounts; }

// What the teacher reads: per child, per exercise kind, every drill's count in date order,
// and from those how many drills, the best and the last count and the date of the last drill.
namespace overview {

struct DrillResult
{
    QDateTime when;
    int correct = 0;
    std::optional<record::DrillMisses> misses; // what went wrong; nothing known of a line written before
};

struct KindRecord
{
    QString caption; // a drill with extra time says so after the kind's own caption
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

// The periods a teacher picks by name: "vier-weken" (today and the 27 days before it),
// "schooljaar" and "vorig-schooljaar".
QStringList periodNames();
// The period of that name as seen on today; an open period for an unknown name.
Period namedPeriod(const QString &name, const QDate &today);
// What the menu shows without a choice: this school year, and in September the last one
// with it, so that the first weeks of a year never show a class that did nothing.
Period defaultPeriod(const QDate &today);

struct ChildRecord
{
    QString name;            // as the page shows it: the account's full name, or the login
    QList<KindRecord> kinds; // the kinds practised, in menu order, over all the child's files
    QString login;           // the login of the files' owner (from the files' names where the
                             // folder keeps no owners)
    QDate lastEver;          // the last drill of any kind, in or outside the period counted
    QDate firstEver;         // the first drill of any kind, set where a period is cut out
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
    QString className; // the group the children are members of; empty: the whole folder
    Period period; // what limitedTo() kept; open: everything
    // Every kind's caption in menu order; then each kind played with extra time, as its own
    // kind, so that no figure or chart line mixes it with the usual drill.
    QStringList kindOrder;
    QList<qsizetype> kindBase; // for each of kindOrder, the position of its usual kind
    QStringList kindExamples; // each kind's example sum, in the same order (may be empty)
    QList<ChildRecord> children; // sorted by name
    QList<SkippedFile> skipped;  // in the order of the files' names
    QList<FlaggedFile> flagged;  // in the order of the files' names
    // False where the folder shows every file as one user (a CIFS mount, a copied folder):
    // then names come from the files' names, and that is said once.
    bool ownersKept = true;
};

// The largest count a child can bring about in one drill: every answer has at least three
// digits (the first number has thousands), and nobody types ten keys a second for a whole
// minute: 61 s x 10 / 3 is about 200. A higher count is a forged line. A drill with extra
// time may reach as many more as it lasts longer.
inline constexpr int maxCorrect = 200;

// The kind's caption for a drill of this length and fall: the kind's own for the usual drill,
// marked with the extra time otherwise.
QString paceCaption(const QString &kind, int seconds, int fallPercent);

// Gives every kind of the overview the example sum of its usual kind.
void setKindExamples(Overview &overview, const QStringList &examplesInMenuOrder);

// Warnings name this many files and count the rest: a pupil who makes thousands of files
// must not bury the page under them.
inline constexpr qsizetype maxNamedFiles = 20;

// Every child may write to the record's folder, so a file's name reaches the teacher's
// terminal and page only without control characters (escape sequences, characters XML
// forbids).
QString printable(const QString &text);

// Names in the order a teacher looks them up: letters first, case only where all else is equal.
bool namesBefore(const QString &a, const QString &b);

// Only the drills within the period: kinds without one are left out, children stay (a child
// without a drill in the period is what a teacher looks for).
Overview limitedTo(const Overview &overview, const Period &period);

// What was skipped, in one sentence without the program's name, or an empty string.
QString skippedSummary(const Overview &overview);

// One line that counts the skipped lines and unreadable files, or an empty string.
QString skippedWarning(const Overview &overview);

// One line per flagged file, and one about a folder that keeps no owners; none when all is well.
QStringList flagWarnings(const Overview &overview);

// What the command adds to the folder and the period: the class's group (empty: the whole
// folder), a CSV file beside the page, the kinds' example sums, the accounts to look names up
// in (none: the system's), whom the school gives extra time (none: no one).
struct OverviewExtras
{
    QString classGroup;
    QString csvFile;
    QStringList kindExamples;
    const school::Accounts *accounts = nullptr;
    std::function<bool(const QString &login)> extraTimeGiven;
};

// The command "--overzicht MAP [--html FILE] [--csv FILE] [--klas GROEP] [--van DATUM]
// [--tot DATUM]": prints the tables to out, or writes the page and/or the CSV file; problems
// go to err. Returns the exit status.
int printOverview(const QString &folder, const QString &htmlFile, QTextStream &out, QTextStream &err,
                  const QStringList &kindsInMenuOrder, const QDate &today, const Period &period = {},
                  const OverviewExtras &extras = {});

// Writes text to a file only its owner may read (the record names children), replacing it
// whole or not at all; returns an empty string or the reason it failed.
QString writePrivateFile(const QString &fileName, const QByteArray &contents);

} // namespace overview
