#include "platform/system/programend.h"

#include <QApplication>
#include <QWidget>

namespace programend {

namespace {
Handler &handler()
{
    static Handler current;
    return current;
}
} // namespace

void end(int exitCode)
{
    if (handler()) {
        handler()(exitCode);
        return;
    }
    // Every window disappears with the program, hidden or not.
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->hide();
    QCoreApplication::exit(exitCode);
}

void setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

} // namespace programend
