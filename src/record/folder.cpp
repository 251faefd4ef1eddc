/*
 * Decides which folder holds the record from a command-line option and two INI configurations, the
 * school's and the user's. The three-argument chooseRecordFolder holds the precedence rule alone.
 * The one-argument overload finds the files, searching /etc/xdg and then XDG_CONFIG_DIRS for the
 * school's and XDG_CONFIG_HOME or ~/.config for the user's, and hands them on. schoolSettings
 * reads only the /etc/xdg file.
 */
#include "record/folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace record {

namespace {

// Empty for a missing configuration or key; surrounding blanks are trimmed.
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

// Taken relative to each configuration directory searched.
const QString configName = QStringLiteral("Rekenregen/Rekenregen.conf");

// nullptr for an empty directory or a missing file, so a file that is not there never acts as an
// empty configuration.
std::unique_ptr<QSettings> settingsAt(const QString &dir)
{
    const QString path = QDir(dir).filePath(configName);
    if (dir.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace

// Example: the school names "/srv/r" and the option is " /srv/r ". Trimmed, the two are equal, so
// optionIgnored stays false.
FolderChoice chooseRecordFolder(const QString &option, const QSettings *user, const QSettings *school)
{
    FolderChoice choice;
    const QString given = option.trimmed();
    const QString schools = folderIn(school);
    if (!schools.isEmpty()) {
        choice.folder = schools;
        choice.fromSchool = true;
        choice.optionIgnored = !given.isEmpty() && given != schools;
        return choice;
    }
    // The user's setting is read only when no option was given.
    choice.folder = !given.isEmpty() ? given : folderIn(user);
    return choice;
}

FolderChoice chooseRecordFolder(const QString &option)
{
    // /etc/xdg first whatever the environment says: a pupil sets XDG_CONFIG_DIRS as easily as
    // an option.
    QStringList schoolDirs{QStringLiteral("/etc/xdg")};
    // Relative entries are skipped, and so are entries already listed once cleaned.
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    for (const QString &dir : dirs.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir) && !schoolDirs.contains(QDir::cleanPath(dir)))
            schoolDirs << QDir::cleanPath(dir);
    std::unique_ptr<QSettings> school;
    // The first directory whose file names a non-empty folder wins. A file without the key is
    // reset so a later directory can be tried, and when none names one, school stays null.
    for (const QString &dir : std::as_const(schoolDirs)) {
        school = settingsAt(dir);
        if (school && !folderIn(school.get()).isEmpty())
            break;
        school.reset();
    }
    QString userDir = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or relative XDG_CONFIG_HOME falls back to ~/.config.
    if (!QDir::isAbsolutePath(userDir))
        userDir = QDir::home().filePath(QStringLiteral(".config"));
    const std::unique_ptr<QSettings> user = settingsAt(userDir);
    return chooseRecordFolder(option, user.get(), school.get());
}

std::unique_ptr<QSettings> schoolSettings()
{
    return settingsAt(QStringLiteral("/etc/xdg"));
}

QString recordFolder(const QString &option)
{
    return chooseRecordFolder(option).folder;
}

} // namespace record
