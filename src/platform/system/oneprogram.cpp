#include "platform/system/oneprogram.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oneprogram {

namespace {

// What a second start sends, and what the first answers once it has come forward.
constexpr char request[] = "vooraan\n";
constexpr char answer[] = "ok\n";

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
    if (m_server)
        m_server->close();
    if (m_lock >= 0)
        ::close(m_lock);
}

bool Guard::listen(std::function<void()> comeForward)
{
    if (m_state != State::First)
        return false;
    // We hold the lock: a socket file left here is from a program that ended without removing
    // it (it crashed), and nobody answers on it.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this, comeForward] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [socket, comeForward] {
                // Only the one short request means anything; more is not read.
                if (socket->bytesAvailable() < qint64(sizeof(request) - 1))
                    return;
                const bool asked = socket->read(sizeof(request) - 1) == QByteArray(request);
                if (asked && comeForward)
                    comeForward();
                socket->write(answer);
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool Guard::askFirstForward(int waitMs)
{
    if (m_state != State::Second)
        return false;
    // The first program may have taken the lock a moment ago and not be listening yet.
    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(request);
            if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
                return false;
            while (socket.bytesAvailable() < qint64(sizeof(answer) - 1)
                   && socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            }
            return socket.read(sizeof(answer) - 1) == QByteArray(answer);
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace oneprogram
