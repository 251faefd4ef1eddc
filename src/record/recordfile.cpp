#include "record/recordfile.h"

#include "record/posixio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace record {

namespace {

using posixio::systemError;
using posixio::writeAll;

// Tries to open a name in a fresh, unguessable form before giving up.
constexpr int freshNameTries = 8;
// Tries, 20 ms apart, to remove the file that tells how the folder shows owners.
constexpr int probeRemoveTries = 50;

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

// CIFS, SMB2 and SMB: the client shows every file with the mount's owner.
bool noOwnersType(const struct statfs &info)
{
    return info.f_type == 0xFF534D42 || info.f_type == static_cast<decltype(info.f_type)>(0xFE534D42)
        || info.f_type == 0x517B;
}

// A link, a folder, a pipe or someone else's file under the name.
bool takenBy(int error)
{
    return error == ELOOP || error == EISDIR || error == EACCES || error == EPERM || error == EEXIST || error == ENXIO
        || error == ETXTBSY;
}

QString freshTag()
{
    return QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
}

} // namespace

bool keepsNoOwners(const QString &folder)
{
    struct statfs info {};
    return ::statfs(QFile::encodeName(folder).constData(), &info) == 0 && noOwnersType(info);
}

RecordFile::RecordFile(const QString &folder, const QString &baseName, FolderKind kind)
    : m_folder(folder), m_baseName(baseName), m_fileName(baseName + QStringLiteral(".csv")), m_kind(kind)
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

void RecordFile::learn(const Learned &learned)
{
    m_fileName = learned.fileName;
    m_noOwners = learned.noOwners;
    m_shownOwner = learned.shownOwner;
}

void RecordFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    closeFolder();
}

void RecordFile::closeFolder()
{
    if (m_dir >= 0)
        ::close(m_dir);
    m_dir = -1;
}

