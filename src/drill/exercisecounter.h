#pragma once

#include <QPointer>
#include <QString>
#include <QtGlobal>

class QLabel;

// The number of correct answers in all drills since the program started. Its only storage is
// the caption of the choice window's lblgemaakt, which that window hands over when it loads.
namespace ExerciseCounter {

void attach(QLabel *label);
QLabel *label();

// The count read from the label; 0 when there is no label or no number in it.
qint16 read();
// Writes the count into the label, and into the label's accessible name.
void write(qint16 value);
// "Aantal gemaakte oefeningen: 12" for the count text "12".
QString accessibleName(const QString &countText);

// The one conversion between the label's text and the 16-bit count. Text beyond the range
// saturates at 0 and 32767 instead of wrapping.
qint16 fromText(const QString &text);
QString toText(qint16 value);

// value + 1, stopping at the largest 16-bit value.
qint16 increment(qint16 value);

} // namespace ExerciseCounter
