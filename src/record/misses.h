#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// What a child got wrong in one drill, as the last column of the record's line: the sums that
// fell or went wrong, with what was typed. A sum answered right is not in it (the line counts
// those), so a drill without a miss leaves the column empty.
//
//   fout:4000+30=4300 leeg:500+20 half:4000+30=43 gewist:4000+30=4300 gewist:+12
//
// One entry per miss in the order they happened, separated by one blank; of each kind of miss
// at most maxListed are written and the rest counted in one entry "<kind>:+<more>" at the end.
namespace record {

enum class Miss {
    FellEmpty,  // "leeg": the problem reached the floor with nothing typed
    FellTyping, // "half": it fell while the child was typing (fewer digits than the answer)
    FellWrong,  // "fout": it fell with a wrong answer of full length in the box
    Undone,     // "gewist": a wrong answer of full length emptied (the oops button) or changed
};
inline constexpr int missKinds = 4;

struct MissedSum
{
    Miss miss = Miss::FellEmpty;
    int first = 0;
    int second = 0;
    bool subtraction = false;
    // What the box held, as typed: one to eight digits, or "?" for anything else (a sign, a
    // decimal, more digits); empty for a problem that fell empty.
    QString typed;

    int answer() const { return subtraction ? first - second : first + second; }
    friend bool operator==(const MissedSum &, const MissedSum &) = default;
};

struct DrillMisses
{
    std::array<int, missKinds> counts{}; // every miss of the drill, listed or not
    QList<MissedSum> listed;             // in the order they happened

    int count(Miss miss) const { return counts[size_t(miss)]; }
};

// Of each kind of miss, a line lists this many; a drill of 300 seconds stays far below the
// 4 kB a reader takes of a line.
inline constexpr int maxListed = 8;

// What the box held, as the column keeps it: the text when it is one to eight digits, "?"
// otherwise.
QString typedForRecord(const QString &text);

// The column for these misses, in the order they happened (all of them: the column lists the
// first maxListed of each kind and counts the rest).
QString missesColumn(const QList<MissedSum> &misses);

// The misses a column holds; nothing when it is not one that missesColumn() writes (a sum no
// drill gives, more entries than it lists, a count that does not add up).
std::optional<DrillMisses> parseMissesColumn(QStringView column);

} // namespace record
