#include "app/forms.h"
#include "platform/fonts.h"
#include "platform/formregistry.h"
#include "platform/picture.h"
#include "record/recorder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rekenregen"));
    QApplication::setWindowIcon(pictures::icon(QStringLiteral("rekenregen.svg")));
    // The program ends through its farewell window or by closing the main window, never
    // because a window was hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    fonts::installSubstitutions();

    // The teacher's record, when a folder is configured; otherwise nothing is written anywhere.
    // The value of the option --verslag goes here once the command line has it.
    const std::unique_ptr<record::Recorder> recorder = record::Recorder::fromOption(QString());
    registerForms(recorder.get());
    FormRegistry::instance().show(QStringLiteral("MDIForm2"));
    return app.exec();
}
