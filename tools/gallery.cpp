// Renders every window of the program in its main states to PNG files, for the README and
// for looking at the program the way a child and a teacher see it.

#include "app/flow.h"
#include "app/program.h"
#include "drill/exercisewindow.h"
#include "forms/formnames.h"
#include "kinds/catalogue.h"
#include "platform/widgets/controls.h"
#include "platform/system/display.h"
#include "platform/widgets/fonts.h"
#include "platform/windows/formregistry.h"
#include "platform/windows/screenscale.h"
#include "platform/system/programend.h"
#include "platform/system/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

Program *program = nullptr;

QString outputDir;

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(40);
    }
}

void save(QWidget *window, const QString &name)
{
    // For pictures to compare pixel by pixel (REKENREGEN_GALLERY_STILL, with the wall clock
    // stopped), the window's timers must not move anything while it settles.
    if (qEnvironmentVariableIsSet("REKENREGEN_GALLERY_STILL")) {
        for (QTimer *timer : window->findChildren<QTimer *>())
            timer->stop();
    }
    settle();
    const QString file = QDir(outputDir).filePath(name + QStringLiteral(".png"));
    window->grab().save(file);
    qInfo("%s", qPrintable(file));
}

// Whether the screen shows something drawn inside these windows: a window not painted yet
// is one colour (black on a bare X server).
bool painted(const QPixmap &screen, const QList<QWidget *> &windows)
{
    const QImage image = screen.toImage();
    const qreal ratio = screen.devicePixelRatio();
    for (const QWidget *window : windows) {
        const QRect area = window->geometry();
        const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
        const QRgb first = image.pixel(pixels.center());
        bool varied = false;
        for (int y = pixels.top(); y < pixels.bottom() && !varied; y += 7)
            for (int x = pixels.left(); x < pixels.right() && !varied; x += 7)
                varied = image.valid(x, y) && image.pixel(x, y) != first;
        if (!varied)
            return false;
    }
    return true;
}

// The screen as the child sees it, once every one of these windows is drawn on it.
void saveScreen(const QString &name, const QList<QWidget *> &windows)
{
    settle();
    QPixmap screen;
    const bool shown = QTest::qWaitFor([&] {
        screen = QGuiApplication::primaryScreen()->grabWindow(0);
        return painted(screen, windows);
    }, 10000);
    if (!shown)
        qWarning("the screen did not show the windows");
    const QString file = QDir(outputDir).filePath(name + QStringLiteral(".png"));
    screen.save(file);
    qInfo("%s", qPrintable(file));
}

void invoke(QObject *object, const char *slot)
{
    QMetaObject::invokeMethod(object, slot, Qt::DirectConnection);
}

void hover(QWidget *widget)
{
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QWidget *show(const forms::FormId &name)
{
    // A menu or a drill is shown as the program shows it: as the window in use.
    if (kinds::findByWindow(name) || name == forms::additionMenu || name == forms::subtractionMenu)
        program->registry().setWindowInUse(name);
    program->registry().show(name);
    return program->registry().loaded(name);
}

} // namespace

int main(int argc, char *argv[])
{
    // Scaled to the screen as the program is.
    display::Plan plan = display::prepare(std::nullopt);
    if (!plan.ok) {
        qCritical("%s", qPrintable(plan.error));
        return 1;
    }
    display::apply(plan);
    QApplication app(argc, argv);
    plan.x11Connection.reset();
    translations::installQtDutch(&app);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setCursorFlashTime(0);
    fonts::installSubstitutions();
    screenscale::setAtStart(plan);
    outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(outputDir);
    programend::setHandler([](int) {});

    Program theProgram;
    program = &theProgram;
    FormRegistry &registry = program->registry();
    program->flow().start();
    // At start the welcome window ends up active, in front of the main window; the window
    // manager may hand the focus back and forth first. Picture the screen once that has
    // settled, so that the welcome button shows its focus frame on every run.
    QWidget *main = registry.loaded(forms::mainWindow);
    QWidget *welcome = registry.loaded(forms::welcome);
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == welcome && registry.activeForm() == welcome; },
                         10000))
        qWarning("the welcome window did not become the active window at start");
    saveScreen(QStringLiteral("main-welcome"), {main, welcome});
    save(welcome, QStringLiteral("welcome"));

    invoke(registry.loaded(forms::mainWindow), "aftrek2_Click");
    QWidget *choice = registry.loaded(forms::choice);
    save(choice, QStringLiteral("choice"));

    for (const forms::FormId *menuName : {&forms::additionMenu, &forms::subtractionMenu}) {
        QWidget *menu = show(*menuName);
        if (!menu)
            continue;
        if (auto *button = menu->findChild<QAbstractButton *>(QStringLiteral("Cmd90")))
            hover(button);
        save(menu, menuName->name());
        registry.hide(*menuName);
    }

    auto *exercise = qobject_cast<ExerciseWindow *>(show(forms::train90));
    save(exercise, QStringLiteral("exercise-fresh"));
    hover(exercise->controls().cmdStart);
    invoke(exercise, "cmdStart_Click");
    for (int i = 0; i < 70; ++i)
        invoke(exercise, "tmrval_Timer");
    for (int i = 0; i < 23; ++i)
        invoke(exercise, "Tmrchrono_Timer");
    invoke(exercise, "Timer1_Timer");
    exercise->drill().setCorrect(9);
    exercise->controls().Lbltotaal->setText(QStringLiteral("9"));
    QTest::keyClicks(exercise->controls().txtAntwoord, QStringLiteral("93"));
    save(exercise, QStringLiteral("exercise-running"));

    const struct { int count; const char *name; } endings[] = {
        {3, "exercise-ended-red"}, {8, "exercise-ended-yellow"}, {14, "exercise-ended-blue"}, {22, "exercise-ended-green"}};
    for (const auto &ending : endings) {
        invoke(exercise, "cmdStart_Click");
        exercise->drill().setCorrect(qint16(ending.count));
        for (int i = 0; i < 61; ++i)
            invoke(exercise, "Tmrchrono_Timer");
        save(exercise, QString::fromLatin1(ending.name));
    }
    auto *subtraction = qobject_cast<ExerciseWindow *>(show(forms::mintrain100));
    invoke(subtraction, "cmdStart_Click");
    for (int i = 0; i < 40; ++i)
        invoke(subtraction, "tmrval_Timer");
    save(subtraction, QStringLiteral("exercise-subtraction-running"));
    registry.hide(forms::mintrain100);
    registry.hide(forms::train90);

    show(forms::choice);
    if (auto *exit = choice->findChild<QAbstractButton *>(QStringLiteral("Command1")))
        exit->click();
    if (QWidget *farewell = registry.loaded(forms::farewell)) {
        for (int i = 0; i < 60; ++i)
            invoke(farewell, "Timer1_Timer");
        save(farewell, QStringLiteral("farewell"));
    }
    return 0;
}
