/*
 * Sorts a wrong typed answer to a sum or difference into a likely slip. slipOf reads the typed
 * number, then tries a fixed series of misreadings: the other operation, an operand shifted by
 * whole places, units and tens swapped, and a single differing digit. It returns the first one
 * that reproduces the typed value, and no slip otherwise. The helpers only recompute candidate
 * results from the operands.
 */
#include "overview/overviewslip.h"

#include <QList>

#include <algorithm>
#include <array>

namespace overview {

namespace {

qint64 result(qint64 first, bool subtraction, qint64 second)
{
    return subtraction ? first - second : first + second;
}

// n with one place more (10 n) or fewer (n / 10 where that is whole), up to three places.
QList<qint64> moved(qint64 n)
{
    QList<qint64> shifts;
    qint64 up = n;
    qint64 down = n;
    for (int places = 1; places <= 3; ++places) {
        up *= 10;
        shifts << up;
        // An operand is divided only while it ends in 0 and stays above zero, so 300 gives 30 and
        // 3 but never 0; for n = 0 only three zeros come back.
        if (down % 10 == 0 && down / 10 > 0) {
            down /= 10;
            shifts << down;
        }
    }
    return shifts;
}

// n with its units and tens the other way round; n itself below 10.
qint64 unitsTensSwapped(qint64 n)
{
    if (n < 10)
        return n;
    const qint64 units = n % 10;
    const qint64 tens = n / 10 % 10;
    // Takes out the old units and tens and adds them back in each other's place: 47 becomes 47 - 7
    // - 40 + 70 + 4 = 74, and 105 becomes 150.
    return n - units - 10 * tens + 10 * units + tens;
}

bool digitMoved(qint64 first, bool subtraction, qint64 second, qint64 typed)
{
    for (const qint64 shifted : moved(first))
        if (result(shifted, subtraction, second) == typed)
            return true;
    for (const qint64 shifted : moved(second))
        if (result(first, subtraction, shifted) == typed)
            return true;
    return false;
}

bool swappedUnitsTens(qint64 first, bool subtraction, qint64 second, qint64 answer, qint64 typed)
{
    // The swap may be in the answer itself or in either operand before the sum is done.
    const std::array<qint64, 3> readings{unitsTensSwapped(answer),
                                         result(unitsTensSwapped(first), subtraction, second),
                                         result(first, subtraction, unitsTensSwapped(second))};
    return std::find(readings.begin(), readings.end(), typed) != readings.end();
}

bool onePlaceWrong(qint64 answer, qint64 typed)
{
    const QString right = QString::number(answer);
    const QString given = QString::number(typed);
    // A missing or extra digit does not count; only strings of equal length that differ at exactly
    // one position do, such as 52 typed for 42.
    if (right.size() != given.size())
        return false;
    int differ = 0;
    for (qsizetype i = 0; i < right.size(); ++i)
        differ += right[i] != given[i];
    return differ == 1;
}

} // namespace

Slip slipOf(int first, bool subtraction, int second, const QString &typed)
{
    bool ok = false;
    const qint64 value = typed.toLongLong(&ok);
    const qint64 answer = result(first, subtraction, second);
    // Text that is no whole number, a negative value, and the right answer all give no slip.
    if (!ok || value < 0 || value == answer)
        return Slip::None;
    // The order of the tests decides between readings: 7 + 5 typed as 2 is reported as the
    // operation swapped before any later test runs.
    if (result(first, !subtraction, second) == value)
        return Slip::OperationSwapped;
    if (digitMoved(first, subtraction, second, value))
        return Slip::DigitMoved;
    if (swappedUnitsTens(first, subtraction, second, answer, value))
        return Slip::UnitsTensSwapped;
    if (onePlaceWrong(answer, value))
        return Slip::OnePlace;
    return Slip::None;
}

} // namespace overview
