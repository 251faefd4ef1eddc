/*
 * Parses a whole number text in a locale by rewriting it into the C form that std::from_chars
 * reads, checking its shape on the way. A sign, digits with at most one locale decimal separator
 * and an optional exponent must use up all the trimmed text, or there is no value.
 */
#include "platform/numberparse.h"

#include <charconv>
#include <limits>
#include <string>

namespace numberparse {

std::optional<double> parse(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The separator may be several characters; a slice of that length is compared, so with a comma
    // locale "-3,5e2" becomes "-3.5e2", which is -350.
    const QString decimal = locale.decimalPoint();

    // Rewrite into the C form that strtod reads, checking the shape on the way.
    std::string c;
    c.reserve(size_t(trimmed.size()));
    qsizetype i = 0;
    const qsizetype n = trimmed.size();
    auto isSign = [](QChar ch) { return ch == u'+' || ch == u'-'; };
    if (i < n && isSign(trimmed[i]))
        c.push_back(char(trimmed[i++].unicode()));
    int mantissaDigits = 0;
    bool seenDecimal = false;
    while (i < n) {
        const QChar ch = trimmed[i];
        if (ch >= u'0' && ch <= u'9') {
            c.push_back(char(ch.unicode()));
            ++mantissaDigits;
            ++i;
        } else if (!seenDecimal && trimmed.mid(i, decimal.size()) == decimal) {
            c.push_back('.');
            seenDecimal = true;
            i += decimal.size();
        } else {
            break;
        }
    }
    // A lone sign or separator, such as "-" or ",", has no digit and is not a number.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (trimmed[i] == u'e' || trimmed[i] == u'E')) {
        c.push_back('e');
        ++i;
        if (i < n && isSign(trimmed[i]))
            c.push_back(char(trimmed[i++].unicode()));
        int exponentDigits = 0;
        while (i < n && trimmed[i] >= u'0' && trimmed[i] <= u'9') {
            c.push_back(char(trimmed[i++].unicode()));
            ++exponentDigits;
        }
        // An "e" needs at least one digit after it: "2e" and "2e+" are refused.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    // from_chars ignores the process locale, which Qt sets from the environment.
    double value = 0.0;
    const char *first = c.data();
    // from_chars takes a minus but no plus sign, so a leading '+' is stepped over.
    if (*first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, c.data() + c.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large (or too small) for a double: far from any answer, but still a number.
        const bool negative = c.front() == '-';
        // A negative exponent means the value underflowed, as in "1e-400", giving a signed zero;
        // otherwise, as with "1e400", it is infinity.
        const bool tiny = c.find('e') != std::string::npos && c.find("e-") != std::string::npos;
        if (tiny)
            return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (error != std::errc() || end != c.data() + c.size())
        return std::nullopt;
    return value;
}

} // namespace numberparse
