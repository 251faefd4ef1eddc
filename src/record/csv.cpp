#include "record/csv.h"

namespace record::csv {

QString field(QString text)
{
    // A spreadsheet takes a field that starts like a formula for one: a quote first makes it
    // text.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        text.prepend(u'\'');
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    if (!text.contains(separator) && !text.contains(u'"'))
        return text;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QString line(const QStringList &fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString &f : fields)
        written << field(f);
    return written.join(separator);
}

std::optional<QStringList> parse(QStringView line)
{
    QStringList fields;
    QString current;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        current.clear();
        if (i < n && line[i] == u'"') {
            // A quoted field runs to the quote that is not doubled, and a separator or the end
            // must follow it.
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        current += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                current += line[i++];
            }
            if (!closed || (i < n && line[i] != separator))
                return std::nullopt;
        } else {
            while (i < n && line[i] != separator) {
                if (line[i] == u'"')
                    return std::nullopt;
                current += line[i++];
            }
        }
        fields << current;
        if (i >= n)
            break;
        ++i; // the separator
    }
    return fields;
}

} // namespace record::csv
