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
    QString name;            // the login, from the file's name
    QList<KindRecord> kinds; // the kinds practised, in menu order
};

struct SkippedFile
{
    QString fileName;
    int lines = 0;           // lines that are not a finished drill of a known kind
    bool unreadable = false; // the file could not be opened at all
};

struct Overview
{
    QString folder;
    QList<ChildRecord> children; // sorted by name
    QList<SkippedFile> skipped;  // in the order of the files' names
};

// Reads every child's file in the folder; nothing when the folder cannot be read. Lines that
// are broken or foreign (another format, an unknown kind) are skipped and counted; a file
// with neither the header nor one good line is not a child's file.
std::optional<Overview> readOverview(const QString &folder, const QStringList &kindsInMenuOrder);

// The overview as text tables, one per child.
QString overviewText(const Overview &overview);

// The overview as one self-contained HTML page with a bar chart per child, for screen and A4.
QString overviewHtml(const Overview &overview, const QDate &madeOn);

// One line that counts the skipped lines and unreadable files, or an empty string.
QString skippedWarning(const Overview &overview);

// The command "--overzicht MAP [--html FILE]": prints the tables to out, or writes the page to
// htmlFile; problems go to err. Returns the exit status.
int printOverview(const QString &folder, const QString &htmlFile, QTextStream &out, QTextStream &err,
                  const QStringList &kindsInMenuOrder);

} // namespace record
