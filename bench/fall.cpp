// How the falling problem moves on a scaled screen: the program scales to the screen it
// finds (as main() does), opens an exercise window, starts a drill and follows the problem
// on the real fall timer. Prints figures, never fails on them:
//   - the scale and the device pixels per tick the problem moves (the design: 20 twips,
//     1.33 pixels at 100 %), as min / mean / max, and how far the problem ever is from a
//     straight, even fall;
//   - the fall timer's intervals;
//   - the cost of one tick with its repaint on this display (handler plus a synchronous
//     repaint of the region the problem left and entered), and the program's CPU time.
//
//   rekenregen_fall [TICKS]    (default 100, 10 seconds of falling)

#include "app/flow.h"
#include "app/program.h"
#include "drill/exercisewindow.h"
#include "platform/system/display.h"
#include "platform/widgets/fonts.h"
#include "platform/windows/formregistry.h"
#include "platform/system/programend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

Program *program = nullptr;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void minMeanMax(const char *what, const std::vector<double> &values, const char *unit)
{
    if (values.empty())
        return;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    std::printf("%-44s %8.2f / %8.2f / %8.2f %s (median %.2f, n=%zu)\n", what, *lo, mean, *hi, unit,
                median(values), values.size());
}

} // namespace

int main(int argc, char *argv[])
{
    const int ticks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100;
    display::Plan plan = display::prepare(std::nullopt);
    if (!plan.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(plan.error));
        return 1;
    }
    display::apply(plan);
    QApplication app(argc, argv);
    plan.x11Connection.reset();
    QApplication::setQuitOnLastWindowClosed(false);
    fonts::installSubstitutions();
    programend::setHandler([](int) {});
    // Lives as long as the process: the benchmarks never tear the program down.
    program = new Program;
    FormRegistry &registry = program->registry();
    program->flow().start();
    registry.show(forms::train90);
    auto *w = qobject_cast<ExerciseWindow *>(registry.loaded(forms::train90));
    {
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
    }
    const double dpr = w->windowHandle()->devicePixelRatio();
    const QSize screen = QGuiApplication::primaryScreen()->size() * dpr;

    // Where the problem is on the screen, in device pixels, after each tick.
    auto deviceTop = [w, dpr] { return double(w->controls().lblvalprobleem->mapTo(w, QPoint(0, 0)).y()) * dpr; };
    std::vector<double> tops, intervals;
    std::vector<bool> fresh; // a new problem was drawn at this tick
    QElapsedTimer clock;
    double lastTick = -1;
    int seen = 0;
    QEventLoop loop;
    QObject::connect(w->controls().tmrval, &QTimer::timeout, &loop, [&] {
        // Runs after the window's own handler: the problem has moved.
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (lastTick >= 0)
            intervals.push_back(now - lastTick);
        lastTick = now;
        const double top = deviceTop();
        fresh.push_back(!tops.empty() && top < tops.back());
        tops.push_back(top);
        if (++seen >= ticks)
            loop.quit();
    });
    const double cpuBefore = cpuSeconds();
    clock.start();
    QMetaObject::invokeMethod(w, "cmdStart_Click", Qt::DirectConnection);
    w->controls().Tmrchrono->stop(); // the drill does not end while we watch
    loop.exec();
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    w->controls().tmrval->stop();

    std::vector<double> steps;
    double worstOffLine = 0;
    // A straight, even fall through the first and last position of each uninterrupted run.
    for (std::size_t begin = 0; begin < tops.size();) {
        std::size_t end = begin + 1;
        while (end < tops.size() && !fresh[end])
            ++end;
        for (std::size_t i = begin + 1; i < end; ++i)
            steps.push_back(tops[i] - tops[i - 1]);
        if (end - begin >= 3) {
            const double perTick = (tops[end - 1] - tops[begin]) / double(end - 1 - begin);
            for (std::size_t i = begin; i < end; ++i)
                worstOffLine = std::max(worstOffLine, std::abs(tops[i] - (tops[begin] + perTick * double(i - begin))));
        }
        begin = end;
    }

    // One tick with its repaint, synchronously: the handler moves the problem, then the
    // region it left and the region it entered are painted and flushed to the X server.
    std::vector<double> tickCost;
    for (int i = 0; i < 60; ++i) {
        const QRect before = w->controls().lblvalprobleem->geometry();
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(w, "tmrval_Timer", Qt::DirectConnection);
        w->controls().lblvalprobleem->parentWidget()->repaint(before.united(w->controls().lblvalprobleem->geometry()));
        tickCost.push_back(double(t.nsecsElapsed()) / 1e3);
    }

    std::printf("%-44s %s (screen %dx%d, window %dx%d device pixels)\n", "scale",
                qPrintable(QString::number(dpr * 100) + QLatin1Char('%')), screen.width(), screen.height(),
                qRound(w->width() * dpr), qRound(w->height() * dpr));
    std::printf("%-44s %8.2f device pixels\n", "designed fall per tick at this scale", 20.0 / 15.0 * dpr);
    minMeanMax("fall per tick: min / mean / max", steps, "device px");
    std::printf("%-44s %8.2f device px (%.2f of a scaled pixel)\n", "farthest from a straight, even fall",
                worstOffLine, worstOffLine / dpr);
    minMeanMax("fall-timer interval: min / mean / max", intervals, "ms");
    minMeanMax("one tick with its repaint: min / mean / max", tickCost, "us");
    std::printf("%-44s %8.2f %% of one core over %.1f s\n", "CPU while falling", 100.0 * cpu / wall, wall);
    return 0;
}
