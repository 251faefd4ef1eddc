#pragma once

// Helpers shared by the QtTest executables.

#include "app/flow.h"
#include "app/program.h"
#include "drill/exercisewindow.h"
#include "forms/formnames.h"
#include "kinds/catalogue.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/scale.h"
#include "platform/input/clicksequence.h"
#include "platform/windows/formregistry.h"
#include "platform/system/programend.h"
#include "platform/system/randomsource.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyleHints>
#include <QWindow>
#include <QMetaObject>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

// QtTest prints a window's id by its name when a comparison of ids fails.
inline char *toString(const FormId &id)
{
    return QTest::toString(id.name());
}

// A test table holds a window by its name (an id is no type QtTest can store): an id put in
// a row does not compile, instead of failing when the row is made.
QTestData &operator<<(QTestData &data, const FormId &id) = delete;

namespace testsupport {

// Draws the same digits every time: "D + T" (frmde) is then always 5000 + 50.
class SameDraws : public RandomSource
{
public:
    void reseed(double) override {}
    double next() override { return 0.5; }
};

// The program under test, as main() makes it: one at a time, made anew at every start.
inline std::unique_ptr<Program> &programSlot()
{
    static std::unique_ptr<Program> program;
    return program;
}

// Installs the fonts once per process and makes the program's ending observable.
inline void setUpProgram()
{
    static bool done = false;
    QApplication::setQuitOnLastWindowClosed(false);
    if (done)
        return;
    done = true;
    // The offscreen platform reports every raise() it cannot do; that is noise here.
    static QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (message.startsWith(QLatin1String("This plugin does not support")))
                return;
            previous(type, context, message);
        });
    fonts::installSubstitutions();
}

// The program under test; a plain one (no record, the design's pace) when none was started.
inline Program &program()
{
    setUpProgram();
    if (!programSlot())
        programSlot() = std::make_unique<Program>();
    return *programSlot();
}

// Ends the program under test: its windows go, as at the program's end. The next call of
// program() or startProgram() makes a new one.
inline void endProgram()
{
    programSlot().reset();
}

inline FormRegistry &registry()
{
    return program().registry();
}

inline Flow &flow()
{
    return program().flow();
}

// A new program in place of the last one (whose windows go with it), wired as main() wires
// it; it is not started yet.
inline Program &newProgram(record::Recorder *recorder = nullptr, const school::Pace &pace = school::Pace())
{
    setUpProgram();
    programSlot().reset();
    programSlot() = std::make_unique<Program>(recorder, pace);
    return *programSlot();
}

// Starts a new program as main() does: the main window loads and shows the welcome window.
inline void startProgram(record::Recorder *recorder = nullptr, const school::Pace &pace = school::Pace())
{
    newProgram(recorder, pace).flow().start();
}

inline QWidget *form(const forms::FormId &name)
{
    return registry().loaded(name);
}

// The window of this name, for the tests' tables that hold names as text; a name that is no
// window of ours stops the test.
inline const forms::FormId &windowNamed(QStringView name)
{
    for (const forms::FormId *id : {&forms::mainWindow, &forms::welcome, &forms::choice, &forms::farewell,
                                    &forms::additionMenu, &forms::subtractionMenu})
        if (id->name() == name)
            return *id;
    if (const kinds::ExerciseKind *kind = kinds::findByWindow(name))
        return kind->window;
    qFatal("no window named %s", qPrintable(name.toString()));
}

// Windows in the order of their names, so that two lists of them compare as sets.
inline QList<FormId> sortedForms(QList<FormId> ids)
{
    std::sort(ids.begin(), ids.end(), [](const FormId &a, const FormId &b) { return a.name() < b.name(); });
    return ids;
}

// Our windows that are on the screen, in the order of their names.
inline QList<FormId> visibleForms()
{
    QList<FormId> ids;
    for (const FormId &id : registry().loadedNames())
        if (registry().isVisible(id))
            ids << id;
    return sortedForms(ids);
}

// Opens an exercise window as a child does, each step through the flow's own moves: on to the
// choice window, back from an open drill or over to the other menu, the exercise's menu, its
// button.
inline ExerciseWindow *openExercise(const forms::FormId &exercise)
{
    Flow &moves = flow();
    const forms::FormId &menu = kinds::findByWindow(exercise)->settings.menu;
    if (moves.stage() == Flow::Stage::Welcome)
        moves.toChoice();
    if (moves.stage() == Flow::Stage::Drill) {
        auto *open = qobject_cast<ExerciseWindow *>(registry().windowInUse());
        const forms::FormId &openName = kinds::findByWindow(QStringView(open->objectName()))->window;
        moves.backToMenu(openName, open->settings().menu, open->drill().sinceOpening());
    }
    if (moves.stage() == Flow::Stage::Menu && registry().windowInUse() != registry().loaded(menu))
        moves.leaveMenu(menu == forms::additionMenu ? forms::subtractionMenu : forms::additionMenu);
    if (moves.stage() == Flow::Stage::Choice)
        moves.openMenu(Flow::menuFor(Flow::Sum::Plus) == menu ? Flow::Sum::Plus : Flow::Sum::Min);
    moves.openExercise(menu, exercise);
    return qobject_cast<ExerciseWindow *>(registry().loaded(exercise));
}

// Runs a handler slot by its name, as the event it handles would.
inline void invoke(QObject *object, const char *handler)
{
    const bool ok = QMetaObject::invokeMethod(object, handler, Qt::DirectConnection);
    if (!ok)
        qFatal("No handler %s on %s", handler, qPrintable(object->objectName()));
}

