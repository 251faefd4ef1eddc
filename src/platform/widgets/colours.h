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
inline const QColor red(255, 0, 0);
inline const QColor blue(0, 0, 255);
inline const QColor apricot(255, 192, 128);
inline const QColor lavender(192, 192, 255);
inline const QColor lemon(255, 255, 128);
inline const QColor cream(255, 255, 192);
inline const QColor mint(192, 255, 192);
inline const QColor silver(224, 224, 224);
// The bevels and faces of the classic controls we draw ourselves.
inline const QColor bevelDark(64, 64, 64);
inline const QColor bevelLight(223, 223, 223);
inline const QColor buttonFace(212, 208, 200);

} // namespace colours
