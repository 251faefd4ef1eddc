#include "record/recordfile.h"

#include "record/posixio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <utility>

namespace record {

namespace {

using posixio::systemError;
using posixio::writeAll;

// Tries to open a name in a fresh, unguessable form before giving up.
constexpr int freshNameTries = 8;

// The lock on the data file itself, which no one else can create or hold for the child: the
// child's processes on this computer take turns. A share that keeps no locks (an NFS mount
// without its lock service) still takes the lines: no other computer writes this file.
bool lockFile(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL;
    }
    return true;
}

} // namespace

bool keepsNoOwners(const QString &folder)
{
    struct statfs info {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    // CIFS, SMB2 and SMB: the client shows every file with the mount's owner.
    return info.f_type == 0xFF534D42 || info.f_type == static_cast<decltype(info.f_type)>(0xFE534D42)
        || info.f_type == 0x517B;
}

RecordFile::RecordFile(const QString &folder, const QString &baseName)
    : m_folder(folder), m_baseName(baseName), m_fileName(baseName + QStringLiteral(".csv"))
{
}

RecordFile::~RecordFile()
{
    close();
}

QString RecordFile::path() const
{
    return QDir(m_folder).filePath(m_fileName);
}

void RecordFile::preferName(const QString &fileName)
{
    if (!fileName.isEmpty() && !fileName.contains(u'/'))
        m_fileName = fileName;
}

void RecordFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QString RecordFile::openName(const QString &fileName, bool create, bool exclusive, bool *taken)
{
    *taken = false;
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(fileName));
    // O_NOFOLLOW: a planted link must not lead the write elsewhere; O_NONBLOCK: nor may a pipe
    // under the child's name stall it.
    int flags = O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    if (create)
        flags |= O_CREAT;
    if (exclusive)
        flags |= O_EXCL;
    const int fd = ::open(path.constData(), flags, 0640);
    if (fd < 0) {
        const int error = errno;
        // A link, a folder or someone else's file under the name.
        *taken = error == ELOOP || error == EISDIR || error == EACCES || error == EPERM || error == EEXIST
            || error == ENXIO || error == ETXTBSY;
        return systemError(error);
    }
    struct stat info {};
    const bool ownersKept = !keepsNoOwners(m_folder);
    // Checked on the descriptor: whatever the name led to, it must be a plain file of ours
    // that no other name shares.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (ownersKept && info.st_uid != ::geteuid())
        || info.st_nlink != 1) {
        ::close(fd);
        *taken = true;
        return QStringLiteral("de naam is bezet door een bestand dat niet van deze leerling is");
    }
    if (!lockFile(fd)) {
        const int error = errno;
        ::close(fd);
        return systemError(error);
    }
    // The umask does not decide who reads the record: the owner writes, the folder's group
    // (the teachers) reads, no one else.
    if (ownersKept && (info.st_mode & 07777) != 0640)
        ::fchmod(fd, 0640);
    m_fd = fd;
    m_fileName = fileName;
    return QString();
}

QString RecordFile::open()
{
    close();
    // A missing folder may be a share that is not mounted yet: wait for it, never make it.
    if (!QFileInfo(m_folder).isDir())
        return QStringLiteral("de map bestaat niet");
    const QString own = m_baseName + QStringLiteral(".csv");
    bool taken = false;
    QString error;
    if (m_fileName != own) {
        // The name taken instead earlier, when it is still ours.
        error = openName(m_fileName, false, false, &taken);
        if (error.isEmpty())
            return error;
    }
    error = openName(own, true, false, &taken);
    if (error.isEmpty() || !taken)
        return error;
    // Someone else holds the name: a fresh one, made by this process alone.
    for (int i = 0; i < freshNameTries; ++i) {
        const QString tag = QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
        const QString fresh = m_baseName + u'~' + tag + QStringLiteral(".csv");
        const QString freshError = openName(fresh, true, true, &taken);
        if (freshError.isEmpty())
            return freshError;
        if (!taken)
            return freshError;
    }
    return error;
}

QString RecordFile::openExisting(const QString &fileName)
{
    close();
    bool taken = false;
    return openName(fileName, false, false, &taken);
}

qint64 RecordFile::size() const
{
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return -1;
    return info.st_size;
}

QByteArray RecordFile::bytesFor(const QByteArrayList &lines) const
{
    QByteArray data;
    const qint64 before = size();
    if (before <= 0) {
        data += header;
        data += '\n';
    } else {
        // A line cut short by a crash or by hand stays on its own line.
        char last = '\n';
        if (::pread(m_fd, &last, 1, before - 1) == 1 && last != '\n')
            data += '\n';
    }
    for (const QByteArray &line : lines) {
        data += line;
        data += '\n';
    }
    return data;
}

QString RecordFile::write(const QByteArray &data)
{
    if (m_fd < 0)
        return QStringLiteral("het bestand is niet open");
    const qint64 before = size();
    const Fault fault = std::exchange(m_fault, Fault::None);
    bool done = false;
    if (fault == Fault::CutShortAndUndoFails) {
        writeAll(m_fd, data.left(data.size() / 2));
        errno = EIO;
    } else {
        done = writeAll(m_fd, data) && ::fsync(m_fd) == 0;
        if (done && fault != Fault::None) {
            done = false;
            errno = EIO;
        }
    }
    if (done)
        return QString();
    const int error = errno;
    const bool undoFails = fault == Fault::SyncAndUndoFail || fault == Fault::CutShortAndUndoFails;
    if (before < 0 || undoFails || ::ftruncate(m_fd, before) != 0 || ::fsync(m_fd) != 0) {
        // The bytes may be there after all: whoever writes next must look first.
        const int undoError = undoFails ? ENOTCONN : errno;
        return QStringLiteral("%1; niet ongedaan te maken: %2").arg(systemError(error), systemError(undoError));
    }
    return systemError(error);
}

bool RecordFile::holds(qint64 offset, qint64 length, const QByteArray &sha256) const
{
    if (m_fd < 0 || size() < offset + length)
        return false;
    QByteArray found(length, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < found.size()) {
        const ssize_t n = ::pread(m_fd, found.data() + done, size_t(found.size() - done), offset + done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return QCryptographicHash::hash(found, QCryptographicHash::Sha256) == sha256;
}

bool RecordFile::truncate(qint64 size)
{
    return m_fd >= 0 && ::ftruncate(m_fd, size) == 0 && ::fsync(m_fd) == 0;
}

EarlierWrite lookUpWrite(const QString &folder, const QString &fileName, qint64 offset, qint64 length,
                         const QByteArray &sha256, QString *error)
{
    const QString path = QDir(folder).filePath(fileName);
    RecordFile earlier(folder, QString());
    const QString openError = earlier.openExisting(fileName);
    if (openError.isEmpty()) {
        if (earlier.holds(offset, length, sha256))
            return EarlierWrite::Whole;
        if (earlier.size() > offset && !earlier.truncate(offset)) {
            *error = QStringLiteral("een half geschreven stuk in %1 kan niet weg: %2").arg(path, systemError(errno));
            return EarlierWrite::Unknown;
        }
        return EarlierWrite::Absent;
    }
    // The file is gone (the teacher cleared the folder): the lines are not there.
    if (QFileInfo::exists(folder) && !QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return EarlierWrite::Absent;
    *error = QStringLiteral("niet na te gaan of %1 de vorige regels heeft: %2").arg(path, openError);
    return EarlierWrite::Unknown;
}

} // namespace record
