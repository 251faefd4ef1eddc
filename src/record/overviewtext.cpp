/*
 * Renders the overview as plain text: a title with the folder and child count, the period when it
 * is not open, the class's stumbling points from classTrips, then per child a table of kinds
 * followed by a sentence for each kind whose misses produce one. A class without children gets a
 * short note instead of tables. Columns line up through one shared caption width and
 * right-justified numbers sized to their headings.
 */
#include "record/overviewtext.h"

#include "record/overviewmisses.h"
#include "record/overviewwords.h"

#include <QTextStream>

#include <algorithm>

namespace record {

using namespace words;

namespace {

void writeClassTrips(QTextStream &out, const Overview &overview)
{
    const QStringList trips = classTrips(overview);
    // No stumbling points means no heading either.
    if (trips.isEmpty())
        return;
    out << "\nWaar de klas over struikelt:\n";
    for (const QString &trip : trips)
        out << "  " << trip << '\n';
}

} // namespace

QString overviewText(const Overview &overview)
{
    QString text;
    QTextStream out(&text);
    out << "Rekenregen: overzicht van " << overview.folder << " (" << childrenText(overview.children.size())
        << ")\n";
    if (!overview.period.isOpen())
        out << "Oefeningen " << periodText(overview.period) << '\n';
    // Returns before the trips and tables, so an empty class shows only the title, the period line
    // and the note.
    if (overview.children.isEmpty()) {
        out << "\nNog geen verslagen.\n";
        return text;
    }
    writeClassTrips(out, overview);
    // One width for the kinds' column in every table, so the tables line up.
    qsizetype captionWidth = headCaption.size();
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            captionWidth = std::max(captionWidth, kind.caption.size());
    for (const ChildRecord &child : overview.children) {
        out << '\n' << child.name << '\n';
        // A child without kinds gets one line, notInPeriod when it practised before, otherwise
        // nothingYet.
        if (child.kinds.isEmpty()) {
            out << "  " << (child.lastEver.isValid() ? notInPeriod : nothingYet) << '\n';
            continue;
        }
        out << "  " << headCaption.leftJustified(captionWidth) << "  " << headDrills << "  " << headBest << "  "
            << headLast << "  " << headDate << '\n';
        for (const KindRecord &kind : child.kinds) {
            out << "  " << kind.caption.leftJustified(captionWidth) << "  "
                << QString::number(kind.drills).rightJustified(headDrills.size()) << "  "
                << QString::number(kind.best).rightJustified(headBest.size()) << "  "
                << QString::number(kind.last).rightJustified(headLast.size()) << "  "
                << dateText(kind.lastWhen.date()) << '\n';
        }
        // A second pass, so the sentences come after the whole table; kinds whose sentence is
        // empty add nothing.
        for (const KindRecord &kind : child.kinds)
            if (const QString sentence = missesSentence(missesAt(kind)); !sentence.isEmpty())
                out << "  " << kind.caption << ": " << sentence << '\n';
    }
    return text;
}

} // namespace record
