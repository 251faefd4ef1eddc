#include "platform/system/oneprogram.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace oneprogram {

namespace {

// What a second start sends, and what the first answers once it has come forward.
constexpr char request[] = "vooraan\n";
constexpr char answer[] = "ok\n";
constexpr qsizetype requestSize = sizeof(request) - 1;
constexpr qsizetype answerSize = sizeof(answer) - 1;

// The system's reason, in the program's words where a second start commonly meets it.
QString errorText(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("de socket bestaat niet");
    case ECONNREFUSED:
        return QStringLiteral("niemand luistert op de socket");
    case EACCES:
        return QStringLiteral("geen toegang tot de socket");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

Outcome failed(const QString &why)
{
    return {false, why};
}

// The socket's address; false when the path does not fit in one.
bool addressOf(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    pollfd watched{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// One second start on the first program's socket: reads its short request, brings the
// program forward when it is the request, answers and hangs up.
class Caller : public QObject
{
public:
    Caller(int fd, const std::function<void()> &comeForward, QObject *parent)
        : QObject(parent), m_fd(fd), m_comeForward(comeForward), m_readable(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(m_readable, &QSocketNotifier::activated, this, &Caller::read);
    }
    ~Caller() override
    {
        // The notifier lets go of the descriptor before it closes.
        delete m_readable;
        ::close(m_fd);
    }

private:
    void read()
    {
        char buffer[requestSize];
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer, size_t(requestSize - m_got.size()), 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                return;
            if (got <= 0)
                return hangUp();
            m_got.append(buffer, got);
            // Only the one short request means anything; more is not read.
            if (m_got.size() == requestSize)
                return answerAndHangUp();
        }
    }

    void answerAndHangUp()
    {
        if (m_got == QByteArray(request) && m_comeForward)
            m_comeForward();
        // A caller that went away meanwhile must not end this program with SIGPIPE.
        [[maybe_unused]] const ssize_t sent = ::send(m_fd, answer, size_t(answerSize), MSG_NOSIGNAL);
        hangUp();
    }

    void hangUp()
    {
        m_readable->setEnabled(false);
        deleteLater();
    }

    int m_fd;
    std::function<void()> m_comeForward;
    QSocketNotifier *m_readable;
    QByteArray m_got;
};

// Sends the request on a connected socket and waits for the answer.
Outcome exchange(int fd, const QDeadlineTimer &deadline, int waitMs)
{
    const QString noAnswer = QStringLiteral("geen antwoord binnen %1 s").arg(waitMs / 1000.0);
    if (!waitFor(fd, POLLOUT, deadline))
        return failed(noAnswer);
    if (::send(fd, request, size_t(requestSize), MSG_NOSIGNAL) != requestSize)
        return failed(errorText(errno));
    QByteArray got;
    while (got.size() < answerSize) {
        if (!waitFor(fd, POLLIN, deadline))
            return failed(noAnswer);
        char buffer[answerSize];
        const ssize_t read = ::recv(fd, buffer, size_t(answerSize - got.size()), 0);
        if (read == 0)
            return failed(QStringLiteral("de verbinding werd zonder antwoord gesloten"));
        if (read < 0 && errno != EINTR && errno != EAGAIN)
            return failed(errorText(errno));
        if (read > 0)
            got.append(buffer, read);
    }
    return got == QByteArray(answer) ? Outcome{true, {}} : failed(QStringLiteral("onverwacht antwoord"));
}

} // namespace

QString baseName(uint userId, const QByteArray &display)
{
    const QByteArray hash = QCryptographicHash::hash(display, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("rekenregen-%1-%2").arg(userId).arg(QString::fromLatin1(hash));
}

QString usableFolder(const QString &folder, uint userId)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return {};
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != userId || (info.st_mode & 077) != 0)
        return {};
    return QDir::cleanPath(folder);
}

QString Guard::runtimeFolder()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR");
}

Guard::Guard(const QString &folder, uint userId, const QByteArray &display)
{
    const QString safe = usableFolder(folder, userId);
    if (safe.isEmpty())
        return;
    const QString base = QDir(safe).filePath(baseName(userId, display));
    m_socketPath = base + QStringLiteral(".socket");
    const QByteArray lockPath = QFile::encodeName(base + QStringLiteral(".lock"));
    m_lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0)
        return;
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::First;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::Second : State::Alone;
    ::close(m_lock);
    m_lock = -1;
}

Guard::~Guard()
{
    if (m_listener >= 0) {
        delete m_listening;
        ::close(m_listener);
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
    if (m_lock >= 0)
        ::close(m_lock);
}

Outcome Guard::listen(std::function<void()> comeForward)
{
    const QString cannot = QStringLiteral("rekenregen: een tweede start kan dit programma niet naar voren halen (%1): %2");
    if (m_state != State::First)
        return failed(cannot.arg(m_socketPath, QStringLiteral("het slot is niet van dit programma")));
    sockaddr_un address;
    if (!addressOf(m_socketPath, address))
        return failed(cannot.arg(m_socketPath, QStringLiteral("het pad is te lang")));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return failed(cannot.arg(m_socketPath, errorText(errno)));
    // We hold the lock: a socket file left here is from a program that ended without removing
    // it (it crashed), and nobody answers on it.
    ::unlink(address.sun_path);
    // The folder is the user's alone already; the socket is too.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0
        || ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, 8) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(address.sun_path);
        return failed(cannot.arg(m_socketPath, errorText(error)));
    }
    m_listener = fd;
    m_comeForward = std::move(comeForward);
    m_listening = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &Guard::takeCallers);
    return {true, {}};
}

void Guard::takeCallers()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0 && errno == EINTR)
            continue;
        if (fd < 0)
            return;
        new Caller(fd, m_comeForward, this);
    }
}

Outcome Guard::askFirstForward(int waitMs)
{
    const QString cannot = QStringLiteral("rekenregen: draait al, maar het programma dat draait is niet te bereiken (%1): %2");
    if (m_state != State::Second)
        return failed(cannot.arg(m_socketPath, QStringLiteral("er draait geen ander programma")));
    sockaddr_un address;
    if (!addressOf(m_socketPath, address))
        return failed(cannot.arg(m_socketPath, QStringLiteral("het pad is te lang")));
    // The first program may have taken the lock a moment ago and not be listening yet.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return failed(cannot.arg(m_socketPath, errorText(errno)));
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0) {
            Outcome outcome = exchange(fd, deadline, waitMs);
            ::close(fd);
            if (!outcome)
                outcome.why = cannot.arg(m_socketPath, outcome.why);
            return outcome;
        }
        const int error = errno;
        ::close(fd);
        if (deadline.hasExpired())
            return failed(cannot.arg(m_socketPath, errorText(error)));
        QThread::msleep(50);
    }
}

} // namespace oneprogram
