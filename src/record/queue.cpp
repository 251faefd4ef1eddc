#include "record/queue.h"

#include "record/posixio.h"
#include "record/recordfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace {

// Two bytes far past any queue's end: the first guards the queue's bytes (adding, reading,
// emptying), the second the handing over, which may wait for a slow share while lines are
// still added.
constexpr qint64 queueByte = qint64(1) << 40;
constexpr qint64 deliveryByte = queueByte + 1;

const QByteArray tokenPrefix = "#rekenregen-wachtrij ";

using posixio::systemError;
using posixio::writeAll;

QByteArray freshToken()
{
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

QByteArray encoded(const QString &text)
{
    return text.isEmpty() ? QByteArray("-") : QUrl::toPercentEncoding(text);
}

QString decoded(const QByteArray &text)
{
    return text == "-" ? QString() : QUrl::fromPercentEncoding(text);
}

} // namespace

// What was handed over, kept beside the queue and replaced whole (written, synced, renamed).
struct LocalQueue::State
{
    QByteArray token;   // the queue's first line names it; a new queue starts from its top
    qint64 delivered = 0; // the queue's bytes before this offset are in the record
    QString takenFolder; // a name used instead of the own one in that folder
    QString takenName;
    // A write whose end was not seen: where and what it wrote, and the queue's end it covers.
    bool busy = false;
    QString busyFolder;
    QString busyName;
    qint64 busyOffset = 0;
    qint64 busyLength = 0;
    QByteArray busyHash;
    qint64 busyEnd = 0;
};

