#pragma once

#include <QList>
#include <cstdint>

// The uniform random source of the exercise kinds: draws in [0, 1), reseeded from the
// clock before every problem.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    // Mixes a clock reading (seconds since midnight, fractions included) into the current
    // state. The same reading twice does not replay a sequence: the state moves on.
    virtual void reseed(double clockReading);

    // A uniform draw in [0, 1).
    virtual double next();

    // The program's one source.
    static RandomSource &shared();

private:
    std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

// The clock reading that reseeds the source: seconds since local midnight, with fractions.
double secondsSinceMidnight();

// One digit from one draw: floor(9r + 1), always 1 to 9.
int drawDigit(RandomSource &source);
