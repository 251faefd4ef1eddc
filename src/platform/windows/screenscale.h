#pragma once

class QScreen;

// The windows' scale, chosen again when a screen changes. Qt reads its scale factor
// (QT_SCALE_FACTOR) once, at start; on Qt 6.4 a screen's own factor can still change while
// the program runs, and a change of the screen's logical DPI then makes Qt take the new
// device pixel ratio into every window on it, which paints itself anew at that ratio (the
// pictures are vectors, rendered for the ratio they are drawn at).
namespace screenscale {

// The scale the windows on this screen have now (1.5: every design pixel is 1.5 screen pixels).
double current(const QScreen *screen);

// Chooses the scale again by the start rule for the screen's size in pixels, when the scale was
// chosen from the screen at start (see display::followsScreen). True when it changed: then
// every window on the screen has the new device pixel ratio, and its native size follows.
bool chooseAgain(QScreen *screen);

// Gives the windows on this screen this scale; true when it changed.
bool setScale(QScreen *screen, double scale);

} // namespace screenscale
