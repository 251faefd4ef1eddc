/*
 * Builds the plain-text overview as one string: a title with the folder, the number of children
 * and the period when it is bounded, then the help list, the kinds the class trips on, the class
 * table and one table per child. The helper functions all write into the same QTextStream in that
 * order. whoNeedsHelp decides the order of children once, and the class table and the per-child
 * tables both follow it, so a child sits in the same place in each. Column widths are measured
 * over every child before rows are written, so the rows line up.
 */
#include "overview/overviewtext.h"

#include "overview/overviewclass.h"
#include "overview/overviewmisses.h"
#include "overview/overviewwords.h"

#include <QTextStream>

#include <algorithm>

namespace overview {

using namespace words;

namespace {

// Who needs help first, numbered, then the rules that chose them.
void writeHelpList(QTextStream &out, const Overview &overview, const QList<Helpee> &helpees)
{
    out << '\n' << helpHeading << '\n';
    int shown = 0;
    for (const Helpee &helpee : helpees) {
        // The first helpee without reasons ends the numbered list, so the numbers count only the
        // children printed.
        if (helpee.reasons.isEmpty())
            break;
        // The number is right-aligned in four characters: the third child gets "   3. ".
        out << QStringLiteral("%1. ").arg(++shown, 4) << overview.children.at(helpee.child).name << ": "
            << helpee.reasons.join(QStringLiteral("; ")) << '\n';
    }
    // With nobody listed, one sentence says so, worded by whether the class practised at all.
    if (shown == 0)
        out << "  " << nobodyToHelp(classPractised(overview)) << '\n';
    // The rules are printed even when nobody was named.
    for (const QString &rule : helpRules())
        out << "  - " << rule << '\n';
}

// The kinds' captions upright over their columns, one character a line and without blanks,
// so that 24 kinds fit a wide window.
void writeUprightHeads(QTextStream &out, const QStringList &columns, qsizetype indent, int cellWidth)
{
    QStringList heads = columns;
    qsizetype tallest = 0;
    // Blanks are removed from the copies before measuring, so tallest is the longest caption
    // without spaces.
    for (QString &head : heads)
        tallest = std::max(tallest, head.remove(u' ').size());
    for (qsizetype line = 0; line < tallest; ++line) {
        QString text(indent, u' ');
        for (const QString &head : std::as_const(heads)) {
            const qsizetype at = line - (tallest - head.size());
            // Each letter is right-justified in the cell width, like the counts below it.
            text += QString(at >= 0 ? head.at(at) : u' ').rightJustified(cellWidth);
        }
        // Trailing blanks are trimmed from every heading line.
        while (text.endsWith(u' '))
            text.chop(1);
        out << text << '\n';
    }
}

// The kinds that most of the class trips on, when any does.
void writeClassTrips(QTextStream &out, const Overview &overview)
{
    const QStringList trips = classTrips(overview);
    if (trips.isEmpty())
        return;
    out << "\nWaar de klas over struikelt\n";
    for (const QString &trip : trips)
        out << "  " << trip << '\n';
}

// The class in one table, in the help list's order.
void writeClassTable(QTextStream &out, const Overview &overview, const QList<Helpee> &helpees)
{
    const QStringList columns = classColumns(overview);
    out << '\n' << classHeading << " (juist bij de laatste keer)\n";
    // The name column is at least four characters wide, or as wide as the longest name.
    qsizetype nameWidth = 4;
    for (const ChildRecord &child : overview.children)
        nameWidth = std::max(nameWidth, child.name.size());
    constexpr int cellWidth = 5;
    // The indent is the two leading spaces plus the name column, so each caption stands over its
    // cell.
    writeUprightHeads(out, columns, 2 + nameWidth, cellWidth);
    bool extraTime = false;
    for (const Helpee &helpee : helpees) {
        const ChildRecord &child = overview.children.at(helpee.child);
        out << "  " << child.name.leftJustified(nameWidth);
        // A default QDateTime is invalid; if no cell was done it stays that way, and lastDrillText
        // then reports no drill in the period or none ever.
        QDateTime latest;
        for (const ClassCell &cell : classRow(overview, child, columns)) {
            QString text = QStringLiteral("\u2013");
            if (cell.done) {
                text = QString::number(cell.count) + (cell.extraTime ? extraTimeMark : QString());
                latest = std::max(latest, cell.when);
                // If any cell printed the mark, the note explaining it follows the table.
                extraTime = extraTime || cell.extraTime;
            }
            out << text.rightJustified(cellWidth);
        }
        out << "  " << lastDrillText(child, latest) << '\n';
    }
    if (extraTime)
        out << "  " << extraTimeNote << '\n';
}

// One child's kinds: how often, begin and now, the best, the last day.
void writeChild(QTextStream &out, const ChildRecord &child, qsizetype captionWidth)
{
    out << '\n' << child.name << '\n';
    if (child.kinds.isEmpty()) {
        // A child without kinds in the period gets one line: nothing in this period if it ever
        // practised, otherwise nothing yet.
        out << "  " << (child.lastEver.isValid() ? notInPeriod : nothingYet) << '\n';
        return;
    }
    out << "  " << headCaption.leftJustified(captionWidth);
    // Each heading's length sets its column's width; the numbers below are right-justified to it.
    for (const QString &head : {headDrills, headFirst, headLastThree, headBest})
        out << "  " << head;
    out << "  " << headDate << '\n';
    for (const KindRecord &kind : child.kinds) {
        const KindProgress progress = progressOf(kind);
        out << "  " << kind.caption.leftJustified(captionWidth) << "  "
            << QString::number(kind.drills).rightJustified(headDrills.size()) << "  "
            << QString::number(progress.first).rightJustified(headFirst.size()) << "  "
            << QString::number(progress.last).rightJustified(headLastThree.size()) << "  "
            << QString::number(kind.best).rightJustified(headBest.size()) << "  " << dateText(kind.lastWhen.date())
            << '\n';
    }
    // What went wrong per kind, where the lines tell it.
    for (const KindRecord &kind : child.kinds)
        if (const QString sentence = missesSentence(missesAt(kind)); !sentence.isEmpty())
            out << "  " << kind.caption << ": " << sentence << '\n';
}

} // namespace

QString overviewText(const Overview &overview, const QDate &today)
{
    QString text;
    QTextStream out(&text);
    out << "Rekenregen: overzicht van " << overview.folder << " (" << childrenText(overview.children.size())
        << ")\n";
    // The period line appears only when the period has a start or an end.
    if (!overview.period.isOpen())
        out << "Oefeningen " << periodText(overview.period) << '\n';
    // With no children there is nothing to rank or tabulate, so only the title and a note are
    // returned.
    if (overview.children.isEmpty()) {
        out << "\nNog geen verslagen.\n";
        return text;
    }
    const QList<Helpee> helpees = whoNeedsHelp(overview, today);
    writeHelpList(out, overview, helpees);
    writeClassTrips(out, overview);
    writeClassTable(out, overview, helpees);
    // One width for the kinds' column in every table, so the tables line up.
    qsizetype captionWidth = headCaption.size();
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            captionWidth = std::max(captionWidth, kind.caption.size());
    // The per-child tables follow the help list's order.
    for (const Helpee &helpee : helpees)
        writeChild(out, overview.children.at(helpee.child), captionWidth);
    return text;
}

} // namespace overview
