#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

// One program per person and display. The first program of a user on a display holds a lock
// and a local socket in the user's private runtime folder; a second start of the same user on
// the same display finds the lock taken, asks the first program through the socket to come to
// the front, and ends. Other users and other displays get other names, so each keeps its own.
// The lock is the kernel's (flock), so a program that crashed leaves nothing that blocks the
// next start; its socket file is replaced. The socket is a plain AF_UNIX one watched by the
// event loop: a network library for one local request would load nine libraries at every start.
namespace oneprogram {

// The socket's and the lock's name for a user on a display: the display's name is hashed, so
// no character of it (a slash, "..") reaches the path.
QString baseName(uint userId, const QByteArray &display);

// The folder for both, when it is safe: an absolute path to a folder of this user that no one
// else may enter (as $XDG_RUNTIME_DIR must be). Empty otherwise: then there is no guard.
QString usableFolder(const QString &folder, uint userId);

// What became of listening or of asking; when it failed, `why` is the one line that tells so.
struct [[nodiscard]] Outcome
{
    bool ok = false;
    QString why;
    explicit operator bool() const { return ok; }
};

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
    Outcome listen(std::function<void()> comeForward);
    // Second: asks the first program to come forward; fails when it did not answer in time.
    // Needs no event loop.
    Outcome askFirstForward(int waitMs = 5000);

private:
    void takeCallers();

    State m_state = State::Alone;
    int m_lock = -1;
    int m_listener = -1;
    QString m_socketPath;
    QSocketNotifier *m_listening = nullptr;
    std::function<void()> m_comeForward;
};

} // namespace oneprogram
