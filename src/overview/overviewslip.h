#pragma once

#include <QString>

// The place-value slip behind a wrong answer: what a teacher looks for when a child keeps
// getting one kind of sum wrong.
namespace overview {

enum class Slip {
    None,             // no slip explains it (a typing error, a guess)
    OperationSwapped, // added where it should subtract, or the other way round
    DigitMoved,       // one number of the sum a place or more out: 4000 + 30 -> 4300 or 7000
    UnitsTensSwapped, // units and tens the other way round, in the answer or in a number read
    OnePlace,         // right but for one place: 4070 + 50 -> 4020
};

// The slip that explains typed as the answer to first + second (or first - second); None for
// the right answer, for anything that is no number and for answers that fit no slip. Where
// several fit, the first in the order above.
Slip slipOf(int first, bool subtraction, int second, const QString &typed);

} // namespace overview
