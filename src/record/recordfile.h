#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// One child's file on one computer in the record folder, "<login>@<computer>.csv". Only this
// child's own process writes it: a name that is taken by someone else's file, or by anything
// but a plain file (a folder, a pipe, a link), is left alone and the lines go to a fresh name
// that no one else can take, "<login>@<computer>~<tag>.csv". The folder is never created,
// and nothing outside it is written.
namespace record {

inline constexpr char header[] = "datum;tijd;computer;oefening;juist;beoordeling";

class RecordFile
{
public:
    // baseName: "<login>@<computer>" as safeFileName() makes both parts.
    RecordFile(const QString &folder, const QString &baseName);
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    QString folder() const { return m_folder; }
    // The file's path: the own name, or the name taken instead of it.
    QString path() const;
    QString fileName() const { return m_fileName; }
    // A name taken instead of the own one earlier, tried before the own name.
    void preferName(const QString &fileName);

    // Opens the file for appending, making it when it is missing, and locks it (flock) until
    // it is closed: the child's processes on this computer write it one at a time. Empty when
    // it is open, else why not.
    QString open();
    bool isOpen() const { return m_fd >= 0; }
    qint64 size() const;
    // The bytes that add the lines: the header first in a new file, and a line end first
    // where the last line was cut short.
    QByteArray bytesFor(const QByteArrayList &lines) const;
    // Writes data at the end and to the disk. On failure the answer says why, and the bytes
    // written are cut off again; when that undo fails too, the answer says so, and some of
    // the bytes may still be in the file (a share that took them before it failed).
    QString write(const QByteArray &data);
    // Whether the file holds, at offset, length bytes with this SHA-256, as an earlier write
    // left them.
    bool holds(qint64 offset, qint64 length, const QByteArray &sha256) const;
    bool truncate(qint64 size);
    void close();

    // Opens an existing file in the folder for the checks above, only when it is this user's
    // plain file; for a write whose end was not seen.
    QString openExisting(const QString &fileName);

    // For tests: how the next write fails, as a network share may fail it.
    enum class Fault {
        None,
        SyncFails,           // the bytes are written, the sync fails, the undo works
        SyncAndUndoFail,     // the bytes reached the share, the sync and the undo fail
        CutShortAndUndoFails // half the bytes are written, then the write and the undo fail
    };
    void failNextWrite(Fault fault) { m_fault = fault; }

private:
    QString openName(const QString &fileName, bool create, bool exclusive, bool *taken);

    QString m_folder;
    QString m_baseName;
    QString m_fileName;
    int m_fd = -1;
    Fault m_fault = Fault::None;
};

// Where a write whose end was not seen stands, looked up in its file under the file's lock:
// there whole, or not there (bytes of it cut off again), or not to be told (error says why).
enum class EarlierWrite { Whole, Absent, Unknown };
EarlierWrite lookUpWrite(const QString &folder, const QString &fileName, qint64 offset, qint64 length,
                         const QByteArray &sha256, QString *error);

// Whether the file system of the folder keeps no owners (a CIFS or SMB mount shows every file
// as one user): then no owner can be checked.
bool keepsNoOwners(const QString &folder);

} // namespace record
