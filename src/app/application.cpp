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
#include "record/folder.h"
#include "record/overview.h"
#include "record/overviewclass.h"
#include "record/recorder.h"

#include <QApplication>
#include <QSettings>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

void print(std::FILE *stream, QString text)
{
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    std::fputs(text.toUtf8().constData(), stream);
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
    const record::ConfigPaths configPaths = record::ConfigPaths::standard();
    // The teacher's overview needs no display and opens no window.
    if (commandLine.action == commandline::CommandLine::Action::Overview) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        const QDate today = QDate::currentDate();
        const record::Period period = commandLine.periodName.isEmpty()
                                          ? record::Period{commandLine.from, commandLine.to}
                                          : record::namedPeriod(commandLine.periodName, today);
        return record::printOverview(commandLine.overviewFolder, commandLine.htmlFile, out, err,
                                     kindCaptionsInMenuOrder(), today, period,
                                     {commandLine.classGroup, commandLine.csvFile, kindExamplesInMenuOrder()});
    }
    if (commandLine.action != commandline::CommandLine::Action::Run
        && commandLine.action != commandline::CommandLine::Action::ShowOverview) {
        print(commandLine.action == commandline::CommandLine::Action::Error ? stderr : stdout, commandLine.text);
        return commandline::exitCode(commandLine);
    }
    display::Plan plan = display::prepare(commandLine.scale);
    if (!plan.ok) {
        print(stderr, plan.error);
        return 1;
    }
    display::apply(plan);

    // One program per person and display: a second start brings the first one forward and ends.
    std::unique_ptr<oneprogram::Guard> onlyOne;
    if (commandLine.action == commandline::CommandLine::Action::Run) {
        const QByteArray display =
            qEnvironmentVariableIsEmpty("DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : qgetenv("DISPLAY");
        onlyOne = std::make_unique<oneprogram::Guard>(oneprogram::Guard::runtimeFolder(), ::getuid(), display);
        if (onlyOne->state() == oneprogram::Guard::State::Second) {
            QCoreApplication app(argc, argv);
            onlyOne->askFirstForward();
            return 0;
        }
    }

    // The teacher's menu entry: the page opens in the browser, or a small window says why not.
    if (commandLine.action == commandline::CommandLine::Action::ShowOverview) {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("rekenregen"));
        QApplication::setDesktopFileName(QStringLiteral("org.example.rekenregen.overzicht"));
        QApplication::setWindowIcon(pictures::icon(QStringLiteral("rekenregen-overzicht.svg")));
        translations::installQtDutch(&app);
        const QDate today = QDate::currentDate();
        const record::Period period = commandLine.periodName.isEmpty()
                                          ? record::Period{commandLine.from, commandLine.to}
                                          : record::namedPeriod(commandLine.periodName, today);
        const record::Accounts accounts = record::systemAccounts();
        // The school's file may name this computer's class.
        const std::unique_ptr<QSettings> school = configPaths.schoolSettings();
        return teacheroverview::show(teacheroverview::plan(
            record::recordFolder(QString(), configPaths), {kindCaptionsInMenuOrder(), kindExamplesInMenuOrder()},
            period, today, record::classGroupFor(commandLine.classGroup, school.get()), accounts));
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
    if (onlyOne)
        onlyOne->listen([&program] { program.flow().comeForward(); });
    program.flow().start();
    return app.exec();
}

} // namespace application
