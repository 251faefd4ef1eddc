#pragma once

class QWidget;

// How secondary windows sit on the desktop: frameless (they draw their own border),
// transients of the main window so they stay in front of it, and out of the taskbar so the
// program has one entry there.
namespace windowchrome {

// The flags every secondary window is created with.
void makeSecondary(QWidget *window);

// Called before each show of a hidden window: gives it the main window as transient parent
// (not as Qt parent: disabling the main window must not disable it) and the skip-taskbar
// state, which some window managers drop on hide.
void beforeShow(QWidget *window, QWidget *main);

// Called after each show of a secondary window. One shown before the main window (the
// welcome window at start) becomes a transient of the program's whole window group on X11.
void afterShow(QWidget *window, QWidget *main);

} // namespace windowchrome
