// A seeded monkey: random sequences of what a child can do anywhere in the program, with the
// invariants that must hold after every single action. A failure prints its seed; replay it
// with REKENREGEN_MONKEY_SEED=<seed>. REKENREGEN_MONKEY_ACTIONS sets the number of actions.
//
// Real timers are held back (restarted with a very long interval, which keeps them active)
// so that a seed replays exactly; the monkey ticks the active ones itself.

#include "testsupport.h"

#include "drill/exercisecounter.h"
#include "drill/exercisewindow.h"
#include "kinds/catalogue.h"
#include "platform/windows/centre.h"
#include "platform/widgets/controls.h"
#include "platform/windows/formwindow.h"
#include "platform/input/keyboard.h"
#include "platform/system/display.h"
#include "platform/system/programend.h"
#include "platform/system/randomsource.h"
#include "platform/windows/screenscale.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleHints>
#include <qpa/qwindowsysteminterface.h>

#include <random>

namespace {

constexpr int heldInterval = 3600000;

// The windows' names, as their object names carry them.
const QString &mainName = forms::mainWindow.name();
const QString &welcomeName = forms::welcome.name();
const QString &choiceName = forms::choice.name();
const QString &farewellName = forms::farewell.name();

FormRegistry &registry()
{
    return testsupport::registry();
}

bool isMenu(const QString &name)
{
    return name == forms::additionMenu.name() || name == forms::subtractionMenu.name();
}

// What each stage of the flow shows beside the main window: these windows, the window in use
// (a menu or a drill) when there is one, the main window usable or resting, and the farewell
// window, which goes on counting down beside the choice window after "&Basis".
enum class Farewell { Never, May, Must };
struct StageShows
{
    Flow::Stage stage;
    QStringList windows;
    bool windowInUse;
    bool mainEnabled;
    Farewell farewell;
    // What else holds for the window in use; empty when all is well.
    std::function<QString(QWidget *inUse)> inUse;
};

QString aMenuInUse(QWidget *inUse)
{
    if (!isMenu(inUse->objectName()) || !inUse->isEnabled())
        return QStringLiteral("a menu stage with %1 in use, %2").arg(inUse->objectName(),
                                                                     inUse->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    return {};
}

QString aDrillInUse(QWidget *inUse)
{
    auto *drill = qobject_cast<ExerciseWindow *>(inUse);
    if (!drill)
        return QStringLiteral("a drill stage with %1 in use").arg(inUse->objectName());
    const QWidget *menu = registry().loaded(drill->settings().menu);
    if (menu && (menu->isVisible() || menu->isEnabled()))
        return QStringLiteral("the drill %1 beside its menu, %2").arg(inUse->objectName(),
                                                                      menu->isVisible() ? QStringLiteral("shown") : QStringLiteral("enabled"));
    return {};
}

const StageShows stageShows[] = {
    {Flow::Stage::Welcome, {welcomeName}, false, true, Farewell::Never, {}},
    {Flow::Stage::Choice, {choiceName}, false, true, Farewell::May, {}},
    {Flow::Stage::Menu, {choiceName}, true, false, Farewell::May, aMenuInUse},
    {Flow::Stage::Drill, {choiceName}, true, false, Farewell::May, aDrillInUse},
    {Flow::Stage::Farewell, {}, false, true, Farewell::Must, {}},
};

const StageShows *showsOf(Flow::Stage stage)
{
    for (const StageShows &shows : stageShows)
        if (shows.stage == stage)
            return &shows;
    return nullptr;
}

// Digits only, with the value the answer check must compare.
bool digitsOnly(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

bool sameNumber(const QString &digits, qint16 answer)
{
    QString stripped = digits;
    while (stripped.size() > 1 && stripped.startsWith(u'0'))
        stripped.remove(0, 1);
    return stripped == QString::number(answer);
}

// One key as the keyboard sends it; QTest's key tables know ASCII only.
void typeKey(QWidget *target, QChar c)
{
    const int key = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// A digit as a Belgian keyboard sends it from the digit row without Shift: the key's native
// code and the symbol of its unshifted level.
void typeAzertyDigit(QWidget *target, const keyboard::Keymap &be, QChar digit)
{
    const quint32 code = digit == u'0' ? 19 : 9 + quint32(digit.digitValue());
    const QString symbol = be.levels(code, 0).plain;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, code, 0, 0, symbol);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, code, 0, 0, symbol);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}


// The problems of the drills, drawn from the monkey's seed: reseeding from the clock is
// ignored.
class SeededSource : public RandomSource
{
public:
    explicit SeededSource(quint64 seed) : m_random(seed ^ 0x5EEDull) {}
    void reseed(double) override {}
    double next() override { return double(m_random() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 m_random;
};

struct Tally
{
    qint64 actions = 0;
    qint64 clicks = 0;
    qint64 hovers = 0;
    qint64 keystrokes = 0;
    qint64 pastes = 0;
    qint64 ticks = 0;
    qint64 activations = 0;
    qint64 closes = 0;
    qint64 clickSequences = 0;
    qint64 sequencePresses = 0;
    qint64 screenChanges = 0;
    qint64 secondStarts = 0;
    qint64 drags = 0;
    qint64 menuItems = 0;
    qint64 messages = 0;
    qint64 answersCounted = 0;
    qint64 drillsStarted = 0;
    qint64 programEnds = 0;

    bool operator==(const Tally &) const = default;
};

class Monkey : public QObject
{
public:
    explicit Monkey(quint64 seed) : m_random(seed), m_problems(seed), m_belgian(keyboard::Keymap::fromNames(QStringLiteral("be")))
    {
        keyboard::setKeymapForTesting(m_belgian);
        qApp->installEventFilter(this);
        programend::setHandler([this](int code) {
            m_ended = true;
            m_exitCode = code;
        });
        restart();
    }

    ~Monkey() override
    {
        programend::setHandler({});
        keyboard::setKeymapForTesting(nullptr);
        qApp->removeEventFilter(this);
    }

    const Tally &tally() const { return m_tally; }

    // Runs the actions; returns the first broken invariant, or an empty string.
    QString run(qint64 actions)
    {
        for (qint64 i = 0; i < actions; ++i) {
            ++m_tally.actions;
            act();
            QCoreApplication::processEvents();
            holdTimers();
            if (m_ended) {
                if (m_exitCode != 0)
                    return QStringLiteral("the program ended with status %1 after %2").arg(m_exitCode).arg(m_action);
                ++m_tally.programEnds;
                restart();
                continue;
            }
            if (!m_failure.isEmpty())
                return m_failure + QStringLiteral(" (after %1)").arg(m_action);
            const QString broken = checkInvariants();
            if (!broken.isEmpty())
                return QStringLiteral("action %1, %2: %3").arg(i).arg(m_action, broken);
        }
        return {};
    }

protected:
    // Answers the modal message as soon as it opens, and checks what it says.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The drills draw from the seed too, not from the clock, so that a seed replays.
        if (event->type() == QEvent::Show) {
            if (auto *drill = qobject_cast<ExerciseWindow *>(watched))
                drill->setRandomSource(&m_problems);
        }
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                ++m_tally.messages;
                ++m_messagesSeen;
                if (box->text() != QLatin1String("Je mag alleen cijfers invoegen")
                    || box->windowTitle() != QLatin1String("Let eens op !!"))
                    m_failure = QStringLiteral("unexpected message \"%1\"").arg(box->text());
                QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
            }
        }
        return false;
    }

private:
    int below(int n) { return int(m_random() % quint64(n)); }
    template<typename T>
    T pick(const QList<T> &list) { return list.at(below(int(list.size()))); }

    void restart()
    {
        testsupport::startProgram();
        m_ended = false;
        m_exitCode = -1;
        m_total = 0;
        m_juist.clear();
        holdTimers();
    }

    QList<QWidget *> visibleWindows() const
    {
        QList<QWidget *> windows;
        for (const FormId &name : registry().loadedNames())
            if (QWidget *w = registry().loaded(name); w && w->isVisible())
                windows << w;
        return windows;
    }

    QList<ExerciseWindow *> exerciseWindows() const
    {
        QList<ExerciseWindow *> windows;
        for (const FormId &name : registry().loadedNames())
            if (auto *w = qobject_cast<ExerciseWindow *>(registry().loaded(name)))
                windows << w;
        return windows;
    }

    // A point of a window that no window in front of it covers.
    bool reachable(QWidget *widget) const
    {
        const QPoint point = widget->mapToGlobal(widget->rect().center());
        const QList<QWidget *> order = registry().stackingOrder();
        const qsizetype own = order.indexOf(widget->window());
        for (qsizetype i = own + 1; i < order.size(); ++i)
            if (order.at(i)->isVisible() && order.at(i)->frameGeometry().contains(point))
                return false;
        return own >= 0;
    }

    template<typename T>
    QList<T *> usable(bool mustBeReachable) const
    {
        QList<T *> found;
        for (QWidget *window : visibleWindows())
            for (T *widget : window->findChildren<T *>())
                if (widget->isVisible() && widget->isEnabled() && (!mustBeReachable || reachable(widget)))
                    found << widget;
        return found;
    }

    void holdTimers()
    {
        for (const FormId &name : registry().loadedNames())
            if (QWidget *w = registry().loaded(name))
                for (QTimer *timer : w->findChildren<QTimer *>())
                    if (timer->isActive() && timer->interval() != heldInterval)
                        timer->start(heldInterval);
    }

    void act()
    {
        const int roll = below(100);
        if (roll < 24)
            clickButton();
        else if (roll < 27)
            clickSequence();
        else if (roll < 30)
            dragCaption();
        else if (roll < 38)
            hover();
        else if (roll < 62)
            type();
        else if (roll < 65)
            paste();
        else if (roll < 86)
            tick();
        else if (roll < 92)
            activate();
        else if (roll < 95)
            closeRequest();
        else if (roll < 98)
            menuItem();
        else if (roll < 99)
            secondStart();
        else
            screenChange();
    }

    void clickButton()
    {
        const QList<QAbstractButton *> buttons = usable<QAbstractButton>(true);
        if (buttons.isEmpty())
            return;
        QAbstractButton *button = pick(buttons);
        m_action = QStringLiteral("click %1 on %2").arg(button->objectName(), button->window()->objectName());
        ++m_tally.clicks;
        auto *drill = qobject_cast<ExerciseWindow *>(button->window());
        const bool start = drill && button == static_cast<QAbstractButton *>(drill->controls().cmdStart);
        m_lastSpot = button->mapToGlobal(button->rect().center());
        observe([&] { QTest::mouseClick(button, Qt::LeftButton); }, drill, start);
        if (start)
            ++m_tally.drillsStarted;
    }

    // One to four clicks at one spot, as the window system hands them to Qt (press, release,
    // press, double-click, release, ...), each on whatever lies under the pointer by then:
    // as fast as a double click, or as slowly as a child's (0.4 to 1 s apart), on a button or
    // where the previous click went. The later clicks must not act on a window that the first
    // click opened.
    void clickSequence()
    {
        const QList<QAbstractButton *> buttons = usable<QAbstractButton>(true);
        QWidget *atLast = testsupport::windowAt(m_lastSpot);
        QAbstractButton *first = nullptr;
        QPoint global;
        if (atLast && below(2) == 0) {
            global = m_lastSpot;
            first = qobject_cast<QAbstractButton *>(topWidgetAt(global));
        } else {
            if (buttons.isEmpty())
                return;
            first = pick(buttons);
            global = first->mapToGlobal(first->rect().center());
        }
        QWidget *firstWindow = first ? first->window() : atLast;
        const QString firstName = first ? first->objectName() : QStringLiteral("a bare spot");
        m_lastSpot = global;
        const int presses = 1 + below(4);
        const int desktop = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const int slowest = int(ClickSequence::platformLimits().intervalMs) - 1;
        const int gap = below(2) == 0 ? 1 + below(desktop - 1) : desktop + below(slowest - desktop + 1);
        m_action = QStringLiteral("%1 clicks %2 ms apart on %3 on %4")
                       .arg(presses).arg(gap).arg(firstName, firstWindow->objectName());
        ++m_tally.clickSequences;
        m_tally.sequencePresses += presses;
        const QStringList before = visibleNames();
        auto *drill = qobject_cast<ExerciseWindow *>(firstWindow);
        const bool start = drill && first == static_cast<QAbstractButton *>(drill->controls().cmdStart);
        QStringList afterFirst;
        QWidget *opened = nullptr;
        int clicked = 0;
        QList<QMetaObject::Connection> counting;
        observe(
            [&] {
                testsupport::clickSequence(global, presses, gap, [&](int press) {
                    if (m_ended)
                        return false;
                    if (press == 1) {
                        afterFirst = visibleNames();
                        QWidget *under = testsupport::windowAt(global);
                        if (under && !before.contains(under->objectName())) {
                            opened = under;
                            for (QAbstractButton *button : under->findChildren<QAbstractButton *>())
                                counting << QObject::connect(button, &QAbstractButton::clicked, [&clicked] { ++clicked; });
                        }
                    }
                    return true;
                });
            },
            drill, start);
        for (const QMetaObject::Connection &connection : std::as_const(counting))
            QObject::disconnect(connection);
        if (opened && !m_ended && (visibleNames() != afterFirst || clicked != 0))
            m_failure = QStringLiteral("a later click acted on %1, which the first click opened").arg(opened->objectName());
    }

    // A projector plugged in or another resolution: the windows' scale chosen again for the
    // new screen, every window of ours in the middle of it, nothing else changed.
    void screenChange()
    {
        static const QSize sizes[] = {{800, 600}, {1024, 768}, {640, 480}, {1280, 500}, {400, 300}, {1280, 720}, {1920, 1080}};
        QScreen *screen = QGuiApplication::primaryScreen();
        const auto inPixels = [screen] { return screen->geometry().size(); };
        QSize size = sizes[below(int(std::size(sizes)))];
        // Always a change: the same size again tells Qt nothing.
        if (size == inPixels())
            size = sizes[(std::find(std::begin(sizes), std::end(sizes), size) - std::begin(sizes) + 1) % std::size(sizes)];
        m_action = QStringLiteral("screen to %1x%2").arg(size.width()).arg(size.height());
        ++m_tally.screenChanges;
        const QStringList before = visibleNames();
        QWidget *inUse = registry().windowInUse();
        observe(
            [&] {
                QWindowSystemInterface::handleScreenGeometryChange(screen, QRect(QPoint(), size), QRect(QPoint(), size));
                QCoreApplication::processEvents();
                // The registry gathers the screen's signals and places the windows from the event loop.
                auto *gather = registry().findChild<QTimer *>(QStringLiteral("screenChange"));
                while (gather && gather->isActive())
                    QCoreApplication::processEvents();
            },
            nullptr, false);
        if (visibleNames() != before || registry().windowInUse() != inUse)
            m_failure = QStringLiteral("a screen change changed the windows");
        const double scale = display::scaleForScreen(size);
        if (!qFuzzyCompare(screenscale::current(screen), scale))
            m_failure = QStringLiteral("the scale is %1 on a %2x%3 screen").arg(screenscale::current(screen)).arg(size.width()).arg(size.height());
        const QSize shown = screen->geometry().size();
        // Exact to one pixel of the screen: below a scale of 1 that is more than one of ours.
        const double slack = qMax(1.0, 1.0 / scale);
        for (QWidget *w : visibleWindows()) {
            if (w->objectName() == mainName)
                continue;
            if (qobject_cast<FormWindow *>(w)) {
                const QString difference = testsupport::layoutDifference(w);
                if (!difference.isEmpty())
                    m_failure = QStringLiteral("%1 is not laid out as a window made at the new scale %2: %3")
                                    .arg(w->objectName()).arg(scale).arg(difference);
            }
            const QPointF centre = centredPositionTwips(shown * 15, w->frameGeometry().size() * 15) / 15;
            if (qAbs(w->frameGeometry().left() - centre.x()) > slack || qAbs(w->frameGeometry().top() - centre.y()) > slack)
                m_failure = QStringLiteral("%1 at %2,%3 %4x%5 is not in the middle of the new screen %6x%7")
                                .arg(w->objectName()).arg(w->frameGeometry().x()).arg(w->frameGeometry().y())
                                .arg(w->frameGeometry().width()).arg(w->frameGeometry().height())
                                .arg(shown.width()).arg(shown.height());
        }
        if (inUse && registry().activeForm() != inUse)
            m_failure = QStringLiteral("the window in use lost the activation to a screen change");
    }

    // The program started again by the same child: this one comes forward, nothing changes.
    void secondStart()
    {
        m_action = QStringLiteral("second start");
        ++m_tally.secondStarts;
        const QStringList before = visibleNames();
        QWidget *inUse = registry().windowInUse();
        QWidget *active = registry().activeForm();
        testsupport::flow().comeForward();
        QCoreApplication::processEvents();
        if (visibleNames() != before || registry().windowInUse() != inUse)
            m_failure = QStringLiteral("a second start changed the windows");
        if (registry().activeForm() != (inUse ? inUse : active))
            m_failure = QStringLiteral("a second start did not bring the window in use forward");
    }

    // The child drags a window by its caption strip, anywhere, uncovering what lies behind.
    void dragCaption()
    {
        QList<FormWindow *> windows;
        for (QWidget *w : visibleWindows())
            if (auto *form = qobject_cast<FormWindow *>(w); form && form->hasCaptionStrip())
                windows << form;
        if (windows.isEmpty())
            return;
        FormWindow *window = pick(windows);
        m_action = QStringLiteral("drag %1").arg(window->objectName());
        ++m_tally.drags;
        const QPoint grip = window->captionRect().center();
        const QPoint by(below(1201) - 600, below(801) - 400);
        QTest::mousePress(window, Qt::LeftButton, {}, grip);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window, grip + by * step / 4);
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(QCursor::pos()));
    }

    QStringList visibleNames() const
    {
        QStringList names;
        for (QWidget *w : visibleWindows())
            names << w->objectName();
        names.sort();
        return names;
    }

    // The widget a click at this point of the screen reaches: the frontmost of our windows.
    QWidget *topWidgetAt(QPoint global) const
    {
        const QList<QWidget *> order = registry().stackingOrder();
        for (qsizetype i = order.size() - 1; i >= 0; --i) {
            QWidget *w = order.at(i);
            if (!w->isVisible() || !w->frameGeometry().contains(global))
                continue;
            QWidget *child = w->childAt(w->mapFromGlobal(global));
            return child ? child : w;
        }
        return nullptr;
    }

    void hover()
    {
        const QList<QWidget *> widgets = usable<QWidget>(true);
        if (widgets.isEmpty())
            return;
        QWidget *widget = pick(widgets);
        m_action = QStringLiteral("hover %1 on %2").arg(widget->objectName(), widget->window()->objectName());
        ++m_tally.hovers;
        const QPointF local(below(qMax(1, widget->width())), below(qMax(1, widget->height())));
        QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    QString randomText(int length)
    {
        static const QString pool = QStringLiteral("0123456789aZx+-., e\u20ac\u00e9/");
        QString text;
        for (int i = 0; i < length; ++i)
            text += below(10) < 7 ? QChar(u'0' + below(10)) : pool.at(below(int(pool.size())));
        return text;
    }

    QWidget *textTarget()
    {
        QList<QWidget *> targets;
        for (QLineEdit *edit : usable<QLineEdit>(true))
            targets << edit;
        for (QPlainTextEdit *edit : usable<QPlainTextEdit>(true))
            targets << edit;
        return targets.isEmpty() ? nullptr : pick(targets);
    }

    void type()
    {
        QWidget *target = textTarget();
        if (!target)
            return;
        auto *drill = qobject_cast<ExerciseWindow *>(target->window());
        const bool answerBox = drill && target == drill->controls().txtAntwoord;
        // Half the time a running drill gets its right answer, sometimes with leading zeros.
        QString text;
        if (answerBox && drill->drillRunning() && below(2) == 0)
            text = QString(below(4) == 0 ? below(3) : 0, u'0') + QString::number(drill->problem().answer);
        else
            text = randomText(1 + below(6));
        m_action = QStringLiteral("type \"%1\" into %2 on %3").arg(text, target->objectName(), target->window()->objectName());
        for (const QChar c : text) {
            if (!target->isVisible() || !target->isEnabled())
                break;
            ++m_tally.keystrokes;
            if (answerBox && c.isDigit() && m_belgian && below(2) == 0)
                typeIntoAnswer(drill, QString(c), [&] { typeAzertyDigit(target, *m_belgian, c); });
            else if (answerBox)
                typeIntoAnswer(drill, QString(c), [&] { typeKey(target, c); });
            else
                typeKey(target, c);
            holdTimers();
        }
    }

    // A long string pasted in one go.
    void paste()
    {
        QWidget *target = textTarget();
        if (!target)
            return;
        const int length = below(4) == 0 ? 40000 : 20 + below(300);
        const QString text = below(2) == 0 ? QString(length, u'7') : randomText(length);
        m_action = QStringLiteral("paste %1 characters into %2 on %3").arg(length).arg(target->objectName(), target->window()->objectName());
        ++m_tally.pastes;
        auto *drill = qobject_cast<ExerciseWindow *>(target->window());
        if (drill && target == drill->controls().txtAntwoord)
            typeIntoAnswer(drill, text, [&] { drill->controls().txtAntwoord->insert(text); });
        else if (auto *edit = qobject_cast<QLineEdit *>(target))
            edit->insert(text);
        else if (auto *box = qobject_cast<QPlainTextEdit *>(target))
            box->insertPlainText(text);
    }

    // One change of the answer box. Digits alone must count exactly when they are the answer
    // in a running drill, and never bring the message.
    void typeIntoAnswer(ExerciseWindow *drill, const QString &added, const std::function<void()> &keys)
    {
        QLineEdit *box = drill->controls().txtAntwoord;
        box->end(false);
        const QString expected = (box->text() + added).left(box->maxLength());
        const bool running = drill->drillRunning();
        const qint16 answer = drill->problem().answer;
        const int messagesBefore = m_messagesSeen;
        const qint16 before = drill->drill().correct();
        observe(keys, drill, false);
        const int counted = drill->drill().correct() - before;
        if (digitsOnly(expected)) {
            const bool shouldCount = running && sameNumber(expected, answer);
            if (counted != (shouldCount ? 1 : 0))
                m_failure = QStringLiteral("\"%1\" against %2 counted %3").arg(expected.left(40)).arg(answer).arg(counted);
            if (m_messagesSeen != messagesBefore)
                m_failure = QStringLiteral("digits \"%1\" brought the message").arg(expected.left(40));
        } else if (counted < 0 || counted > 1) {
            m_failure = QStringLiteral("one change counted %1 answers").arg(counted);
        }
    }

    // Runs an action and books the answers it counted in every drill window.
    template<typename F>
    void observe(F action, ExerciseWindow *starting, bool start)
    {
        QHash<ExerciseWindow *, qint16> before;
        for (ExerciseWindow *w : exerciseWindows())
            before.insert(w, w->drill().correct());
        action();
        for (ExerciseWindow *w : exerciseWindows()) {
            if (start && w == starting && w->drillRunning()) {
                m_juist[w] = w->drill().correct();  // a new drill starts from nothing
                continue;
            }
            const int delta = w->drill().correct() - before.value(w, w->drill().correct());
            if (delta < 0) {
                m_failure = QStringLiteral("%1 lost answers").arg(w->objectName());
                continue;
            }
            m_juist[w] += delta;
            m_total += delta;
            m_tally.answersCounted += delta;
        }
    }

    // Timers that drive a handler of their window; a window's own housekeeping timers
    // (the farewell status bar's clock) have none.
    static bool handles(QTimer *timer)
    {
        const QByteArray handler = timer->objectName().toLatin1() + "_Timer()";
        return timer->parent()->metaObject()->indexOfMethod(handler.constData()) >= 0;
    }

    void tick()
    {
        QList<QTimer *> timers;
        for (QWidget *window : visibleWindows())
            for (QTimer *timer : window->findChildren<QTimer *>())
                if (timer->isActive() && handles(timer))
                    timers << timer;
        if (timers.isEmpty())
            return;
        QTimer *timer = pick(timers);
        QWidget *window = qobject_cast<QWidget *>(timer->parent())->window();
        const QByteArray handler = timer->objectName().toLatin1() + "_Timer";
        m_action = QStringLiteral("tick %1 on %2").arg(timer->objectName(), window->objectName());
        // Ticks come in bursts, as time passes between the child's actions.
        const int burst = 1 + below(20);
        for (int i = 0; i < burst && timer->isActive() && !m_ended; ++i) {
            ++m_tally.ticks;
            observe([&] { testsupport::invoke(window, handler.constData()); }, nullptr, false);
        }
    }

    void activate()
    {
        const QList<QWidget *> windows = visibleWindows();
        if (windows.isEmpty())
            return;
        QWidget *window = pick(windows);
        m_action = QStringLiteral("activate %1").arg(window->objectName());
        ++m_tally.activations;
        observe([&] { QApplication::setActiveWindow(window); }, nullptr, false);
    }

    void closeRequest()
    {
        const QList<QWidget *> windows = visibleWindows();
        if (windows.isEmpty())
            return;
        QWidget *window = pick(windows);
        // The main window's close ends the program: rarely, so that the drills get played.
        if (window->objectName() == mainName && below(10) != 0)
            return;
        m_action = QStringLiteral("close %1").arg(window->objectName());
        ++m_tally.closes;
        window->close();
    }

    void menuItem()
    {
        QWidget *main = registry().loaded(forms::mainWindow);
        if (!main || !main->isEnabled())
            return;
        m_action = QStringLiteral("menu item &Basis");
        ++m_tally.menuItems;
        observe([&] { main->findChild<QAction *>(QStringLiteral("aftrek2"))->trigger(); }, nullptr, false);
    }

    QString checkInvariants()
    {
        QString stage;
        QString broken = checkWindows(stage);
        if (broken.isEmpty())
            broken = checkCounts();
        if (broken.isEmpty())
            broken = checkGoesOn(stage);
        return broken;
    }

    // The windows on the screen are those the flow's stage shows; `stage` says which they are.
    QString checkWindows(QString &stage)
    {
        QWidget *main = registry().loaded(forms::mainWindow);
        if (!main || !main->isVisible())
            return QStringLiteral("the main window is gone");
        QStringList visible;
        for (QWidget *w : visibleWindows())
            visible << w->objectName();
        visible.removeAll(mainName);
        const bool farewell = visible.removeAll(farewellName) > 0;
        if (farewell) {
            auto *countdown = registry().loaded(forms::farewell)->findChild<QTimer *>(QStringLiteral("Timer1"));
            if (!countdown || !countdown->isActive())
                return QStringLiteral("the farewell window stands still");
        }
        visible.sort();
        const bool mainEnabled = main->isEnabled();
        // One window in use while the main window is disabled, the menu or drill on the screen.
        QWidget *inUseWindow = registry().windowInUse();
        if (mainEnabled != (inUseWindow == nullptr))
            return QStringLiteral("window in use %1 with the main window %2")
                .arg(inUseWindow ? inUseWindow->objectName() : QStringLiteral("none"),
                     mainEnabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        if (inUseWindow && !inUseWindow->isVisible())
            return QStringLiteral("the window in use %1 is hidden").arg(inUseWindow->objectName());
        stage = visible.join(u' ') + (mainEnabled ? QStringLiteral(" / enabled") : QStringLiteral(" / disabled"));
        const StageShows *shows = showsOf(testsupport::flow().stage());
        if (!shows)
            return QStringLiteral("the flow is in stage %1 with the windows %2").arg(int(testsupport::flow().stage())).arg(stage);
        QStringList shown = shows->windows;
        if (shows->windowInUse && inUseWindow)
            shown << inUseWindow->objectName();
        shown.sort();
        const bool farewellRight = shows->farewell == Farewell::May || farewell == (shows->farewell == Farewell::Must);
        if (visible != shown || mainEnabled != shows->mainEnabled || !farewellRight
            || (shows->windowInUse && !inUseWindow))
            return QStringLiteral("stage %1 shows the windows %2%3").arg(int(shows->stage)).arg(stage,
                farewell ? QStringLiteral(" and the farewell") : QString());
        if (shows->inUse) {
            if (const QString wrong = shows->inUse(inUseWindow); !wrong.isEmpty())
                return wrong;
        }
        return {};
    }

    QString checkCounts()
    {
        // Every answer counted since the start: the flow's count, with the answers of the drill
        // window in use since it opened, which join the count when the child stops.
        const qint64 expected = qMin<qint64>(m_total, 32767);
        ExerciseWindow *inUse = nullptr;
        for (ExerciseWindow *w : exerciseWindows()) {
            if (w->drill().correct() != m_juist.value(w))
                return QStringLiteral("%1 has juist %2, counted %3").arg(w->objectName()).arg(w->drill().correct()).arg(m_juist.value(w));
            if (w->drillRunning() && w->controls().Lbltotaal->text() != QString::number(w->drill().correct()))
                return QStringLiteral("%1 shows %2 for juist %3").arg(w->objectName(), w->controls().Lbltotaal->text()).arg(w->drill().correct());
            if (w->isVisible())
                inUse = w;
        }
        const qint64 counted = qMin<qint64>(qint64(testsupport::flow().count().value()) + (inUse ? inUse->drill().sinceOpening() : 0), 32767);
        if (inUse && counted != expected)
            return QStringLiteral("%1 holds %2 answers beside the count %3 after %4 answers").arg(inUse->objectName())
                .arg(inUse->drill().sinceOpening()).arg(testsupport::flow().count().value()).arg(m_total);
        QWidget *choice = testsupport::registry().loaded(forms::choice);
        if (QLabel *counter = choice ? choice->findChild<QLabel *>(QStringLiteral("lblgemaakt")) : nullptr) {
            if (!digitsOnly(counter->text()))
                return QStringLiteral("the counter shows \"%1\"").arg(counter->text());
            if (!inUse && counter->text() != QString::number(expected))
                return QStringLiteral("the counter shows %1 after %2 answers").arg(counter->text()).arg(m_total);
        } else if (m_total != 0) {
            return QStringLiteral("answers counted without a counter");
        }
        return {};
    }

    // The child can always go on: a button within reach, the menu, or a countdown running.
    QString checkGoesOn(const QString &stage)
    {
        if (registry().loaded(forms::mainWindow)->isEnabled())
            return {};
        if (!usable<QAbstractButton>(true).isEmpty())
            return {};
        for (ExerciseWindow *w : exerciseWindows())
            if (w->isVisible() && w->drillRunning())
                return {};
        return QStringLiteral("the child is stranded with %1").arg(stage);
    }

    std::mt19937_64 m_random;
    SeededSource m_problems;
    std::shared_ptr<keyboard::Keymap> m_belgian;
    Tally m_tally;
    QString m_action;
    QString m_failure;
    bool m_ended = false;
    int m_exitCode = -1;
    int m_messagesSeen = 0;
    QPoint m_lastSpot;
    qint64 m_total = 0;
    QHash<ExerciseWindow *, qint64> m_juist;
};

} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::setUpProgram(); }
    void cleanupTestCase() { testsupport::endProgram(); }

    // A fixed list of seeds, so that every run plays the same actions; any other seed on
    // request. The actions are shared out over the seeds.
    void childCannotBreakTheProgram_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<qint64>("actions");
        bool ok = false;
        qint64 actions = qEnvironmentVariable("REKENREGEN_MONKEY_ACTIONS").toLongLong(&ok);
        if (!ok || actions <= 0)
            actions = 100000;
        const quint64 requested = qEnvironmentVariable("REKENREGEN_MONKEY_SEED").toULongLong(&ok);
        const QList<quint64> seeds = ok ? QList<quint64>{requested} : QList<quint64>{20261213, 4, 1789, 65537};
        for (quint64 seed : seeds)
            QTest::addRow("seed %llu", seed) << seed << qMax<qint64>(1, actions / seeds.size());
    }

    void childCannotBreakTheProgram()
    {
        QFETCH(quint64, seed);
        QFETCH(qint64, actions);
        QElapsedTimer clock;
        clock.start();
        const Played played = play(seed, actions);
        const Tally &t = played.tally;
        qInfo("monkey seed %llu: %lld actions in %.1f s: %lld clicks, %lld hovers, %lld keystrokes, %lld pastes, "
              "%lld click sequences (%lld presses), %lld drags, %lld timer ticks, %lld activations, %lld close requests, "
              "%lld menu items, %lld screen changes, %lld second starts, %lld messages answered, "
              "%lld drills started, %lld answers counted, %lld program ends",
              seed, t.actions, double(clock.elapsed()) / 1000.0, t.clicks, t.hovers, t.keystrokes, t.pastes, t.clickSequences,
              t.sequencePresses, t.drags, t.ticks,
              t.activations, t.closes, t.menuItems, t.screenChanges, t.secondStarts, t.messages, t.drillsStarted, t.answersCounted, t.programEnds);
        if (!played.failure.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1\nreplay with REKENREGEN_MONKEY_SEED=%2").arg(played.failure).arg(seed)));
    }

    // A seed plays the same run every time, so that a failure's seed shows the failure again.
    void aSeedReplaysItsRun()
    {
        const Played first = play(1789, 4000);
        const Played second = play(1789, 4000);
        QCOMPARE(second.failure, first.failure);
        QCOMPARE(second.tally.programEnds, first.tally.programEnds);
        QCOMPARE(second.tally.answersCounted, first.tally.answersCounted);
        QVERIFY(second.tally == first.tally);
    }

private:
    struct Played
    {
        QString failure;
        Tally tally;
    };

    // One monkey's run on the screen the test started with; the screen is given back after.
    static Played play(quint64 seed, qint64 actions)
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect screenBefore = screen->geometry();
        const auto settle = [] {
            QCoreApplication::processEvents();
            auto *gather = registry().findChild<QTimer *>(QStringLiteral("screenChange"));
            while (gather && gather->isActive())
                QCoreApplication::processEvents();
        };
        // The scale follows the screen, as on a school's computer.
        settle();
        display::followsScreen = true;
        auto restoreScreen = qScopeGuard([&] {
            display::followsScreen = false;
            screenscale::setScale(screen, 1.0);
            QWindowSystemInterface::handleScreenGeometryChange(screen, screenBefore, screenBefore);
            settle();
        });
        Monkey monkey(seed);
        const QString failure = monkey.run(actions);
        return {failure, monkey.tally()};
    }
};

QTEST_MAIN(TestMonkey)
#include "test_monkey.moc"
