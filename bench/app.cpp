// The program under measurement, started exactly as main() starts it.
//
//   rekenregen_bench_app startup [--phases] prints when the main and welcome windows have
//                                         both been painted, and the peak memory by then;
//                                         --phases adds when each step of main() was done
//   rekenregen_bench_app session [--quick] start-up, idle on the choice window, every window
//                                         opened, one drill played through the object tree,
//                                         then a drill on its real timers (61 s, or 12 s
//                                         with --quick), then idle again
//   rekenregen_bench_app resident [--tour] starts (and with --tour opens every window and
//                                         goes back to the choice window), prints
//                                         "BENCH resident_ready 1" and stays until ended,
//                                         so a launcher can read its memory from outside
//   rekenregen_bench_app drill SECONDS    starts, opens train90 and plays a drill on its real
//                                         timers; under callgrind only the drill is counted
//
// Results are printed as "BENCH key value" lines.

#include "benchsupport.h"
#include "paintwatch.h"

#include "app/flow.h"
#include "app/program.h"
#include "drill/exercisewindow.h"
#include "kinds/catalogue.h"
#include "platform/widgets/fonts.h"
#include "platform/windows/formregistry.h"
#include "platform/widgets/picture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMetaObject>
#include <QKeyEvent>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

Program *program = nullptr;

FormRegistry &registry()
{
    return program->registry();
}

void invoke(QObject *object, const char *slot)
{
    if (!QMetaObject::invokeMethod(object, slot, Qt::DirectConnection))
        qFatal("no handler %s on %s", slot, qPrintable(object->objectName()));
}

// Runs the event loop for a while with nothing else going on. QTest::qWait sleeps in 10 ms
// steps between event batches, which would delay the timers under measurement.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QWidget *show(const forms::FormId &name)
{
    registry().show(name);
    return registry().loaded(name);
}

// CPU time per second of wall time while the event loop runs undisturbed.
void measureIdle(const char *key, int ms)
{
    const qint64 wall0 = bench::monotonicNs();
    const qint64 cpu0 = bench::cpuNs();
    const qint64 wakeups0 = bench::wakeups();
    runFor(ms);
    const double wall = double(bench::monotonicNs() - wall0);
    bench::report(key, 100.0 * double(bench::cpuNs() - cpu0) / wall);
    bench::report((QByteArray(key) + "_wakeups_per_s").constData(),
                  double(bench::wakeups() - wakeups0) / (wall / 1e9));
}

void reportSpread(const char *key, QList<double> values)
{
    if (values.isEmpty())
        return;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values)
        sum += v;
    const double mean = sum / double(values.size());
    double squares = 0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    const qsizetype n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    const QByteArray k(key);
    bench::report((k + "_count").constData(), double(n));
    bench::report((k + "_min").constData(), values.first());
    bench::report((k + "_median").constData(), median);
    bench::report((k + "_max").constData(), values.last());
    bench::report((k + "_mean").constData(), mean);
    bench::report((k + "_stddev").constData(), n > 1 ? std::sqrt(squares / double(n - 1)) : 0.0);
}

// Types text key by key, as the keyboard would; no QtTest, so this program links only what
// the real one links and starts as fast.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// With REKENREGEN_BENCH_TRACE set, the resident memory after each window, to see what
// each one keeps.
void traceMemory(const QString &step)
{
    static const bool trace = qEnvironmentVariableIsSet("REKENREGEN_BENCH_TRACE");
    if (trace) {
        bench::report(qPrintable(QStringLiteral("rss_kb_after_") + step), double(bench::statusKb("VmRSS")));
        const struct mallinfo2 heap = mallinfo2();
        bench::report(qPrintable(QStringLiteral("heap_in_use_kb_after_") + step), double(heap.uordblks) / 1024.0);
        bench::report(qPrintable(QStringLiteral("heap_arena_kb_after_") + step), double(heap.arena + heap.hblkhd) / 1024.0);
    }
}

// Every window that the child can reach, each shown long enough to paint, then hidden.
void openEveryWindow()
{
    traceMemory(QStringLiteral("start"));
    QList<forms::FormId> names{forms::additionMenu, forms::subtractionMenu};
    for (const kinds::ExerciseKind &kind : kinds::catalogue())
        names << kind.window;
    for (const forms::FormId &name : names) {
        show(name);
        runFor(150);
        registry().hide(name);
        runFor(50);
        traceMemory(name.name());
    }
}

