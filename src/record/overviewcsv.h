#pragma once

#include "record/overview.h"

#include <QByteArray>

namespace record {

// The class for a spreadsheet: one row per child and kind (child, login, kind, drills, the
// first and last three drills' medians, best, last day), a child without drills in one row.
// Separated by semicolons like the record's files; a cell a spreadsheet would take for a
// formula is written as text.
QByteArray overviewCsv(const Overview &overview);

} // namespace record
