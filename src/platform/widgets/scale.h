#pragma once

class QWidget;

// The windows' scale, owned by the program: every length in twips and every font in points
// is multiplied by it on its way to pixels, and pictures are rendered at the size that
// follows. Qt itself draws at the device pixel ratio the desktop gives (1 on most screens),
// so a scale below 1, or one that changes while the program runs, draws as any other.
namespace scale {

// Design pixels to the program's pixels: 1.5 makes every design pixel 1.5 of Qt's.
double factor();
// Sets the factor; true when it changed. The windows already made keep their layout until
// they are laid out again.
bool set(double factor);

// Marks a widget's geometry as given in twips, to be placed again when the scale changes.
void rememberTwips(QWidget *widget, double left, double top, double width, double height);

// Notes that a window was made at the present scale; its fonts are rescaled from it.
void madeNow(QWidget *window);

// Lays a window and everything in it out again at the present scale: every remembered
// geometry, every font set on a widget, and whatever a window works out from them itself
// (see layOutAgainHook). Fonts are taken from the scale the window was last laid out at.
void layOutAgain(QWidget *window);

// The name of the method (an invokable without arguments) that a widget declares when it
// works geometry out for itself; it runs after its children are placed and given fonts.
inline constexpr const char *layOutAgainHook = "layOutAgain";

} // namespace scale
