/*
 * Works out where a window sits in the middle of a screen, halving the differences in twips and
 * turning the result back into pixels from the screen's top-left. After a screen change it also
 * orders the shown windows and centres each one on the screen it is on now.
 */
#include "platform/windows/centre.h"

#include "platform/widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPointF centredPositionTwips(QSize screenTwips, QSize windowTwips)
{
    // Half the difference, with no clamping: a 9000-twip-wide window on a 14400-twip-wide screen
    // gets left (14400 - 9000) / 2 = 2700, and a window wider than the screen gets a negative
    // left.
    const float left = float(screenTwips.width() - windowTwips.width()) * (1.0f / 2.0f);
    const float top = float(screenTwips.height() - windowTwips.height()) * (1.0f / 2.0f);
    return QPointF(left, top);
}

void CentreerVenster(QWidget *window)
{
    centreOn(window, QGuiApplication::primaryScreen());
}

void centreOn(QWidget *window, const QScreen *screen)
{
    if (!window || !screen)
        return;
    const QRect screenRect = screen->geometry();
    // The frame size, so the title bar and border count in the centring.
    const QSize outer = window->frameGeometry().size();
    const QPointF position = centredPositionTwips(
        QSize(qRound(twips::fromPixels(screenRect.width())), qRound(twips::fromPixels(screenRect.height()))),
        QSize(qRound(twips::fromPixels(outer.width())), qRound(twips::fromPixels(outer.height()))));
    // Relative to the screen's origin, which is (0, 0) on a single screen.
    window->move(screenRect.topLeft() + QPoint(twips::nearest(position.x()), twips::nearest(position.y())));
}

QList<QWidget *> placingOrder(QWidget *inUse, QWidget *active, const QList<QWidget *> &backToFront)
{
    QList<QWidget *> order;
    // contains() keeps a window that is both in use and active, or also in backToFront, from being
    // placed twice; null and hidden windows are left out.
    for (QWidget *window : {inUse, active})
        if (window && window->isVisible() && !order.contains(window))
            order << window;
    for (QWidget *window : backToFront)
        if (window && window->isVisible() && !order.contains(window))
            order << window;
    return order;
}

void placeAgain(const QList<QWidget *> &windows, const QWidget *backdrop)
{
    // A window whose screen() is null stays where it is, because centreOn returns at once.
    for (QWidget *window : windows)
        if (window != backdrop)
            centreOn(window, window->screen());
}
