#pragma once

#include "overview/overview.h"

#include <QDate>
#include <QString>

// The words the overview's views share, so the terminal, the page and the CSV say the same.
namespace overview::words {

inline QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

inline QString childrenText(qsizetype count)
{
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
inline const QString helpHeading = QStringLiteral("Eerst helpen");
inline const QString classHeading = QStringLiteral("De klas");

// What the help list says when it names nobody.
inline QString nobodyToHelp(bool classPractised)
{
    return classPractised ? QStringLiteral("niemand: elk kind oefent en gaat vooruit")
                          : QStringLiteral("niemand: niemand van de klas oefende in deze periode");
}

// A class table's cell of a drill played with extra time carries this mark, explained once.
inline const QString extraTimeMark = QStringLiteral("*");
inline const QString extraTimeNote =
    QStringLiteral("* met extra tijd (een langere oefening, een tragere val): zo'n oefening telt apart van de gewone; "
                   "haar beoordeling is die van elke oefening.");

// What the class table's last column says of a child's last drill.
inline QString lastDrillText(const ChildRecord &child, const QDateTime &latest)
{
    if (latest.isValid())
        return dateText(latest.date());
    return child.lastEver.isValid() ? notInPeriod : QStringLiteral("nooit");
}

inline QString periodText(const Period &period)
{
    if (period.isOpen())
        return QString();
    if (!period.to.isValid())
        return QStringLiteral("vanaf %1").arg(dateText(period.from));
    if (!period.from.isValid())
        return QStringLiteral("tot en met %1").arg(dateText(period.to));
    return QStringLiteral("van %1 tot en met %2").arg(dateText(period.from), dateText(period.to));
}

} // namespace overview::words
