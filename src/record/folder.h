#pragma once

#include <QString>

class QSettings;

// Where the record is kept. Off (empty) unless a folder is named: the option first, then the
// setting "verslag/map" in the user's or else the system's configuration.
namespace record {

inline constexpr char settingsKey[] = "verslag/map";

QString recordFolder(const QString &option, const QSettings &settings);

// The same with the program's own settings: ~/.config/Rekenregen/Rekenregen.conf, then
// /etc/xdg/Rekenregen/Rekenregen.conf (XDG_CONFIG_HOME and XDG_CONFIG_DIRS move them).
QString recordFolder(const QString &option);

} // namespace record
