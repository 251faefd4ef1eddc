#include "platform/system/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace translations {

QString installQtDutch(QCoreApplication *application)
{
    auto *translator = new QTranslator(application);
    // qtbase holds the texts of the widgets this program uses; nl_BE falls back to nl.
    if (!translator->load(QLocale(QLocale::Dutch, QLocale::Belgium), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return {};
    }
    return translator->filePath();
}

} // namespace translations
