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

// Returns the given values in order, for tests that need exact draws. Reseeding is
// recorded but changes nothing. Running out of values is a test error and aborts.
class ScriptedRandomSource : public RandomSource
{
public:
    explicit ScriptedRandomSource(QList<double> values = {}) : m_values(std::move(values)) {}

    void reseed(double clockReading) override;
    double next() override;

    void setValues(QList<double> values) { m_values = std::move(values); m_index = 0; }
    qsizetype drawsTaken() const { return m_index; }
    int reseeds() const { return m_reseeds; }
    bool exhausted() const { return m_index >= m_values.size(); }

private:
    QList<double> m_values;
    qsizetype m_index = 0;
    int m_reseeds = 0;
};

// The clock reading that reseeds the source: seconds since local midnight, with fractions.
double secondsSinceMidnight();

// One digit from one draw: floor(9r + 1), always 1 to 9.
int drawDigit(RandomSource &source);
