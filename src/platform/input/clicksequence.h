#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QtGlobal>

class QObject;

// Tells a child's repeated clicking from a new click. A press continues a click sequence
// when it comes within the sequence's interval and distance of the sequence's previous press
// (dropped or not); a press further away in time or place starts a new sequence. The presses
// of a sequence after its first are not meant for a window that the sequence itself brought
// up: the first click opened it under the pointer.
class ClickSequence
{
public:
    struct Limits
    {
        quint64 intervalMs = 1000; // between two presses of one sequence, at most (exclusive)
        int distance = 10;         // between two presses of one sequence, at most, on each axis
    };

    // A child's double click is often slower than the desktop's, and the hand drifts more in
    // that time: a press up to a second after the previous one still belongs to it, as does one
    // a few pixels away. The distance is in the windows' own (device-independent) pixels, so it
    // grows with the windows' scale. The desktop's own limits count where they are wider.
    static constexpr quint64 childIntervalMs = 1000;
    static constexpr int childDriftPixels = 10;
    static Limits limits(int platformIntervalMs, int platformDistance);
    // The limits above, with the platform's own double-click interval and distance.
    static Limits platformLimits();

    // A press on `window` at a global position, with the event's own timestamp. True when the
    // press belongs to a sequence begun before `window` was shown: it must be dropped.
    bool press(const QObject *window, QPointF globalPosition, quint64 timestamp, Limits limits);
    bool press(const QObject *window, QPointF globalPosition, quint64 timestamp)
    {
        return press(window, globalPosition, timestamp, platformLimits());
    }

    // The program showed this window (again).
    void shown(const QObject *window);

    void reset();

private:
    bool m_hadPress = false;
    QPointF m_lastPosition;
    quint64 m_lastTime = 0;
    QList<QPointer<const QObject>> m_shownSinceStart;
};