// Answers the next modal message box (once it is open) with OK, after running `whileOpen`
// inside its event loop. Returns a holder for the text that the box showed.
struct MessageWatch
{
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool seen = false;
    // Polls until a box opens; delete it to stop waiting for one.
    QPointer<QTimer> poll;
};

inline std::shared_ptr<MessageWatch> answerNextMessageBox(std::function<void()> whileOpen = {})
{
    auto watch = std::make_shared<MessageWatch>();
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, watch, whileOpen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        watch->seen = true;
        watch->text = box->text();
        watch->title = box->windowTitle();
        watch->icon = box->icon();
        watch->buttons = int(box->buttons().size());
        if (whileOpen)
            whileOpen();
        box->accept();
        poll->deleteLater();
    });
    watch->poll = poll;
    poll->start();
    return watch;
}

// The frontmost of our windows at a point of the screen, as the window system finds it.
inline QWidget *windowAt(QPoint global)
{
    const QList<QWidget *> order = registry().stackingOrder();
    for (qsizetype i = order.size() - 1; i >= 0; --i)
        if (order.at(i)->isVisible() && order.at(i)->frameGeometry().contains(global))
            return order.at(i);
    return nullptr;
}

// One click at a point of the screen, `msAfterPrevious` after the previous press of the
// test, handed to Qt as the window system hands it mouse input: Qt itself makes a
// double-click event of a press near enough in time and place, so a widget sees press,
// release, press, double-click, release, press, release... as from a real mouse. The press
// goes to the frontmost of our windows under the point at that moment, its release to the
// same window. Returns false when no window of ours lies there.
inline bool pressAndRelease(QPoint global, int msAfterPrevious)
{
    QTest::lastMouseTimestamp += qMax(1, msAfterPrevious);
    QWidget *target = windowAt(global);
    if (!target)
        return false;
    target->winId();
    QPointer<QWindow> window = target->windowHandle();
    const QPointF local = window->mapFromGlobal(QPointF(global));
    const int pressTime = QTest::lastMouseTimestamp;
    qt_handleMouseEvent(window, local, QPointF(global), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, pressTime);
    if (window)
        qt_handleMouseEvent(window, local, QPointF(global), Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, pressTime + qMin(msAfterPrevious / 2, 20));
    QCoreApplication::processEvents();
    return true;
}

// Longer than any double click, a child's slow one too: the next press starts a click
// sequence of its own.
inline int afterAnyDoubleClick()
{
    return int(ClickSequence::platformLimits().intervalMs) + 1000;
}

// A child clicking `presses` times at one point, each press `gapMs` after the one before.
// `afterRelease` runs after each click with its number, and stops the sequence by
// returning false.
inline void clickSequence(QPoint global, int presses, int gapMs, const std::function<bool(int)> &afterRelease = {})
{
    for (int press = 1; press <= presses; ++press) {
        if (!pressAndRelease(global, press == 1 ? afterAnyDoubleClick() : gapMs))
            return;
        if (afterRelease && !afterRelease(press))
            return;
    }
}

// The id under which the program under test made this window, if it made it.
inline std::optional<FormId> idOf(const QWidget *window)
{
    for (const FormId &name : registry().loadedNames())
        if (registry().loaded(name) == window)
            return name;
    return std::nullopt;
}

// Where a window laid out again at the present scale differs from the same window made anew
// at it: its size, or a control's place or font. Empty when they agree. The falling problem
// and whatever the drill moved between parents are the drill's, not the layout's. The window
// made anew is measured once per name and scale.
inline QString layoutDifference(QWidget *window)
{
    struct Control
    {
        QString parent;
        QRect geometry;
        QFont font;
    };
    struct Layout
    {
        QSize size;
        QList<QPair<QString, Control>> controls;
    };
    static QHash<QString, Layout> measured;
    const QString key = window->objectName() + QLatin1Char('@') + QString::number(scale::factor());
    if (!measured.contains(key)) {
        const std::optional<FormId> id = idOf(window);
        if (!id)
            return QStringLiteral("not a window of the program under test");
        Program fresh;
        QWidget *made = fresh.registry().form(*id);
        auto gone = qScopeGuard([&fresh] { fresh.registry().deleteWindows(); });
        if (!made)
            return QStringLiteral("no fresh window");
        Layout layout{made->size(), {}};
        for (QWidget *control : made->findChildren<QWidget *>()) {
            const QString name = control->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == QLatin1String("lblvalprobleem"))
                continue;
            layout.controls.append({name, {control->parentWidget()->objectName(), control->geometry(), control->font()}});
        }
        measured.insert(key, layout);
    }
    const Layout &anew = measured[key];
    const auto describe = [](const QString &what, const auto &live, const auto &fresh) {
        QString text;
        QDebug(&text) << what << live << "instead of" << fresh;
        return text;
    };
    if (window->size() != anew.size)
        return describe(window->objectName(), window->size(), anew.size);
    for (const auto &[name, control] : anew.controls) {
        QWidget *live = window->findChild<QWidget *>(name);
        if (!live || !live->parentWidget() || live->parentWidget()->objectName() != control.parent)
            continue;
        if (live->geometry() != control.geometry)
            return describe(name, live->geometry(), control.geometry);
        if (live->font().pixelSize() != control.font.pixelSize()
            || qAbs(live->font().pointSizeF() - control.font.pointSizeF()) > 1e-6)
            return describe(name, live->font(), control.font);
    }
    return {};
}

} // namespace testsupport
