/*
 * Builds a Program that owns its own FormRegistry and a Flow bound to it, and registers a factory
 * for every window that wires that window's signals to this flow rather than to any singleton.
 * settingsFor works out a run's recorder and drill pace from the command line and the
 * configuration. When a recorder is given, each finished drill's outcomes are filtered through
 * missesOf into the problems that fell or went wrong before they reach the recorder. Every factory
 * refers to the members of its Program, so windows must not be made after the Program is gone.
 */
#include "app/program.h"

#include "app/choicewindow.h"
#include "app/commandline.h"
#include "app/drillpace.h"
#include "app/farewellwindow.h"
#include "app/mainwindow.h"
#include "app/welcomewindow.h"
#include "drill/exercisewindow.h"
#include "forms/formnames.h"
#include "kinds/catalogue.h"
#include "menus/menutables.h"
#include "menus/menuwindow.h"
#include "school/folder.h"
#include "record/recorder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>
#include <optional>

namespace {

// The record's name for what became of a problem; none for a right answer, which the line
// only counts.
std::optional<record::Miss> missOf(ProblemOutcome::Fate fate)
{
    // Each Fate has its own case; Right, and any value outside the enum, fall through to no miss.
    switch (fate) {
    case ProblemOutcome::Right: break;
    case ProblemOutcome::FellEmpty: return record::Miss::FellEmpty;
    case ProblemOutcome::FellTyping: return record::Miss::FellTyping;
    case ProblemOutcome::FellWrong: return record::Miss::FellWrong;
    case ProblemOutcome::Undone: return record::Miss::Undone;
    }
    return std::nullopt;
}

// What the record keeps of a drill: the problems that fell or went wrong, with what was typed.
QList<record::MissedSum> missesOf(const QList<ProblemOutcome> &outcomes)
{
    QList<record::MissedSum> misses;
    for (const ProblemOutcome &outcome : outcomes) {
        const std::optional<record::Miss> miss = missOf(outcome.fate);
        if (!miss)
            continue;
        // A right answer adds nothing. For example, 8000 - 3050 answered wrongly gives FellWrong,
        // 8000, 3050, true (it subtracts) and the typed text as the record writes it. For
        // FellEmpty the typed text is an empty string and is not passed to typedForRecord.
        misses << record::MissedSum{*miss, outcome.problem.first, outcome.problem.second,
                                    outcome.problem.operation == kinds::Operation::Subtraction,
                                    *miss == record::Miss::FellEmpty ? QString() : record::typedForRecord(outcome.typed)};
    }
    return misses;
}

} // namespace

RunSettings settingsFor(const commandline::CommandLine &commandLine, const school::ConfigPaths &paths)
{
    RunSettings settings;
    settings.recorder = record::Recorder::fromOption(commandLine.recordFolder, paths);
    // A null settings object passes through get() as a null pointer, which choose takes as no
    // school file.
    const std::unique_ptr<QSettings> school = paths.schoolPaceSettings();
    const drillpace::Choice pace = drillpace::choose(commandLine.paceSeconds, commandLine.paceFallPercent,
                                                     school.get(), drillpace::currentAccount());
    for (const QString &message : pace.messages)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // The default pace in RunSettings is replaced by the one choose settled on.
    settings.pace = pace.pace;
    return settings;
}

Program::Program(record::Recorder *recorder, const school::Pace &pace)
{
    // The factories capture these references, which stay valid for as long as this Program lives.
    FormRegistry &registry = m_registry;
    // m_flow is declared after m_registry, so the registry already exists when the flow is built
    // with it.
    Flow &flow = m_flow;
    registry.registerMainForm(forms::mainWindow, [&flow] {
        auto *window = new MainWindow;
        // The window learns the stage when it is made and then follows stageChanged, so keys act
        // as the start only while the stage is Welcome.
        window->setAtStart(flow.stage() == Flow::Stage::Welcome);
        QObject::connect(&flow, &Flow::stageChanged, window,
                         [window](Flow::Stage stage) { window->setAtStart(stage == Flow::Stage::Welcome); });
        QObject::connect(window, &MainWindow::basisChosen, &flow, &Flow::toChoice);
        QObject::connect(window, &MainWindow::welcomeAsked, &flow, &Flow::activateWelcome);
        QObject::connect(window, &MainWindow::closed, &flow, &Flow::closeMainWindow);
        return window;
    });
    registry.registerForm(forms::welcome, [&flow] {
        auto *window = new WelcomeWindow;
        QObject::connect(window, &WelcomeWindow::goOn, &flow, &Flow::toChoice);
        return window;
    });
    registry.registerForm(forms::choice, [&flow] {
        auto *window = new ChoiceWindow;
        // The choice window shows the flow's own count through a pointer to it.
        window->setCounter(&flow.count());
        QObject::connect(window, &ChoiceWindow::plusChosen, &flow, [&flow] { flow.openMenu(Flow::Sum::Plus); });
        QObject::connect(window, &ChoiceWindow::minChosen, &flow, [&flow] { flow.openMenu(Flow::Sum::Min); });
        QObject::connect(window, &ChoiceWindow::exitChosen, &flow, &Flow::toFarewell);
        return window;
    });
    registry.registerForm(forms::farewell, [&flow] {
        auto *window = new FarewellWindow;
        QObject::connect(window, &FarewellWindow::finished, &flow, &Flow::farewellDone);
        return window;
    });
    for (const menus::MenuTable &table : menus::menuTables()) {
        const forms::FormId name = table.name;
        registry.registerForm(name, [name, &flow] {
            MenuWindow *menu = MenuWindow::create(name);
            if (menu) {
                QObject::connect(menu, &MenuWindow::exerciseChosen, &flow,
                                 [name, &flow](const forms::FormId &exercise) { flow.openExercise(name, exercise); });
                QObject::connect(menu, &MenuWindow::exitChosen, &flow, [name, &flow] { flow.leaveMenu(name); });
                QObject::connect(menu, &MenuWindow::inFront, &flow, &Flow::menuInFront);
            }
            return menu;
        });
    }
    for (const kinds::ExerciseKind &kind : kinds::catalogue()) {
        const forms::FormId name = kind.window;
        // An exercise window wears the caption of the menu button that opens it, trimmed.
        const QString title = kind.button.caption.trimmed();
        // The recorder is a raw pointer and the pace a copy; the recorder must outlive the
        // exercise windows.
        registry.registerForm(name, [name, title, recorder, pace, &flow] {
            ExerciseWindow *window = ExerciseWindow::create(name, title);
            if (!window)
                return window;
            window->setPace(qint16(pace.seconds), pace.fallPercent);
            // The registered name goes back to the flow, not the window's object name.
            QObject::connect(window, &ExerciseWindow::stopped, &flow, [window, name, &flow](qint16 answers) {
                flow.backToMenu(name, window->settings().menu, answers);
            });
            if (recorder)
                QObject::connect(window, &ExerciseWindow::drillFinished, recorder,
                                 [window, recorder](const QString &caption, int correct, const QString &rating,
                                                    int seconds, int fallPercent) {
                                     recorder->drillFinished(caption, correct, rating, seconds, fallPercent,
                                                             missesOf(window->drill().outcomes()));
                                 });
            return window;
        });
    }
}

// Members are destroyed in reverse order, the flow before the registry, so the windows are deleted
// here, while the flow still exists.
Program::~Program()
{
    // The windows go before the flow that their signals reach; without the application
    // object (a program that outlived it) they can only be left to the process's end.
    if (QCoreApplication::instance())
        m_registry.deleteWindows();
}
