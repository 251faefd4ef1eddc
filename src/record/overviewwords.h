/*
 * Holds the wording the overview's views share: date and child-count phrases, table headings,
 * fixed notes and the description of a period, defined inline so every view prints the same words.
 */
#pragma once

#include "record/overview.h"

#include <QDate>
#include <QString>

// The words the overview's views share, so the terminal, the page and the CSV say the same.
namespace record::words {

inline QString dateText(const QDate &date)
{
    // Day and month are always two digits, with slashes between.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

inline QString childrenText(qsizetype count)
{
    // 1 gives "1 kind"; any other count, including 0, gives "N kinderen".
    return count == 1 ? QStringLiteral("1 kind") : QStringLiteral("%1 kinderen").arg(count);
}

// The column headings of a child's table.
inline const QString headCaption = QStringLiteral("oefening");
inline const QString headDrills = QStringLiteral("keren");
inline const QString headBest = QStringLiteral("beste");
inline const QString headLast = QStringLiteral("laatste");
inline const QString headDate = QStringLiteral("laatst op");
inline const QString headFirst = QStringLiteral("begin");
inline const QString headLastThree = QStringLiteral("nu");
inline const QString nothingYet = QStringLiteral("nog geen afgewerkte oefeningen");
inline const QString notInPeriod = QStringLiteral("niet in deze periode");

inline QString periodText(const Period &period)
{
    // An open period has no wording, and overviewText then skips the period line.
    if (period.isOpen())
        return QString();
    // With both ends set, the last branch gives "van d1 tot en met d2".
    if (!period.to.isValid())
        return QStringLiteral("vanaf %1").arg(dateText(period.from));
    if (!period.from.isValid())
        return QStringLiteral("tot en met %1").arg(dateText(period.to));
    return QStringLiteral("van %1 tot en met %2").arg(dateText(period.from), dateText(period.to));
}

} // namespace record::words
