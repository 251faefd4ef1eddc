// Runs every benchmark program, gathers their figures and prints one table beside the
// targets, with the machine and its load. It only reports: a missed target never makes it
// fail.
//
//   rekenregen_bench_report [--quick] [--callgrind] [--runs N] [--out FILE]
//
// Expects an X display (DISPLAY) for the start-up, memory and session programs; the handler
// benchmarks run offscreen. The full run also counts instructions under callgrind (start-up
// of both programs, a 10-second drill). --quick makes 7 start-up pairs instead of 15, skips
// the 61-second countdown (the drill then runs 12 s) and callgrind (unless --callgrind),
// and runs each handler benchmark for a shorter time.

#include "benchsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

using Figures = QMap<QString, double>;

// Sibling benchmark programs are looked up in this program's own directory, not on PATH.
QString binary(const char *name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

// Progress goes to stderr and is flushed at once, so stdout carries only the table printed at the
// end.
void progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

// Starts a program, passing it the moment of its start, and collects its BENCH lines.
Figures runChild(const QString &program, const QStringList &arguments, int timeoutMs,
                 const QMap<QString, QString> &extraEnvironment = {}, bool forwardStderr = false)
{
    QProcess process;
    // The child gets the whole environment plus the extra pairs; a pair whose key already exists
    // replaces its value.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = extraEnvironment.cbegin(); it != extraEnvironment.cend(); ++it)
        environment.insert(it.key(), it.value());
    // With forwardStderr the child's stderr appears on this terminal. stdout is always captured,
    // because the BENCH lines are read from it.
    if (forwardStderr)
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The start moment is taken just before start, after the setup above, so the child's figures
    // measured from it include process creation.
    environment.insert(QStringLiteral("REKENREGEN_BENCH_T0"), QString::number(bench::monotonicNs()));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // On timeout the child is killed, but whatever it printed before is still parsed, so a hung
    // run yields only the figures it had already reported.
    if (!process.waitForFinished(timeoutMs)) {
        progress(QStringLiteral("%1 did not finish in time").arg(program));
        process.kill();
        process.waitForFinished();
    }
    Figures figures;
    // Only lines of exactly three space-separated fields "BENCH name value" count. A repeated name
    // keeps its last value, and a value that does not parse becomes 0.
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 3 && parts[0] == "BENCH")
            figures.insert(QString::fromLatin1(parts[1]), parts[2].toDouble());
    }
    return figures;
}

// Takes the list by value, so sorting leaves the caller's list untouched. With an even count it
// averages the two middle values: {4, 1, 3, 2} sorts to 1 2 3 4 and gives 2.5. An empty list gives
// NaN, which num prints as n/a.
double median(QList<double> values)
{
    if (values.isEmpty())
        return qQNaN();
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Like median, an empty list gives NaN rather than a number.
double minOf(const QList<double> &values)
{
    return values.isEmpty() ? qQNaN() : *std::min_element(values.begin(), values.end());
}

double maxOf(const QList<double> &values)
{
    return values.isEmpty() ? qQNaN() : *std::max_element(values.begin(), values.end());
}

// Every missing figure in this report is NaN, so it prints as n/a.
QString num(double value, int decimals)
{
    return qIsNaN(value) ? QStringLiteral("n/a") : QString::number(value, 'f', decimals);
}

// A three-way verdict: without a measurement the target is neither met nor missed. A miss is bold
// in the Markdown table.
QString met(bool measured, bool ok)
{
    return !measured ? QStringLiteral("not measured") : ok ? QStringLiteral("yes") : QStringLiteral("**no**");
}

// Returns the text after the first colon of the first line that starts with the prefix, trimmed;
// "MemTotal:   16000000 kB" gives "16000000 kB". Returns empty when the file cannot be opened or
// no line matches.
QString readFirstLine(const QString &path, const QByteArray &prefix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(prefix))
            return QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
    return {};
}

// One benchmark result in nanoseconds; a field stays NaN when the JSON does not give it.
struct Timing
{
    QString name;
    double ns = qQNaN();
    double perKeystrokeNs = qQNaN();
};

