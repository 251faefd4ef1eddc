#include "record/overviewtext.h"

#include "record/overviewwords.h"

#include <QTextStream>

#include <algorithm>

namespace record {

using namespace words;

QString overviewText(const Overview &overview)
{
    QString text;
    QTextStream out(&text);
    out << "Rekenregen: overzicht van " << overview.folder << " (" << childrenText(overview.children.size())
        << ")\n";
    if (!overview.period.isOpen())
        out << "Oefeningen " << periodText(overview.period) << '\n';
    if (overview.children.isEmpty()) {
        out << "\nNog geen verslagen.\n";
        return text;
    }
    // One width for the kinds' column in every table, so the tables line up.
    qsizetype captionWidth = headCaption.size();
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            captionWidth = std::max(captionWidth, kind.caption.size());
    for (const ChildRecord &child : overview.children) {
        out << '\n' << child.name << '\n';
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
    }
    return text;
}

} // namespace record
