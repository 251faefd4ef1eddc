#include "platform/system/clocktext.h"

#include <QRegularExpression>

namespace clocktext {

QString longTime(const QTime &time, const QLocale &locale)
{
    // Qt's long format names the time zone; a classroom clock does not need it.
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return locale.toString(time, format.trimmed());
}

QString longDate(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QStringLiteral("dd  MMMM  yyyy"));
}

} // namespace clocktext
