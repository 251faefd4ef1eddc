// The cost of the drill's handlers, with Google Benchmark, on the offscreen platform:
// drawing a problem for every kind (alone and through its window), one keystroke into the
// answer box (a digit that answers nothing, and the digit that completes a correct answer),
// and one fall tick (the handler alone, and with the repaint it causes).

#include "app/flow.h"
#include "app/program.h"
#include "drill/exercisewindow.h"
#include "kinds/catalogue.h"
#include "platform/widgets/fonts.h"
#include "platform/windows/formregistry.h"
#include "platform/system/programend.h"
#include "platform/system/randomsource.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QMetaObject>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

Program *program = nullptr;

void invoke(QObject *object, const char *slot)
{
    if (!QMetaObject::invokeMethod(object, slot, Qt::DirectConnection))
        qFatal("no handler %s on %s", slot, qPrintable(object->objectName()));
}

// The window of this kind, shown, with a drill running.
ExerciseWindow *drillWindow(const QString &name)
{
    FormRegistry &registry = program->registry();
    const kinds::ExerciseKind *kind = kinds::findByWindow(name);
    if (!kind)
        qFatal("no exercise window %s", qPrintable(name));
    registry.show(kind->window);
    auto *window = qobject_cast<ExerciseWindow *>(registry.loaded(kind->window));
    if (!window)
        qFatal("no exercise window %s", qPrintable(name));
    if (!window->drillRunning())
        invoke(window, "cmdStart_Click");
    // The benchmark drives the handlers itself; the real timers must not interleave.
    window->controls().Tmrchrono->setInterval(24 * 3600 * 1000);
    window->controls().Tmrchrono->start();
    QCoreApplication::processEvents();
    return window;
}

void BM_KindDrawProblem(benchmark::State &state, const kinds::ExerciseKind *kind)
{
    RandomSource &source = RandomSource::shared();
    for (auto _ : state) {
        kinds::Draw draw = kinds::drawProblem(*kind, source);
        benchmark::DoNotOptimize(draw);
    }
}

void BM_WindowDrawProblem(benchmark::State &state, QString name)
{
    ExerciseWindow *window = drillWindow(name);
    for (auto _ : state)
        window->drawProblem();
}

// A digit that completes no answer: the box holds one wrong digit, then is emptied.
void BM_KeystrokeDigit(benchmark::State &state)
{
    ExerciseWindow *window = drillWindow(QStringLiteral("train90"));
    for (auto _ : state) {
        state.PauseTiming();
        window->controls().txtAntwoord->clear();
        const int answer = window->problem().answer;
        const char wrong = answer % 10 == 7 ? '8' : '7';
        state.ResumeTiming();
        // The answers have at least two digits, so one digit never completes one.
        QTest::keyClick(window->controls().txtAntwoord, wrong);
    }
}

// The last digit of the right answer: the answer counts and the next problem is drawn.
void BM_KeystrokeCorrect(benchmark::State &state)
{
    ExerciseWindow *window = drillWindow(QStringLiteral("train90"));
    for (auto _ : state) {
        state.PauseTiming();
        const QString answer = QString::number(window->problem().answer);
        window->controls().txtAntwoord->setText(answer.chopped(1));
        const QChar last = answer.back();
        state.ResumeTiming();
        QTest::keyClick(window->controls().txtAntwoord, last.toLatin1());
    }
}

// A whole answer typed digit by digit, the last one correct; the counter gives the mean
// time per keystroke.
void BM_TypeAnswer(benchmark::State &state)
{
    ExerciseWindow *window = drillWindow(QStringLiteral("train90"));
    qint64 keystrokes = 0;
    for (auto _ : state) {
        const QString answer = QString::number(window->problem().answer);
        QTest::keyClicks(window->controls().txtAntwoord, answer);
        keystrokes += answer.size();
    }
    state.counters["per_keystroke"] = benchmark::Counter(double(keystrokes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ChangeHandler(benchmark::State &state)
{
    ExerciseWindow *window = drillWindow(QStringLiteral("train90"));
    window->controls().txtAntwoord->clear();
    for (auto _ : state)
        invoke(window, "txtAntwoord_Change");
}

// The fall handler alone; now and then the problem reaches the bottom and a new one is drawn.
void BM_FallTick(benchmark::State &state, QString name)
{
    ExerciseWindow *window = drillWindow(name);
    for (auto _ : state)
        invoke(window, "tmrval_Timer");
}

// The fall handler and the repaint of the moved label into the window's backing store.
void BM_FallTickPainted(benchmark::State &state, QString name)
{
    ExerciseWindow *window = drillWindow(name);
    for (auto _ : state) {
        invoke(window, "tmrval_Timer");
        QCoreApplication::processEvents();
    }
}

// The wall-clock labels' tick, which every loaded exercise window runs once a second.
void BM_ClockTick(benchmark::State &state, QString name, bool visible)
{
    ExerciseWindow *window = drillWindow(name);
    if (!visible)
        program->registry().hide(kinds::findByWindow(name)->window);
    for (auto _ : state)
        invoke(window, "Timer1_Timer");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The offscreen platform reports every raise() it cannot do; that is noise here.
    static QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith(QLatin1String("This plugin does not support")))
                previous(type, context, message);
        });
    programend::setHandler([](int) {});
    fonts::installSubstitutions();
    // Lives as long as the process: the benchmarks never tear the program down.
    program = new Program;
    program->flow().start();
    invoke(program->registry().mainWindow(), "aftrek2_Click");
    QCoreApplication::processEvents();

    for (const kinds::ExerciseKind &kind : kinds::catalogue())
        benchmark::RegisterBenchmark(("drawProblem/" + kind.window.name().toStdString()).c_str(), BM_KindDrawProblem, &kind);
    for (const kinds::ExerciseKind &kind : kinds::catalogue())
        benchmark::RegisterBenchmark(("window_drawProblem/" + kind.window.name().toStdString()).c_str(),
                                     BM_WindowDrawProblem, kind.window.name());
    benchmark::RegisterBenchmark("keystroke_digit", BM_KeystrokeDigit);
    benchmark::RegisterBenchmark("keystroke_correct", BM_KeystrokeCorrect);
    benchmark::RegisterBenchmark("type_answer", BM_TypeAnswer);
    benchmark::RegisterBenchmark("txtAntwoord_Change", BM_ChangeHandler);
    for (const char *name : {"train90", "train100"}) {
        benchmark::RegisterBenchmark((std::string("fall_tick/") + name).c_str(), BM_FallTick, QString::fromLatin1(name));
        benchmark::RegisterBenchmark((std::string("fall_tick_painted/") + name).c_str(), BM_FallTickPainted,
                                     QString::fromLatin1(name));
    }

    benchmark::RegisterBenchmark("clock_tick_visible/train80", BM_ClockTick, QStringLiteral("train80"), true);
    benchmark::RegisterBenchmark("clock_tick_hidden/train70", BM_ClockTick, QStringLiteral("train70"), false);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
