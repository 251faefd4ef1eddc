/*
 * Writes the class as semicolon-separated rows: a heading row, then for each child either one row
 * with empty kind fields when it has no kinds, or one row per kind with its counts and
 * progressOf's medians, the whole text encoded as UTF-8.
 */
#include "record/overviewcsv.h"

#include "record/csv.h"
#include "record/overviewclass.h"
#include "record/overviewwords.h"

namespace record {

using namespace words;

QByteArray overviewCsv(const Overview &overview)
{
    // The same fields as the record's own files: semicolons, and a cell a spreadsheet would
    // take for a formula written as text.
    QString text = csv::line({QStringLiteral("kind"), QStringLiteral("login"), QStringLiteral("oefening"),
                              QStringLiteral("keren"), QStringLiteral("begin"), QStringLiteral("nu"),
                              QStringLiteral("beste"), QStringLiteral("laatst op")})
                   + u'\n';
    for (const ChildRecord &child : overview.children) {
        // The last column tells a child who practised before the period (notInPeriod) from one who
        // never did.
        if (child.kinds.isEmpty())
            text += csv::line({child.name, child.login, QString(), QStringLiteral("0"), QString(), QString(), QString(),
                               child.lastEver.isValid() ? notInPeriod : QStringLiteral("nooit")})
                    + u'\n';
        for (const KindRecord &kind : child.kinds) {
            const KindProgress progress = progressOf(kind);
            // The day is written in ISO form, yyyy-MM-dd, unlike the dd/MM/yyyy of the text views.
            text += csv::line({child.name, child.login, kind.caption, QString::number(kind.drills),
                               QString::number(progress.first), QString::number(progress.last),
                               QString::number(kind.best), kind.lastWhen.date().toString(Qt::ISODate)})
                    + u'\n';
        }
    }
    return text.toUtf8();
}

} // namespace record
