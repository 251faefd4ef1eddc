#pragma once

#include "record/delivery.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a queue handed over, kept beside it ("wachtrij-<computer>.stand") and replaced whole.
// Its text is one line a field: "token", "afgeleverd", and where they apply "naam" and "bezig".
namespace record {

struct QueueState
{
    QByteArray token;     // the queue's first line names it; a new queue starts from its top
    qint64 delivered = 0; // the queue's bytes before this offset are in the record
    QString takenFolder;  // a name used instead of the own one in that folder
    QString takenName;
    // A write whose outcome was not seen; it covers the queue up to its end.
    std::optional<UnconfirmedWrite> pending;

    QByteArray text() const;
    // The state from its text, or nothing when the text is damaged: cut short (no final line
    // end), without its token or its offset, a field twice or unknown, a number that is none.
    static std::optional<QueueState> parse(const QByteArray &text);
};

} // namespace record
