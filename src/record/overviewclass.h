#pragma once

#include "record/overview.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

class QSettings;

#include <functional>
#include <optional>

// The model of a class: who is in it (a group of accounts), by what name, and who needs help
// first and why. Works on what the reading room gave; "today" is handed in.
namespace record {

// The accounts of the computer, as getent gives them; tests hand in their own.
struct Accounts
{
    // The logins of a group's members (its member list and those whose own group it is);
    // nothing when there is no such group.
    std::function<std::optional<QStringList>(const QString &group)> members;
    // The account's full name (the first field of GECOS); empty when it has none.
    std::function<QString(const QString &login)> fullName;
};

// The system's accounts (getgrnam, getpwnam, the password database).
Accounts systemAccounts();

// The school's file may name the class of a computer (a teacher's own, a classroom's):
// [verslag] klas="4a".
inline constexpr char classKey[] = "verslag/klas";

// The class's group: the option's, or else the one the school's settings name (may be none).
QString classGroupFor(const QString &option, const QSettings *school);

// The class: with a group, only its members, every one of them even without a drill; without
// one, every child of the folder. Children are named by their full name, with the login after
// it where two names are the same. False (and the overview untouched) when the group is none.
bool shapeClass(Overview &overview, const QString &group, const Accounts &accounts);

// One kind of one child, as the teacher compares it: the median count of the first three
// drills of the period beside that of the last three.
struct KindProgress
{
    QString caption;
    int drills = 0;
    int first = 0; // median of the first three drills
    int last = 0;  // median of the last three drills
    int best = 0;
    QDate lastDay;
};

KindProgress progressOf(const KindRecord &kind);

// A child and why they need help (empty: they do not), in words.
struct Helpee
{
    qsizetype child = 0; // index into overview.children
    QStringList reasons;
    int urgency = 0;     // larger first
};

// Every child, those who need help first (the most urgent first), then the others by name:
// never practised, not in the period, few drills, a fall from the first drills to the last,
// or counts below half the class's middle for a kind.
QList<Helpee> whoNeedsHelp(const Overview &overview, const QDate &today);

// The class's own range for each kind: the lowest, middle and highest "last" median among
// the children who did it, and how many did.
struct KindRange
{
    int low = 0;
    int high = 0;
    int middle = 0;
    int children = 0;
};
QHash<QString, KindRange> classRanges(const Overview &overview);

} // namespace record
