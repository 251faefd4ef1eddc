#pragma once

#include <QList>
#include <QPointF>
#include <QSize>

class QScreen;
class QWidget;

// Places a window in the middle of the primary screen by its outer (frame) size. The halves
// are single precision and nothing is clamped: a window larger than the screen gets a
// negative left or top.
void CentreerVenster(QWidget *window);

// The same rule on a given screen: where a window is placed again when its screen changed.
void centreOn(QWidget *window, const QScreen *screen);

// The position CentreerVenster computes, in twips, for a screen and an outer window size
// given in twips.
QPointF centredPositionTwips(QSize screenTwips, QSize windowTwips);

// After the screens changed: the shown windows in the order they are placed again, the
// window in use first, then the active window, then the others from back to front.
QList<QWidget *> placingOrder(QWidget *inUse, QWidget *active, const QList<QWidget *> &backToFront);

// Places these windows again, in this order, each in the middle of the screen it is on now.
// The backdrop is maximized: the window system fits it to the screen itself.
void placeAgain(const QList<QWidget *> &windows, const QWidget *backdrop);
