/*
 * Shows a blocking information box, then activates and raises the parent's window again if the
 * parent still exists and is visible.
 */
#include "platform/widgets/messagebox.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace messagebox {

void information(QWidget *parent, const QString &title, const QString &text)
{
    // Tracks the parent, which may be deleted while exec() runs its own event loop.
    QPointer<QWidget> owner(parent);
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messagebox"));
    box.exec();
    if (owner && owner->isVisible()) {
        owner->window()->activateWindow();
        owner->window()->raise();
    }
}

} // namespace messagebox
