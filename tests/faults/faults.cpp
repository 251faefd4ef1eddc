/*
 * Interposes write, fsync, ftruncate, pread, pread64, fchmod and chmod, passing each call to the
 * next definition that dlsym(RTLD_NEXT) finds unless an armed fault in the shared Plan matches the
 * descriptor's path. The faults:: functions arm or clear parts of the Plan under a cross-process
 * spin lock. After each change they call update(), so the hooks can skip the lock with one atomic
 * load while nothing is armed. A write fault steps through Stage from Armed to Off, and each
 * matching call uses up one step. Paths are read from /proc/self/fd and matched by suffix, or by
 * folder prefix for a full disk.
 */
#include "faults.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Armed waits for the first matching call; CutShort means half a write went through and the next
// matching write fails; UndoFails means the next matching ftruncate fails.
enum class Stage { Off, Armed, CutShort, UndoFails };

constexpr size_t nameSize = 512;

// The plan lives in memory shared with every child process the program makes, so that a fault
// armed here is used up once, wherever the write happens.
struct Plan
{
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    std::atomic<bool> active{false}; // whether anything is armed: the hooks cost one load while nothing is
    char faultName[nameSize] = {};
    faults::Fault fault = faults::Fault::SyncFails;
    Stage stage = Stage::Off;
    char syncName[nameSize] = {};
    int syncs = 0;
    char callName[nameSize] = {};
    faults::Call call = faults::Call::Pread;
    bool callArmed = false;
    char fullFolder[nameSize] = {};
};

Plan &plan()
{
    // The anonymous mapping is MAP_SHARED, so a child forked after this inherits the same pages
    // and pointer. The Plan is built once, in the process that first calls plan().
    static Plan *const instance = [] {
        void *memory = ::mmap(nullptr, sizeof(Plan), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            std::abort();
        return new (memory) Plan;
    }();
    return *instance;
}

// A lock that holds across processes.
class Lock
{
public:
    // Spins until free. Code run under a Lock must not call any hooked function, or it would spin
    // on itself forever.
    Lock() { while (plan().busy.test_and_set(std::memory_order_acquire)) {} }
    ~Lock() { plan().busy.clear(std::memory_order_release); }
};

void setName(char *to, const char *name)
{
    // Names of 512 characters or more are cut short, and the result is always terminated.
    std::snprintf(to, nameSize, "%s", name);
}

template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

std::string pathOf(int fd)
{
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink does not terminate the buffer, so the length n is used. On failure the result is
    // empty, which no non-empty name can match.
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}

bool pathEndsWith(const std::string &target, const char *name)
{
    const size_t length = std::strlen(name);
    // Plain suffix, not a path component: name "notes.txt" matches both "/tmp/a/notes.txt" and
    // "/tmp/a/mynotes.txt".
    return length > 0 && target.size() >= length && target.compare(target.size() - length, length, name) == 0;
}

bool endsWith(int fd, const char *name)
{
    // An empty name means nothing is armed, and the readlink is skipped.
    return name[0] != 0 && pathEndsWith(pathOf(fd), name);
}

bool below(int fd, const char *folder)
{
    // The added '/' means "/tmp/full" matches "/tmp/full/x", but not "/tmp/fuller/x" or the folder
    // itself.
    return folder[0] != 0 && pathOf(fd).rfind(std::string(folder) + '/', 0) == 0;
}

void update()
{
    Plan &p = plan();
    // Must run under the Lock after every change to the Plan, so that active never stays false
    // while something is armed.
    p.active = p.stage != Stage::Off || p.syncName[0] != 0 || p.callArmed || p.fullFolder[0] != 0;
}

// Whether the armed call is this one on this path; it is then used up.
bool takeCall(faults::Call call, const std::string &path)
{
    Plan &p = plan();
    // The caller holds the Lock.
    if (!p.callArmed || p.call != call || !pathEndsWith(path, p.callName))
        return false;
    p.callArmed = false;
    update();
    return true;
}

} // namespace

namespace faults {

void failNextWrite(const char *name, Fault fault)
{
    const Lock lock;
    setName(plan().faultName, name);
    plan().fault = fault;
    // Replaces any earlier write fault, whatever stage it had reached.
    plan().stage = Stage::Armed;
    update();
}

void failNextCall(const char *name, Call call)
{
    const Lock lock;
    setName(plan().callName, name);
    plan().call = call;
    plan().callArmed = true;
    update();
}

void fill(const char *folder)
{
    const Lock lock;
    setName(plan().fullFolder, folder);
    update();
}

void room()
{
    const Lock lock;
    plan().fullFolder[0] = 0;
    update();
}

void countSyncs(const char *name)
{
    const Lock lock;
    setName(plan().syncName, name);
    plan().syncs = 0;
    update();
}

int syncs()
{
    const Lock lock;
    return plan().syncs;
}

void reset()
{
    const Lock lock;
    plan().stage = Stage::Off;
    plan().syncName[0] = 0;
    plan().syncs = 0;
    plan().callArmed = false;
    plan().fullFolder[0] = 0;
    update();
}

} // namespace faults

