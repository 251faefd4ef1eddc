#pragma once

#include "record/step.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// The lines of finished drills, kept durable in the child's own state folder until the record
// folder has them, exactly once. One queue per computer ("wachtrij-<computer>.csv"), so a home
// folder shared by several computers never mixes them. Every process of the child on this
// computer uses the same queue: adding a line and handing lines over lock the queue file
// itself (open file description locks on two bytes far past its end), never a separate file.
// What was handed over is kept beside it ("wachtrij-<computer>.stand"); when that cannot be
// read or is damaged, nothing is handed over (the lines wait) rather than anything twice.
namespace record {

class RecordFile;
struct QueueState;

class LocalQueue
{
public:
    // stateFolder is made when missing, for this user only.
    LocalQueue(const QString &stateFolder, const QString &computer);
    ~LocalQueue();
    LocalQueue(const LocalQueue &) = delete;
    LocalQueue &operator=(const LocalQueue &) = delete;

    QString path() const { return m_path; }
    QString statePath() const { return m_statePath; }
    // Whether the queue file could be opened: when not, nothing is in it or can be added.
    bool isOpen() const { return m_fd >= 0; }

    // Appends the line and puts it on the disk.
    Step add(const QByteArray &line);

    // Hands every waiting line to the file in one write and remembers it. A write whose
    // outcome was not seen is looked up in the file first, so no line goes twice. Done when
    // nothing waits any more.
    Step deliver(RecordFile &file);

    // Lines not yet handed over; unknownCount when the queue cannot be read.
    static constexpr int unknownCount = -1;
    int waiting();

    // Whether the queue's last write to the child's file is not confirmed yet; fails when the
    // state cannot be read (then no one can tell).
    Result<bool> unsettled() const;

    // Takes the hand-over's turn and keeps it until release(): while this process has a write
    // of its own to the child's file that is not settled, none of the child's programs on this
    // computer hands lines over. The turn ends with the process too.
    Step hold();
    void release();
    bool holding() const { return m_held; }
    // The turn as a copy of this queue in another process left it: the lock belongs to the
    // open file, which both share.
    void assumeHolding(bool held) { m_held = held; }
    // The queue's open file, which a copy in another process keeps; -1 when none.
    int descriptor() const { return m_fd; }

private:
    using State = QueueState;
    struct Snapshot;
    bool lockRange(qint64 start, bool wait);
    void unlockRange(qint64 start);
    Result<State> loadState() const;
    Step saveState(const State &state) const;
    Step append(const QByteArray &data, qint64 size);
    Result<Snapshot> snapshot();
    Step settleEarlierWrite(State &state, const Snapshot &queue, const RecordFile &file) const;
    Step followQueue(State &state, const Snapshot &queue) const;
    Step handOver(State &state, const Snapshot &queue, RecordFile &file) const;
    void startAfresh(State &state, const Snapshot &queue);

    QString m_folder;
    QString m_path;
    QString m_statePath;
    int m_fd = -1;
    QString m_openError;
    bool m_held = false;
};

} // namespace record
