#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace numberparse {

// A locale-aware number parse of the whole text: surrounding blanks, an optional sign,
// digits with the locale's decimal separator, and an optional exponent. Gives the value,
// or nothing when the text is not a number. Values too large for any type become infinity.
std::optional<double> parse(const QString &text, const QLocale &locale = QLocale::system());

} // namespace numberparse
