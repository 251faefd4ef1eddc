#include "faults.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

enum class Stage { Off, Armed, CutShort, UndoFails };

struct Plan
{
    std::mutex mutex;
    std::string faultName;
    faults::Fault fault = faults::Fault::SyncFails;
    Stage stage = Stage::Off;
    std::string syncName;
    int syncs = 0;
};

Plan &plan()
{
    static Plan instance;
    return instance;
}

// Whether anything is armed: the hooks cost one load while nothing is.
std::atomic<bool> active{false};

template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool endsWith(int fd, const std::string &name)
{
    if (name.empty())
        return false;
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    const std::string target(path, size_t(n));
    return target.size() >= name.size() && target.compare(target.size() - name.size(), name.size(), name) == 0;
}

void update()
{
    Plan &p = plan();
    active = p.stage != Stage::Off || !p.syncName.empty();
}

} // namespace

namespace faults {

void failNextWrite(const char *name, Fault fault)
{
    const std::lock_guard<std::mutex> lock(plan().mutex);
    plan().faultName = name;
    plan().fault = fault;
    plan().stage = Stage::Armed;
    update();
}

void countSyncs(const char *name)
{
    const std::lock_guard<std::mutex> lock(plan().mutex);
    plan().syncName = name;
    plan().syncs = 0;
    update();
}

int syncs()
{
    const std::lock_guard<std::mutex> lock(plan().mutex);
    return plan().syncs;
}

void reset()
{
    const std::lock_guard<std::mutex> lock(plan().mutex);
    plan().stage = Stage::Off;
    plan().syncName.clear();
    plan().syncs = 0;
    update();
}

} // namespace faults

extern "C" ssize_t write(int fd, const void *buffer, size_t count)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static const Write next = real<Write>("write");
    if (!active)
        return next(fd, buffer, count);
    Plan &p = plan();
    std::unique_lock<std::mutex> lock(p.mutex);
    if (p.fault != faults::Fault::CutShortAndUndoFails || !endsWith(fd, p.faultName))
        return lock.unlock(), next(fd, buffer, count);
    if (p.stage == Stage::Armed) {
        p.stage = Stage::CutShort;
        return next(fd, buffer, count / 2 > 0 ? count / 2 : 1);
    }
    if (p.stage == Stage::CutShort) {
        p.stage = Stage::UndoFails;
        errno = EIO;
        return -1;
    }
    return lock.unlock(), next(fd, buffer, count);
}

extern "C" int fsync(int fd)
{
    using Sync = int (*)(int);
    static const Sync next = real<Sync>("fsync");
    if (!active)
        return next(fd);
    Plan &p = plan();
    std::unique_lock<std::mutex> lock(p.mutex);
    if (endsWith(fd, p.syncName))
        ++p.syncs;
    if (p.stage == Stage::Armed && p.fault != faults::Fault::CutShortAndUndoFails && endsWith(fd, p.faultName)) {
        p.stage = p.fault == faults::Fault::SyncFails ? Stage::Off : Stage::UndoFails;
        update();
        next(fd);
        errno = EIO;
        return -1;
    }
    lock.unlock();
    return next(fd);
}

extern "C" int ftruncate(int fd, off_t length) noexcept
{
    using Truncate = int (*)(int, off_t);
    static const Truncate next = real<Truncate>("ftruncate");
    if (!active)
        return next(fd, length);
    Plan &p = plan();
    std::unique_lock<std::mutex> lock(p.mutex);
    if (p.stage == Stage::UndoFails && endsWith(fd, p.faultName)) {
        p.stage = Stage::Off;
        update();
        errno = ENOTCONN;
        return -1;
    }
    lock.unlock();
    return next(fd, length);
}
