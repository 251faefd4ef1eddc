#pragma once

#include "overview/overview.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Reading the record's folder for the overview, bounded whatever a pupil puts there.
namespace overview {

// What one read may cost. A child's file on one computer grows by some 50 bytes a drill, so
// fileBytes is decades of drills; a child has one file per computer, so filesPerChild is far
// more than a school has computers. Beyond them the rest is counted, not read.
struct ReadBounds
{
    qint64 fileBytes = 4 * 1024 * 1024;
    int filesPerChild = 1000;
};

// Whether the school gives a login extra time (extraTimeGivenBy()); empty: no one.
using ExtraTimeGiven = std::function<bool(const QString &login)>;

// Reads every child's file in the folder; nothing when the folder cannot be read. A file's
// lines belong to the login that owns the file (files "<login>.csv", "<login>@<computer>.csv"
// and "<login>@<computer>~<tag>.csv" are read); a file whose name names someone else is
// flagged, as is anything that is not a plain file. Lines that are broken, foreign (another
// format, an unknown kind) or impossible (a count above maxCorrect, a time no clock shows, a
// day before 2020 or after the day after today, a column of what went wrong that is damaged)
// are skipped and counted; a file with neither the header nor one good line is not a child's
// file. Columns after the ninth are allowed. The files read are bounded per owner where the
// folder keeps owners, else per login the names give. A drill with extra time is a kind of
// its own only for a child whom the school gives extra time; another child's is an ordinary
// drill, and the file is flagged for it.
std::optional<Overview> readOverview(const QString &folder, const QStringList &kindsInMenuOrder, const QDate &today,
                                     const ReadBounds &bounds = {}, const ExtraTimeGiven &given = {});

} // namespace overview
