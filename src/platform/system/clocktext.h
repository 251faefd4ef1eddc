#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace clocktext {

// The time in the locale's long time format, without a time zone (14:05:09).
QString longTime(const QTime &time, const QLocale &locale = QLocale::system());

// The date as "dd  mmmm  yyyy": two-digit day, two blanks, the month's full name in the
// locale's language, two blanks, the four-digit year.
QString longDate(const QDate &date, const QLocale &locale = QLocale::system());

} // namespace clocktext
