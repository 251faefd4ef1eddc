#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSettings;

// A school's accommodation for the children who need more time: a longer drill and a slower
// fall, set per login or per Unix group in the school's own configuration file, never in a
// child's. A child without one plays the drill as designed.
//
//   [extra-tijd]
//   groep/extratijd=121 50          ; every member of the group: 121 seconds, fall at 50 %
//   leerling/jan.peeters=91 75      ; one child; beats the child's groups
namespace school {

struct Pace
{
    static constexpr int designSeconds = 61;
    static constexpr int designFallPercent = 100;
    static constexpr int longestSeconds = 300;
    static constexpr int slowestFallPercent = 25;

    int seconds = designSeconds;        // the whole drill: a countdown from seconds - 1, then one tick
    int fallPercent = designFallPercent; // of the design's fall step

    bool isDesign() const { return seconds == designSeconds && fallPercent == designFallPercent; }
    bool operator==(const Pace &) const = default;
};

// Why a length or a fall is not one a drill may have; empty when it may.
QString secondsError(int seconds);
QString fallPercentError(int percent);

// "121 50", "121 s 50 %", "121, 50": the length and the fall; nullopt (and why) when the text
// is not both, or either is out of bounds.
std::optional<Pace> parsePace(const QString &text, QString *error = nullptr);

inline constexpr char accommodationGroup[] = "extra-tijd";

struct Accommodations
{
    struct Entry
    {
        bool isGroup = false;
        QString name; // a login, or a group's name
        Pace pace;
    };
    QList<Entry> entries;
    // Lines of the section that were set aside, each as "key=value: why", for standard error
    // and the teacher's overview.
    QStringList setAside;
    // Logins and groups named by a line that was set aside: their children play the design's
    // drill rather than a half-applied setting.
    QStringList refusedLogins;
    QStringList refusedGroups;
};

// The accommodation section of the school's file; groupExists tells whether a Unix group of
// that name exists (a line naming an unknown group is set aside).
Accommodations readAccommodations(const QSettings &school, const std::function<bool(const QString &)> &groupExists);

// What the school's file says about this child: nothing (the file does not name the login nor
// any of its groups), or the pace (the design's when the child's line was set aside). The
// child's own line beats a group's; of several groups, the longest drill and then the
// slowest fall hold.
struct Governed
{
    bool governed = false;
    Pace pace;
    QString source; // "leerling/<login>" or "groep/<group>"
};
Governed paceFor(const Accommodations &accommodations, const QString &login, const QStringList &groups);

// Whether the school's file gives the login extra time (a longer drill or a slower fall), read
// as the drill program reads it, with the system's own group lookups; none without a file.
std::function<bool(const QString &login)> extraTimeGivenBy(const QSettings *school);

// The Unix groups of an account, and whether a group exists (the system's own lookups).
QStringList groupsOfAccount(const QString &login);
bool groupExists(const QString &group);

} // namespace school
