#include "platform/system/randomsource.h"

#include <QTime>
#include <QtGlobal>
#include <bit>
#include <cmath>

namespace {

std::uint64_t splitmix(std::uint64_t &state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void RandomSource::reseed(double clockReading)
{
    // Mixing into the state (instead of replacing it) keeps two calls within one clock tick
    // from drawing the same digits.
    std::uint64_t bits = std::bit_cast<std::uint64_t>(clockReading);
    std::uint64_t mix = m_state ^ bits;
    m_state = splitmix(mix);
}

double RandomSource::next()
{
    // 53 random bits give every double in [0, 1) on a uniform grid; 1.0 is never reached.
    return double(splitmix(m_state) >> 11) * 0x1.0p-53;
}

RandomSource &RandomSource::shared()
{
    static RandomSource source;
    return source;
}

double secondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

int drawDigit(RandomSource &source)
{
    const int digit = int(std::floor(9.0 * source.next() + 1.0));
    return qBound(1, digit, 9);
}
