#include "record/queue.h"

#include "record/delivery.h"
#include "record/posixio.h"
#include "record/queuestate.h"
#include "record/recordfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <optional>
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

// The whole file, or nothing when a read fails.
std::optional<QByteArray> readWhole(int fd)
{
    QByteArray bytes;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

} // namespace

// The queue as one delivery sees it, read under the queue's lock.
struct LocalQueue::Snapshot
{
    QByteArray bytes;
    QByteArray token;       // the name on its first line; empty for a queue without one
    qint64 tokenLength = 0; // that line's length
    qint64 end = 0;         // the offset after the last whole line
};

LocalQueue::LocalQueue(const QString &stateFolder, const QString &computer) : m_folder(stateFolder)
{
    m_path = QDir(stateFolder).filePath(QStringLiteral("wachtrij-%1.csv").arg(computer));
    m_statePath = QDir(stateFolder).filePath(QStringLiteral("wachtrij-%1.stand").arg(computer));
    if (!QDir().mkpath(stateFolder)) {
        m_openError = QStringLiteral("de map %1 kan niet gemaakt worden").arg(stateFolder);
        return;
    }
    // The lines name the child's drills: no one else reads them.
    if (!QFile::setPermissions(stateFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        m_openError = QStringLiteral("de rechten van de map %1 kunnen niet op alleen de eigenaar gezet worden")
                          .arg(stateFolder);
        return;
    }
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

Step LocalQueue::add(const QByteArray &line)
{
    if (m_fd < 0)
        return Step::failed(m_openError);
    if (!lockRange(queueByte, true))
        return Step::failed(systemError(errno));
    QByteArray data;
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        const int error = errno;
        unlockRange(queueByte);
        return Step::failed(systemError(error));
    }
    if (info.st_size == 0) {
        data += tokenPrefix + freshToken() + '\n';
    } else {
        // A line cut short by a crash stays apart from the new one.
        char last = '\n';
        if (::pread(m_fd, &last, 1, info.st_size - 1) != 1) {
            const int error = errno;
            unlockRange(queueByte);
            return Step::failed(systemError(error));
        }
        if (last != '\n')
            data += '\n';
    }
    data += line + '\n';
    const Step added = append(data, info.st_size);
    unlockRange(queueByte);
    return added;
}

// Writes data after the queue's size bytes. A failed write is cut off again; when that fails
// too, the queue is read: a line that is in it whole counts as added, since it will be handed
// over from there, and must not go anywhere else as well.
Step LocalQueue::append(const QByteArray &data, qint64 size)
{
    if (writeAll(m_fd, data) && ::fsync(m_fd) == 0)
        return Step::done();
    const int error = errno;
    if (::ftruncate(m_fd, size) == 0 && ::fsync(m_fd) == 0)
        return Step::failed(systemError(error));
    QByteArray found(data.size(), Qt::Uninitialized);
    struct stat info {};
    if (::fstat(m_fd, &info) == 0 && info.st_size == size + data.size()
        && ::pread(m_fd, found.data(), size_t(found.size()), size) == found.size() && found == data)
        return Step::done();
    return Step::failed(systemError(error));
}

Result<LocalQueue::State> LocalQueue::loadState() const
{
    const int fd = ::open(QFile::encodeName(m_statePath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return State{}; // nothing handed over yet
    const int openError = errno;
    const std::optional<QByteArray> text = fd >= 0 ? readWhole(fd) : std::nullopt;
    const int readError = errno;
    if (fd >= 0)
        ::close(fd);
    const std::optional<State> state = text ? State::parse(*text) : std::nullopt;
    if (state)
        return *state;
    const QString why = !text ? systemError(fd < 0 ? openError : readError) : QStringLiteral("beschadigd");
    // Without it no one can tell which lines the record has: they wait rather than go twice.
    return Step::failed(QStringLiteral("de stand van de wachtrij, %1, is niet te lezen (%2): niets wordt afgeleverd "
                                       "tot ze hersteld is, zodat geen regel twee keer in het verslag komt")
                            .arg(m_statePath, why));
}

Step LocalQueue::saveState(const State &state) const
{
    const QByteArray target = QFile::encodeName(m_statePath);
    const QByteArray temporary = target + ".nieuw";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool saved = fd >= 0 && writeAll(fd, state.text()) && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    saved = saved && ::rename(temporary.constData(), target.constData()) == 0;
    if (!saved)
        return Step::failed(QStringLiteral("de stand van de wachtrij kan niet bewaard worden in %1: %2")
                                .arg(m_statePath, systemError(error)));
    // The rename itself on the disk: until then a crash may bring the old state back.
    const int dir = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir >= 0 && ::fsync(dir) == 0;
    const int syncError = errno;
    if (dir >= 0)
        ::close(dir);
    if (!synced)
        return Step::failed(QStringLiteral("de stand van de wachtrij staat niet vast op de schijf in %1: %2")
                                .arg(m_folder, systemError(syncError)));
    return Step::done();
}

Result<LocalQueue::Snapshot> LocalQueue::snapshot()
{
    if (!lockRange(queueByte, true))
        return Step::failed(systemError(errno));
    const std::optional<QByteArray> bytes = readWhole(m_fd);
    const int error = errno;
    unlockRange(queueByte);
    if (!bytes)
        return Step::failed(QStringLiteral("de wachtrij %1 is niet te lezen: %2").arg(m_path, systemError(error)));
    Snapshot queue;
    queue.bytes = *bytes;
    const qsizetype firstEnd = queue.bytes.indexOf('\n');
    if (queue.bytes.startsWith(tokenPrefix) && firstEnd >= 0) {
        queue.tokenLength = firstEnd + 1;
        queue.token = queue.bytes.mid(tokenPrefix.size(), firstEnd - tokenPrefix.size());
    }
    queue.end = queue.bytes.lastIndexOf('\n') + 1;
    return queue;
}

int LocalQueue::waiting()
{
    if (m_fd < 0)
        return 0;
    const Result<Snapshot> queue = snapshot();
    if (!queue.ok())
        return unknownCount;
    const Snapshot &q = queue.value();
    const Result<State> state = loadState();
    qint64 from = q.tokenLength;
    if (state.ok() && state.value().token == q.token)
        from = std::max(state.value().delivered, q.tokenLength);
    return q.end > from ? int(q.bytes.mid(from, q.end - from).count('\n')) : 0;
}

// A write whose outcome was not seen, or that failed without being undone: in the file whole,
// or cut off, before anything else.
Step LocalQueue::settleEarlierWrite(State &state, const Snapshot &queue, const RecordFile &file) const
{
    if (!state.pending)
        return Step::done();
    const Result<Found> found = lookUp(*state.pending, file.kind());
    if (!found.ok())
        return found.step();
    if (found.value() == Found::Whole && state.token == queue.token)
        state.delivered = state.pending->covers;
    state.pending.reset();
    return saveState(state);
}

// A new queue (its name changed) is read from its top.
Step LocalQueue::followQueue(State &state, const Snapshot &queue) const
{
    if (state.token == queue.token && state.delivered >= queue.tokenLength && state.delivered <= queue.bytes.size())
        return Step::done();
    state.token = queue.token;
    state.delivered = queue.tokenLength;
    return saveState(state);
}

Step LocalQueue::handOver(State &state, const Snapshot &queue, RecordFile &file) const
{
    if (queue.end <= state.delivered)
        return Step::done();
    QByteArrayList lines = queue.bytes.mid(state.delivered, queue.end - state.delivered).split('\n');
    lines.removeAll(QByteArray());
    if (state.takenFolder == file.folder())
        file.preferName(state.takenName);
    const Step opened = file.open();
    if (!opened.ok())
        return opened;
    state.takenFolder = file.folder();
    state.takenName = file.fileName();
    const Step written = writeNoted(file, file.bytesFor(lines), queue.end, [&](const UnconfirmedWrite &write) {
        state.pending = write;
        return saveState(state);
    });
    file.close();
    if (!written.ok())
        return written;
    state.pending.reset();
    state.delivered = queue.end;
    // Failing here leaves the write unconfirmed: the next try looks it up.
    return saveState(state);
}

// Everything is handed over: the queue starts again, unless a line came in meanwhile.
void LocalQueue::startAfresh(State &state, const Snapshot &queue)
{
    if (!lockRange(queueByte, true))
        return;
    struct stat info {};
    if (::fstat(m_fd, &info) == 0 && info.st_size == queue.end && queue.end > queue.tokenLength
        && ::ftruncate(m_fd, 0) == 0) {
        // A crash from here on leaves a queue without the old name: read from its top.
        const QByteArray line = tokenPrefix + freshToken() + '\n';
        if (writeAll(m_fd, line) && ::fsync(m_fd) == 0) {
            state.token = line.mid(tokenPrefix.size(), line.size() - tokenPrefix.size() - 1);
            state.delivered = line.size();
            // Unsaved, the old name stays: the next try reads the fresh queue from its top,
            // where no line is yet.
            static_cast<void>(saveState(state));
        }
    }
    unlockRange(queueByte);
}

Step LocalQueue::deliver(RecordFile &file)
{
    if (m_fd < 0)
        return Step::failed(m_openError);
    if (!m_held && !lockRange(deliveryByte, true))
        return Step::failed(systemError(errno));
    struct Unlock
    {
        LocalQueue *queue;
        ~Unlock()
        {
            if (!queue->m_held)
                queue->unlockRange(deliveryByte);
        }
    } unlock{this};
    const Result<State> loaded = loadState();
    if (!loaded.ok())
        return loaded.step();
    const Result<Snapshot> queue = snapshot();
    if (!queue.ok())
        return queue.step();
    State state = loaded.value();
    Step step = settleEarlierWrite(state, queue.value(), file);
    if (step.ok())
        step = followQueue(state, queue.value());
    if (step.ok())
        step = handOver(state, queue.value(), file);
    if (step.ok())
        startAfresh(state, queue.value());
    return step;
}

Result<bool> LocalQueue::unsettled() const
{
    if (m_fd < 0)
        return false;
    const Result<State> state = loadState();
    if (!state.ok())
        return state.step();
    return state.value().pending.has_value();
}

Step LocalQueue::hold()
{
    if (m_fd < 0 || m_held)
        return Step::done();
    if (!lockRange(deliveryByte, true))
        return Step::failed(systemError(errno));
    m_held = true;
    return Step::done();
}

void LocalQueue::release()
{
    if (!m_held)
        return;
    m_held = false;
    unlockRange(deliveryByte);
}

} // namespace record
