#pragma once

#include "record/recordfile.h"
#include "record/step.h"

#include <QByteArray>
#include <QString>

#include <functional>

// "Exactly once": a write to the child's file is noted before it is made, and a noted write
// whose outcome was not seen (the program stopped, the share went away, the sync failed) is
// looked up in the file before anything else is written. The local queue and the direct write
// of a full home folder share these steps.
namespace record {

// A write to a record file whose outcome is not confirmed yet: where it went, what it wrote,
// and what it covers of its source (the queue's end, or a number of lines held in memory).
struct UnconfirmedWrite
{
    QString folder;
    QString fileName;
    qint64 offset = 0;
    qint64 length = 0;
    QByteArray sha256;
    qint64 covers = 0;
};

enum class Found {
    Whole, // the bytes are in the file as written
    Absent // not there: any part of them was cut off again
};

// Looks the write up in its file, under the file's lock, in a folder of the given kind. A part
// of it is cut off, never more: bytes beyond the write's own end belong to a confirmed write.
// Fails (the write stays unconfirmed, and nothing may be written after it) when that cannot be
// told: the folder is away or not the school's, the file cannot be read, a part of the write
// cannot be cut off, or the file goes on after the write without holding it.
Result<Found> lookUp(const UnconfirmedWrite &write, FolderKind kind);

// Writes data at the end of the open file, after noting the write through note; a failed
// note stops it before a byte is written. A failed write stays noted: its bytes may be on the
// share all the same.
Step writeNoted(RecordFile &file, const QByteArray &data, qint64 covers,
                const std::function<Step(const UnconfirmedWrite &)> &note);

} // namespace record
