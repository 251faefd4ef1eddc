#pragma once

#include <QList>
#include <QtGlobal>

#include <array>

namespace kinds {

// The eight digits of a problem: places D H T E of the first operand, then of the second.
// A place that an operand does not have keeps the digit 0.
enum class Digit : quint8 { D1, H1, T1, E1, D2, H2, T2, E2 };

using Digits = std::array<int, 8>;

inline int &at(Digits &digits, Digit d) { return digits[std::size_t(d)]; }
inline int at(const Digits &digits, Digit d) { return digits[std::size_t(d)]; }

// One condition between two digits that a problem must meet.
struct Condition
{
    enum class Test {
        SumAtMost,        // left + right <= bound: no carry when bound is 9
        ExceedsByAtLeast, // left - right >= bound: no borrow when bound is 1
    };

    Test test;
    Digit left;
    Digit right;
    int bound;

    bool holds(const Digits &digits) const
    {
        const int l = at(digits, left);
        const int r = at(digits, right);
        return test == Test::SumAtMost ? l + r <= bound : l - r >= bound;
    }
};

// The conditions a kind's digits must meet. Most kinds test the same conditions before and
// after a redraw; a kind may ask more of its digits once they have been drawn again.
struct RedrawRule
{
    QList<Condition> firstDraw;
    QList<Condition> afterRedraw;

    bool holds(const Digits &digits, bool redrawn) const
    {
        for (const Condition &c : redrawn ? afterRedraw : firstDraw) {
            if (!c.holds(digits))
                return false;
        }
        return true;
    }
};

} // namespace kinds
