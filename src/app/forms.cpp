/*
 * Registers with the FormRegistry singleton a factory for each window of the program, by name: the
 * main, welcome, choice and farewell windows, one per menu table and one per exercise kind in the
 * catalogue. registerFormsFor first makes the recorder from the command line and the paths, lets
 * drillpace::choose settle the pace from the options, the school's file and the current account,
 * prints its messages, and then registers. The menu and exercise factories wire each new window's
 * signals to the Flow::instance() singleton. Exercise factories keep the recorder as a raw
 * pointer, so the returned recorder must outlive every exercise window made.
 */
#include "app/forms.h"

#include "app/commandline.h"
#include "app/drillpace.h"

#include "app/choicewindow.h"
#include "app/farewellwindow.h"
#include "app/flow.h"
#include "app/mainwindow.h"
#include "app/welcomewindow.h"
#include "drill/exercisewindow.h"
#include "forms/formnames.h"
#include "kinds/catalogue.h"
#include "menus/menutables.h"
#include "menus/menuwindow.h"
#include "platform/windows/formregistry.h"
#include "record/folder.h"
#include "record/recorder.h"

#include <QFileInfo>
#include <QSettings>

#include <cstdio>

std::unique_ptr<record::Recorder> registerFormsFor(const commandline::CommandLine &commandLine,
                                                   const record::ConfigPaths &paths)
{
    // Null when neither the option nor the settings name a folder; the factories then skip the
    // record.
    std::unique_ptr<record::Recorder> recorder = record::Recorder::fromOption(commandLine.recordFolder, paths);
    // Only the school's own file gives extra time: never the user's, nor XDG_CONFIG_DIRS.
    std::unique_ptr<QSettings> school;
    // A QSettings is made only for an existing regular file; otherwise choose gets a null pointer
    // and gives no extra time.
    if (QFileInfo(paths.schoolFile()).isFile())
        school = std::make_unique<QSettings>(paths.schoolFile(), QSettings::IniFormat);
    const drillpace::Choice pace = drillpace::choose(commandLine.paceSeconds, commandLine.paceFallPercent,
                                                     school.get(), drillpace::currentAccount());
    // One line per message on stderr, in the local 8-bit encoding.
    for (const QString &message : pace.messages)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // Only a non-owning pointer goes in; ownership returns to the caller below.
    registerForms(recorder.get(), pace.pace);
    return recorder;
}

void registerForms(record::Recorder *recorder, const record::Pace &pace)
{
    FormRegistry &registry = FormRegistry::instance();
    registry.registerMainForm(forms::mainWindow, [] { return new MainWindow; });
    registry.registerForm(forms::welcome, [] { return new WelcomeWindow; });
    registry.registerForm(forms::choice, [] { return new ChoiceWindow; });
    registry.registerForm(forms::farewell, [] { return new FarewellWindow; });
    for (const menus::MenuTable &menu : menus::menuTables()) {
        const QString name = menu.name;
        // The name is copied into the factory because the loop's copy is gone by the time a window
        // is made.
        registry.registerForm(name, [name] {
            MenuWindow *menu = MenuWindow::create(name);
            // When create yields null, the factory returns null and no signals are connected.
            if (menu) {
                // Each connection has the menu as its context, so it ends when the menu is
                // destroyed.
                QObject::connect(menu, &MenuWindow::exerciseChosen, menu,
                                 [name](const QString &exercise) { Flow::instance().openExercise(name, exercise); });
                QObject::connect(menu, &MenuWindow::exitChosen, menu, [name] { Flow::instance().leaveMenu(name); });
                QObject::connect(menu, &MenuWindow::inFront, menu, [] { Flow::instance().menuInFront(); });
            }
            return menu;
        });
    }
    for (const kinds::ExerciseKind &kind : kinds::catalogue()) {
        const QString name = kind.window;
        // An exercise window wears the caption of the menu button that opens it, trimmed.
        const QString title = kind.button.caption.trimmed();
        // The pace is captured by value, so every window made later uses the pace settled at
        // registration.
        registry.registerForm(name, [name, title, recorder, pace] {
            ExerciseWindow *window = ExerciseWindow::create(name, title);
            if (!window)
                return window;
            // The seconds are narrowed to qint16 for the window.
            window->setPace(qint16(pace.seconds), pace.fallPercent);
            window->setCounter(&Flow::instance().count());
            QObject::connect(window, &ExerciseWindow::stopped, window, [window](qint16 total) {
                // The window's object name and its settings' menu tell the flow which menu to
                // return to.
                Flow::instance().backToMenu(window->objectName(), window->settings().menu, total);
            });
            // With the recorder as context, the connection also ends if the recorder is destroyed
            // first.
            if (recorder)
                QObject::connect(window, &ExerciseWindow::drillFinished, recorder, &record::Recorder::drillFinished);
            return window;
        });
    }
}
