#include "platform/widgets/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <QtMath>

namespace fonts {

namespace {

// The installed family a designed family stands for: the first of its substitutes that is
// installed, looked up once. Naming it directly spares Qt from asking fontconfig for the
// fallbacks of a family that does not exist, again for every size and style.
QString installedFamily(const QString &family)
{
    static QHash<QString, QString> resolved;
    const auto found = resolved.constFind(family);
    if (found != resolved.cend())
        return *found;
    const QStringList installed = QFontDatabase::families();
    QString result = family;
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        for (const QString &substitute : QFont::substitutes(family)) {
            if (installed.contains(substitute, Qt::CaseInsensitive)) {
                result = substitute;
                break;
            }
        }
    }
    resolved.insert(family, result);
    return result;
}

} // namespace

void installSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitutions(sansSerif, {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(arial, QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(comic, QStringList{QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(baskerville,
                               QStringList{QStringLiteral("Baskervald ADF Std"), QStringLiteral("DejaVu Serif")});
}

QFont make(const QString &family, double points, bool bold, bool italic)
{
    QFont font(installedFamily(family));
    font.setPixelSize(qMax(1, qRound(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace fonts
