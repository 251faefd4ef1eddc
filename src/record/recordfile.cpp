#include "record/recordfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of data at the end of the file; false with errno set when it cannot.
bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

RecordFile::RecordFile(const QString &folder, const QString &baseName)
    : m_folder(folder), m_path(QDir(folder).filePath(baseName + QStringLiteral(".csv")))
{
}

QString RecordFile::append(const QByteArrayList &lines)
{
    if (lines.isEmpty())
        return QString();
    // A missing folder may be a share that is not mounted yet: wait for it, never make it.
    if (!QFileInfo(m_folder).isDir())
        return QStringLiteral("de map bestaat niet");

    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(m_lockTimeout)) {
        if (lock.error() == QLockFile::LockFailedError)
            return QStringLiteral("het bestand blijft vergrendeld door een ander programma");
        return QStringLiteral("geen slot mogelijk naast het bestand");
    }

    // O_NOFOLLOW: a link planted in a shared folder must not lead the write elsewhere;
    // O_NONBLOCK: nor may a pipe under the child's name stall it.
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                          0666);
    if (fd < 0)
        return systemError(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return QStringLiteral("geen gewoon bestand");
    }

    const off_t before = info.st_size;
    QByteArray data;
    if (before == 0) {
        data += header;
        data += '\n';
    } else {
        // A line cut short by a crash or by hand stays on its own line.
        char last = '\n';
        if (::pread(fd, &last, 1, before - 1) == 1 && last != '\n')
            data += '\n';
    }
    for (const QByteArray &line : lines) {
        data += line;
        data += '\n';
    }

    // Written to the disk before the lock goes, and undone when any of it fails.
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        const int error = errno;
        if (::ftruncate(fd, before) == 0)
            ::fsync(fd);
        ::close(fd);
        return systemError(error);
    }
    // Past fsync the lines are on the disk; a late complaint from close() would only make the
    // next drill write them twice.
    ::close(fd);
    return QString();
}

} // namespace record
