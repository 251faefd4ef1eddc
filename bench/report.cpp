// Runs every benchmark program, gathers their figures and prints one table beside the
// targets. It only reports: a missed target never makes it fail.
//
//   rekenregen_bench_report [--quick] [--runs N] [--out FILE]
//
// Expects an X display (DISPLAY) for the start-up and session programs; the handler
// benchmarks run offscreen. --quick skips the 61-second countdown (the drill then runs
// 12 s) and runs each handler benchmark for a shorter time.

#include "benchsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSysInfo>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

using Figures = QMap<QString, double>;

QString binary(const char *name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = extraEnvironment.cbegin(); it != extraEnvironment.cend(); ++it)
        environment.insert(it.key(), it.value());
    if (forwardStderr)
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    environment.insert(QStringLiteral("REKENREGEN_BENCH_T0"), QString::number(bench::monotonicNs()));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        progress(QStringLiteral("%1 did not finish in time").arg(program));
        process.kill();
        process.waitForFinished();
    }
    Figures figures;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 3 && parts[0] == "BENCH")
            figures.insert(QString::fromLatin1(parts[1]), parts[2].toDouble());
    }
    return figures;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return qQNaN();
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double minOf(const QList<double> &values)
{
    return values.isEmpty() ? qQNaN() : *std::min_element(values.begin(), values.end());
}

double maxOf(const QList<double> &values)
{
    return values.isEmpty() ? qQNaN() : *std::max_element(values.begin(), values.end());
}

QString num(double value, int decimals)
{
    return qIsNaN(value) ? QStringLiteral("n/a") : QString::number(value, 'f', decimals);
}

QString met(bool measured, bool ok)
{
    return !measured ? QStringLiteral("not measured") : ok ? QStringLiteral("yes") : QStringLiteral("**no**");
}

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

struct Timing
{
    QString name;
    double ns = qQNaN();
    double perKeystrokeNs = qQNaN();
};

