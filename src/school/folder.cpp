/*
 * Finds the settings files and chooses the record folder from them. ConfigPaths gathers the
 * school's folder, the XDG system folders and the user's folder. schoolSettings and userSettings
 * open Rekenregen/Rekenregen.conf in those folders. chooseRecordFolder then lets a school file
 * that names a folder override both the option and the user's file.
 */
#include "school/folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace school {

namespace {

QString folderIn(const QSettings *settings)
{
    if (!settings)
        return QString();
    const QVariant value = settings->value(QLatin1String(settingsKey));
    // Unquoted, a comma in the configuration file splits the value into a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',').trimmed();
    return value.toString().trimmed();
}

const QString configName = QStringLiteral("Rekenregen/Rekenregen.conf");

std::unique_ptr<QSettings> settingsAt(const QString &dir)
{
    const QString path = QDir(dir).filePath(configName);
    // Without the empty check, QDir("") would give a relative path and read a file in the current
    // directory.
    if (dir.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace

ConfigPaths ConfigPaths::standard()
{
    ConfigPaths paths;
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    // Only absolute entries count, each once after cleanPath, so "/etc/xdg/" and "/etc/xdg" are
    // one folder.
    for (const QString &dir : dirs.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir) && !paths.systemDirs.contains(QDir::cleanPath(dir)))
            paths.systemDirs << QDir::cleanPath(dir);
    paths.userDir = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or relative XDG_CONFIG_HOME falls back to ~/.config.
    if (!QDir::isAbsolutePath(paths.userDir))
        paths.userDir = QDir::home().filePath(QStringLiteral(".config"));
    return paths;
}

ConfigPaths ConfigPaths::withSchoolDir(const QString &schoolDir)
{
    ConfigPaths paths = standard();
    paths.schoolDir = schoolDir;
    return paths;
}

QString ConfigPaths::schoolFile() const
{
    return QDir(schoolDir).filePath(configName);
}

std::unique_ptr<QSettings> ConfigPaths::schoolPaceSettings() const
{
    // Only the school's own folder is read here, never the XDG folders; there is no settings
    // object when the file is missing.
    if (!QFileInfo(schoolFile()).isFile())
        return nullptr;
    return std::make_unique<QSettings>(schoolFile(), QSettings::IniFormat);
}

std::unique_ptr<QSettings> ConfigPaths::schoolSettings() const
{
    // The school's folder first whatever the environment says: a pupil sets XDG_CONFIG_DIRS as
    // easily as an option.
    QStringList dirs{QDir::cleanPath(schoolDir)};
    for (const QString &dir : systemDirs)
        if (!dirs.contains(QDir::cleanPath(dir)))
            dirs << QDir::cleanPath(dir);
    for (const QString &dir : std::as_const(dirs)) {
        std::unique_ptr<QSettings> school = settingsAt(dir);
        // A file that names no folder is passed over, so a later directory may still supply one.
        if (school && !folderIn(school.get()).isEmpty())
            return school;
    }
    return nullptr;
}

std::unique_ptr<QSettings> ConfigPaths::userSettings() const
{
    return settingsAt(userDir);
}

FolderChoice chooseRecordFolder(const QString &option, const QSettings *user, const QSettings *school)
{
    FolderChoice choice;
    const QString given = option.trimmed();
    const QString schools = folderIn(school);
    if (!schools.isEmpty()) {
        choice.folder = schools;
        choice.fromSchool = true;
        // optionIgnored is set only when an option was given and it differs from the school's
        // folder.
        choice.optionIgnored = !given.isEmpty() && given != schools;
        return choice;
    }
    // Without a school folder the option wins over the user's file; when both are empty, the
    // folder is empty.
    choice.folder = !given.isEmpty() ? given : folderIn(user);
    return choice;
}

FolderChoice chooseRecordFolder(const QString &option, const ConfigPaths &paths)
{
    const std::unique_ptr<QSettings> school = paths.schoolSettings();
    const std::unique_ptr<QSettings> user = paths.userSettings();
    return chooseRecordFolder(option, user.get(), school.get());
}

QString recordFolder(const QString &option, const ConfigPaths &paths)
{
    return chooseRecordFolder(option, paths).folder;
}

} // namespace school
