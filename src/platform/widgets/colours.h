#pragma once

#include <QColor>

// The colours more than one window wears, named once.
namespace colours {

inline const QColor white(255, 255, 255);
inline const QColor black(0, 0, 0);
inline const QColor navy(0, 0, 128);
inline const QColor maroon(128, 0, 0);
inline const QColor darkGreen(0, 64, 0);
inline const QColor brown(128, 64, 0);
inline const QColor rust(192, 64, 0);
inline const QColor teal(0, 128, 128);
inline const QColor grey(128, 128, 128);

} // namespace colours
