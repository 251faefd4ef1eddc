#include "record/misses.h"

#include <QStringList>

namespace record {

namespace {

// The words of the column, in the order of Miss.
constexpr std::array<QStringView, missKinds> missWords{u"leeg", u"half", u"fout", u"gewist"};

constexpr int maxTypedDigits = 8;
constexpr int largestNumber = 9999;

bool allDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

// A whole number written plainly: one to so many digits, no leading zero; -1 otherwise. The
// numbers of a sum have at most four, a count of entries left out at most five.
int plainNumber(QStringView text, qsizetype mostDigits)
{
    if (text.isEmpty() || text.size() > mostDigits || text.front() == u'0' || !allDigits(text))
        return -1;
    return text.toInt();
}

// Digits from the first that is not 0: how far the child got.
qsizetype significantDigits(QStringView digits)
{
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits[zeros] == u'0')
        ++zeros;
    return digits.size() - zeros;
}

std::optional<Miss> missNamed(QStringView word)
{
    for (size_t i = 0; i < missWords.size(); ++i)
        if (word == missWords[i])
            return Miss(i);
    return std::nullopt;
}

// What was typed fits the miss: nothing for a problem that fell empty, fewer digits than the
// answer while typing, a wrong number of the answer's length or longer otherwise.
bool typedFits(const MissedSum &sum)
{
    if (sum.miss == Miss::FellEmpty)
        return sum.typed.isEmpty();
    if (sum.typed == u'?')
        return true;
    if (!allDigits(sum.typed) || sum.typed.size() > maxTypedDigits)
        return false;
    const bool full = significantDigits(sum.typed) >= QString::number(sum.answer()).size();
    if (sum.miss == Miss::FellTyping)
        return !full;
    return full && sum.typed.toLongLong() != sum.answer();
}

// "4000+30", "4000-30=3700": nothing when it is no sum of a drill or the typed text does not
// fit the miss.
std::optional<MissedSum> parseSum(Miss miss, QStringView text)
{
    MissedSum sum;
    sum.miss = miss;
    const qsizetype equals = text.indexOf(u'=');
    const QStringView sumText = equals < 0 ? text : text.left(equals);
    if (equals >= 0)
        sum.typed = text.mid(equals + 1).toString();
    qsizetype sign = sumText.indexOf(u'+');
    if (sign < 0) {
        sign = sumText.indexOf(u'-');
        sum.subtraction = true;
    }
    if (sign < 0)
        return std::nullopt;
    sum.first = plainNumber(sumText.left(sign), 4);
    sum.second = plainNumber(sumText.mid(sign + 1), 4);
    if (sum.first < 0 || sum.second < 0 || sum.answer() < 1 || sum.answer() > largestNumber || !typedFits(sum))
        return std::nullopt;
    return sum;
}

// The rest of a kind of miss, counted: once, after all of its listed entries.
bool takeMore(QStringView text, int listed, int *more)
{
    const int count = plainNumber(text, 5);
    if (*more > 0 || listed != maxListed || count < 0)
        return false;
    *more = count;
    return true;
}

QString entry(const MissedSum &sum)
{
    QString text = missWords[size_t(sum.miss)].toString() + u':' + QString::number(sum.first)
                   + (sum.subtraction ? u'-' : u'+') + QString::number(sum.second);
    if (sum.miss != Miss::FellEmpty)
        text += u'=' + sum.typed;
    return text;
}

} // namespace

QString typedForRecord(const QString &text)
{
    return allDigits(text) && text.size() <= maxTypedDigits ? text : QStringLiteral("?");
}

QString missesColumn(const QList<MissedSum> &misses)
{
    QStringList entries;
    std::array<int, missKinds> counts{};
    for (const MissedSum &sum : misses)
        if (++counts[size_t(sum.miss)] <= maxListed)
            entries << entry(sum);
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > maxListed)
            entries << missWords[i].toString() + QStringLiteral(":+") + QString::number(counts[i] - maxListed);
    return entries.join(u' ');
}

std::optional<DrillMisses> parseMissesColumn(QStringView column)
{
    DrillMisses misses;
    std::array<int, missKinds> more{};
    if (column.isEmpty())
        return misses;
    for (const QStringView token : column.split(u' ')) {
        const qsizetype colon = token.indexOf(u':');
        const std::optional<Miss> miss = colon < 0 ? std::nullopt : missNamed(token.left(colon));
        if (!miss)
            return std::nullopt;
        const QStringView rest = token.mid(colon + 1);
        const size_t at = size_t(*miss);
        if (rest.startsWith(u'+')) {
            if (!takeMore(rest.mid(1), misses.counts[at], &more[at]))
                return std::nullopt;
            continue;
        }
        const std::optional<MissedSum> sum = parseSum(*miss, rest);
        if (!sum || more[at] > 0 || misses.counts[at] == maxListed)
            return std::nullopt;
        ++misses.counts[at];
        misses.listed << *sum;
    }
    for (size_t i = 0; i < more.size(); ++i)
        misses.counts[i] += more[i];
    return misses;
}

} // namespace record