extern "C" ssize_t write(int fd, const void *buffer, size_t count)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static const Write next = real<Write>("write");
    // An unlocked fast path: a call already past this check misses a fault armed at the same
    // moment.
    if (!plan().active)
        return next(fd, buffer, count);
    Plan &p = plan();
    size_t part = count;
    {
        const Lock lock;
        // The full-disk check comes before the write fault and writes nothing.
        if (below(fd, p.fullFolder)) {
            errno = ENOSPC;
            return -1;
        }
        // Only CutShortAndUndoFails acts on writes. In the UndoFails stage, writes pass through
        // untouched.
        if (p.stage != Stage::Off && p.fault == faults::Fault::CutShortAndUndoFails && endsWith(fd, p.faultName)) {
            if (p.stage == Stage::Armed) {
                p.stage = Stage::CutShort;
                // For example, a count of 10 writes 5 bytes. A count of 1 still writes 1 byte, but
                // the stage moves on all the same.
                part = count / 2 > 0 ? count / 2 : 1;
            } else if (p.stage == Stage::CutShort) {
                p.stage = Stage::UndoFails;
                errno = EIO;
                return -1;
            }
        }
    }
    return next(fd, buffer, part);
}

extern "C" int fsync(int fd)
{
    using Sync = int (*)(int);
    static const Sync next = real<Sync>("fsync");
    if (!plan().active)
        return next(fd);
    Plan &p = plan();
    bool fails = false;
    {
        const Lock lock;
        if (endsWith(fd, p.syncName))
            ++p.syncs;
        // Counting comes first, so a sync failed here is still counted.
        if (takeCall(faults::Call::Fsync, pathOf(fd))) {
            errno = EIO;
            return -1;
        }
        if (p.stage == Stage::Armed
            && (p.fault == faults::Fault::SyncFails || p.fault == faults::Fault::SyncAndUndoFail)
            && endsWith(fd, p.faultName)) {
            // SyncFails ends the fault, while SyncAndUndoFail leaves the next ftruncate to fail.
            p.stage = p.fault == faults::Fault::SyncFails ? Stage::Off : Stage::UndoFails;
            update();
            fails = true;
        }
    }
    // The real fsync runs outside the lock and always runs, so the data does reach the disk even
    // when EIO is reported.
    const int synced = next(fd);
    if (fails) {
        errno = EIO;
        return -1;
    }
    return synced;
}

extern "C" int ftruncate(int fd, off_t length) noexcept
{
    using Truncate = int (*)(int, off_t);
    static const Truncate next = real<Truncate>("ftruncate");
    if (!plan().active)
        return next(fd, length);
    Plan &p = plan();
    {
        const Lock lock;
        const bool undoArmed =
            p.stage == Stage::UndoFails || (p.stage == Stage::Armed && p.fault == faults::Fault::UndoFails);
        if (undoArmed && endsWith(fd, p.faultName)) {
            p.stage = Stage::Off;
            update();
            errno = ENOTCONN;
            return -1;
        }
    }
    return next(fd, length);
}

extern "C" ssize_t pread64(int fd, void *buffer, size_t count, off_t offset)
{
    using Read = ssize_t (*)(int, void *, size_t, off_t);
    static const Read next = real<Read>("pread64");
    if (plan().active) {
        const Lock lock;
        if (takeCall(faults::Call::Pread, pathOf(fd))) {
            errno = EIO;
            return -1;
        }
    }
    return next(fd, buffer, count, offset);
}

extern "C" ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    // Routed through the pread64 hook, so both names share one check.
    return pread64(fd, buffer, count, offset);
}

extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    using Chmod = int (*)(int, mode_t);
    static const Chmod next = real<Chmod>("fchmod");
    if (plan().active) {
        const Lock lock;
        if (takeCall(faults::Call::Fchmod, pathOf(fd))) {
            errno = EPERM;
            return -1;
        }
    }
    return next(fd, mode);
}

extern "C" int chmod(const char *path, mode_t mode) noexcept
{
    using Chmod = int (*)(const char *, mode_t);
    static const Chmod next = real<Chmod>("chmod");
    if (plan().active) {
        const Lock lock;
        if (takeCall(faults::Call::Chmod, path)) {
            errno = EPERM;
            return -1;
        }
    }
    return next(path, mode);
}