LocalQueue::LocalQueue(const QString &stateFolder, const QString &computer) : m_folder(stateFolder)
{
    m_path = QDir(stateFolder).filePath(QStringLiteral("wachtrij-%1.csv").arg(computer));
    m_statePath = QDir(stateFolder).filePath(QStringLiteral("wachtrij-%1.stand").arg(computer));
    if (!QDir().mkpath(stateFolder)) {
        m_openError = QStringLiteral("de map %1 kan niet gemaakt worden").arg(stateFolder);
        return;
    }
    QFile::setPermissions(stateFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        m_openError = systemError(errno);
}

LocalQueue::~LocalQueue()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LocalQueue::lockRange(qint64 start, bool wait)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = 1;
    while (::fcntl(m_fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

void LocalQueue::unlockRange(qint64 start)
{
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = 1;
    ::fcntl(m_fd, F_OFD_SETLK, &lock);
}

QString LocalQueue::add(const QByteArray &line)
{
    if (m_fd < 0)
        return m_openError;
    if (!lockRange(queueByte, true))
        return systemError(errno);
    QByteArray data;
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        const int error = errno;
        unlockRange(queueByte);
        return systemError(error);
    }
    if (info.st_size == 0) {
        data += tokenPrefix + freshToken() + '\n';
    } else {
        char last = '\n';
        if (::pread(m_fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
            data += '\n';
    }
    data += line + '\n';
    QString error;
    if (!writeAll(m_fd, data) || ::fsync(m_fd) != 0) {
        error = systemError(errno);
        if (::ftruncate(m_fd, info.st_size) == 0)
            ::fsync(m_fd);
    }
    unlockRange(queueByte);
    return error;
}

QByteArray LocalQueue::readQueue()
{
    QByteArray bytes;
    char buffer[65536];
    qint64 offset = 0;
    while (true) {
        const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
        offset += n;
    }
    return bytes;
}

bool LocalQueue::readState(State *state) const
{
    QFile file(m_statePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 2 && f[0] == "token")
            state->token = f[1];
        else if (f.size() == 2 && f[0] == "afgeleverd")
            state->delivered = f[1].toLongLong();
        else if (f.size() == 3 && f[0] == "naam") {
            state->takenFolder = decoded(f[1]);
            state->takenName = decoded(f[2]);
        } else if (f.size() == 7 && f[0] == "bezig") {
            state->busy = true;
            state->busyFolder = decoded(f[1]);
            state->busyName = decoded(f[2]);
            state->busyOffset = f[3].toLongLong();
            state->busyLength = f[4].toLongLong();
            state->busyHash = QByteArray::fromHex(f[5]);
            state->busyEnd = f[6].toLongLong();
        }
    }
    return true;
}

bool LocalQueue::writeState(const State &state) const
{
    QByteArray text = "token " + (state.token.isEmpty() ? QByteArray("-") : state.token) + '\n';
    text += "afgeleverd " + QByteArray::number(state.delivered) + '\n';
    if (!state.takenName.isEmpty())
        text += "naam " + encoded(state.takenFolder) + ' ' + encoded(state.takenName) + '\n';
    if (state.busy)
        text += "bezig " + encoded(state.busyFolder) + ' ' + encoded(state.busyName) + ' '
            + QByteArray::number(state.busyOffset) + ' ' + QByteArray::number(state.busyLength) + ' '
            + state.busyHash.toHex() + ' ' + QByteArray::number(state.busyEnd) + '\n';
    const QByteArray target = QFile::encodeName(m_statePath);
    const QByteArray temporary = target + ".nieuw";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), target.constData()) != 0)
        return false;
    // The rename itself on the disk.
    const int dir = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

namespace {

// The queue's name line and its length; an empty token for a queue without one.
QByteArray tokenOf(const QByteArray &bytes, qint64 *length)
{
    *length = 0;
    if (!bytes.startsWith(tokenPrefix))
        return QByteArray();
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return QByteArray();
    *length = end + 1;
    return bytes.mid(tokenPrefix.size(), end - tokenPrefix.size());
}

// The offset after the last whole line.
qint64 wholeEnd(const QByteArray &bytes)
{
    return bytes.lastIndexOf('\n') + 1;
}

} // namespace

int LocalQueue::waiting()
{
    if (m_fd < 0 || !lockRange(queueByte, true))
        return 0;
    const QByteArray bytes = readQueue();
    unlockRange(queueByte);
    State state;
    readState(&state);
    qint64 tokenLength = 0;
    const QByteArray token = tokenOf(bytes, &tokenLength);
    qint64 from = state.token == token ? std::max(state.delivered, tokenLength) : tokenLength;
    if (state.busy && state.token == token)
        from = std::max(from, state.delivered);
    const qint64 end = wholeEnd(bytes);
    return end > from ? int(bytes.mid(from, end - from).count('\n')) : 0;
}

QString LocalQueue::deliver(RecordFile &file)
{
    if (m_fd < 0)
        return m_openError;
    if (!lockRange(deliveryByte, true))
        return systemError(errno);
    struct Unlock
    {
        LocalQueue *queue;
        ~Unlock() { queue->unlockRange(deliveryByte); }
    } unlock{this};
    const QString stateError = QStringLiteral("de stand van de wachtrij kan niet bewaard worden in %1").arg(m_statePath);

    State state;
    readState(&state);
    if (!lockRange(queueByte, true))
        return systemError(errno);
    QByteArray bytes = readQueue();
    unlockRange(queueByte);
    qint64 tokenLength = 0;
    const QByteArray token = tokenOf(bytes, &tokenLength);

    // A write whose end was not seen, or that failed without being undone: in the file whole,
    // or cut off, before anything else.
    if (state.busy) {
        QString error;
        switch (lookUpWrite(state.busyFolder, state.busyName, state.busyOffset, state.busyLength, state.busyHash,
                            &error)) {
        case EarlierWrite::Whole:
            if (state.token == token)
                state.delivered = state.busyEnd;
            break;
        case EarlierWrite::Absent:
            break;
        case EarlierWrite::Unknown:
            return error;
        }
        state.busy = false;
        if (!writeState(state))
            return stateError;
    }
    if (state.token != token || state.delivered < tokenLength || state.delivered > bytes.size()) {
        state.token = token;
        state.delivered = tokenLength;
        if (!writeState(state))
            return stateError;
    }

    const qint64 end = wholeEnd(bytes);
    if (end > state.delivered) {
        QByteArrayList lines = bytes.mid(state.delivered, end - state.delivered).split('\n');
        lines.removeAll(QByteArray());
        if (state.takenFolder == file.folder())
            file.preferName(state.takenName);
        QString error = file.open();
        if (!error.isEmpty())
            return error;
        state.takenFolder = file.folder();
        state.takenName = file.fileName();
        const QByteArray data = file.bytesFor(lines);
        state.busy = true;
        state.busyFolder = file.folder();
        state.busyName = file.fileName();
        state.busyOffset = file.size();
        state.busyLength = data.size();
        state.busyHash = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
        state.busyEnd = end;
        if (state.busyOffset < 0 || !writeState(state)) {
            file.close();
            return stateError;
        }
        error = file.write(data);
        file.close();
        // A failed write stays noted as busy: its bytes may have reached the share before the
        // error, and its undo may have failed, so the next try looks them up in the file.
        if (!error.isEmpty())
            return error;
        state.busy = false;
        state.delivered = end;
        // Failing here leaves the write as busy too.
        if (!writeState(state))
            return stateError;
    }

    // Everything is handed over: the queue starts again, unless a line came in meanwhile.
    if (lockRange(queueByte, true)) {
        struct stat info {};
        if (::fstat(m_fd, &info) == 0 && info.st_size == end && end > tokenLength) {
            const QByteArray fresh = freshToken();
            if (::ftruncate(m_fd, 0) == 0) {
                // A crash from here on leaves a queue without the old name: read from its top.
                const QByteArray line = tokenPrefix + fresh + '\n';
                if (writeAll(m_fd, line) && ::fsync(m_fd) == 0) {
                    state.token = fresh;
                    state.delivered = line.size();
                    writeState(state);
                }
            }
        }
        unlockRange(queueByte);
    }
    return QString();
}

} // namespace record
