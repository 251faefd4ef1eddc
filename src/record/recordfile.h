#pragma once

#include "record/step.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <optional>
#include <sys/types.h>

struct stat;

// One child's file on one computer in the record folder, "<login>@<computer>.csv". Only this
// child's own process writes it: a name that is taken by someone else's file, or by anything
// but a plain file (a folder, a pipe, a link), is left alone and the lines go to a fresh name
// that no one else can take, "<login>@<computer>~<tag>.csv". The folder is never created,
// and nothing outside it is written.
namespace record {

// The last columns came later: the drill's length in seconds and its fall as a percentage of
// the usual step, then what the child got wrong (record/misses.h). A line without the first
// two is a drill of 61 seconds at the usual fall, a line without the last tells nothing of
// what went wrong, and a file begun before them starts with one of the shorter headers.
inline constexpr char header[] = "datum;tijd;computer;oefening;juist;beoordeling;seconden;valsnelheid;fouten";
inline constexpr char headerBefore[] = "datum;tijd;computer;oefening;juist;beoordeling";
inline constexpr char headerBeforeMisses[] = "datum;tijd;computer;oefening;juist;beoordeling;seconden;valsnelheid";

// The file by which the school's set-up marks its record folder, owned by the folder's owner.
// It lives on the share itself: the folder left behind by a share that is not mounted lacks
// it, and no pupil can make one that belongs to the folder's owner.
inline constexpr char folderMark[] = ".rekenregen-verslag";

// Which folder takes the lines.
enum class FolderKind {
    Named, // the folder an option or the user's own setting names, as soon as it is there
    School // the school's folder: only when it carries the school's mark
};

class RecordFile
{
public:
    // baseName: "<login>@<computer>" as safeFileName() makes both parts.
    RecordFile(const QString &folder, const QString &baseName, FolderKind kind = FolderKind::Named);
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    QString folder() const { return m_folder; }
    FolderKind kind() const { return m_kind; }
    // The file's path: the own name, or the name taken instead of it.
    QString path() const;
    QString fileName() const { return m_fileName; }
    // A name taken instead of the own one earlier, tried before the own name.
    void preferName(const QString &fileName);

    // Opens the file for appending, making it when it is missing, and locks it (flock) until
    // it is closed: the child's processes on this computer write it one at a time.
    Step open();
    bool isOpen() const { return m_fd >= 0; }
    qint64 size() const;
    // The bytes that add the lines: the header first in a new file, and a line end first
    // where the last line was cut short.
    QByteArray bytesFor(const QByteArrayList &lines) const;
    // Writes data at the end and to the disk. On failure the bytes written are cut off again;
    // when that undo fails too, the reason says so, and some of the bytes may still be in the
    // file (a share that took them before it failed).
    Step write(const QByteArray &data);
    // Whether the file holds, at offset, length bytes with this SHA-256, as an earlier write
    // left them.
    bool holds(qint64 offset, qint64 length, const QByteArray &sha256) const;
    bool truncate(qint64 size);
    void close();

    // Opens an existing file in the folder for the checks above, only when it is this user's
    // plain file; for a write whose outcome is not confirmed. False when the folder opened and
    // has no such name.
    Result<bool> openExisting(const QString &fileName);

    // Whether the folder turned out to show every file as one account (a CIFS mount, an sshfs
    // share with one account for everyone): then only the server protects the record.
    bool keepsNoOwners() const { return m_noOwners; }

    // What the file learned about its name and folder, for its copy in another process.
    struct Learned
    {
        QString fileName;
        bool noOwners = false;
        std::optional<uid_t> shownOwner;
    };
    Learned learned() const { return {m_fileName, m_noOwners, m_shownOwner}; }
    void learn(const Learned &learned);

private:
    Step openFolder();
    Step checkMark() const;
    Step openName(const QString &fileName, bool fresh, bool *taken);
    Step openOwn(bool *taken);
    Step openFresh(const Step &ownFailure);
    bool isOurs(const struct stat &info);
    bool noteMadeByUs(const struct stat &info);
    std::optional<uid_t> probeShownOwner();
    void closeFolder();

    QString m_folder;
    QString m_baseName;
    QString m_fileName;
    FolderKind m_kind;
    int m_dir = -1;
    int m_fd = -1;
    bool m_noOwners = false;
    // The owner the folder shows for a file this process made, once it was looked at.
    std::optional<uid_t> m_shownOwner;
};

// Whether the file system of the folder keeps no owners (a CIFS or SMB mount shows every file
// as one user): then no owner can be checked.
bool keepsNoOwners(const QString &folder);

} // namespace record
