#include "app/application.h"

#include "app/commandline.h"
#include "app/kindorder.h"
#include "app/program.h"
#include "app/teacheroverview.h"
#include "platform/system/display.h"
#include "platform/system/oneprogram.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/picture.h"
#include "platform/windows/screenscale.h"
#include "platform/system/termination.h"
#include "platform/system/translations.h"
#include "school/folder.h"
#include "overview/overview.h"
#include "overview/overviewclass.h"
#include "record/recorder.h"

#include <QApplication>
#include <QSettings>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

using Action = commandline::CommandLine::Action;

void print(std::FILE *stream, QString text)
{
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    std::fputs(text.toUtf8().constData(), stream);
}

// The days the teacher's overview counts: a period by name, counted back from today, or the
// days between --van and --tot.
overview::Period periodOf(const commandline::CommandLine &commandLine, const QDate &today)
{
    return commandLine.periodName.isEmpty() ? overview::Period{commandLine.from, commandLine.to}
                                            : overview::namedPeriod(commandLine.periodName, today);
}

// The teacher's overview on the terminal: it needs no display and opens no window.
int overviewProgram(int argc, char *argv[], const commandline::CommandLine &commandLine,
                    const school::ConfigPaths &configPaths, const QDate &today, const overview::Period &period)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The school's own file tells who plays with extra time, as the drill program reads it.
    const std::unique_ptr<QSettings> pace = configPaths.schoolPaceSettings();
    return overview::printOverview(commandLine.overviewFolder, commandLine.htmlFile, out, err, kindCaptionsInMenuOrder(),
                                   today, period,
                                   {commandLine.classGroup, commandLine.csvFile, kindExamplesInMenuOrder(), nullptr,
                                    school::extraTimeGivenBy(pace.get())});
}

// The teacher's menu entry: the page opens in the browser, or a small window says why not.
int overviewWindowProgram(int argc, char *argv[], const commandline::CommandLine &commandLine,
                          const school::ConfigPaths &configPaths, const QDate &today, const overview::Period &period)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rekenregen"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.rekenregen.overzicht"));
    QApplication::setWindowIcon(pictures::icon(QStringLiteral("rekenregen-overzicht.svg")));
    translations::installQtDutch(&app);
    const school::Accounts accounts = school::systemAccounts();
    // The school's configuration may name this computer's class; its own file tells who
    // plays with extra time, as the drill program reads it.
    const std::unique_ptr<QSettings> school = configPaths.schoolSettings();
    const std::unique_ptr<QSettings> pace = configPaths.schoolPaceSettings();
    return teacheroverview::show(teacheroverview::plan(
        school::recordFolder(QString(), configPaths), {kindCaptionsInMenuOrder(), kindExamplesInMenuOrder()}, period,
        today, school::classGroupFor(commandLine.classGroup, school.get()), accounts,
        school::extraTimeGivenBy(pace.get())));
}

// The child's program: one per person and display, so a second start brings the first one
// forward and ends; otherwise the windows, from the welcome window to the farewell window.
int drillProgram(int argc, char *argv[], const commandline::CommandLine &commandLine,
                 const school::ConfigPaths &configPaths, display::Plan &plan)
{
    const QByteArray display =
        qEnvironmentVariableIsEmpty("DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : qgetenv("DISPLAY");
    oneprogram::Guard onlyOne(oneprogram::Guard::runtimeFolder(), ::getuid(), display);
    if (onlyOne.state() == oneprogram::Guard::State::Second) {
        const oneprogram::Outcome asked = onlyOne.askFirstForward();
        if (!asked)
            print(stderr, asked.why);
        return asked ? 0 : 1;
    }

    QApplication app(argc, argv);
    plan.x11Connection.reset();
    QApplication::setApplicationName(QStringLiteral("rekenregen"));
    QApplication::setApplicationVersion(QStringLiteral(REKENREGEN_VERSION));
    QApplication::setWindowIcon(pictures::icon(QStringLiteral("rekenregen.svg")));
    translations::installQtDutch(&app);
    // The program ends through its farewell window or by closing the main window, never
    // because a window was hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    fonts::installSubstitutions();
    // The windows' own scale, beyond the ratio Qt draws at, before the first window is made.
    screenscale::setAtStart(plan);

    // The teacher's record, when a folder is configured; otherwise nothing is written anywhere.
    // Made after the application object, so it goes before it.
    const RunSettings settings = settingsFor(commandLine, configPaths);
    // The windows and the flow between them; they go before the recorder.
    Program program(settings.recorder.get(), settings.pace);
    // A logout or shutdown ends the program as closing it does: the record hands over what it
    // can before the recorder goes.
    termination::quitOnSignals(&app);
    if (onlyOne.state() == oneprogram::Guard::State::First) {
        // Without the socket the program still runs; only a second start cannot reach it.
        const oneprogram::Outcome listening = onlyOne.listen([&program] { program.flow().comeForward(); });
        if (!listening)
            print(stderr, listening.why);
    }
    program.flow().start();
    return app.exec();
}

} // namespace

namespace application {

int run(int argc, char *argv[])
{
    // The command line and the display are settled before Qt starts: --help and --version
    // need no display, and Qt reads its platform and scale factor when the application
    // object is made.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const commandline::CommandLine commandLine = commandline::parse(arguments);
    // The school's configuration where the program keeps it; only tests look elsewhere.
    const school::ConfigPaths configPaths = school::ConfigPaths::standard();
    const QDate today = QDate::currentDate();
    const overview::Period period = periodOf(commandLine, today);
    if (commandLine.action == Action::Overview)
        return overviewProgram(argc, argv, commandLine, configPaths, today, period);
    if (commandLine.action != Action::Run && commandLine.action != Action::ShowOverview) {
        print(commandLine.action == Action::Error ? stderr : stdout, commandLine.text);
        return commandline::exitCode(commandLine);
    }
    display::Plan plan = display::prepare(commandLine.scale);
    if (!plan.ok) {
        print(stderr, plan.error);
        return 1;
    }
    display::apply(plan);
    if (commandLine.action == Action::ShowOverview)
        return overviewWindowProgram(argc, argv, commandLine, configPaths, today, period);
    return drillProgram(argc, argv, commandLine, configPaths, plan);
}

} // namespace application