// Runs the handler benchmarks offscreen with their output passed through, then reads the JSON file
// they were told to write. Returns an empty list when that file cannot be opened.
QList<Timing> runHandlers(bool quick, const QString &jsonPath)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{QStringLiteral("--benchmark_out=") + jsonPath,
                          QStringLiteral("--benchmark_out_format=json")};
    // --quick lowers each benchmark's minimum running time to 0.05 s.
    if (quick)
        arguments << QStringLiteral("--benchmark_min_time=0.05");
    process.start(binary("rekenregen_bench_handlers"), arguments);
    // Waits at most 15 minutes; the file is read afterwards whether the run finished or not.
    process.waitForFinished(15 * 60 * 1000);

    QList<Timing> timings;
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly))
        return timings;
    const QJsonArray benchmarks = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("benchmarks")).toArray();
    for (const QJsonValue &value : benchmarks) {
        const QJsonObject object = value.toObject();
        const QString unit = object.value(QLatin1String("time_unit")).toString();
        // real_time is scaled to nanoseconds by its unit: 2.5 with unit "us" gives 2500 ns. Any
        // other unit, including ns, is taken as nanoseconds.
        const double scale = unit == QLatin1String("us") ? 1e3 : unit == QLatin1String("ms") ? 1e6
                           : unit == QLatin1String("s") ? 1e9 : 1.0;
        Timing timing;
        timing.name = object.value(QLatin1String("name")).toString();
        timing.ns = object.value(QLatin1String("real_time")).toDouble() * scale;
        // per_keystroke is taken as seconds and multiplied by 1e9. Only benchmarks that report it
        // fill perKeystrokeNs.
        if (object.contains(QLatin1String("per_keystroke")))
            timing.perKeystrokeNs = object.value(QLatin1String("per_keystroke")).toDouble() * 1e9;
        timings << timing;
    }
    return timings;
}


// The machine's load: the 1-minute load average, and how busy all cores were between two
// readings of /proc/stat (in % of all cores, every process counted).
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("n/a");
    // The first three space-separated fields of /proc/loadavg, joined by single spaces.
    return QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' '));
}

// Cumulative CPU time counters summed over every core; only differences between two readings mean
// anything.
struct CpuTimes
{
    qint64 busy = 0;
    qint64 total = 0;
};

CpuTimes machineCpu()
{
    CpuTimes times;
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return times;
    // Only the first line is read, the total for all cores: "cpu user nice system idle iowait
    // ...". Field 0 is the label, so fields 4 and 5 are idle and iowait, and every other counter
    // counts as busy. An unreadable file gives zero counters.
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const qint64 value = fields.at(i).toLongLong();
        times.total += value;
        if (i != 4 && i != 5)  // idle, iowait
            times.busy += value;
    }
    return times;
}

// The share of all cores busy between two readings: 300 busy of 1200 total ticks gives 25 %.
// Returns NaN when the total did not grow.
double busyPercent(const CpuTimes &from, const CpuTimes &to)
{
    const qint64 total = to.total - from.total;
    return total > 0 ? 100.0 * double(to.busy - from.busy) / double(total) : qQNaN();
}

// Summary of a list of values; an empty list keeps NaN and a count of 0.
struct Spread
{
    double median = qQNaN(), min = qQNaN(), max = qQNaN();
    qsizetype count = 0;
};

Spread spread(const QList<double> &values)
{
    return {median(values), minOf(values), maxOf(values), values.size()};
}

// Prints "median (min–max)", such as 1.23 (1.10–1.40); any NaN part prints n/a.
QString show(const Spread &s, int decimals)
{
    return num(s.median, decimals) + " (" + num(s.min, decimals) + "–" + num(s.max, decimals) + ")";
}

// Programs that stay after start-up ("resident"): started side by side, each waited for
// until it says it is ready, then their memory read from outside.
struct Resident
{
    // One memory rollup per process, keyed by field name, in the order the processes were started.
    QList<QMap<QByteArray, qint64>> rollups;
};

// All `count` processes are started first, each with its own start moment. Then each is waited for
// in turn until it prints its ready line.
Resident residents(const QString &program, const QStringList &arguments, int count)
{
    QList<QProcess *> processes;
    for (int i = 0; i < count; ++i) {
        auto *process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("REKENREGEN_BENCH_T0"), QString::number(bench::monotonicNs()));
        process->setProcessEnvironment(environment);
        process->start(program, arguments);
        processes << process;
    }
    // One 120 s deadline covers the whole group, not each process, so the wait ends within two
    // minutes even if several never report ready.
    QDeadlineTimer deadline(120000);
    for (QProcess *process : processes) {
        QByteArray output;
        // Output is accumulated, because the ready line may arrive split over reads. The loop
        // stops when the line appears, when the deadline passes or when the process has ended.
        while (!output.contains("BENCH resident_ready") && !deadline.hasExpired()
               && process->state() != QProcess::NotRunning) {
            process->waitForReadyRead(200);
            output += process->readAllStandardOutput();
        }
    }
    QThread::msleep(300);
    Resident result;
    for (QProcess *process : processes)
        result.rollups << bench::memoryRollupKb(process->processId());
    // Each process is asked to end, then killed if it is still running after 5 s. Each QProcess is
    // deleted here, since it was made with new and has no parent.
    for (QProcess *process : processes) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished();
        }
        delete process;
    }
    return result;
}

