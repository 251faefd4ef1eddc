/*
 * Runs a function in a forked child process and brings back the bytes it returns through a pipe.
 * run makes the pipe and forks. The child resets its signals, closes every descriptor except the
 * standard ones, those in keep and the pipe's write end, then writes work's result and exits. The
 * parent reads the pipe to end of file, reaps the child, and fails unless the child exited with
 * status 0.
 */
#include "record/apart.h"

#include "record/posixio.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace record::apart {

namespace {

using posixio::systemError;

// Closes every descriptor from 3 upward except those in keep. Sorting turns keep into the gaps
// between kept descriptors, and each gap is closed at once. Example: keep {7, 5} sorts to {5, 7},
// which closes 3–4, then 6, then 8 up to UINT_MAX. A repeated or standard descriptor fails the fd
// < from test and is passed over.
void closeAllBut(std::vector<int> keep)
{
    std::sort(keep.begin(), keep.end());
    unsigned int from = 3;
    for (const int fd : keep) {
        if (fd < int(from))
            continue;
        if (unsigned(fd) > from)
            ::close_range(from, unsigned(fd) - 1, 0);
        from = unsigned(fd) + 1;
    }
    ::close_range(from, UINT_MAX, 0);
}

[[noreturn]] void child(const std::function<QByteArray()> &work, std::vector<int> keep, int answer)
{
    // A logout's signal ends the child as it ends any process, not through the program's own
    // handlers, which belong to the parent's event loop.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        std::signal(signal, SIG_DFL);
    // The parent thread's blocked set carries over the fork; emptying it lets the default actions
    // set above actually end the child.
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    // The write end must survive the close, or the answer has nowhere to go.
    keep.push_back(answer);
    closeAllBut(keep);
    // _exit skips the exit handlers and static destructors of the copied parent; status 1 (answer
    // not fully written) makes run fail.
    const bool told = posixio::writeAll(answer, work());
    ::_exit(told ? 0 : 1);
}

} // namespace

Result<QByteArray> run(const std::function<QByteArray()> &work, const std::vector<int> &keep)
{
    int ends[2];
    // Close-on-exec keeps both ends out of any program the process later starts by exec.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return Step::failed(systemError(errno));
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        return Step::failed(systemError(error));
    }
    if (pid == 0) {
        ::close(ends[0]);
        child(work, keep, ends[1]);
    }
    ::close(ends[1]);
    QByteArray answer;
    char buffer[4096];
    // End of file comes only once every write end is closed, which is why the parent dropped its
    // own copy first. A read error other than EINTR also ends the loop, and the exit status then
    // decides.
    while (true) {
        const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    ::close(ends[0]);
    int status = 0;
    // Reaps the child, waiting again when a signal interrupts the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal, or one that exited 1, fails even when some bytes arrived.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Step::failed(QStringLiteral("het afleveren stopte zonder antwoord"));
    return answer;
}

} // namespace record::apart
