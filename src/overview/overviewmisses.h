#pragma once

#include "overview/overview.h"
#include "overview/overviewslip.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// What a child gets wrong, read from the drills whose lines tell it: per kind, the problems
// that fell or were answered wrong, a few real wrong answers, and the place-value slip behind
// them when one clearly is the child's.
namespace overview {

inline constexpr int slipKinds = int(Slip::OnePlace) + 1;

struct KindMisses
{
    QString caption;
    int drillsTold = 0; // drills whose line tells what went wrong (older lines do not)
    int problems = 0;   // problems met in them: answered right, fallen, or answered wrong
    int fellEmpty = 0;
    int fellTyping = 0;
    int wrong = 0;      // wrong answers of full length, left to fall or undone
    bool subtraction = false;
    std::array<int, slipKinds> slips{}; // the wrong answers listed in the lines, by slip
    QStringList examples;               // at most three: "4000 + 30: 4300 getypt"
    Slip slip = Slip::None;             // the child's slip here, when one clearly is
};

namespace help {
// A slip is a child's at a kind when it explains at least slipAtLeast wrong answers, at least
// one slipShareDivisor-th of those listed there, and at least one problem in
// slipProblemDivisor: a typing error now and then is no slip. The class trips on a kind where
// at least one problem in tripProblemDivisor fell or went wrong.
inline constexpr int slipAtLeast = 3;
inline constexpr int slipShareDivisor = 2;
inline constexpr int slipProblemDivisor = 10;
inline constexpr int tripProblemDivisor = 10;
} // namespace help

KindMisses missesAt(const KindRecord &kind);

// The kind's misses in words: "3 sommen gevallen zonder antwoord, 1 som gevallen tijdens het
// typen, 4 foute antwoorden" (empty when nothing went wrong or nothing is known).
QString missCountsText(const KindMisses &misses);

// The child's slip at the kind in the teacher's words, "zet cijfers op de verkeerde plaats",
// and with the kind, "zet cijfers op de verkeerde plaats bij D + T"; empty without one.
QString slipWords(const KindMisses &misses);
QString slipText(const KindMisses &misses);

// One kind's misses in a sentence for the child's section and the terminal: the counts, the
// slip and the examples; empty when nothing went wrong or nothing is known.
QString missesSentence(const KindMisses &misses);

// What the class trips on, for the list above the class table: at most three kinds where
// most problems fell or went wrong (one in ten at least), each with the slip that most
// children who did it make, when two or more make it.
QStringList classTrips(const Overview &overview);

} // namespace overview
