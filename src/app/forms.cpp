#include "app/forms.h"

#include "app/choicewindow.h"
#include "app/farewellwindow.h"
#include "app/mainwindow.h"
#include "app/welcomewindow.h"
#include "drill/exercisewindow.h"
#include "kinds/catalogue.h"
#include "menus/menuwindow.h"
#include "platform/formregistry.h"
#include "record/recorder.h"

void registerForms(record::Recorder *recorder)
{
    FormRegistry &registry = FormRegistry::instance();
    registry.registerMainForm(QStringLiteral("MDIForm2"), [] { return new MainWindow; });
    registry.registerForm(QStringLiteral("frmrozazoda1"), [] { return new WelcomeWindow; });
    registry.registerForm(QStringLiteral("frmSplash"), [] { return new ChoiceWindow; });
    registry.registerForm(QStringLiteral("frminfo"), [] { return new FarewellWindow; });
    for (const QString &menu : {QStringLiteral("frmbasis"), QStringLiteral("frmbasis2")})
        registry.registerForm(menu, [menu] { return MenuWindow::create(menu); });
    for (const kinds::ExerciseKind &kind : kinds::catalogue()) {
        const QString name = kind.window;
        registry.registerForm(name, [name, recorder] {
            ExerciseWindow *window = ExerciseWindow::create(name);
            if (window && recorder)
                QObject::connect(window, &ExerciseWindow::drillFinished, recorder, &record::Recorder::drillFinished);
            return window;
        });
    }
}
