#pragma once

#include "overview/overview.h"
#include "school/classgroup.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

// The model of a class: who is in it (a group of accounts), by what name, and who needs help
// first and why. Works on what the reading room gave; "today" is handed in.
namespace overview {

// The class: with a group, only its members, every one of them even without a drill; without
// one, every child of the folder. Children are named by their full name, with the login after
// it where two names are the same. False (and the overview untouched) when the group is none.
bool shapeClass(Overview &overview, const QString &group, const school::Accounts &accounts);

// The rules that name a child to the teacher, each with the thresholds it is said with
// (helpRules() says them in words). A rule must hold against a child's ordinary ups and
// downs: a flat child with a noisy minute is no alarm.
namespace help {
// Few: fewer drills than one every fewDaysPerDrill days from the child's first school day in
// the period (the school year's start, or the child's first drill if that is later), where the
// class practised since.
inline constexpr int fewDaysPerDrill = 14;
// Stopped: no drill in the last stoppedWeeks whole weeks in which the class practised, a week
// in which at least one in classWeekShare of the children who practise drilled.
inline constexpr int stoppedWeeks = 3;
inline constexpr int classWeekShare = 3;
// A fall: the child's last drills over every kind (the last fallJudgedDrills, or more up to
// fallRecentDrills, whichever shows it most), each against its kind's level before them (the
// best median of fallLevelDrills successive drills of that kind). At least fallJudgedDrills
// of them must have such a level; the middle one of them lies more than fallSpreads times the
// kind's usual ups and downs (the mean difference between one drill and the next) below it,
// and together they lie at least one fallShareDivisor-th below it.
inline constexpr int fallRecentDrills = 6;
inline constexpr int fallJudgedDrills = 3;
inline constexpr int fallLevelDrills = 6;
inline constexpr double fallSpreads = 1.25;
inline constexpr int fallShareDivisor = 5;
// Low: "nu" of a kind below one lowDivisor-th of the class's middle child in that kind, where
// at least lowMinChildren children did it.
inline constexpr int lowDivisor = 2;
inline constexpr int lowMinChildren = 3;
// "begin" and "nu": the median of the first and of the last progressDrills drills of a kind,
// or of half of them where a kind has fewer than twice as many, so that they never overlap.
inline constexpr int progressDrills = 3;
} // namespace help

// Each rule in one sentence with its thresholds, as every view explains them.
QStringList helpRules();

// One kind of one child, as the teacher compares it: the median count of the first drills of
// the period beside that of the last (help::progressDrills each).
struct KindProgress
{
    QString caption;
    int drills = 0;
    int first = 0; // median of the first drills
    int last = 0;  // median of the last drills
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

// Whether any child of the class drilled in the period: where none did, nobody is named.
bool classPractised(const Overview &overview);

// Every child, those who need help first (the most urgent first), then the others by name:
// never practised, not in the period, stopped, few drills, a fall, or counts low against the
// class in a kind.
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

// The usual kind a kind is played as (itself, or the kind it gives extra time to), and the
// words of its extra time ("extra tijd: 121 s, val 50 %"; empty for the usual drill).
std::pair<QString, QString> captionParts(const Overview &overview, const QString &caption);

// The class table: one column per usual kind that anyone did, in menu order; a kind played
// with extra time shares its usual kind's column.
QStringList classColumns(const Overview &overview);

// One child's cell in the class table: the count of the latest drill of that column's kind,
// marked when that drill was played with extra time.
struct ClassCell
{
    bool done = false;
    int count = 0;
    bool extraTime = false;
    QString caption; // the kind it came from (its own, or the same with extra time)
    QDateTime when;
};
QList<ClassCell> classRow(const Overview &overview, const ChildRecord &child, const QStringList &columns);

} // namespace overview
