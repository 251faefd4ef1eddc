#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The record's file format: UTF-8 text, one record per line, fields separated by semicolons,
// a field that holds a semicolon or a quote put between quotes with its quotes doubled.
namespace record::csv {

inline constexpr char16_t separator = u';';

// One field as it is written. Line breaks become blanks, so that a record stays one line; a
// field that a spreadsheet would take for a formula (=, +, -, @, tab or carriage return
// first) starts with a quote, so it shows as text.
QString field(QString text);

// The fields as one line, without the line end.
QString line(const QStringList &fields);

// The fields of one line (without its line end), or nothing when the quoting is broken.
std::optional<QStringList> parse(QStringView line);

} // namespace record::csv
