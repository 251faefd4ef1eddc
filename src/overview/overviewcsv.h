#pragma once

#include "overview/overview.h"

#include <QByteArray>
#include <QDate>

namespace overview {

// The class for a spreadsheet: one row per child and kind (child, login, kind, drills, begin,
// now, best, last day, why the child needs help), a child without drills in one row, in the
// help list's order. UTF-8 with a byte order mark, separated by semicolons like the record's
// files; a cell a spreadsheet would take for a formula is written as text.
QByteArray overviewCsv(const Overview &overview, const QDate &today);

} // namespace overview