// One drill through the window's handlers, as the timers and the child's keys would drive
// it: ten fall ticks a second, a correct answer every three seconds, 61 clock ticks.
void playScriptedDrill(ExerciseWindow *window)
{
    invoke(window, "cmdStart_Click");
    for (int second = 0; second < 70 && window->drillRunning(); ++second) {
        for (int tick = 0; tick < 10; ++tick) {
            invoke(window, "tmrval_Timer");
            QCoreApplication::processEvents();
        }
        if (second % 3 == 0)
            typeText(window->controls().txtAntwoord, QString::number(window->problem().answer));
        invoke(window, "Tmrchrono_Timer");
        QCoreApplication::processEvents();
    }
    runFor(200);
}

// A drill on its own timers. Records every clock and fall tick; with `seconds` below 61
// the drill is ended early through its clock handler.
void playTimedDrill(ExerciseWindow *window, int seconds, qint64 xserverPid)
{
    QList<qint64> chronoTicks;
    QList<qint64> fallTicks;
    QEventLoop loop;
    // Connected after the window's own handlers, so these run right after them.
    // Under callgrind the count starts at the first clock tick, when the drill's first paints
    // (fonts, pictures) are done, so it holds the steady cost of the running drill.
    qsizetype fallTicksBeforeCount = 0;
    QObject::connect(window->controls().Tmrchrono, &QTimer::timeout, &loop, [&] {
        chronoTicks << bench::monotonicNs();
        if (chronoTicks.size() == 1) {
#ifdef CALLGRIND_ZERO_STATS
            CALLGRIND_ZERO_STATS;
#endif
            fallTicksBeforeCount = fallTicks.size();
        }
        if (!window->drillRunning())
            loop.quit();
    });
    QObject::connect(window->controls().tmrval, &QTimer::timeout, &loop, [&] { fallTicks << bench::monotonicNs(); });
    if (seconds < 61)
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);

    const qint64 xcpu0 = bench::processCpuNs(xserverPid);
    const qint64 cpu0 = bench::cpuNs();
    const qint64 wakeups0 = bench::wakeups();
    const qint64 preemptions0 = bench::preemptions();
    const qint64 start = bench::monotonicNs();
    invoke(window, "cmdStart_Click");
    const qint64 started = bench::monotonicNs();
    loop.exec();
    BENCH_CALLGRIND_DUMP("drill");
    const qint64 end = bench::monotonicNs();
    const double wall = double(end - start);
    const double cpu = double(bench::cpuNs() - cpu0);
    const qint64 xcpu1 = bench::processCpuNs(xserverPid);
    QObject::disconnect(window->controls().Tmrchrono, nullptr, &loop, nullptr);
    QObject::disconnect(window->controls().tmrval, nullptr, &loop, nullptr);

    bench::report("drill_wall_s", wall / 1e9);
    bench::report("drill_cpu_percent", 100.0 * cpu / wall);
    bench::report("drill_wakeups_per_s", double(bench::wakeups() - wakeups0) / (wall / 1e9));
    bench::report("drill_preemptions_per_s", double(bench::preemptions() - preemptions0) / (wall / 1e9));
    bench::report("drill_fall_ticks", double(fallTicks.size()));
    bench::report("drill_counted_fall_ticks", double(fallTicks.size() - fallTicksBeforeCount));
    bench::report("drill_counted_s", chronoTicks.isEmpty() ? 0.0 : double(end - chronoTicks.first()) / 1e9);
    if (xcpu0 >= 0 && xcpu1 >= 0)
        bench::report("drill_xserver_cpu_percent", 100.0 * double(xcpu1 - xcpu0) / wall);
    bench::report("drill_start_handler_ms", double(started - start) / 1e6);
    if (seconds >= 61 && chronoTicks.size() >= 61) {
        bench::report("countdown_ticks", double(chronoTicks.size()));
        bench::report("countdown_s", double(chronoTicks.at(60) - start) / 1e9);
        double worst = 0;
        for (qsizetype i = 0; i < chronoTicks.size(); ++i)
            worst = std::max(worst, std::abs(double(chronoTicks.at(i) - start) / 1e6 - 1000.0 * double(i + 1)));
        bench::report("countdown_worst_tick_offset_ms", worst);
    }
    QList<double> intervals;
    for (qsizetype i = 1; i < fallTicks.size(); ++i)
        intervals << double(fallTicks.at(i) - fallTicks.at(i - 1)) / 1e6;
    reportSpread("fall_interval_ms", intervals);

    // A shortened drill still ends the way every drill ends.
    for (int i = 0; i < 70 && window->drillRunning(); ++i)
        invoke(window, "Tmrchrono_Timer");
}

