/*
 * Keeps the previous press's time and position and the windows shown since the current click
 * sequence began. press compares each new press with the previous one and answers whether its
 * window was shown during the sequence, so shown must be called whenever a window is shown.
 */
#include "platform/input/clicksequence.h"

#include <QGuiApplication>
#include <QObject>
#include <QStyleHints>

#include <cmath>

ClickSequence::Limits ClickSequence::limits(int platformIntervalMs, int platformDistance)
{
    // Each limit takes the wider of the child's and the platform's: a 400 ms desktop interval
    // gives 1000, a 1500 ms one gives 1500; a negative interval counts as 0.
    return {qMax(childIntervalMs, quint64(qMax(0, platformIntervalMs))), qMax(childDriftPixels, platformDistance)};
}

ClickSequence::Limits ClickSequence::platformLimits()
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    return limits(hints->mouseDoubleClickInterval(), hints->mouseDoubleClickDistance());
}

bool ClickSequence::press(const QObject *window, QPointF globalPosition, quint64 timestamp, Limits limits)
{
    // The test Qt makes for a double click, with a child's limits: in time, and near on each axis.
    const bool continues = m_hadPress && timestamp >= m_lastTime && timestamp - m_lastTime < limits.intervalMs
                           && std::abs(globalPosition.x() - m_lastPosition.x()) <= limits.distance
                           && std::abs(globalPosition.y() - m_lastPosition.y()) <= limits.distance;
    // The press is recorded whether or not it continues, so a press that starts a new sequence
    // becomes that sequence's reference.
    m_hadPress = true;
    m_lastTime = timestamp;
    m_lastPosition = globalPosition;
    if (!continues) {
        // A new sequence forgets the windows shown during the previous one.
        m_shownSinceStart.clear();
        return false;
    }
    return m_shownSinceStart.contains(window);
}

void ClickSequence::shown(const QObject *window)
{
    // Windows deleted since being shown have turned into null pointers and are removed.
    m_shownSinceStart.removeAll(nullptr);
    if (!m_shownSinceStart.contains(window))
        m_shownSinceStart.append(window);
}

void ClickSequence::reset()
{
    m_hadPress = false;
    m_lastTime = 0;
    m_lastPosition = {};
    m_shownSinceStart.clear();
}
