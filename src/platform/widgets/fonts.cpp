#include "platform/widgets/fonts.h"

#include "platform/widgets/scale.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QHash>
#include <QStringList>
#include <QtMath>

#include <cmath>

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

// The dots per inch that a font's point size is turned into pixels with on this screen.
double logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
}

double pixelsOf(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * logicalDpi() / 72.0;
}

// A whole number of pixels as a pixel size; a fraction (a scale other than 1) as the point
// size that gives it, so that text grows with the scale as smoothly as its boxes do. Scaled
// text is not hinted: hinting fits each glyph to the pixel grid of its own size, and text
// would then run wider or narrower than the boxes around it, which grow by the scale exactly.
void setPixels(QFont &font, double pixels, double scale)
{
    font.setHintingPreference(qFuzzyCompare(scale, 1.0) ? QFont::PreferDefaultHinting : QFont::PreferNoHinting);
    const double whole = std::round(pixels);
    if (std::abs(pixels - whole) < 1e-6)
        font.setPixelSize(qMax(1, int(whole)));
    else
        font.setPointSizeF(qMax(0.5, pixels) * 72.0 / logicalDpi());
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
    // Sized from the designed size at 96 dpi; at scale 1 a whole number of pixels, as designed.
    setPixels(font, qRound(points * 96.0 / 72.0) * scale::factor(), scale::factor());
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont rescaled(QFont font, double from, double to)
{
    if (from <= 0 || qFuzzyCompare(from, to))
        return font;
    setPixels(font, pixelsOf(font) / from * to, to);
    return font;
}

} // namespace fonts
