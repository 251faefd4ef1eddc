/*
 * Turns what a kind's drills tell about their misses into counts, a slip that explains most wrong
 * answers and a few example sums, and says them in Dutch for one child or for the whole class.
 * missesAt walks a kind's history once and fills a KindMisses; missCountsText, slipWords, slipText
 * and missesSentence only read that result. classTrips calls missesAt for every kind of every
 * child and adds the results up per caption.
 */
#include "overview/overviewmisses.h"

#include <QHash>

#include <algorithm>

namespace overview {

using record::DrillMisses;
using record::Miss;
using record::MissedSum;

namespace {

// At most this many example sums per kind, the latest first.
constexpr int examplesShown = 3;

QString sumText(const MissedSum &sum)
{
    return QStringLiteral("%1 %2 %3").arg(sum.first).arg(sum.subtraction ? u'-' : u'+').arg(sum.second);
}

QString exampleText(const MissedSum &sum)
{
    return QStringLiteral("%1: %2 getypt").arg(sumText(sum), sum.typed);
}

// A sum answered wrongly or left undone counts as a wrong answer; a sum that fell empty or fell
// during typing does not.
bool isWrongAnswer(const MissedSum &sum)
{
    return sum.miss == Miss::FellWrong || sum.miss == Miss::Undone;
}

Slip slipOfSum(const MissedSum &sum)
{
    return slipOf(sum.first, sum.subtraction, sum.second, sum.typed);
}

// The slip that explains most of the wrong answers listed, when it explains enough of them.
Slip childsSlip(const KindMisses &misses, int listedWrong)
{
    // The search starts after the first counter, so the slip at index zero is never chosen; on a
    // tie max_element keeps the earliest slip.
    const auto most = std::max_element(misses.slips.begin() + 1, misses.slips.end());
    const int count = *most;
    // The slip must reach slipAtLeast, be at least one slipShareDivisor-th of the wrong answers
    // listed and at least one slipProblemDivisor-th of all problems, or no slip is named.
    if (count < help::slipAtLeast || count * help::slipShareDivisor < listedWrong
        || count * help::slipProblemDivisor < misses.problems)
        return Slip::None;
    // A counter's index is its slip, since missesAt counts each slip at that index.
    return Slip(most - misses.slips.begin());
}

QString wordsFor(Slip slip, bool subtraction)
{
    switch (slip) {
    case Slip::None: break;
    case Slip::OperationSwapped:
        return subtraction ? QStringLiteral("telt op in plaats van af te trekken")
                           : QStringLiteral("trekt af in plaats van op te tellen");
    case Slip::DigitMoved: return QStringLiteral("zet cijfers op de verkeerde plaats");
    case Slip::UnitsTensSwapped: return QStringLiteral("draait eenheden en tientallen om");
    case Slip::OnePlace: return QStringLiteral("rekent telkens één plaats fout");
    }
    return QString();
}

} // namespace

KindMisses missesAt(const KindRecord &kind)
{
    KindMisses misses;
    misses.caption = kind.caption;
    int listedWrong = 0;
    QList<MissedSum> wrongAnswers;
    for (const DrillResult &drill : kind.history) {
        // A drill that tells nothing of its misses is left out of every count, problems included,
        // so shares are taken over the drills that tell.
        if (!drill.misses)
            continue;
        const DrillMisses &told = *drill.misses;
        ++misses.drillsTold;
        misses.fellEmpty += told.count(Miss::FellEmpty);
        misses.fellTyping += told.count(Miss::FellTyping);
        misses.wrong += told.count(Miss::FellWrong) + told.count(Miss::Undone);
        // Every problem of the drill: those answered correctly plus every kind of miss.
        misses.problems += drill.correct + told.count(Miss::FellEmpty) + told.count(Miss::FellTyping)
                           + told.count(Miss::FellWrong) + told.count(Miss::Undone);
        for (const MissedSum &sum : told.listed) {
            // Set from every listed sum, wrong or not, so the last sum of the kind decides it.
            misses.subtraction = sum.subtraction;
            if (!isWrongAnswer(sum))
                continue;
            ++listedWrong;
            ++misses.slips[size_t(slipOfSum(sum))];
            // An answer typed as '?' still counts toward the slip but is never shown as an
            // example.
            if (sum.typed != u'?')
                wrongAnswers << sum;
        }
    }
    // Decided only after the whole history, because the examples below are filtered by it.
    misses.slip = childsSlip(misses, listedWrong);
    // The examples show the slip where there is one, the latest first.
    for (auto it = wrongAnswers.crbegin(); it != wrongAnswers.crend() && misses.examples.size() < examplesShown; ++it)
        if (misses.slip == Slip::None || slipOfSum(*it) == misses.slip)
            misses.examples << exampleText(*it);
    return misses;
}

QString missCountsText(const KindMisses &misses)
{
    const auto sums = [](int count) {
        return count == 1 ? QStringLiteral("1 som") : QStringLiteral("%1 sommen").arg(count);
    };
    QStringList parts;
    if (misses.fellEmpty > 0)
        parts << sums(misses.fellEmpty) + QStringLiteral(" gevallen zonder antwoord");
    if (misses.fellTyping > 0)
        parts << sums(misses.fellTyping) + QStringLiteral(" gevallen tijdens het typen");
    if (misses.wrong > 0)
        parts << (misses.wrong == 1 ? QStringLiteral("1 fout antwoord")
                                    : QStringLiteral("%1 foute antwoorden").arg(misses.wrong));
    // Empty when nothing was missed; missesSentence then returns empty as well.
    return parts.join(QStringLiteral(", "));
}

QString slipWords(const KindMisses &misses)
{
    return wordsFor(misses.slip, misses.subtraction);
}

QString slipText(const KindMisses &misses)
{
    const QString words = slipWords(misses);
    return words.isEmpty() ? QString() : QStringLiteral("%1 bij %2").arg(words, misses.caption);
}

QString missesSentence(const KindMisses &misses)
{
    QString sentence = missCountsText(misses);
    if (sentence.isEmpty())
        return sentence;
    // The slip is added only after the counts, and the examples in brackets after that.
    if (misses.slip != Slip::None)
        sentence += QStringLiteral("; ") + slipWords(misses);
    if (!misses.examples.isEmpty())
        sentence += QStringLiteral(" (%1)").arg(misses.examples.join(QStringLiteral(", ")));
    return sentence;
}

QStringList classTrips(const Overview &overview)
{
    struct Trip
    {
        int problems = 0;
        int missed = 0;
        QHash<int, int> slips; // slip -> children
        bool subtraction = false;
    };
    QHash<QString, Trip> trips;
    for (const ChildRecord &child : overview.children) {
        for (const KindRecord &kind : child.kinds) {
            const KindMisses misses = missesAt(kind);
            // operator[] makes an entry for every caption, even one without told drills; such
            // entries have no problems and are dropped below.
            Trip &trip = trips[kind.caption];
            trip.problems += misses.problems;
            trip.missed += misses.fellEmpty + misses.fellTyping + misses.wrong;
            trip.subtraction = misses.subtraction;
            if (misses.slip != Slip::None)
                ++trip.slips[int(misses.slip)];
        }
    }
    QStringList captions;
    // Only kinds whose missed share is at least one tripProblemDivisor-th of their problems are
    // kept; the problems check also avoids dividing by zero below.
    for (auto it = trips.cbegin(); it != trips.cend(); ++it)
        if (it->problems > 0 && it->missed * help::tripProblemDivisor >= it->problems)
            captions << it.key();
    std::sort(captions.begin(), captions.end(), [&](const QString &a, const QString &b) {
        const Trip &x = trips[a];
        const Trip &y = trips[b];
        // The larger share of problems missed first: x.missed / x.problems > y.missed / y.problems.
        const qint64 left = qint64(x.missed) * y.problems;
        const qint64 right = qint64(y.missed) * x.problems;
        // Equal shares fall back to menu order; a caption missing from kindOrder gets index -1 and
        // goes first.
        return left != right ? left > right : overview.kindOrder.indexOf(a) < overview.kindOrder.indexOf(b);
    });
    QStringList lines;
    // At most the three most missed kinds are told.
    for (const QString &caption : captions.mid(0, 3)) {
        const Trip &trip = trips[caption];
        QString line = QStringLiteral("%1: %2 % van de sommen gevallen of fout")
                           .arg(caption)
                           .arg(qRound(100.0 * trip.missed / trip.problems));
        int most = 0;
        Slip shared = Slip::None;
        for (auto it = trip.slips.cbegin(); it != trip.slips.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                shared = Slip(it.key());
            }
        // A slip is named only when at least two children share it, the one most children share.
        if (most >= 2)
            line += QStringLiteral("; %1 kinderen: %2").arg(most).arg(wordsFor(shared, trip.subtraction));
        lines << line;
    }
    return lines;
}

} // namespace overview
