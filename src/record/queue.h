#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// The lines of finished drills, kept durable in the child's own state folder until the record
// folder has them, exactly once. One queue per computer ("wachtrij-<computer>.csv"), so a home
// folder shared by several computers never mixes them. Every process of the child on this
// computer uses the same queue: adding a line and handing lines over lock the queue file
// itself (open file description locks on two bytes far past its end), never a separate file.
namespace record {

class RecordFile;

class LocalQueue
{
public:
    // stateFolder is made when missing, for this user only.
    LocalQueue(const QString &stateFolder, const QString &computer);
    ~LocalQueue();
    LocalQueue(const LocalQueue &) = delete;
    LocalQueue &operator=(const LocalQueue &) = delete;

    QString path() const { return m_path; }
    // Whether the queue file could be opened: when not, nothing is in it or can be added.
    bool isOpen() const { return m_fd >= 0; }

    // Appends the line and puts it on the disk. Empty when done, else why not.
    QString add(const QByteArray &line);

    // Hands every waiting line to the file in one write and remembers it. A write whose end
    // was not seen (the program stopped, the share went away) is looked up in the file first,
    // so no line goes twice. Empty when nothing waits any more, else why not.
    QString deliver(RecordFile &file);

    // Lines not yet handed over.
    int waiting();

private:
    struct State;
    bool lockRange(qint64 start, bool wait);
    void unlockRange(qint64 start);
    bool readState(State *state) const;
    bool writeState(const State &state) const;
    QByteArray readQueue();

    QString m_folder;
    QString m_path;
    QString m_statePath;
    int m_fd = -1;
    QString m_openError;
};

} // namespace record
