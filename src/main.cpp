#include "app/forms.h"
#include "platform/fonts.h"
#include "platform/formregistry.h"
#include "platform/picture.h"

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

    registerForms();
    FormRegistry::instance().show(QStringLiteral("MDIForm2"));
    return app.exec();
}
