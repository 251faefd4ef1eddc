/*
 * Turns a wanted scale, counted with the desktop's ratio, into the program's own factor by
 * dividing out the screen's device pixel ratio, and says whether that factor changed.
 */
#include "platform/windows/screenscale.h"

#include "platform/system/display.h"
#include "platform/widgets/scale.h"

#include <QGuiApplication>
#include <QScreen>

namespace screenscale {

double current(const QScreen *screen)
{
    return scale::factor() * (screen ? screen->devicePixelRatio() : 1.0);
}

bool chooseAgain(const QScreen *screen)
{
    if (!display::followsScreen || !screen)
        return false;
    const double desktop = screen->devicePixelRatio();
    // Physical pixels: a 1280 by 800 logical screen at ratio 1.5 gives 1920 by 1200.
    const QSize pixels = (QSizeF(screen->geometry().size()) * desktop).toSize();
    return setScale(screen, display::desktopScale(display::scaleForScreen(pixels), desktop));
}

void setAtStart(const display::Plan &plan)
{
    if (!plan.scaleFactor.isEmpty())
        setScale(QGuiApplication::primaryScreen(), plan.scale);
}

bool setScale(const QScreen *screen, double wanted)
{
    // A null screen, or a scale of zero or less, changes nothing and reports no change.
    if (!screen || wanted <= 0)
        return false;
    return scale::set(wanted / screen->devicePixelRatio());
}

} // namespace screenscale
