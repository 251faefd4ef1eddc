#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// Where the record is kept. Off (empty) unless a folder is named. The school's configuration
// holds: when it names a folder, neither the user's own setting nor the option can switch it
// off or move it. Without one, the option comes first, then the user's setting.
namespace school {

inline constexpr char settingsKey[] = "verslag/map";

// Where the program's configuration files are looked for. The school's folder is fixed by the
// program (main hands in standard()); only a test points it elsewhere, so that no school file
// on the machine changes what the test does. The environment and the command line never
// move it: a pupil sets those as easily as a teacher.
struct ConfigPaths
{
    // Holds the school's Rekenregen/Rekenregen.conf; read before every other folder.
    QString schoolDir = QStringLiteral("/etc/xdg");
    // XDG_CONFIG_DIRS, read after schoolDir: the first of them that names a folder counts as
    // the school's when schoolDir names none.
    QStringList systemDirs;
    // XDG_CONFIG_HOME, or ~/.config: the user's own settings.
    QString userDir;

    // /etc/xdg, then XDG_CONFIG_DIRS and the user's folder from the environment.
    static ConfigPaths standard();
    // The same environment with the school's folder somewhere else (tests).
    static ConfigPaths withSchoolDir(const QString &schoolDir);

    // The school's settings file, and the settings of the first system folder that names a
    // record folder (schoolDir first); null when none does.
    QString schoolFile() const;
    std::unique_ptr<QSettings> schoolSettings() const;
    // The school's own file alone, null when there is none: only it gives extra time, never
    // the user's folder nor XDG_CONFIG_DIRS.
    std::unique_ptr<QSettings> schoolPaceSettings() const;
    std::unique_ptr<QSettings> userSettings() const;
};

struct FolderChoice
{
    QString folder;          // empty: no record
    bool fromSchool = false; // the school's configuration named it
    bool optionIgnored = false; // an option named another folder and was set aside
};

// From the option and the two configurations; either configuration may be missing.
FolderChoice chooseRecordFolder(const QString &option, const QSettings *user, const QSettings *school);

// The same with the configuration files found through paths.
FolderChoice chooseRecordFolder(const QString &option, const ConfigPaths &paths);

// Only the folder of chooseRecordFolder(option, paths).
QString recordFolder(const QString &option, const ConfigPaths &paths);

} // namespace school
