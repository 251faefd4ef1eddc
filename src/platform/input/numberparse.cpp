#include "platform/input/numberparse.h"

#include <charconv>
#include <limits>
#include <string>

namespace numberparse {

namespace {

// Reads the text from left to right and writes what it took in the C form that
// std::from_chars reads: ASCII digits, '.' for the decimal separator, 'e' for the exponent.
struct Scanner
{
    QStringView text;
    qsizetype at = 0;
    std::string c;

    bool atEnd() const { return at >= text.size(); }
    bool next(char16_t ch) const { return !atEnd() && text[at] == ch; }
    bool nextIsDigit() const { return !atEnd() && text[at] >= u'0' && text[at] <= u'9'; }
    void take() { c.push_back(char(text[at++].unicode())); }
};

void takeSign(Scanner &s)
{
    if (s.next(u'+') || s.next(u'-'))
        s.take();
}

// Digits with at most one decimal separator; gives the number of digits taken.
int takeMantissa(Scanner &s, const QString &decimal)
{
    int digits = 0;
    bool seenDecimal = false;
    while (!s.atEnd()) {
        if (s.nextIsDigit()) {
            s.take();
            ++digits;
        } else if (!seenDecimal && s.text.mid(s.at, decimal.size()) == decimal) {
            s.c.push_back('.');
            seenDecimal = true;
            s.at += decimal.size();
        } else {
            break;
        }
    }
    return digits;
}

// An optional exponent: 'e' or 'E', an optional sign and at least one digit.
bool takeExponent(Scanner &s)
{
    if (!s.next(u'e') && !s.next(u'E'))
        return true;
    s.c.push_back('e');
    ++s.at;
    takeSign(s);
    int digits = 0;
    for (; s.nextIsDigit(); ++digits)
        s.take();
    return digits > 0;
}

// Too large or too small for a double: far from any answer, but still a number.
double beyondRange(const std::string &c)
{
    const bool negative = c.front() == '-';
    if (c.find("e-") != std::string::npos)
        return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

// from_chars ignores the process locale, which Qt sets from the environment.
std::optional<double> convert(const std::string &c)
{
    double value = 0.0;
    const char *first = c.data();
    if (*first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, c.data() + c.size(), value);
    if (error == std::errc::result_out_of_range)
        return beyondRange(c);
    if (error != std::errc() || end != c.data() + c.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parse(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    Scanner s{trimmed};
    s.c.reserve(size_t(trimmed.size()));
    takeSign(s);
    if (takeMantissa(s, locale.decimalPoint()) == 0 || !takeExponent(s) || !s.atEnd())
        return std::nullopt;
    return convert(s.c);
}

} // namespace numberparse
