#pragma once

#include "platform/formwindow.h"

// A menu of twelve exercise kinds of one operation.
class MenuWindow : public FormWindow
{
    Q_OBJECT

public:
    static MenuWindow *create(const QString &name);

private:
    using FormWindow::FormWindow;
};
