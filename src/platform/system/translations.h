#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts (the answer box's context menu, the buttons of message boxes) in Dutch,
// from the translations that Qt installs (Debian: qt6-translations-l10n).
namespace translations {

// Installs Qt's Dutch translation into the application; returns the file it loaded, or an
// empty string when there is none (Qt's texts then stay English, and nothing else changes).
QString installQtDutch(QCoreApplication *application);

} // namespace translations
