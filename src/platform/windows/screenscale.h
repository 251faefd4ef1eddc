#pragma once

class QScreen;
namespace display { struct Plan; }

// The windows' scale, chosen again when a screen changes. The program owns it (see
// scale::factor): Qt draws at the device pixel ratio the desktop gives, and the windows'
// own layout, fonts and pictures carry the rest.
namespace screenscale {

// The scale the windows on this screen have now, the desktop's ratio included (1.5: every
// design pixel is 1.5 screen pixels).
double current(const QScreen *screen);

// Chooses the scale again by the start rule for the screen's size in pixels, when the scale was
// chosen from the screen at start (see display::followsScreen). True when it changed: the
// windows are then to be laid out again.
bool chooseAgain(const QScreen *screen);

// Gives the windows the scale the start plan chose, once the application object exists and
// before the first window is made.
void setAtStart(const display::Plan &plan);

// Gives the windows on this screen this scale, the desktop's ratio included; true when it
// changed.
bool setScale(const QScreen *screen, double scale);

} // namespace screenscale
