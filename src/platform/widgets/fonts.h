#pragma once

#include <QFont>
#include <QString>

namespace fonts {

// The families the windows are designed with, mapped onto the free look-alikes that the
// packages install. Must run once, before the first widget exists.
void installSubstitutions();

// A font sized in pixels from the designed point size at 96 dpi, times the windows' scale, so text keeps its place
// in the twips layout whatever the screen's DPI. It names the installed family that the
// designed one is substituted by.
QFont make(const QString &family, double points, bool bold = false, bool italic = false);

// The same font for another scale: its size taken from one scale to the other.
QFont rescaled(QFont font, double from, double to);

inline const QString sansSerif = QStringLiteral("MS Sans Serif");
inline const QString arial = QStringLiteral("Arial");
inline const QString comic = QStringLiteral("Comic Sans MS");
inline const QString baskerville = QStringLiteral("Baskerville Old Face");

} // namespace fonts
