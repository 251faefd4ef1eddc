/*
 * Serves credit texts from a resource file that is parsed once, on the first call to text(), into
 * a key-to-text map; a file that cannot be opened leaves every text empty.
 */
#include "platform/widgets/credits.h"

#include <QFile>
#include <QHash>

namespace credits {

namespace {

QHash<QString, QString> load()
{
    QHash<QString, QString> texts;
    QFile file(QStringLiteral(":/credits.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    const QString all = QString::fromUtf8(file.readAll());
    for (const QString &line : all.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // A line with no ": ", or with it at the very start (an empty key), is skipped.
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon <= 0)
            continue;
        const QString key = line.left(colon);
        QString value = line.mid(colon + 2);
        if (value.endsWith(u'\r'))
            value.chop(1);
        // A key repeated on later lines gathers them in order: "k: a" then "k: b" give "a\r\nb".
        auto existing = texts.find(key);
        if (existing == texts.end())
            texts.insert(key, value);
        else
            *existing += QStringLiteral("\r\n") + value;
    }
    return texts;
}

} // namespace

QString text(const QString &key)
{
    static const QHash<QString, QString> texts = load();
    return texts.value(key);
}

} // namespace credits
