#pragma once

// Small readers of the clock and of the kernel's accounting, shared by the benchmark programs.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

// CLOCK_MONOTONIC is shared by every process of the machine, so a launcher's reading and
// the child's reading can be subtracted.
inline qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// User plus system CPU time of every thread of this process.
inline qint64 cpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ns = [](const timeval &tv) { return qint64(tv.tv_sec) * 1000000000 + qint64(tv.tv_usec) * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// Voluntary context switches: each is the process going to sleep, so they count how often
// it wakes up. Involuntary ones are other processes taking the core, which says more about
// the machine than about us.
inline qint64 wakeups()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_nvcsw);
}

inline qint64 preemptions()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_nivcsw);
}

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"), or -1.
inline qint64 statusKb(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// User plus system CPU time of another process in ns, from /proc/<pid>/stat, or -1.
inline qint64 processCpuNs(qint64 pid)
{
    if (pid <= 0)
        return -1;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = file.readAll();
    // The command name may hold blanks; the fields after it are plain numbers.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const qint64 ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    return ticks * (1000000000 / sysconf(_SC_CLK_TCK));
}

// The fields of /proc/<pid>/smaps_rollup in kB ("Rss", "Pss", "Private_Dirty", ...) of a
// process, or of this one with pid 0. Empty if unreadable.
inline QMap<QByteArray, qint64> memoryRollupKb(qint64 pid = 0)
{
    QMap<QByteArray, qint64> fields;
    QFile file(pid > 0 ? QStringLiteral("/proc/%1/smaps_rollup").arg(pid) : QStringLiteral("/proc/self/smaps_rollup"));
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.endsWith(" kB"))
            fields.insert(line.left(colon), line.mid(colon + 1).chopped(3).trimmed().toLongLong());
    }
    return fields;
}

// Memory that only this process holds, in kB: the pages it wrote to (heap, stacks, the data
// of the libraries) that no other process shares. Its private clean pages are left out: they
// are library code that no other process happens to map at the moment, so they shrink as
// soon as another Qt program runs.
inline qint64 privateKb(const QMap<QByteArray, qint64> &rollup)
{
    return rollup.value("Private_Dirty");
}

// Everything that only this process holds (private clean and dirty): what one more instance
// adds when others of the same program already run and share the rest.
inline qint64 uniqueKb(const QMap<QByteArray, qint64> &rollup)
{
    return rollup.value("Private_Clean") + rollup.value("Private_Dirty");
}

// Machine-readable result lines; everything else a child prints is ignored.
inline void report(const char *key, double value)
{
    std::printf("BENCH %s %.6f\n", key, value);
    std::fflush(stdout);
}

} // namespace bench
