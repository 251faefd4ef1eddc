#include "app/farewellwindow.h"

FarewellWindow::FarewellWindow()
    : FormWindow(QStringLiteral("frminfo"), QStringLiteral("Tot de volgende keer"), QSize(10185, 5925),
                 QColor(111, 111, 111))
{
}
