#include "overview/overviewcsv.h"

#include "record/csv.h"
#include "overview/overviewclass.h"
#include "overview/overviewmisses.h"
#include "overview/overviewwords.h"

namespace overview {

namespace csv = record::csv;

using namespace words;

QByteArray overviewCsv(const Overview &overview, const QDate &today)
{
    // The same fields as the record's own files: semicolons, and a cell a spreadsheet would
    // take for a formula written as text. The byte order mark makes a spreadsheet read it as
    // UTF-8 without asking, so accented names come out right.
    QString text = QStringLiteral("\ufeff")
                   + csv::line({QStringLiteral("kind"), QStringLiteral("login"), QStringLiteral("oefening"),
                                QStringLiteral("keren"), QStringLiteral("begin"), QStringLiteral("nu"),
                                QStringLiteral("beste"), QStringLiteral("laatst op"), QStringLiteral("gevallen leeg"),
                                QStringLiteral("gevallen half"), QStringLiteral("fout"), QStringLiteral("vergissing"),
                                QStringLiteral("hulp")})
                   + u'\n';
    // In the help list's order, every row of a child with its reasons, so the list can be
    // sorted and filtered out of it.
    for (const Helpee &helpee : whoNeedsHelp(overview, today)) {
        const ChildRecord &child = overview.children.at(helpee.child);
        const QString reasons = helpee.reasons.join(QStringLiteral("; "));
        if (child.kinds.isEmpty())
            text += csv::line({child.name, child.login, QString(), QStringLiteral("0"), QString(), QString(), QString(),
                               child.lastEver.isValid() ? notInPeriod : QStringLiteral("nooit"), QString(), QString(),
                               QString(), QString(), reasons})
                    + u'\n';
        for (const KindRecord &kind : child.kinds) {
            const KindProgress progress = progressOf(kind);
            // What went wrong stays empty where no line of the kind tells it.
            const KindMisses misses = missesAt(kind);
            const auto told = [&](int count) { return misses.drillsTold > 0 ? QString::number(count) : QString(); };
            text += csv::line({child.name, child.login, kind.caption, QString::number(kind.drills),
                               QString::number(progress.first), QString::number(progress.last),
                               QString::number(kind.best), kind.lastWhen.date().toString(Qt::ISODate),
                               told(misses.fellEmpty), told(misses.fellTyping), told(misses.wrong), slipWords(misses),
                               reasons})
                    + u'\n';
        }
    }
    return text.toUtf8();
}

} // namespace overview
