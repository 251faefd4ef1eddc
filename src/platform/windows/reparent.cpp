/*
 * Keeps the position and shown state across Qt's setParent; the reparenting is skipped when the
 * parent is unchanged, but move, raise and show still run.
 */
#include "platform/windows/reparent.h"

#include <QWidget>

namespace reparent {

void setParent(QWidget *child, QWidget *newParent)
{
    if (!child)
        return;
    const bool shown = !child->isHidden();
    const QPoint position = child->pos();
    if (child->parentWidget() != newParent)
        child->setParent(newParent);
    child->move(position);
    child->raise();
    if (shown)
        child->show();
}

} // namespace reparent