// Sum of one field over all rollups. A field that is missing counts as 0, and an empty group gives
// 0, not NaN.
double sumOf(const Resident &r, const char *field)
{
    double sum = 0;
    for (const auto &rollup : r.rollups)
        sum += double(rollup.value(field));
    return sum;
}

// Mean of a value computed from each rollup by the given function, such as bench::privateKb; NaN
// when there are no rollups.
double meanOf(const Resident &r, qint64 (*field)(const QMap<QByteArray, qint64> &))
{
    double sum = 0;
    for (const auto &rollup : r.rollups)
        sum += double(field(rollup));
    return r.rollups.isEmpty() ? qQNaN() : sum / double(r.rollups.size());
}

// Instructions counted by callgrind up to the benchmark's marks ("first-window-mapped",
// "ready", "drill"): the program is run under valgrind and its dumps are read. Counts are
// the same from run to run whatever else the machine does.
QMap<QString, double> callgrindMarks(const QString &program, const QStringList &arguments, Figures *figures = nullptr)
{
    QMap<QString, double> marks;
    // Dumps go to a temporary folder that is removed on return; without a folder no marks come
    // back.
    QTemporaryDir dir;
    if (!dir.isValid())
        return marks;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("REKENREGEN_BENCH_T0"), QString::number(bench::monotonicNs()));
    process.setProcessEnvironment(environment);
    // %p makes valgrind put the process id into the output name; the dump parts read below are
    // named cg.<pid>.<n>.
    process.start(QStringLiteral("valgrind"),
                  QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + dir.filePath(QStringLiteral("cg.%p")),
                              program} + arguments);
    // Valgrind runs the program inside its own process, so this id is the one in the dump names.
    const qint64 pid = process.processId();
    // Up to 10 minutes; on timeout nothing is read and the marks come back empty.
    if (!process.waitForFinished(10 * 60 * 1000)) {
        process.kill();
        process.waitForFinished();
        return marks;
    }
    // When a map is given, BENCH lines are parsed into it as in runChild, adding to what it
    // already holds.
    if (figures) {
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() == 3 && parts[0] == "BENCH")
                figures->insert(QString::fromLatin1(parts[1]), parts[2].toDouble());
        }
    }
    // Each dump holds the instructions since the one before; only this process's dumps
    // count (a child it forks writes its own).
    const QString prefix = QStringLiteral("cg.%1.").arg(pid);
    double sinceStart = 0;
    QList<std::pair<int, QString>> parts;
    // Parts are sorted by the number after the prefix as an integer, so part 10 follows part 9,
    // not part 1.
    for (const QString &name : QDir(dir.path()).entryList({prefix + QLatin1Char('*')}))
        parts.append({name.mid(prefix.size()).toInt(), name});
    std::sort(parts.begin(), parts.end());
    for (const auto &[index, name] : parts) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString mark;
        double count = 0;
        // A dump requested from the program names its mark after the 31-character "desc: Trigger:
        // Client Request: " prefix. The first number after "summary:" or "totals:" is the dump's
        // instruction count.
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("desc: Trigger: Client Request: "))
                mark = QString::fromLatin1(line.mid(31).trimmed());
            else if (line.startsWith("summary:") || line.startsWith("totals:"))
                count = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
        }
        // The running sum gives the count from the start up to each mark, and " alone" keeps only
        // the part since the previous dump. Dumps of 40 M at first-window-mapped and then 10 M at
        // ready give 40 M and 50 M, with ready alone 10 M. A dump without a mark still adds to the
        // sum.
        sinceStart += count;
        if (!mark.isEmpty()) {
            marks.insert(mark, sinceStart);
            marks.insert(mark + QStringLiteral(" alone"), count);
        }
    }
    return marks;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool quick = arguments.contains(QStringLiteral("--quick"));
    // Callgrind runs by default only in full runs; --callgrind turns it on under --quick.
    const bool callgrind = !quick || arguments.contains(QStringLiteral("--callgrind"));
    int runs = quick ? 7 : 15;
    // --runs needs a following value; a value that is not a positive number gives 1, as with
    // --runs 0 or --runs x.
    if (const qsizetype i = arguments.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < arguments.size())
        runs = std::max(1, arguments.at(i + 1).toInt());
    // By default the table goes to results.md beside the binaries; --out FILE replaces that path.
    QString outPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("results.md"));
    if (const qsizetype i = arguments.indexOf(QStringLiteral("--out")); i >= 0 && i + 1 < arguments.size())
        outPath = arguments.at(i + 1);
    const QString appBinary = binary("rekenregen_bench_app");
    const QString refBinary = binary("rekenregen_bench_reference");
    // Load and the all-core counters are read here and again after the handlers, to give the
    // whole-run figures.
    const QString loadBefore = loadAverage();
    const CpuTimes machineStart = machineCpu();

    // 1. Start-up, alternating with the reference, after one unmeasured run of each. Each
    // pair of neighbouring runs gives one ratio, so a busy moment of the machine weighs on
    // both programs of the pair.
    progress(QStringLiteral("Start-up: %1 runs of each program, alternating").arg(runs));
    // One run of each program whose figures are thrown away, so the measured runs do not include a
    // first start.
    runChild(appBinary, {QStringLiteral("startup")}, 30000);
    runChild(refBinary, {}, 30000);
    QList<double> appReady, refReady, appMapped, refMapped, appMain, refMain, appHwm, refHwm, appCpu, refCpu,
        readyRatio, mappedRatio, cpuRatio;
    const CpuTimes startupFrom = machineCpu();
    for (int run = 0; run < runs; ++run) {
        Figures pair[2];  // [0] the program, [1] the reference
        for (int turn = 0; turn < 2; ++turn) {
            // The order inside a pair alternates: run 0 starts with the program and run 1 with the
            // reference, so neither always goes first.
            const bool isApp = (run + turn) % 2 == 0;
            QThread::msleep(200);
            pair[isApp ? 0 : 1] = isApp ? runChild(appBinary, {QStringLiteral("startup")}, 30000) : runChild(refBinary, {}, 30000);
        }
        // A run that reported no startup_ms adds nothing to any list. hwm_kb is turned into MB
        // here.
        for (int which = 0; which < 2; ++which) {
            const Figures &f = pair[which];
            if (!f.contains(QStringLiteral("startup_ms")))
                continue;
            (which == 0 ? appReady : refReady) << f.value(QStringLiteral("startup_ms"));
            (which == 0 ? appMapped : refMapped) << f.value(QStringLiteral("mapped_ms"));
            (which == 0 ? appMain : refMain) << f.value(QStringLiteral("main_ms"));
            (which == 0 ? appHwm : refHwm) << f.value(QStringLiteral("hwm_kb")) / 1024.0;
            (which == 0 ? appCpu : refCpu) << f.value(QStringLiteral("cpu_ms"));
        }
        // A ratio is formed only when both runs of the pair reported; 330 ms for the program
        // against 300 ms for the reference gives 1.10.
        if (pair[0].contains(QStringLiteral("startup_ms")) && pair[1].contains(QStringLiteral("startup_ms"))) {
            readyRatio << pair[0].value(QStringLiteral("startup_ms")) / pair[1].value(QStringLiteral("startup_ms"));
            mappedRatio << pair[0].value(QStringLiteral("mapped_ms")) / pair[1].value(QStringLiteral("mapped_ms"));
            cpuRatio << pair[0].value(QStringLiteral("cpu_ms")) / pair[1].value(QStringLiteral("cpu_ms"));
        }
    }
    // Busy share over the measured start-up loop only; the two discarded runs are not counted.
    const double startupBusy = busyPercent(startupFrom, machineCpu());

    // 2. Instructions up to the first window mapped and the ready screen.
    QMap<QString, double> appMarks, refMarks, drillMarks;
    Figures drillUnderCallgrind;
    // The drill run also collects its BENCH lines, which give the tick count and seconds that its
    // instruction count is divided by below.
    if (callgrind) {
        progress(QStringLiteral("Start-up under callgrind, each program once"));
        appMarks = callgrindMarks(appBinary, {QStringLiteral("startup")});
        refMarks = callgrindMarks(refBinary, {});
        progress(QStringLiteral("A 10-second drill under callgrind"));
        drillMarks = callgrindMarks(appBinary, {QStringLiteral("drill"), QStringLiteral("10")}, &drillUnderCallgrind);
    }

    // 3. Memory of one instance and of ten side by side, read from outside.
    progress(QStringLiteral("Memory: one instance, then ten side by side, fresh and after every window"));
    // The reference runs once, then the program once and ten side by side, both fresh and after
    // --tour. Each group is started, measured and ended before the next one starts.
    const Resident refOne = residents(refBinary, {QStringLiteral("resident")}, 1);
    const Resident appOne = residents(appBinary, {QStringLiteral("resident")}, 1);
    const Resident appTen = residents(appBinary, {QStringLiteral("resident")}, 10);
    const Resident appOneTour = residents(appBinary, {QStringLiteral("resident"), QStringLiteral("--tour")}, 1);
    const Resident appTenTour = residents(appBinary, {QStringLiteral("resident"), QStringLiteral("--tour")}, 10);

    // 4-6. Memory, CPU and timing in one session of the program.
    progress(quick ? QStringLiteral("Session: idle 10 s, every window, one scripted drill, 12 s drill on real timers, idle 10 s")
                   : QStringLiteral("Session: idle 10 s, every window, one scripted drill, a full 61 s drill on real timers, idle 10 s"));
    QStringList sessionArguments{QStringLiteral("session")};
    if (quick)
        sessionArguments << QStringLiteral("--quick");
    const CpuTimes sessionFrom = machineCpu();
    // The session may take 10 minutes; its stderr is passed through so its progress shows.
    const Figures s = runChild(appBinary, sessionArguments, 10 * 60 * 1000, {}, true);
    const double sessionBusy = busyPercent(sessionFrom, machineCpu());

    // 7. Handlers.
    progress(QStringLiteral("Handlers: Google Benchmark, offscreen"));
    // The old JSON file is removed first, so a run that writes none gives an empty list instead of
    // stale timings.
    const QString jsonPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("handlers.json"));
    QFile::remove(jsonPath);
    const QList<Timing> timings = runHandlers(quick, jsonPath);
    // The whole-run busy share ends here, after the handlers; building the table below is not
    // counted.
    const double wholeBusy = busyPercent(machineStart, machineCpu());
    const QString loadAfter = loadAverage();

    // Every benchmark whose name starts with the prefix, such as all drawProblem/<kind> entries.
    auto timingsWith = [&](const QString &prefix) {
        QList<Timing> found;
        for (const Timing &t : timings)
            if (t.name.startsWith(prefix))
                found << t;
        return found;
    };
    // The benchmark with exactly this name, or a Timing of NaN values when it is absent, which
    // prints n/a and "not measured".
    auto single = [&](const QString &name) {
        for (const Timing &t : timings)
            if (t.name == name)
                return t;
        return Timing{name};
    };
    const double handlerLimitUs = 100.0;  // "well under a millisecond": a tenth of one

    QString table;
    QTextStream out(&table);
    // Machine facts come from /proc and QSysInfo; a line that is not found prints empty.
    const QString cpuModel = readFirstLine(QStringLiteral("/proc/cpuinfo"), "model name");
    const QString memory = readFirstLine(QStringLiteral("/proc/meminfo"), "MemTotal");
    out << "Machine: " << QThread::idealThreadCount() << " cores (nproc), " << cpuModel << ", " << memory
        << " memory, " << QSysInfo::prettyProductName() << ", kernel " << QSysInfo::kernelVersion() << ", Qt "
        << qVersion() << "\n";
    out << "Load average (1, 5, 15 min): " << loadBefore << " before, " << loadAfter << " after; all cores busy "
        << num(wholeBusy, 0) << " % of the time over the run (" << num(startupBusy, 0) << " % during the start-ups, "
        << num(sessionBusy, 0) << " % during the session), every process counted\n";
    out << "Date: " << QDateTime::currentDateTime().toString(Qt::ISODate) << (quick ? " (--quick)" : "") << "\n\n";
    out << "| Figure | Rekenregen | Reference | Target | Met |\n";
    out << "|---|---|---|---|---|\n";

    // Start-up.
    const Spread mappedRatios = spread(mappedRatio), readyRatios = spread(readyRatio);
    out << "| First window mapped after launch, median (min–max) of " << appMapped.size() << " (ms) | "
        << show(spread(appMapped), 1) << " | " << show(spread(refMapped), 1) << " | | |\n";
    // A NaN median, meaning no complete pairs, makes the verdict "not measured" rather than a
    // miss.
    out << "| First window mapped, ratio to the reference: median (min–max) of " << mappedRatio.size()
        << " neighbouring pairs | " << show(mappedRatios, 2) << " × | 1 × | ≤ 1.25 × | "
        << met(!qIsNaN(mappedRatios.median), mappedRatios.median <= 1.25) << " |\n";
    out << "| Ready (main and welcome windows painted and drawn by the X server), median (min–max) (ms) | "
        << show(spread(appReady), 1) << " | " << show(spread(refReady), 1) << " | | |\n";
    out << "| Ready, ratio to the reference: median (min–max) of " << readyRatio.size() << " neighbouring pairs | "
        << show(readyRatios, 2) << " × | 1 × | ≤ 1.2 × | " << met(!qIsNaN(readyRatios.median), readyRatios.median <= 1.2)
        << " |\n";
    out << "| CPU time of the process until ready (user + system), median (min–max) (ms) | " << show(spread(appCpu), 1)
        << " | " << show(spread(refCpu), 1) << " | | |\n";
    out << "| CPU time until ready, ratio: median (min–max) of neighbouring pairs | " << show(spread(cpuRatio), 2)
        << " × | 1 × | | |\n";
    // main_ms is when main() began, counted from the launch moment, so it covers the time before
    // any code in main ran.
    out << "| of which: process start until main(), median (ms) | " << num(median(appMain), 1) << " | "
        << num(median(refMain), 1) << " | | |\n";
    if (callgrind) {
        // A missing mark becomes NaN, so its value and ratio print n/a.
        auto mega = [](const QMap<QString, double> &m, const QString &key) { return m.value(key, qQNaN()) / 1e6; };
        const double appMappedI = mega(appMarks, QStringLiteral("first-window-mapped"));
        const double refMappedI = mega(refMarks, QStringLiteral("first-window-mapped"));
        const double appReadyI = mega(appMarks, QStringLiteral("ready"));
        const double refReadyI = mega(refMarks, QStringLiteral("ready"));
        out << "| Instructions until the first window is mapped (callgrind, millions) | " << num(appMappedI, 1) << " | "
            << num(refMappedI, 1) << " | | |\n";
        out << "| Instructions until the first window is mapped, ratio | " << num(appMappedI / refMappedI, 2)
            << " × | 1 × | | |\n";
        out << "| Instructions until ready (callgrind, millions) | " << num(appReadyI, 1) << " | " << num(refReadyI, 1)
            << " | | |\n";
        out << "| Instructions until ready, ratio | " << num(appReadyI / refReadyI, 2) << " × | 1 × | | |\n";
    }

    // Memory.
    const double mb = 1024.0;
    // Both read only the first rollup of a group and give MB, or NaN when the group produced none.
    auto firstPrivate = [&](const Resident &r) { return r.rollups.isEmpty() ? qQNaN() : double(bench::privateKb(r.rollups.first())) / mb; };
    auto firstPss = [&](const Resident &r) { return r.rollups.isEmpty() ? qQNaN() : double(r.rollups.first().value("Pss")) / mb; };
    // Pss of ten minus Pss of one, divided by nine, estimates what each extra instance adds: 400
    // MB for ten and 60 MB for one give (400 − 60) / 9 ≈ 37.8 MB. Needs at least two rollups in
    // the group.
    auto perExtra = [&](const Resident &ten, const Resident &one) {
        if (ten.rollups.size() < 2 || one.rollups.isEmpty())
            return qQNaN();
        return (sumOf(ten, "Pss") / mb - firstPss(one)) / double(ten.rollups.size() - 1);
    };
    out << "| Peak memory (VmHWM) after start-up, median (MB) | " << num(median(appHwm), 1) << " | "
        << num(median(refHwm), 1) << " | | |\n";
    out << "| One instance after start-up: private (written, unshared) / proportional (Pss) memory (MB) | " << num(firstPrivate(appOne), 1)
        << " / " << num(firstPss(appOne), 1) << " | " << num(firstPrivate(refOne), 1) << " / " << num(firstPss(refOne), 1)
        << " | | |\n";
    const double tourPrivate = firstPrivate(appOneTour);
    out << "| One instance after every window, back on the choice window: private / Pss (MB) | " << num(tourPrivate, 1)
        << " / " << num(firstPss(appOneTour), 1) << " | | private ≤ 5 MB | " << met(!qIsNaN(tourPrivate), tourPrivate <= 5.0)
        << " |\n";
    // With ten side by side, the libraries are shared among them: what each adds is what it
    // alone holds. The difference of the proportional sums says the same from the other side,
    // but moves with whatever other Qt programs run on the machine.
    auto tenRows = [&](const Resident &ten, const Resident &one, const QString &when) {
        out << "| Ten instances side by side " << when << ": Pss of all ten / private of each, mean (MB) | "
            << num(sumOf(ten, "Pss") / mb, 1) << " / " << num(meanOf(ten, bench::privateKb) / mb, 1) << " | | | |\n";
        out << "| Extra memory per additional instance " << when
            << ": unique memory of each of the ten, mean (MB) (Pss of ten − Pss of one, / 9) | "
            << num(meanOf(ten, bench::uniqueKb) / mb, 1) << " (" << num(perExtra(ten, one), 1) << ") | | | |\n";
    };
    tenRows(appTen, appOne, QStringLiteral("after start-up"));
    tenRows(appTenTour, appOneTour, QStringLiteral("after every window"));
    // The peak target is relative: the reference's median peak after start-up plus 15 MB, so 60 MB
    // gives 75 MB.
    const double refPeak = median(refHwm);
    // Session figures missing from s read as NaN through the default, so their rows print n/a.
    const double tourPeak = s.value(QStringLiteral("final_hwm_kb"), qQNaN()) / 1024.0;
    out << "| Peak memory (VmHWM) after both menus, all 24 exercise windows and the drills (MB) | " << num(tourPeak, 1)
        << " | " << num(refPeak, 1) << " | ≤ reference + 15 MB (" << num(refPeak + 15, 1) << ") | "
        << met(!qIsNaN(tourPeak), tourPeak <= refPeak + 15) << " |\n";
    out << "| In the session, after every window and a drill: private / Pss (MB) | "
        << num(s.value(QStringLiteral("tour_private_kb"), qQNaN()) / mb, 1) << " / "
        << num(s.value(QStringLiteral("tour_pss_kb"), qQNaN()) / mb, 1) << " | | | |\n";

    // CPU.
    const double drillCpu = s.value(QStringLiteral("drill_cpu_percent"), qQNaN());
    // The figure is % of one core, so the 0.25 % target equals 2.5 ms of CPU per second.
    out << "| CPU during a drill on real timers over " << num(s.value(QStringLiteral("drill_wall_s"), qQNaN()), 1)
        << " s (% of one core) | " << num(drillCpu, 3) << " | | ≤ 0.25 % | " << met(!qIsNaN(drillCpu), drillCpu <= 0.25)
        << " |\n";
    out << "| Wake-ups during the drill (voluntary context switches/s) | "
        << num(s.value(QStringLiteral("drill_wakeups_per_s"), qQNaN()), 1) << " | | | |\n";
    out << "| Pre-emptions during the drill (involuntary context switches/s, other processes' doing) | "
        << num(s.value(QStringLiteral("drill_preemptions_per_s"), qQNaN()), 1) << " | | | |\n";
    out << "| X server CPU during that drill (% of one core) | "
        << num(s.value(QStringLiteral("drill_xserver_cpu_percent"), qQNaN()), 2) << " | | | |\n";
    // The drill dump's own instructions divided by the ticks counted, shown in thousands: 5e8
    // instructions over 100 ticks gives 5000.
    if (callgrind) {
        const double ticks = drillUnderCallgrind.value(QStringLiteral("drill_counted_fall_ticks"), qQNaN());
        const double instructions = drillMarks.value(QStringLiteral("drill alone"), qQNaN());
        const double seconds = drillUnderCallgrind.value(QStringLiteral("drill_counted_s"), qQNaN());
        out << "| Drill under callgrind, after its first second: instructions per fall tick (thousands), " << num(ticks, 0)
            << " ticks in " << num(seconds, 1) << " s, clock ticks included | " << num(instructions / ticks / 1e3, 0)
            << " | | | |\n";
    }
    const double idleFresh = s.value(QStringLiteral("idle_fresh_cpu_percent"), qQNaN());
    const double idleAfter = s.value(QStringLiteral("idle_after_cpu_percent"), qQNaN());
    out << "| CPU idle on the choice window, 10 s, before any drill (%) | " << num(idleFresh, 3) << " | | 0 % | "
        << met(!qIsNaN(idleFresh), idleFresh < 0.005) << " |\n";
    out << "| Wake-ups idle before any drill (/s) | "
        << num(s.value(QStringLiteral("idle_fresh_cpu_percent_wakeups_per_s"), qQNaN()), 1) << " | | | |\n";
    out << "| CPU idle on the choice window, 10 s, after the drills (%) | " << num(idleAfter, 3) << " | | 0 % | "
        << met(!qIsNaN(idleAfter), idleAfter < 0.005) << " |\n";
    out << "| Wake-ups idle after the drills (/s) | "
        << num(s.value(QStringLiteral("idle_after_cpu_percent_wakeups_per_s"), qQNaN()), 1) << " | | | |\n";

    // Timing.
    const double countdown = s.value(QStringLiteral("countdown_s"), qQNaN());
    // Under --quick the cell shows "skipped", but the verdict still comes from countdown_s. It
    // must lie within 20 ms of 61 s, so 61.015 passes and 60.975 does not.
    out << "| Countdown, 61 real ticks of Tmrchrono (s) | " << (quick ? QStringLiteral("skipped (--quick)") : num(countdown, 4))
        << " | | 61 s ± 20 ms | " << met(!qIsNaN(countdown), qAbs(countdown - 61.0) <= 0.020) << " |\n";
    out << "| Worst single clock tick off its due time (ms) | "
        << num(s.value(QStringLiteral("countdown_worst_tick_offset_ms"), qQNaN()), 2) << " | | | |\n";
    const double fallMin = s.value(QStringLiteral("fall_interval_ms_min"), qQNaN());
    const double fallMax = s.value(QStringLiteral("fall_interval_ms_max"), qQNaN());
    // The interval target holds only when both the shortest and the longest interval lie within
    // 95–105 ms.
    out << "| Fall-tick interval, " << num(s.value(QStringLiteral("fall_interval_ms_count"), qQNaN()), 0)
        << " intervals: min / median / max / stddev (ms) | " << num(fallMin, 2) << " / "
        << num(s.value(QStringLiteral("fall_interval_ms_median"), qQNaN()), 2) << " / " << num(fallMax, 2) << " / "
        << num(s.value(QStringLiteral("fall_interval_ms_stddev"), qQNaN()), 2) << " | | 100 ± 5 ms | "
        << met(!qIsNaN(fallMin), fallMin >= 95 && fallMax <= 105) << " |\n";

    // Handlers.
    auto spreadRow = [&](const QString &prefix, const QString &label) {
        // Collects the time in µs of every benchmark with the prefix and the name, after the
        // prefix, of the slowest. With none found the row shows n/a and "not measured".
        const QList<Timing> found = timingsWith(prefix);
        QList<double> us;
        QString slowest;
        double slowestUs = -1;
        for (const Timing &t : found) {
            us << t.ns / 1e3;
            if (t.ns / 1e3 > slowestUs) {
                slowestUs = t.ns / 1e3;
                slowest = t.name.mid(prefix.size());
            }
        }
        out << "| " << label << ", " << found.size() << " kinds: min / median / max (µs), slowest | " << num(minOf(us), 2)
            << " / " << num(median(us), 2) << " / " << num(maxOf(us), 2) << ", " << slowest << " | | ≪ 1 ms (< "
            << handlerLimitUs << " µs) | " << met(!us.isEmpty(), maxOf(us) < handlerLimitUs) << " |\n";
    };
    spreadRow(QStringLiteral("drawProblem/"), QStringLiteral("kinds::drawProblem"));
    spreadRow(QStringLiteral("window_drawProblem/"), QStringLiteral("ExerciseWindow::drawProblem"));
    // Reports one benchmark's mean time, or with perKeystroke its per_keystroke figure, against
    // the same 100 µs limit.
    auto handlerRow = [&](const QString &name, const QString &label, bool perKeystroke = false) {
        const Timing t = single(name);
        const double us = (perKeystroke ? t.perKeystrokeNs : t.ns) / 1e3;
        out << "| " << label << " (µs) | " << num(us, 2) << " | | ≪ 1 ms (< " << handlerLimitUs << " µs) | "
            << met(!qIsNaN(us), us < handlerLimitUs) << " |\n";
    };
    handlerRow(QStringLiteral("keystroke_digit"), QStringLiteral("One keystroke, a digit that answers nothing"));
    handlerRow(QStringLiteral("keystroke_correct"), QStringLiteral("One keystroke completing a correct answer (next problem drawn)"));
    handlerRow(QStringLiteral("type_answer"), QStringLiteral("Mean keystroke while typing whole correct answers"), true);
    handlerRow(QStringLiteral("txtAntwoord_Change"), QStringLiteral("txtAntwoord_Change alone, text unchanged"));
    handlerRow(QStringLiteral("fall_tick/train90"), QStringLiteral("One fall tick, handler (train90)"));
    handlerRow(QStringLiteral("fall_tick/train100"), QStringLiteral("One fall tick, handler (train100)"));
    handlerRow(QStringLiteral("fall_tick_painted/train90"), QStringLiteral("One fall tick with its repaint, offscreen (train90)"));
    handlerRow(QStringLiteral("fall_tick_painted/train100"), QStringLiteral("One fall tick with its repaint, offscreen (train100)"));
    out.flush();

    // The table goes to stdout and to the file. If the file cannot be opened the run still returns
    // 0, since it only reports.
    std::printf("\n%s", qPrintable(table));
    std::fflush(stdout);
    QFile file(outPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(table.toUtf8());
        progress(QStringLiteral("\nTable also written to %1").arg(outPath));
    }
    return 0;
}
