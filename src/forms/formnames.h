#pragma once

#include <QString>

// The names of the program's own windows, under which the form registry knows them. Every
// folder may use these; a misspelt constant does not compile, where a misspelt string would
// only warn at run time. The exercise windows are named by their rows in the kinds table.
namespace forms {

inline const QString mainWindow = QStringLiteral("MDIForm2");
inline const QString welcome = QStringLiteral("frmrozazoda1");
inline const QString choice = QStringLiteral("frmSplash");
inline const QString farewell = QStringLiteral("frminfo");
inline const QString additionMenu = QStringLiteral("frmbasis");
inline const QString subtractionMenu = QStringLiteral("frmbasis2");

} // namespace forms
