#pragma once

#include <QString>

class QWidget;

namespace messagebox {

// A modal message with the information icon and one OK button. Timers go on ticking while
// it is open. When it closes, its parent is made active again if it is still visible, so the
// child can type on at once.
void information(QWidget *parent, const QString &title, const QString &text);

} // namespace messagebox
