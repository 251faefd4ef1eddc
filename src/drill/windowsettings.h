#pragma once

#include "kinds/catalogue.h"
#include "kinds/windowsettings.h"

#include <QStringView>

// The settings of the exercise window with this name (its row in the kinds table), or nullptr.
inline const WindowSettings *findWindowSettings(QStringView window)
{
    const kinds::ExerciseKind *kind = kinds::findByWindow(window);
    return kind ? &kind->settings : nullptr;
}
