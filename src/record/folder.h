#pragma once

#include <QString>

#include <memory>

class QSettings;

// Where the record is kept. Off (empty) unless a folder is named. The school's configuration
// holds: when it names a folder, neither the user's own setting nor the option can switch it
// off or move it. Without one, the option comes first, then the user's setting.
namespace record {

inline constexpr char settingsKey[] = "verslag/map";

struct FolderChoice
{
    QString folder;          // empty: no record
    bool fromSchool = false; // the school's configuration named it
    bool optionIgnored = false; // an option named another folder and was set aside
};

// From the option and the two configurations; either configuration may be missing.
FolderChoice chooseRecordFolder(const QString &option, const QSettings *user, const QSettings *school);

// The same with the program's own configuration files: the school's is
// /etc/xdg/Rekenregen/Rekenregen.conf, or else the first of XDG_CONFIG_DIRS that names a
// folder; the user's is ~/.config/Rekenregen/Rekenregen.conf (XDG_CONFIG_HOME moves it).
FolderChoice chooseRecordFolder(const QString &option);

// The school's own configuration file, /etc/xdg/Rekenregen/Rekenregen.conf, or nullptr when
// there is none. Only this file may set what a pupil must not change.
std::unique_ptr<QSettings> schoolSettings();

// Only the folder of chooseRecordFolder(option).
QString recordFolder(const QString &option);

} // namespace record
