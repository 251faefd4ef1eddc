#include "app/teacheroverview.h"

#include "record/overviewread.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

namespace teacheroverview {

namespace {

const QString title = QStringLiteral("Rekenregen: overzicht");

const QString howToConfigure = QStringLiteral(
    "De school stelt de map in, op elke computer in het bestand\n"
    "/etc/xdg/Rekenregen/Rekenregen.conf:\n\n"
    "[verslag]\n"
    "map=\"/srv/rekenregen/verslag\"");

} // namespace

Plan plan(const QString &folder, const QStringList &kindsInMenuOrder, const record::Period &period,
          const QDate &today)
{
    if (folder.isEmpty())
        return {QString(), QStringLiteral("Er is nog geen map voor het verslag ingesteld, dus er is nog niets "
                                          "te tonen.\n\n")
                               + howToConfigure};
    const std::optional<record::Overview> overview = record::readOverview(folder, kindsInMenuOrder, today);
    if (!overview)
        return {QString(), QStringLiteral("De map van het verslag, %1, bestaat niet of u mag ze niet lezen.\n\n"
                                          "Is de netwerkmap verbonden? Anders kan de beheerder van de school u "
                                          "leesrechten op de map geven.")
                               .arg(QDir::toNativeSeparators(folder))};
    const record::Period counted = period.isOpen() ? record::schoolYear(today) : period;
    return {record::overviewHtml(record::limitedTo(*overview, counted), today), QString()};
}

int show(const Plan &plan)
{
    QString message = plan.message;
    if (message.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString page = QDir(folder).filePath(QStringLiteral("overzicht.html"));
        // The page names children: the folder and the file are the user's alone.
        QString problem;
        if (!QDir().mkpath(folder))
            problem = QStringLiteral("de map %1 kan niet gemaakt worden").arg(folder);
        else {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            problem = record::writePrivateFile(page, plan.html.toUtf8());
        }
        if (!problem.isEmpty())
            message = QStringLiteral("Het overzicht kon niet bewaard worden in %1: %2").arg(page, problem);
        else if (QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
            return 0;
        else
            message = QStringLiteral("Er is geen browser gevonden om het overzicht te openen.\n\n"
                                     "Open zelf het bestand %1 in een browser.")
                          .arg(page);
    }
    QMessageBox box(QMessageBox::Information, title, message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("overzichtMelding"));
    box.exec();
    return 1;
}

} // namespace teacheroverview
