#include "platform/windows/screenscale.h"

#include "platform/system/display.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace screenscale {

namespace {

// The factor Qt was given at start for every screen alike; a screen's own factor multiplies it.
double globalFactor()
{
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? factor : 1.0;
}

// The screen in pixels as Qt was last told it: the platform's own geometry where it agrees,
// else (a platform that does not say it again) the geometry in our pixels at the present scale.
QRect inPixels(const QScreen *screen, const QRect &rect, const QRect &platform)
{
    const double scale = QHighDpiScaling::factor(screen);
    const QRect scaled((QPointF(rect.topLeft()) * scale).toPoint(), (QSizeF(rect.size()) * scale).toSize());
    const QSize back = (QSizeF(platform.size()) / scale).toSize();
    return back == rect.size() ? platform : scaled;
}

} // namespace

double current(const QScreen *screen)
{
    return QHighDpiScaling::factor(screen);
}

bool chooseAgain(QScreen *screen)
{
    if (!display::followsScreen || !screen || !screen->handle())
        return false;
    QPlatformScreen *platform = screen->handle();
    const double desktop = platform->logicalDpi().first / platform->logicalBaseDpi().first;
    const QSize pixels = inPixels(screen, screen->geometry(), platform->geometry()).size();
    return setScale(screen, display::desktopScale(display::scaleForScreen(pixels), desktop));
}

bool setScale(QScreen *screen, double wanted)
{
    if (!screen || !screen->handle() || wanted <= 0 || qFuzzyCompare(wanted, current(screen)))
        return false;
    QPlatformScreen *platform = screen->handle();
    const QRect geometry = inPixels(screen, screen->geometry(), platform->geometry());
    const QRect available = inPixels(screen, screen->availableGeometry(), platform->availableGeometry());
    // The screen's own factor takes the place of the desktop's (Xft.dpi) in Qt's product.
    QHighDpiScaling::setScreenFactor(screen, wanted / globalFactor());
    // The same DPI again: Qt takes the changed factor into every window on the screen.
    QWindowSystemInterface::handleScreenLogicalDotsPerInchChange(screen, platform->logicalDpi().first,
                                                                 platform->logicalDpi().second);
    // Told again, in case the platform's screen is not where the screen was last said to be.
    QWindowSystemInterface::handleScreenGeometryChange(screen, geometry, available);
    QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::ExcludeUserInputEvents);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        QWindow *window = widget->windowHandle();
        if (!window || !window->handle() || window->screen() != screen)
            continue;
        if (widget->isMaximized() || widget->isFullScreen()) {
            // The window system keeps its size in pixels: its size in our pixels follows.
            QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
                window, window->handle()->geometry());
        } else {
            // Our own size in our pixels stays: the window's size in pixels follows.
            window->setGeometry(widget->geometry());
        }
    }
    return true;
}

} // namespace screenscale
