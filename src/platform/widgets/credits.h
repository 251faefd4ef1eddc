#pragma once

#include <QString>

namespace credits {

// A credit text of the program by key (e.g. "welcome.Label4"); its lines are joined by a
// carriage return and line feed. Empty when the key is unknown.
QString text(const QString &key);

} // namespace credits