void reportMemory(const char *prefix)
{
    const auto rollup = bench::memoryRollupKb();
    const QByteArray p(prefix);
    bench::report((p + "_private_kb").constData(), double(bench::privateKb(rollup)));
    bench::report((p + "_private_clean_kb").constData(), double(rollup.value("Private_Clean")));
    bench::report((p + "_pss_kb").constData(), double(rollup.value("Pss")));
    bench::report((p + "_rss_kb").constData(), double(rollup.value("Rss")));
}

// With `phases`, prints how long after the launch each step of main() was done.
void startAsMainDoes(bool phases)
{
    auto phase = [phases](const char *key) {
        if (phases)
            bench::report(key, double(bench::monotonicNs() - bench::launchNs()) / 1e6);
    };
    phase("phase_application_ms");
    QApplication::setApplicationName(QStringLiteral("rekenregen"));
    QApplication::setWindowIcon(pictures::icon(QStringLiteral("rekenregen.svg")));
    phase("phase_icon_ms");
    QApplication::setQuitOnLastWindowClosed(false);
    fonts::installSubstitutions();
    phase("phase_fonts_ms");
    // Lives as long as the process: the benchmarks never tear the program down.
    program = new Program;
    phase("phase_register_ms");
    program->flow().start();
    phase("phase_shown_ms");
}

} // namespace

int main(int argc, char *argv[])
{
    const qint64 mainNs = bench::monotonicNs();
    QApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("startup");
    const QByteArray option = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const bool session = mode == "session";
    const bool resident = mode == "resident";
    const bool drill = mode == "drill";
    const bool quick = option == "--quick";
    const bool phases = option == "--phases";

    bool painted = false;
    bench::PaintWatch *watchPointer = nullptr;
    bench::PaintWatch watch({QStringLiteral("MDIForm2"), QStringLiteral("frmrozazoda1")}, [&] {
        const qint64 t0 = bench::launchNs();
        bench::report("startup_ms", double(bench::monotonicNs() - t0) / 1e6);
        bench::report("mapped_ms", watchPointer->mappedMs());
        bench::report("main_ms", double(mainNs - t0) / 1e6);
        bench::report("cpu_ms", double(bench::cpuNs()) / 1e6);
        bench::report("hwm_kb", double(bench::statusKb("VmHWM")));
        painted = true;
        if (mode == "startup")
            QCoreApplication::exit(0);
    });
    watchPointer = &watch;
    startAsMainDoes(phases);
    if (mode == "startup")
        return app.exec();

    QElapsedTimer waited;
    waited.start();
    while (!painted && waited.elapsed() < 20000)
        runFor(10);
    runFor(500);
    if (session)
        reportMemory("fresh");

    if (resident) {
        if (option == "--tour") {
            invoke(registry().mainWindow(), "aftrek2_Click");
            openEveryWindow();
            show(forms::choice);
            runFor(500);
        }
        bench::report("resident_ready", 1);
        return app.exec();
    }

    // Through the main window's menu to the choice window, as the child goes.
    invoke(registry().mainWindow(), "aftrek2_Click");
    runFor(1000);
    const qint64 xserverPid = qEnvironmentVariable("REKENREGEN_BENCH_XSERVER_PID").toLongLong();

    if (drill) {
        auto *window = qobject_cast<ExerciseWindow *>(show(forms::train90));
        runFor(300);
        playTimedDrill(window, std::clamp(option.toInt(), 1, 61), xserverPid);
        return 0;
    }
    if (!session)
        qFatal("unknown mode %s", mode.constData());

    measureIdle("idle_fresh_cpu_percent", 10000);

    openEveryWindow();
    auto *window = qobject_cast<ExerciseWindow *>(show(forms::train90));
    runFor(300);
    playScriptedDrill(window);
    bench::report("tour_hwm_kb", double(bench::statusKb("VmHWM")));
    bench::report("tour_rss_kb", double(bench::statusKb("VmRSS")));
    reportMemory("tour");

    playTimedDrill(window, quick ? 12 : 61, xserverPid);
    runFor(500);
    bench::report("final_hwm_kb", double(bench::statusKb("VmHWM")));

    // Back to the choice window, now with every window loaded and hidden.
    invoke(window, "Cmdstop_Click");
    for (const forms::FormId *menu : {&forms::additionMenu, &forms::subtractionMenu})
        registry().hide(*menu);
    show(forms::choice);
    runFor(1000);
    measureIdle("idle_after_cpu_percent", 10000);
    reportMemory("after");
    return 0;
}
