#include "record/folder.h"

#include <QSettings>

namespace record {

QString recordFolder(const QString &option, const QSettings &settings)
{
    const QString given = option.trimmed();
    if (!given.isEmpty())
        return given;
    const QVariant value = settings.value(QLatin1String(settingsKey));
    // Unquoted, a comma in the configuration file splits the value into a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',').trimmed();
    return value.toString().trimmed();
}

QString recordFolder(const QString &option)
{
    // Reading settings creates no file.
    const QSettings settings(QStringLiteral("Rekenregen"), QStringLiteral("Rekenregen"));
    return recordFolder(option, settings);
}

} // namespace record
