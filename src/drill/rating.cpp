/*
 * Builds the rating tables of the three kinds and maps each pencil to its message colours; a band
 * tests a count against its threshold. Each table lists its bands from the top rating down: one or
 * two green SUPER bands, then seven Less bands whose limits fall, so a low count lies under
 * several limits at once.
 */
#include "drill/rating.h"

#include "platform/widgets/colours.h"

bool RatingBand::holds(int n) const
{
    switch (test) {
    case AtLeast: return n >= threshold;
    case Greater: return n > threshold;
    case Equal: return n == threshold;
    case Less: return n < threshold;
    }
    // Reached only for a test value outside the four the enum names, and then no band holds.
    return false;
}

namespace {

// The bands below the top, from "turbosnel" down, with their upper limits.
RatingTable lowerBands(const int (&limits)[7])
{
    // The limits come highest first; with Table20's, a count of 14 is under 20 and 15 but not
    // under 13.
    return {
        {RatingBand::Less, limits[0], QStringLiteral("Dat is turbosnel "), Pencil::Blue},
        {RatingBand::Less, limits[1], QStringLiteral("Dat is uitstekend "), Pencil::Blue},
        {RatingBand::Less, limits[2], QStringLiteral(" Dat is prima"), Pencil::Blue},
        {RatingBand::Less, limits[3], QStringLiteral(" Dat is zeer goed"), Pencil::Yellow},
        {RatingBand::Less, limits[4], QStringLiteral("Dat gaat al aardig"), Pencil::Yellow},
        {RatingBand::Less, limits[5], QStringLiteral(" Nog wat oefenen"), Pencil::Red},
        {RatingBand::Less, limits[6], QStringLiteral(" Dat is te traag"), Pencil::Red},
    };
}

} // namespace

RatingTable ratingTable(RatingKind kind, const QString &superAtThreshold)
{
    const QString super = QStringLiteral("Dat is SUPER ");
    RatingTable table;
    switch (kind) {
    case RatingKind::Table20:
        // "turbosnel" reaches up to 19, so that 17 to 19 correct answers are rated too.
        table << RatingBand{RatingBand::AtLeast, 20, super, Pencil::Green};
        table << lowerBands({20, 15, 13, 11, 9, 7, 5});
        break;
    case RatingKind::Table24:
        // Greater and Equal split the top: 25 gets the fixed SUPER text, and exactly 24 gets the
        // window's own wording passed in as superAtThreshold.
        table << RatingBand{RatingBand::Greater, 24, super, Pencil::Green}
              << RatingBand{RatingBand::Equal, 24, superAtThreshold, Pencil::Green};
        table << lowerBands({24, 21, 18, 15, 12, 9, 6});
        break;
    case RatingKind::Table21:
        table << RatingBand{RatingBand::Greater, 21, super, Pencil::Green}
              << RatingBand{RatingBand::Equal, 21, superAtThreshold, Pencil::Green};
        table << lowerBands({21, 19, 16, 13, 10, 7, 4});
        break;
    }
    return table;
}

QColor pencilBackground(Pencil pencil)
{
    switch (pencil) {
    case Pencil::Green: return QColor(0, 255, 0);
    case Pencil::Blue: return colours::blue;
    case Pencil::Yellow: return QColor(255, 255, 0);
    case Pencil::Red: return colours::red;
    }
    // Only for a pencil value outside the four named; an invalid QColor comes back.
    return {};
}

QColor pencilText(Pencil pencil)
{
    return (pencil == Pencil::Blue || pencil == Pencil::Red) ? colours::white : colours::black;
}