// The folder is held open while the file is opened in it: a share that goes away meanwhile
// leaves its names unreachable rather than leading them to the folder beneath it.
Step RecordFile::openFolder()
{
    closeFolder();
    // O_PATH: the pupils may search the folder, not list it.
    const int dir = ::open(QFile::encodeName(m_folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        const int error = errno;
        // A missing folder may be a share that is not mounted yet: wait for it, never make it.
        return Step::failed(error == ENOENT || error == ENOTDIR ? QStringLiteral("de map bestaat niet")
                                                                : systemError(error));
    }
    m_dir = dir;
    struct statfs info {};
    m_noOwners = m_noOwners || (::fstatfs(m_dir, &info) == 0 && noOwnersType(info));
    if (m_kind == FolderKind::Named)
        return Step::done();
    Step marked = checkMark();
    if (!marked.ok())
        closeFolder();
    return marked;
}

Step RecordFile::checkMark() const
{
    struct stat folder {};
    struct stat mark {};
    if (::fstat(m_dir, &folder) != 0)
        return Step::failed(systemError(errno));
    if (::fstatat(m_dir, folderMark, &mark, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(mark.st_mode)
        && mark.st_uid == folder.st_uid)
        return Step::done();
    return Step::failed(QStringLiteral("de map draagt het merkteken van de school niet (%1 van de eigenaar van de map): "
                                       "is de share niet aangekoppeld? Is ze dat wel, dan maakt de beheerder het "
                                       "merkteken met: sudo install -o root -m 0444 /dev/null %2")
                            .arg(QLatin1String(folderMark), QDir(m_folder).filePath(QLatin1String(folderMark))));
}

// A file this process made itself: its owner tells how the folder shows owners.
bool RecordFile::noteMadeByUs(const struct stat &info)
{
    if (info.st_uid != ::geteuid()) {
        m_shownOwner = info.st_uid;
        m_noOwners = true;
    }
    return S_ISREG(info.st_mode);
}

// Another owner than this user may still be this user's own file on a share that shows every
// file as one account: a file made for the test tells.
bool RecordFile::isOurs(const struct stat &info)
{
    if (!S_ISREG(info.st_mode) || info.st_nlink != 1)
        return false;
    if (info.st_uid == ::geteuid() || (m_noOwners && !m_shownOwner))
        return true;
    if (!m_shownOwner)
        m_shownOwner = probeShownOwner();
    m_noOwners = m_noOwners || (m_shownOwner && *m_shownOwner != ::geteuid());
    return m_shownOwner && *m_shownOwner == info.st_uid;
}

std::optional<uid_t> RecordFile::probeShownOwner()
{
    const QByteArray name = QFile::encodeName(m_baseName + u'~' + freshTag() + QStringLiteral(".csv"));
    const int fd = ::openat(m_dir, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    // Closed first: an SMB share deletes no file that is still open, and through FUSE the
    // close reaches it a moment after close() returns.
    ::close(fd);
    for (int i = 0; i < probeRemoveTries && ::unlinkat(m_dir, name.constData(), 0) != 0 && errno == EBUSY; ++i)
        QThread::msleep(20);
    return known ? std::optional<uid_t>(info.st_uid) : std::nullopt;
}

Step RecordFile::openName(const QString &fileName, bool fresh, bool *taken)
{
    *taken = false;
    // O_NOFOLLOW: a planted link must not lead the write elsewhere; O_NONBLOCK: nor may a pipe
    // under the child's name stall it.
    const int flags = O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (fresh ? O_CREAT | O_EXCL : 0);
    const int fd = ::openat(m_dir, QFile::encodeName(fileName).constData(), flags, 0640);
    if (fd < 0) {
        const int error = errno;
        *taken = takenBy(error);
        return Step::failed(systemError(error));
    }
    // Checked on the descriptor: whatever the name led to, it must be a plain file of ours
    // that no other name shares.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(fresh ? noteMadeByUs(info) : isOurs(info))) {
        ::close(fd);
        *taken = true;
        return Step::failed(QStringLiteral("de naam is bezet door een bestand dat niet van deze leerling is"));
    }
    if (!lockFile(fd)) {
        const int error = errno;
        ::close(fd);
        return Step::failed(systemError(error));
    }
    // The umask does not decide who reads the record: the owner writes, the folder's group
    // (the teachers) reads, no one else.
    if (!m_noOwners && (info.st_mode & 07777) != 0640 && ::fchmod(fd, 0640) != 0) {
        const int error = errno;
        ::close(fd);
        return Step::failed(QStringLiteral("de rechten van %1 kunnen niet gezet worden: %2")
                                .arg(fileName, systemError(error)));
    }
    m_fd = fd;
    m_fileName = fileName;
    return Step::done();
}

// The own name: made by this process, or the file it already is.
Step RecordFile::openOwn(bool *taken)
{
    const QString own = m_baseName + QStringLiteral(".csv");
    const Step made = openName(own, true, taken);
    if (made.ok() || !*taken)
        return made;
    return openName(own, false, taken);
}

// Someone else holds the name: a fresh one, made by this process alone.
Step RecordFile::openFresh(const Step &ownFailure)
{
    bool taken = true;
    for (int i = 0; i < freshNameTries && taken; ++i) {
        const Step fresh = openName(m_baseName + u'~' + freshTag() + QStringLiteral(".csv"), true, &taken);
        if (fresh.ok() || !taken)
            return fresh;
    }
    return ownFailure;
}

Step RecordFile::open()
{
    close();
    const Step folder = openFolder();
    if (!folder.ok())
        return folder;
    bool taken = false;
    // The name taken instead earlier, when it is still ours.
    if (m_fileName != m_baseName + QStringLiteral(".csv") && openName(m_fileName, false, &taken).ok())
        return Step::done();
    const Step own = openOwn(&taken);
    if (own.ok() || !taken)
        return own;
    return openFresh(own);
}

Result<bool> RecordFile::openExisting(const QString &fileName)
{
    close();
    const Step folder = openFolder();
    if (!folder.ok())
        return folder;
    struct stat info {};
    if (::fstatat(m_dir, QFile::encodeName(fileName).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return false;
    bool taken = false;
    const Step opened = openName(fileName, false, &taken);
    if (!opened.ok())
        return opened;
    return true;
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
        // A line cut short by a crash or by hand stays on its own line; when the last byte
        // cannot be read, an empty line is the worst a line end costs.
        char last = '\n';
        if (::pread(m_fd, &last, 1, before - 1) != 1 || last != '\n')
            data += '\n';
    }
    for (const QByteArray &line : lines) {
        data += line;
        data += '\n';
    }
    return data;
}

Step RecordFile::write(const QByteArray &data)
{
    if (m_fd < 0)
        return Step::failed(QStringLiteral("het bestand is niet open"));
    const qint64 before = size();
    if (writeAll(m_fd, data) && ::fsync(m_fd) == 0)
        return Step::done();
    const int error = errno;
    if (before < 0 || ::ftruncate(m_fd, before) != 0 || ::fsync(m_fd) != 0) {
        // The bytes may be there after all: whoever writes next must look first.
        const int undoError = before < 0 ? EBADF : errno;
        return Step::failed(
            QStringLiteral("%1; niet ongedaan te maken: %2").arg(systemError(error), systemError(undoError)));
    }
    return Step::failed(systemError(error));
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

} // namespace record
