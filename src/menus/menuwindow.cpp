#include "menus/menuwindow.h"

MenuWindow *MenuWindow::create(const QString &name)
{
    return new MenuWindow(name, name, QSize(9930, 6960), QColor(255, 192, 128), true);
}
