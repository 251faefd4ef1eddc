#include "record/queuestate.h"

#include <QList>

namespace record {

namespace {

// A field of the state text: "-" for nothing, and a dash of the field's own written as %2D, so
// that an empty field and one that is a dash both read back as they were. A queue whose token
// came back as "-" instead of empty would be read from its top again, and lines handed over a
// second time.
QByteArray encoded(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QByteArray("-") : bytes.toPercentEncoding({}, "-");
}

QByteArray decodedBytes(const QByteArray &text)
{
    return text == "-" ? QByteArray() : QByteArray::fromPercentEncoding(text);
}

QByteArray encoded(const QString &text)
{
    return encoded(text.toUtf8());
}

QString decoded(const QByteArray &text)
{
    return QString::fromUtf8(decodedBytes(text));
}

// A count or an offset as the state file writes it; nothing for anything else.
std::optional<qint64> number(const QByteArray &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

// The state read line by line, with which of its one-time fields it has seen.
struct Reader
{
    QueueState state;
    bool hasToken = false;
    bool hasDelivered = false;

    bool take(const QList<QByteArray> &fields);
    bool takePending(const QList<QByteArray> &fields);
};

bool Reader::takePending(const QList<QByteArray> &f)
{
    const std::optional<qint64> offset = number(f[3]);
    const std::optional<qint64> length = number(f[4]);
    const std::optional<qint64> covers = number(f[6]);
    const QByteArray hash = QByteArray::fromHex(f[5]);
    if (!offset || !length || !covers || hash.size() != 32 || hash.toHex() != f[5])
        return false;
    state.pending = UnconfirmedWrite{decoded(f[1]), decoded(f[2]), *offset, *length, hash, *covers};
    return true;
}

bool Reader::take(const QList<QByteArray> &f)
{
    const QByteArray &key = f.first();
    if (key == "token" && f.size() == 2 && !hasToken) {
        state.token = decodedBytes(f[1]);
        return hasToken = true;
    }
    if (key == "afgeleverd" && f.size() == 2 && !hasDelivered) {
        const std::optional<qint64> offset = number(f[1]);
        state.delivered = offset.value_or(0);
        return hasDelivered = offset.has_value();
    }
    if (key == "naam" && f.size() == 3) {
        state.takenFolder = decoded(f[1]);
        state.takenName = decoded(f[2]);
        return true;
    }
    return key == "bezig" && f.size() == 7 && !state.pending && takePending(f);
}

} // namespace

QByteArray QueueState::text() const
{
    QByteArray text = "token " + encoded(token) + '\n';
    text += "afgeleverd " + QByteArray::number(delivered) + '\n';
    if (!takenName.isEmpty())
        text += "naam " + encoded(takenFolder) + ' ' + encoded(takenName) + '\n';
    if (pending)
        text += "bezig " + encoded(pending->folder) + ' ' + encoded(pending->fileName) + ' '
            + QByteArray::number(pending->offset) + ' ' + QByteArray::number(pending->length) + ' '
            + pending->sha256.toHex() + ' ' + QByteArray::number(pending->covers) + '\n';
    return text;
}

std::optional<QueueState> QueueState::parse(const QByteArray &text)
{
    Reader reader;
    if (!text.endsWith('\n'))
        return std::nullopt;
    for (const QByteArray &line : text.chopped(1).split('\n'))
        if (!reader.take(line.split(' ')))
            return std::nullopt;
    if (!reader.hasToken || !reader.hasDelivered)
        return std::nullopt;
    return reader.state;
}

} // namespace record
