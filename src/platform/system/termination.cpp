/*
 * Sends SIGTERM and SIGHUP through a socket pair to the event loop, which then exits with status
 * 0. The handler writes the signal number as one byte to one end; a notifier on the other end
 * reads it. A second call does nothing once the pair exists.
 */
#include "platform/system/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace termination {

namespace {

int pipeEnds[2] = {-1, -1};

void onSignal(int number)
{
    // The handler runs between any two instructions, so the errno that code was about to read is
    // put back.
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

void quitOnSignals(QObject *parent)
{
    if (pipeEnds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        return;
    auto *notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        // The non-blocking read end makes the loop stop when it is empty, so several signals lead
        // to one exit.
        while (::read(pipeEnds[0], &byte, 1) > 0) {
        }
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, system calls that a signal interrupts would fail with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

} // namespace termination
