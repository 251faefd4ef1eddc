#include "drill/exercisecounter.h"

#include <QLabel>
#include <algorithm>
#include <limits>

namespace ExerciseCounter {

namespace {
QPointer<QLabel> &storage()
{
    static QPointer<QLabel> current;
    return current;
}
} // namespace

void attach(QLabel *label)
{
    storage() = label;
}

QLabel *label()
{
    return storage().data();
}

qint16 read()
{
    return storage() ? fromText(storage()->text()) : qint16(0);
}

void write(qint16 value)
{
    if (!storage())
        return;
    const QString text = toText(value);
    storage()->setText(text);
    // A screen reader reads the label by its name; the name carries the count, so it is
    // announced whenever the count changes.
    storage()->setAccessibleName(accessibleName(text));
}

QString accessibleName(const QString &countText)
{
    return QStringLiteral("Aantal gemaakte oefeningen: ") + countText;
}

qint16 fromText(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) {
        // Digits beyond any integer type are still a count: the largest one.
        const QString digits = text.trimmed();
        const bool allDigits = !digits.isEmpty()
            && std::all_of(digits.cbegin(), digits.cend(), [](QChar ch) { return ch.isDigit(); });
        return allDigits ? std::numeric_limits<qint16>::max() : qint16(0);
    }
    return qint16(qBound<qlonglong>(0, value, qlonglong(std::numeric_limits<qint16>::max())));
}

QString toText(qint16 value)
{
    return QString::number(qMax<qint16>(0, value));
}

qint16 increment(qint16 value)
{
    return value >= std::numeric_limits<qint16>::max() ? value : qint16(value + 1);
}

} // namespace ExerciseCounter
