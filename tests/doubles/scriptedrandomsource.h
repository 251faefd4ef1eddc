#pragma once

#include "platform/system/randomsource.h"

#include <QList>
#include <QtGlobal>

// Returns the given values in order, for tests that need exact draws. Reseeding is
// recorded but changes nothing. Running out of values is a test error and aborts.
class ScriptedRandomSource : public RandomSource
{
public:
    explicit ScriptedRandomSource(QList<double> values = {}) : m_values(std::move(values)) {}

    void reseed(double) override { ++m_reseeds; }

    double next() override
    {
        // Running out means the test scripted too few draws; looping on zeros would hide it.
        if (m_index >= m_values.size())
            qFatal("ScriptedRandomSource: no value left for draw %lld", static_cast<long long>(m_index + 1));
        return m_values.at(m_index++);
    }

    void setValues(QList<double> values)
    {
        m_values = std::move(values);
        m_index = 0;
    }
    qsizetype drawsTaken() const { return m_index; }
    int reseeds() const { return m_reseeds; }
    bool exhausted() const { return m_index >= m_values.size(); }

private:
    QList<double> m_values;
    qsizetype m_index = 0;
    int m_reseeds = 0;
};
