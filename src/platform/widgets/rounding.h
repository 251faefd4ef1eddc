#pragma once

#include <QtGlobal>
#include <cmath>

namespace rounding {

// Rounds to the nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4), as
// the farewell window's status bar measures its panels. Window layouts round their edges with
// twips::edge (qRound, halves away from zero) instead.
inline qint32 halfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double result = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        result = floor + 1.0;
    return qint32(result);
}

} // namespace rounding
