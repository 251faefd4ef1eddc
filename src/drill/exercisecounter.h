#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The number of correct answers in all drills since the program started: a 16-bit count
// that stops at its largest value instead of wrapping. Labels show it; nothing reads it back
// from a label.
class ExerciseCounter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    qint16 value() const { return m_value; }
    // A negative value counts as 0. Signals only a change.
    void set(qint16 value);
    // The count raised by `more` correct answers, stopping at the largest 16-bit value.
    void add(qint16 more);

    // value + 1, stopping at the largest 16-bit value.
    static qint16 increment(qint16 value);
    // What the count counts, as the choice window's caption above it says.
    static QString caption();
    // "Aantal gemaakte oefeningen: 12" for the count 12: a screen reader announces the count
    // with what it counts.
    static QString accessibleName(qint16 value);

signals:
    void changed(qint16 value);

private:
    qint16 m_value = 0;
};
