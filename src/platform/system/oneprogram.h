#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// One program per person and display. The first program of a user on a display holds a lock
// and a local socket in the user's private runtime folder; a second start of the same user on
// the same display finds the lock taken, asks the first program through the socket to come to
// the front, and ends. Other users and other displays get other names, so each keeps its own.
// The lock is the kernel's (flock), so a program that crashed leaves nothing that blocks the
// next start; its socket file is replaced.
namespace oneprogram {

// The socket's and the lock's name for a user on a display: the display's name is hashed, so
// no character of it (a slash, "..") reaches the path.
QString baseName(uint userId, const QByteArray &display);

// The folder for both, when it is safe: an absolute path to a folder of this user that no one
// else may enter (as $XDG_RUNTIME_DIR must be). Empty otherwise: then there is no guard.
QString usableFolder(const QString &folder, uint userId);

class Guard : public QObject
{
    Q_OBJECT

public:
    enum class State { Alone, First, Second };

    // Takes the lock in `folder` (see usableFolder) for this user and display, if it is free.
    Guard(const QString &folder, uint userId, const QByteArray &display);
    // $XDG_RUNTIME_DIR, this user and $DISPLAY (or $WAYLAND_DISPLAY).
    static QString runtimeFolder();
    ~Guard() override;

    // Alone: no usable folder, the program runs unguarded. First: this program holds the lock.
    // Second: another program of this user on this display holds it.
    State state() const { return m_state; }
    QString socketPath() const { return m_socketPath; }

    // First: listens on the socket; `comeForward` runs (from the event loop) each time a
    // second start asks.
    bool listen(std::function<void()> comeForward);
    // Second: asks the first program to come forward. False when it did not answer in time.
    bool askFirstForward(int waitMs = 5000);

private:
    State m_state = State::Alone;
    int m_lock = -1;
    QString m_socketPath;
    QLocalServer *m_server = nullptr;
};

} // namespace oneprogram