QList<Timing> runHandlers(bool quick, const QString &jsonPath)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{QStringLiteral("--benchmark_out=") + jsonPath,
                          QStringLiteral("--benchmark_out_format=json")};
    if (quick)
        arguments << QStringLiteral("--benchmark_min_time=0.05");
    process.start(binary("rekenregen_bench_handlers"), arguments);
    process.waitForFinished(15 * 60 * 1000);

    QList<Timing> timings;
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly))
        return timings;
    const QJsonArray benchmarks = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("benchmarks")).toArray();
    for (const QJsonValue &value : benchmarks) {
        const QJsonObject object = value.toObject();
        const QString unit = object.value(QLatin1String("time_unit")).toString();
        const double scale = unit == QLatin1String("us") ? 1e3 : unit == QLatin1String("ms") ? 1e6
                           : unit == QLatin1String("s") ? 1e9 : 1.0;
        Timing timing;
        timing.name = object.value(QLatin1String("name")).toString();
        timing.ns = object.value(QLatin1String("real_time")).toDouble() * scale;
        if (object.contains(QLatin1String("per_keystroke")))
            timing.perKeystrokeNs = object.value(QLatin1String("per_keystroke")).toDouble() * 1e9;
        timings << timing;
    }
    return timings;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool quick = arguments.contains(QStringLiteral("--quick"));
    int runs = 15;
    if (const qsizetype i = arguments.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < arguments.size())
        runs = std::max(1, arguments.at(i + 1).toInt());
    QString outPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("results.md"));
    if (const qsizetype i = arguments.indexOf(QStringLiteral("--out")); i >= 0 && i + 1 < arguments.size())
        outPath = arguments.at(i + 1);

    // 1. Start-up, alternating with the reference, after one unmeasured run of each.
    progress(QStringLiteral("Start-up: %1 runs of each program, alternating").arg(runs));
    const QString appBinary = binary("rekenregen_bench_app");
    const QString refBinary = binary("rekenregen_bench_reference");
    runChild(appBinary, {QStringLiteral("startup")}, 30000);
    runChild(refBinary, {}, 30000);
    QList<double> appStart, refStart, appMain, refMain, appHwm, refHwm;
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool app = (run + turn) % 2 == 0;
            QThread::msleep(200);
            const Figures f = app ? runChild(appBinary, {QStringLiteral("startup")}, 30000) : runChild(refBinary, {}, 30000);
            if (!f.contains(QStringLiteral("startup_ms")))
                continue;
            (app ? appStart : refStart) << f.value(QStringLiteral("startup_ms"));
            (app ? appMain : refMain) << f.value(QStringLiteral("main_ms"));
            (app ? appHwm : refHwm) << f.value(QStringLiteral("hwm_kb")) / 1024.0;
        }
    }

    // 2-4. Memory, CPU and timing in one session of the program.
    progress(quick ? QStringLiteral("Session: idle 10 s, every window, one scripted drill, 12 s drill on real timers, idle 10 s")
                   : QStringLiteral("Session: idle 10 s, every window, one scripted drill, a full 61 s drill on real timers, idle 10 s"));
    QStringList sessionArguments{QStringLiteral("session")};
    if (quick)
        sessionArguments << QStringLiteral("--quick");
    const Figures s = runChild(appBinary, sessionArguments, 10 * 60 * 1000, {}, true);

    // 5. Handlers.
    progress(QStringLiteral("Handlers: Google Benchmark, offscreen"));
    const QString jsonPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("handlers.json"));
    QFile::remove(jsonPath);
    const QList<Timing> timings = runHandlers(quick, jsonPath);

    auto timingsWith = [&](const QString &prefix) {
        QList<Timing> found;
        for (const Timing &t : timings)
            if (t.name.startsWith(prefix))
                found << t;
        return found;
    };
    auto single = [&](const QString &name) {
        for (const Timing &t : timings)
            if (t.name == name)
                return t;
        return Timing{name};
    };
    const double handlerLimitUs = 100.0;  // "well under a millisecond": a tenth of one

    QString table;
    QTextStream out(&table);
    const QString cpuModel = readFirstLine(QStringLiteral("/proc/cpuinfo"), "model name");
    const QString memory = readFirstLine(QStringLiteral("/proc/meminfo"), "MemTotal");
    out << "Machine: " << QThread::idealThreadCount() << " cores (nproc), " << cpuModel << ", " << memory
        << " memory, " << QSysInfo::prettyProductName() << ", kernel " << QSysInfo::kernelVersion() << ", Qt "
        << qVersion() << "\n";
    out << "Date: " << QDateTime::currentDateTime().toString(Qt::ISODate) << (quick ? " (--quick)" : "") << "\n\n";
    out << "| Figure | Rekenregen | Reference | Target | Met |\n";
    out << "|---|---|---|---|---|\n";

    // Start-up.
    const double appMedian = median(appStart), refMedian = median(refStart);
    const double ratio = appMedian / refMedian;
    out << "| Start-up until main and welcome windows are painted, median of " << appStart.size() << " (ms) | "
        << num(appMedian, 1) << " (" << num(minOf(appStart), 1) << "–" << num(maxOf(appStart), 1) << ") | "
        << num(refMedian, 1) << " (" << num(minOf(refStart), 1) << "–" << num(maxOf(refStart), 1) << ") | | |\n";
    out << "| Start-up ratio to the reference | " << num(ratio, 2) << " × | 1 × | ≤ 1.30 × | "
        << met(!qIsNaN(ratio), ratio <= 1.3) << " |\n";
    out << "| of which: process start until main(), median (ms) | " << num(median(appMain), 1) << " | "
        << num(median(refMain), 1) << " | | |\n";

    // Memory.
    const double refPeak = median(refHwm);
    const double tourPeak = s.value(QStringLiteral("final_hwm_kb"), qQNaN()) / 1024.0;
    out << "| Peak memory (VmHWM) after start-up, median (MB) | " << num(median(appHwm), 1) << " | " << num(refPeak, 1)
        << " | | |\n";
    out << "| Peak memory after both menus, all 24 exercise windows and the drills (MB) | " << num(tourPeak, 1)
        << " | " << num(refPeak, 1) << " | ≤ reference + 15 MB (" << num(refPeak + 15, 1) << ") | "
        << met(!qIsNaN(tourPeak), tourPeak <= refPeak + 15) << " |\n";
    out << "| Peak memory right after the scripted drill (MB) | "
        << num(s.value(QStringLiteral("tour_hwm_kb"), qQNaN()) / 1024.0, 1) << " | | | |\n";

    // CPU.
    const double drillCpu = s.value(QStringLiteral("drill_cpu_percent"), qQNaN());
    out << "| CPU during a drill on real timers over " << num(s.value(QStringLiteral("drill_wall_s"), qQNaN()), 1)
        << " s (% of one core) | " << num(drillCpu, 3) << " | | ≤ 1 % | " << met(!qIsNaN(drillCpu), drillCpu <= 1.0)
        << " |\n";
    out << "| X server CPU during that drill (% of one core) | "
        << num(s.value(QStringLiteral("drill_xserver_cpu_percent"), qQNaN()), 2) << " | | | |\n";
    out << "| Wake-ups during the drill (context switches/s) | "
        << num(s.value(QStringLiteral("drill_wakeups_per_s"), qQNaN()), 1) << " | | | |\n";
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
    out << "| Countdown, 61 real ticks of Tmrchrono (s) | " << (quick ? QStringLiteral("skipped (--quick)") : num(countdown, 4))
        << " | | 61 s ± 20 ms | " << met(!qIsNaN(countdown), qAbs(countdown - 61.0) <= 0.020) << " |\n";
    out << "| Worst single clock tick off its due time (ms) | "
        << num(s.value(QStringLiteral("countdown_worst_tick_offset_ms"), qQNaN()), 2) << " | | | |\n";
    const double fallMin = s.value(QStringLiteral("fall_interval_ms_min"), qQNaN());
    const double fallMax = s.value(QStringLiteral("fall_interval_ms_max"), qQNaN());
    out << "| Fall-tick interval, " << num(s.value(QStringLiteral("fall_interval_ms_count"), qQNaN()), 0)
        << " intervals: min / median / max / stddev (ms) | " << num(fallMin, 2) << " / "
        << num(s.value(QStringLiteral("fall_interval_ms_median"), qQNaN()), 2) << " / " << num(fallMax, 2) << " / "
        << num(s.value(QStringLiteral("fall_interval_ms_stddev"), qQNaN()), 2) << " | | 100 ± 5 ms | "
        << met(!qIsNaN(fallMin), fallMin >= 95 && fallMax <= 105) << " |\n";

    // Handlers.
    auto spreadRow = [&](const QString &prefix, const QString &label) {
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

    std::printf("\n%s", qPrintable(table));
    std::fflush(stdout);
    QFile file(outPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(table.toUtf8());
        progress(QStringLiteral("\nTable also written to %1").arg(outPath));
    }
    return 0;
}
