#pragma once

#include "platform/formwindow.h"

// The farewell window: credits, a scrolling status line and a progress bar; when the bar is
// full the program ends.
class FarewellWindow : public FormWindow
{
    Q_OBJECT

public:
    FarewellWindow();
};
