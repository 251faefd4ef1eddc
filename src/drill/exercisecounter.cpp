/*
 * Keeps a count that never goes below 0 and never wraps past the largest qint16, and signals only
 * real changes.
 */
#include "drill/exercisecounter.h"

#include <limits>

void ExerciseCounter::set(qint16 value)
{
    value = qMax<qint16>(0, value);
    if (value == m_value)
        return;
    m_value = value;
    emit changed(m_value);
}

void ExerciseCounter::add(qint16 more)
{
    // The sum is taken in int after clamping more to 0, so 32767 + 1 gives 32767 rather than a
    // negative value.
    const int sum = int(m_value) + qMax<int>(0, more);
    set(qint16(qMin<int>(sum, std::numeric_limits<qint16>::max())));
}

qint16 ExerciseCounter::increment(qint16 value)
{
    return value >= std::numeric_limits<qint16>::max() ? value : qint16(value + 1);
}

QString ExerciseCounter::caption()
{
    return QStringLiteral("Aantal gemaakte oefeningen");
}

QString ExerciseCounter::accessibleName(qint16 value)
{
    return caption() + QStringLiteral(": ") + QString::number(value);
}
