/*
 * Registers fallback families for the fonts the program names and builds fonts sized in pixels
 * from a point size.
 */
#include "platform/fonts.h"

#include <QStringList>
#include <QtMath>

namespace fonts {

void installSubstitutions()
{
    // The static flag makes repeated calls add the substitutions only once per process.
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
    QFont font(family);
    // Points become pixels at 96 per inch: 12 points give 16 pixels, and a size that rounds below
    // 1 becomes 1.
    font.setPixelSize(qMax(1, qRound(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace fonts
