/*
 * Drives the addition and subtraction menu windows of the drill program with real mouse and key
 * events through Qt Test. Each test restarts the program and walks to a menu through startAndOpen:
 * it invokes the main window's handler to reach the choice window, clicks an opener there, and
 * looks the resulting MenuWindow up in the shared form registry. Helpers find named children, fail
 * hard when they are absent, and pick points where the window's own hit test lands on a given
 * widget. Data-driven slots pair each menu button with its caption, tooltip, exercise window,
 * frame colour and hover text. Other slots check the stage flow between windows, centring on
 * activation, tab order and the layout of buttons and footprints.
 */
#include "testsupport.h"

#include "drill/exercisewindow.h"
#include "forms/formnames.h"
#include "menus/menucontrols.h"
#include "menus/menutables.h"
#include "menus/menuwindow.h"
#include "platform/windows/centre.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/credits.h"
#include "platform/widgets/picture.h"
#include "platform/widgets/twips.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// Every lookup of a loaded form, the active form, the window in use or a form's enabled state goes
// through this one registry from testsupport.
FormRegistry &registry()
{
    return testsupport::registry();
}

// Picks the choice window's button that opens a menu: the addition menu gets cmdplus, and any
// other FormId is treated as the subtraction menu and gets cmdmin.
QString opener(const FormId &menu)
{
    return menu == forms::additionMenu ? QStringLiteral("cmdplus") : QStringLiteral("cmdmin");
}

template<typename T = QWidget>
T *control(QWidget *window, const QString &name)
{
    // Searches the whole child tree by object name and type. The find fails if the name exists but
    // the type does not match T.
    T *found = window->findChild<T *>(name);
    // qFatal aborts the whole test run rather than failing one row, so a renamed control is
    // reported at once with both the control's and the window's names.
    if (!found)
        qFatal("No control %s on %s", qPrintable(name), qPrintable(window->objectName()));
    return found;
}

QWidget *choiceWindow()
{
    return testsupport::form(forms::choice);
}

// From the choice window: the child clicks "plus" or "min".
MenuWindow *clickOpener(const FormId &menu)
{
    // The click goes to the real button, so the choice window's own handler loads and shows the
    // menu.
    QTest::mouseClick(control<QAbstractButton>(choiceWindow(), opener(menu)), Qt::LeftButton);
    // Yields null when the click did not load that form or the form is not a MenuWindow, because
    // qobject_cast returns null for both; callers such as buttonOpensItsExercise check the result
    // with QVERIFY.
    return qobject_cast<MenuWindow *>(registry().loaded(menu));
}

// A fresh program, through the welcome window's menu item to the choice window, then the menu.
MenuWindow *startAndOpen(const FormId &menu)
{
    // startProgram resets the run, so every test that opens a menu begins with fresh windows and
    // the menus' starting frame colours.
    testsupport::startProgram();
    // The welcome window's menu item handler is invoked by name, which brings up the choice window
    // whose opener buttons clickOpener needs.
    testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
    return clickOpener(menu);
}

PictureButton *button(MenuWindow *menu, const QString &name)
{
    return control<PictureButton>(menu, name);
}

QColor frameColour(MenuWindow *menu)
{
    // Reads the colour from the Window role of frameTE's palette, so the check compares what the
    // menu set on the frame, not pixels drawn on screen.
    return menu->controls().frameTE->palette().color(QPalette::Window);
}

using testsupport::visibleForms;
using testsupport::sortedForms;

// A real mouse move: through the window, so the window's own hit test picks the receiver.
void moveOver(QWidget *window, QPoint inWindow)
{
    // The event is sent to the QWindow, not to a widget, so Qt's own routing picks the receiver as
    // it would for a real pointer; a move sent to a widget would skip that hit test.
    QTest::mouseMove(window->windowHandle(), inWindow);
}

// The centre of a control in its window's coordinates, checked to be visible there (not
// covered by another control).
QPoint centreOf(QWidget *target)
{
    QWidget *window = target->window();
    // mapTo converts the control's centre into window coordinates, the space both childAt and
    // moveOver use.
    const QPoint point = target->mapTo(window, target->rect().center());
    QWidget *hit = window->childAt(point);
    // A hit on one of the target's own children still counts as the target; only a different
    // control lying on top is fatal.
    if (hit != target && !target->isAncestorOf(hit))
        qFatal("%s is covered at its centre by %s", qPrintable(target->objectName()),
               hit ? qPrintable(hit->objectName()) : "nothing");
    return point;
}

// A point where the window's hit test finds this very widget: its free area.
QPoint freePointOf(QWidget *target)
{
    QWidget *window = target->window();
    // Scans a 4-pixel grid inside a 2-pixel margin: a 20 by 12 widget tries x = 2, 6, 10, 14 and y
    // = 2, 6. The first point where childAt returns the widget itself, and not a child over it,
    // wins. A widget 4 pixels or less in either direction has no candidate and ends in qFatal.
    for (int y = 2; y < target->height() - 2; y += 4)
        for (int x = 2; x < target->width() - 2; x += 4) {
            const QPoint point = target->mapTo(window, QPoint(x, y));
            if (window->childAt(point) == target)
                return point;
        }
    qFatal("%s has no free area", qPrintable(target->objectName()));
    // qFatal ends the run, so this return is not reached; it only gives every path a value.
    return {};
}

QString exerciseOf(const QString &menu, const QString &buttonName)
{
    // Walks the button table of the named menu and returns the form name the matching entry opens.
    // An unknown button name gives an empty QString, which windowNamed would then have to resolve.
    for (const menus::ButtonEntry &entry : menus::findMenu(menu)->buttons)
        if (entry.name == buttonName)
            return entry.opens.name();
    return QString();
}

// Back from an exercise window to its menu, as its stop button does after a drill.
void stopExercise(const QString &window)
{
    // Runs the exercise window's stop handler directly, so no drill needs to be started or
    // finished first; the window must already be loaded for registry().loaded to find it.
    testsupport::invoke(registry().loaded(testsupport::windowNamed(window)), "Cmdstop_Click");
}

QPoint centredPosition(QWidget *window)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The expected top-left is computed in twips: screen and frame sizes are scaled by
    // twips::perPixel, centred by centredPositionTwips, then turned back into pixels by
    // twips::point. The frame size is used, not the client size, so window borders count.
    const QPointF at = centredPositionTwips(screen.size() * twips::perPixel,
                                            window->frameGeometry().size() * twips::perPixel);
    return twips::point(at.x(), at.y());
}

const FormId &addition = forms::additionMenu;
const FormId &subtraction = forms::subtractionMenu;
// The hover text of Cmdeinde. Tests also write it first as a known non-empty info text, so that a
// change by a later control would show.
const QString tillNextTime = QStringLiteral(" Tot de volgende keer. ");

} // namespace

class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    // Setup runs once for the whole class, while each test restarts the program itself with
    // startProgram.
    void initTestCase() { testsupport::setUpProgram(); }
    void cleanupTestCase() { testsupport::endProgram(); }

    // ---- The twelve buttons -------------------------------------------------------------

    void buttonOpensItsExercise_data()
    {
        // One row per menu button: the caption and tooltip it shows, the exercise window it loads,
        // and the frame colour the menu wears after that exercise.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("primer"); // clicked first, for buttons that keep the colour
        QTest::addColumn<QColor>("colour");

        // The FormId is kept by reference, and its name() becomes both the row label and the menu
        // column that the test turns back into a FormId.
        const struct {
            const FormId &menu;
            const char *button, *caption, *tooltip, *window, *primer;
            QColor colour;
        } rows[] = {
            {addition, "Cmd40", "D + D", "5000 + 3000", "teleen", "", QColor(128, 128, 0)},
            {addition, "Cmd70", "D + H ", "3000 + 500", "frmsom10", "", QColor(128, 128, 128)},
            {addition, "Cmd30", "D + T", "6000 + 80", "frmde", "", QColor(255, 192, 128)},
            {addition, "Cmd100", "D + E", "4000 + 9", "frmtene", "", QColor(224, 224, 224)},
            {addition, "Cmd50", "D + DH ", "6000 + 2500", "train30", "", QColor(0, 192, 0)},
            {addition, "Cmd60", "D + DHT ", "4000 + 2640", "train40", "", QColor(0, 64, 0)},
            {addition, "Cmd20", "D + DHTE", "3000 + 5842", "train50", "", QColor(128, 0, 0)},
            {addition, "cmd60b", "DH + DH", "4500 + 2100", "train60", "Cmd40", QColor(128, 128, 0)},
            {addition, "Cmd90", "DH + DHT", "2400 + 4350", "train70", "", QColor(0, 64, 0)},
            {addition, "Cmd80", "DH +DHTE", "2400 + 4569", "train80", "", QColor(0, 64, 0)},
            {addition, "cmd90b", "DHT + DHT", "4270 + 5120", "train90", "", QColor(0, 64, 0)},
            {addition, "cmd100b", "DHTE + DHTE", "2415 + 3261", "train100", "", QColor(128, 0, 0)},
            {subtraction, "Cmd30", "D - D ", "7000 - 5000", "frmminde", "", QColor(192, 64, 0)},
            {subtraction, "cmdminE", "D - H", "8000 - 600", "frmminsom100", "Cmd90", QColor(255, 0, 0)},
            {subtraction, "Cmd40", "D - T", "4000 - 30", "frmminsom10", "", QColor(128, 64, 0)},
            {subtraction, "Cmd50", "D - E", "6000 - 8", "frmmindt", "", QColor(0, 128, 128)},
            {subtraction, "Cmd60", "D - DH", "5000 - 2400", "mintrain30", "", QColor(192, 64, 0)},
            {subtraction, "Cmd100", "D - DT", "8000 + 3050", "mintrain40", "", QColor(128, 64, 0)},
            {subtraction, "Command1", "D - DE", "6000 - 2007", "mintrain50", "", QColor(0, 128, 128)},
            {subtraction, "Cmd70", "DH -DH", "6400 - 2100", "mintrain60", "", QColor(0, 128, 128)},
            {subtraction, "Cmd80", "DHTE - D", "8452 - 3000", "mintrain70", "", QColor(192, 192, 192)},
            {subtraction, "Cmd90", "DHTE - H", "6489 - 200", "mintrain80", "", QColor(255, 0, 0)},
            {subtraction, "Command2", "DHTE - TE", "7895 - 22", "mintrain90", "", QColor(128, 128, 128)},
            {subtraction, "Cmd20", "DHTE - HTE", "6984 - 231", "mintrain100", "", QColor(128, 128, 128)},
        };
        // Rows are labelled with the menu's form name and the button name, since button names such
        // as Cmd30 occur in both menus. fromLatin1 is enough because every literal here is ASCII.
        for (const auto &row : rows)
            QTest::addRow("%s %s", qPrintable(row.menu.name()), row.button)
                << row.menu.name() << QString::fromLatin1(row.button) << QString::fromLatin1(row.caption)
                << QString::fromLatin1(row.tooltip) << QString::fromLatin1(row.window)
                << QString::fromLatin1(row.primer) << row.colour;
    }

    void buttonOpensItsExercise()
    {
        QFETCH(QString, menu);
        QFETCH(QString, buttonName);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QFETCH(QString, window);
        QFETCH(QString, primer);
        QFETCH(QColor, colour);

        // A fresh program for every row, so the frame shows the menu's starting colour unless a
        // primer changes it.
        MenuWindow *menuWindow = startAndOpen(testsupport::windowNamed(menu));
        QVERIFY(menuWindow);
        // Some exercises leave the frame colour as it was. For cmd60b, Cmd40 first sets (128, 128,
        // 0), and for cmdminE, Cmd90 first sets (255, 0, 0); the row then checks that the colour
        // survives the second exercise.
        if (!primer.isEmpty()) {
            QTest::mouseClick(button(menuWindow, primer), Qt::LeftButton);
            // The primer's exercise is stopped at once, so the menu reappears with the primer's
            // colour, which must already equal the row's colour.
            stopExercise(exerciseOf(menu, primer));
            QVERIFY(menuWindow->isVisible());
            QCOMPARE(frameColour(menuWindow), colour);
        } else {
            // Without a primer, the starting colour must differ from the expected one, or the
            // checks after the click could not show that the button changed anything.
            QVERIFY(frameColour(menuWindow) != colour);
        }

        PictureButton *clicked = button(menuWindow, buttonName);
        // Captions are compared exactly, trailing spaces included, as in "D + H " or "DH + DHT".
        QCOMPARE(clicked->text(), caption);
        QCOMPARE(clicked->toolTip(), tooltip);
        QTest::mouseClick(clicked, Qt::LeftButton);

        QWidget *exercise = registry().loaded(testsupport::windowNamed(window));
        QVERIFY(exercise);
        QCOMPARE(exercise->objectName(), window);
        // The exercise title is the caption with its outer spaces trimmed, so "D + H " becomes "D
        // + H".
        QCOMPARE(exercise->windowTitle(), caption.trimmed());
        // sortedForms makes the check independent of order. Only the exercise, the main window and
        // the choice window are visible; the menu is hidden.
        QCOMPARE(visibleForms(), sortedForms({testsupport::windowNamed(window), forms::mainWindow, forms::choice}));
        QCOMPARE(registry().activeForm(), exercise);
        QVERIFY(!menuWindow->isVisible());
        // While the exercise runs, both the hidden menu and the main window are disabled, so the
        // exercise is the only window taking input.
        QVERIFY(!menuWindow->isEnabled());
        QVERIFY(!registry().isEnabled(forms::mainWindow));
        // The frame colour is set at the click already, before the exercise ends.
        QCOMPARE(frameColour(menuWindow), colour);

        // The menu comes back wearing the colour of the kind just practised.
        stopExercise(window);
        QVERIFY(menuWindow->isVisible());
        QVERIFY(menuWindow->isEnabled());
        // Returning re-enables only the menu. The main window stays disabled as long as a menu is
        // in use.
        QVERIFY(!registry().isEnabled(forms::mainWindow));
        QCOMPARE(frameColour(menuWindow), colour);
    }

    void bothMenusKeepTheirOwnFrameColour()
    {
        MenuWindow *plus = startAndOpen(addition);
        // A fresh run: the addition frame starts at (192, 64, 0), which differs from every
        // addition row's colour, so each non-primed row can detect its change.
        QCOMPARE(frameColour(plus), QColor(192, 64, 0));
        QTest::mouseClick(button(plus, QStringLiteral("Cmd40")), Qt::LeftButton);
        stopExercise(QStringLiteral("teleen"));
        // Cmdeinde hides the menu and returns to the choice window, while the MenuWindow stays
        // loaded for later.
        QTest::mouseClick(plus->controls().Cmdeinde, Qt::LeftButton);

        MenuWindow *min = clickOpener(subtraction);
        // The subtraction menu has its own starting colour, (0, 128, 0), and does not take the
        // (128, 128, 0) set on the addition menu.
        QCOMPARE(frameColour(min), QColor(0, 128, 0));
        QTest::mouseClick(button(min, QStringLiteral("Cmd90")), Qt::LeftButton);
        stopExercise(QStringLiteral("mintrain80"));
        QCOMPARE(frameColour(min), QColor(255, 0, 0));
        QTest::mouseClick(min->controls().Cmdeinde, Qt::LeftButton);

        // Reopening returns the very same MenuWindow object, still wearing Cmd40's (128, 128, 0)
        // from the first visit, so the colour lives in each menu and not in shared state.
        QCOMPARE(clickOpener(addition), plus);
        QCOMPARE(frameColour(plus), QColor(128, 128, 0));
        QTest::mouseClick(plus->controls().Cmdeinde, Qt::LeftButton);
        QCOMPARE(clickOpener(subtraction), min);
        // The subtraction menu likewise keeps Cmd90's (255, 0, 0) across its hide and reopen.
        QCOMPARE(frameColour(min), QColor(255, 0, 0));
    }

    // ---- Hover texts --------------------------------------------------------------------

    void hoverWritesItsText_data()
    {
        // One row per control that writes a hover text into txtinfo, with that text exactly as
        // stored, \r\n breaks included.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("controlName");
        QTest::addColumn<bool>("freeArea"); // the control's own area, not its centre
        QTest::addColumn<QString>("text");

        // Shared fragments that several long texts end or begin with, kept once so those rows stay
        // readable.
        const QString noBridge = QStringLiteral("\r\n\r\noefeningen zonder brug");
        const QString allPlaces = QStringLiteral("Duizendtallen en honderdtallen en tientallen en eenheden");
        const struct {
            const FormId &menu;
            const char *control;
            QString text;
        } rows[] = {
            {addition, "Cmd40", " Duizendtallen \r\nplus \r\nduizendtallen en honderdtallen \r\nis gelijk aan D "},
            {addition, "Cmd70", " Duizendtallen\r\n  plus\r\n honderdtallen \r\nis gelijk aan DH "},
            {addition, "Cmd30", " Duizendtallen \r\nplus \r\ntientallen\r\n is gelijk aan DT"},
            {addition, "Cmd100", " Duizendtallen\r\n plus\r\n eenheden\r\n is gelijk aan DE"},
            {addition, "Cmd50", " Duizendtallen \r\nplus \r\nduizendtallen \r\nis gelijk aan DHTE "},
            {addition, "Cmd60", " Duizendtallen \r\nplus \r\nduizendtallen en tientalllen  \r\nis gelijk aan DHTE "},
            {addition, "Cmd20",
             " Duizendtallen \r\nplus \r\nduizendtallen en hondertallen en tientallen en eenheden \r\nis gelijk aan DHTE "},
            {addition, "cmd60b",
             " Duizendtallen en honderdtallen\r\nplus \r\nduizendtallen en honderdtallen \r\nis gelijk aan DHTE "},
            {addition, "Cmd90",
             " Duizendtallen en honderdtallen\r\nplus \r\nduizendtallen en honderdtallen en tientallen\r\n"
             "is gelijk aan DHTE "},
            {addition, "Cmd80",
             " Duizendtallen en honderdtallen\r\nplus \r\nduizendtallen en honderdtallen en tientallen en eenheden\r\n"
             "is gelijk aan DHTE "},
            {addition, "cmd90b",
             " Duizendtallen en honderdtallen en tientallen\r\nplus \r\nduizendtallen en honderdtallen en tientallen\r\n"
             "is gelijk aan DHTE "},
            {addition, "cmd100b",
             allPlaces + "\r\nplus \r\nduizendtallen en honderdtallen en tientallen en eenheden\r\nis gelijk aan DHTE "
                 + noBridge},
            {addition, "Cmdeinde", tillNextTime},
            {addition, "frameTE", " Optellen in het vierde leerjaar "},
            {subtraction, "Cmd30", " Duizendtallen \r\nmin \r\nduizendtallen en honderdtallen \r\nis gelijk aan D "},
            {subtraction, "cmdminE", " Duizendtallen\r\n  plus\r\n honderdtallen \r\nis gelijk aan DH "},
            {subtraction, "Cmd40", " Duizendtallen \r\nmin \r\ntientallen\r\n is gelijk aan DT"},
            {subtraction, "Cmd50", " Duizendtallen\r\n min\r\n eenheden\r\n is gelijk aan DE"},
            {subtraction, "Cmd60", " Duizendtallen \r\nmin \r\nduizendtallen \r\nis gelijk aan DHTE "},
            {subtraction, "Cmd100", " Duizendtallen \r\nmin \r\nduizendtallen en tientalllen  \r\nis gelijk aan DHTE "},
            {subtraction, "Command1", " Allerlei aftrekkingen met getallen groter dan 1000"},
            {subtraction, "Cmd70",
             " Duizendtallenn en honderdtallen \r\nmin \r\nduizendtallen en hondertallen \r\nis gelijk aan DHTE "},
            {subtraction, "Cmd80", allPlaces + "\r\nmin \r\nduizendtallen\r\nis gelijk aan DHTE " + noBridge},
            {subtraction, "Cmd90", allPlaces + "\r\nmin \r\nhonderdtallen\r\nis gelijk aan DHTE " + noBridge},
            {subtraction, "Command2", allPlaces + "\r\nmin \r\ntientallen en eenheden\r\nis gelijk aan DHTE " + noBridge},
            {subtraction, "Cmd20",
             allPlaces + "\r\nmin \r\nhonderdtallen en tientallen en eenheden\r\nis gelijk aan DHTE " + noBridge},
            {subtraction, "Cmdeinde", tillNextTime},
            {subtraction, "frameTE", " Aftrekkingen maken in het vierde leerjaar "},
        };
        // Only frameTE is probed at a free point, because the buttons lie over the frame; every
        // other control is probed at its checked centre.
        for (const auto &row : rows)
            QTest::addRow("%s %s", qPrintable(row.menu.name()), row.control) << row.menu.name()
                                                           << QString::fromLatin1(row.control)
                                                           << (qstrcmp(row.control, "frameTE") == 0) << row.text;
        // The maker's and the author's credits, the same in both menus.
        for (const QString &menu : {addition.name(), subtraction.name()}) {
            // The credit texts come from credits::text and are not spelled here, so the rows only
            // check that each picture writes its credit on hover, identically in both menus.
            QTest::addRow("%s imgkwop", qPrintable(menu)) << menu << QStringLiteral("imgkwop") << false
                                                          << credits::text(QStringLiteral("menu.imgkwop"));
            QTest::addRow("%s imgtamu", qPrintable(menu)) << menu << QStringLiteral("imgtamu") << false
                                                          << credits::text(QStringLiteral("menu.imgtamu"));
        }
    }

    void hoverWritesItsText()
    {
        QFETCH(QString, menu);
        QFETCH(QString, controlName);
        QFETCH(bool, freeArea);
        QFETCH(QString, text);
        // An empty expected text could not be told apart from the cleared info box checked at the
        // end, so every row must carry one.
        QVERIFY(!text.isEmpty());

        MenuWindow *menuWindow = startAndOpen(testsupport::windowNamed(menu));
        // The info box starts empty in a fresh menu, so whatever it holds after the move was
        // written by the hovered control.
        QCOMPARE(menuWindow->controls().txtinfo->text(), QString());
        QWidget *target = control(menuWindow, controlName);
        const QPoint point = freeArea ? freePointOf(target) : centreOf(target);

        moveOver(menuWindow, point);
        // text() keeps the \r\n breaks as stored, while the next check compares the displayed form
        // with plain \n breaks.
        QCOMPARE(menuWindow->controls().txtinfo->text(), text);
        // What the child reads: the same lines.
        QCOMPARE(menuWindow->controls().txtinfo->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

        // Moving on over the same control writes the same text again.
        moveOver(menuWindow, point + QPoint(1, 1));
        // A one-pixel shift stays on the same control, and the result still equals a single copy,
        // so repeated moves replace the info rather than adding to it.
        QCOMPARE(menuWindow->controls().txtinfo->text(), text);

        moveOver(menuWindow, freePointOf(menuWindow->client()));
        // A free point of the client area, outside every control, clears the info box again.
        QCOMPARE(menuWindow->controls().txtinfo->text(), QString());
    }

    void creditsOfTheLogoEndWithTheWebAddress()
    {
        // Each credit is four lines joined by \r\n, and the logo's last line equals the "web"
        // credit on its own.
        const QStringList lines = credits::text(QStringLiteral("menu.imgkwop")).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.last(), credits::text(QStringLiteral("web")));
        QCOMPARE(credits::text(QStringLiteral("menu.imgtamu")).split(QStringLiteral("\r\n")).size(), 4);
        MenuWindow *menuWindow = startAndOpen(addition);
        // Image8 carries only that last line, the "web" credit, as its tooltip.
        QCOMPARE(menuWindow->controls().Image8->toolTip(), credits::text(QStringLiteral("web")));
    }

    void controlsWithoutHoverTextLeaveInfoAlone_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("controlName");
        // imgvoet(0) and imgvoet(9) are the first footprints of the left and right edges, and
        // imgvoet(17) is the last, as footprintsClimbBothEdges lays them out.
        for (const QString &menu : {addition.name(), subtraction.name()})
            for (const char *name : {"imgvoet(0)", "imgvoet(9)", "imgvoet(17)", "Lblinfo", "txtdoel", "txtinfo",
                                     "Lblidee", "Image8"})
                QTest::addRow("%s %s", qPrintable(menu), name) << menu << QString::fromLatin1(name);
    }

    void controlsWithoutHoverTextLeaveInfoAlone()
    {
        QFETCH(QString, menu);
        QFETCH(QString, controlName);

        MenuWindow *menuWindow = startAndOpen(testsupport::windowNamed(menu));
        // Cmdeinde's text is written first, so any write by the probed control, even clearing,
        // would change the info box.
        moveOver(menuWindow, centreOf(menuWindow->controls().Cmdeinde));
        QCOMPARE(menuWindow->controls().txtinfo->text(), tillNextTime);

        QWidget *target = control(menuWindow, controlName);
        const QPoint point = centreOf(target);
        moveOver(menuWindow, point);
        // Two moves, the second one pixel on, cover both entering the control and moving within
        // it.
        moveOver(menuWindow, point + QPoint(1, 0));
        QCOMPARE(menuWindow->controls().txtinfo->text(), tillNextTime);

        // Nor while the child drags over it with the button held down.
        QTest::mousePress(menuWindow->windowHandle(), Qt::LeftButton, {}, point);
        // Press, move and release all go to the window handle, so the drag passes through the same
        // hit test; the release happens at the moved point.
        moveOver(menuWindow, point + QPoint(2, 1));
        QTest::mouseRelease(menuWindow->windowHandle(), Qt::LeftButton, {}, point + QPoint(2, 1));
        QCOMPARE(menuWindow->controls().txtinfo->text(), tillNextTime);
    }

    void shapesLetTheWindowTakeTheMouse_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("shapeName");
        for (const QString &menu : {addition.name(), subtraction.name()})
            for (const char *name : {"shptel", "shpinfo", "shpkwop", "shptamu", "shprozazoda"})
                QTest::addRow("%s %s", qPrintable(menu), name) << menu << QString::fromLatin1(name);
    }

    void shapesLetTheWindowTakeTheMouse()
    {
        QFETCH(QString, menu);
        QFETCH(QString, shapeName);

        MenuWindow *menuWindow = startAndOpen(testsupport::windowNamed(menu));
        moveOver(menuWindow, centreOf(menuWindow->controls().Cmdeinde));
        // A known text is written first, so clearing it proves that the client area's handler
        // received the move.
        QCOMPARE(menuWindow->controls().txtinfo->text(), tillNextTime);

        // On the shape's left border, halfway down: no other control lies there.
        QWidget *shape = control(menuWindow, shapeName);
        const QPoint point = shape->mapTo(menuWindow, QPoint(1, shape->height() / 2));
        // childAt returning the client shows that the shape does not take the mouse itself, and
        // the point falls through to the client area, whose hover clears the info box.
        QCOMPARE(menuWindow->childAt(point), menuWindow->client());
        moveOver(menuWindow, point);
        QCOMPARE(menuWindow->controls().txtinfo->text(), QString());
    }

    // ---- Navigation ---------------------------------------------------------------------

    void navigationFollowsTheStageTable()
    {
        const FormId &main = forms::mainWindow;
        const FormId &choice = forms::choice;
        using Stage = Flow::Stage;
        // The windows on the screen, the main window's state, the stage the flow knows and
        // the window in use (none outside a menu or a drill).
        auto expectStage = [&](const QList<FormId> &visible, bool mainEnabled, Stage stage, std::optional<FormId> inUse) {
            QCOMPARE(visibleForms(), sortedForms(visible));
            QCOMPARE(registry().isEnabled(main), mainEnabled);
            QCOMPARE(testsupport::flow().stage(), stage);
            // The window in use is compared as a pointer: nullopt expects nullptr, anything else
            // expects the loaded form for that id.
            QCOMPARE(registry().windowInUse(), inUse ? registry().loaded(*inUse) : nullptr);
        };
        // One drill of `answers` correct answers, ended by its countdown, then stopped.
        auto drill = [&](const FormId &window, int answers) {
            // Drills are driven through ExerciseWindow's controls, so the loaded form must be one.
            auto *exercise = qobject_cast<ExerciseWindow *>(registry().loaded(window));
            QVERIFY(exercise);
            QTest::mouseClick(exercise->controls().cmdStart, Qt::LeftButton);
            for (int i = 0; i < answers; ++i)
                QTest::keyClicks(exercise->controls().txtAntwoord, QString::number(exercise->problem().answer));
            // 61 timer ticks, 0 through 60, run the countdown out; the drill must then have
            // stopped and shown its stop button.
            for (int tick = 0; tick <= 60; ++tick)
                testsupport::invoke(exercise, "Tmrchrono_Timer");
            QVERIFY(!exercise->drillRunning());
            QVERIFY(exercise->controls().Cmdstop->isVisible());
            QTest::mouseClick(exercise->controls().Cmdstop, Qt::LeftButton);
        };

        testsupport::startProgram();
        // A fresh run shows the welcome window over the main window, with the main window enabled
        // and no window in use.
        expectStage({main, forms::welcome}, true, Stage::Welcome, {});

        // The welcome window's cmdkombinnen button leads to the choice stage.
        QTest::mouseClick(control<QAbstractButton>(testsupport::form(forms::welcome), QStringLiteral("cmdkombinnen")),
                          Qt::LeftButton);
        expectStage({main, choice}, true, Stage::Choice, {});

        MenuWindow *plus = clickOpener(addition);
        QCOMPARE(plus->windowTitle(), QStringLiteral("KIES OM DE OPTELLING TE OEFENEN"));
        // Opening a menu disables the main window and makes the menu the window in use.
        expectStage({main, choice, addition}, false, Stage::Menu, addition);

        QTest::mouseClick(button(plus, QStringLiteral("Cmd50")), Qt::LeftButton);
        // Starting an exercise hides the menu, disables it and hands the in-use role to the
        // exercise window.
        expectStage({main, choice, forms::train30}, false, Stage::Drill, forms::train30);
        QVERIFY(!plus->isEnabled());

        drill(forms::train30, 2);
        expectStage({main, choice, addition}, false, Stage::Menu, addition);
        QVERIFY(plus->isEnabled());
        // lblgemaakt on the choice window counts correct answers, 2 after this first drill.
        QCOMPARE(control<QLabel>(choiceWindow(), QStringLiteral("lblgemaakt"))->text(), QStringLiteral("2"));

        QTest::mouseClick(plus->controls().Cmdeinde, Qt::LeftButton);
        // Leaving through Cmdeinde re-enables the main window and clears the window in use.
        expectStage({main, choice}, true, Stage::Choice, {});

        MenuWindow *min = clickOpener(subtraction);
        QCOMPARE(min->windowTitle(), QStringLiteral("KIES OM DE AFTREKKING TE OEFENEN"));
        expectStage({main, choice, subtraction}, false, Stage::Menu, subtraction);

        QTest::mouseClick(button(min, QStringLiteral("Command1")), Qt::LeftButton);
        expectStage({main, choice, forms::mintrain50}, false, Stage::Drill, forms::mintrain50);
        QVERIFY(!min->isEnabled());

        drill(forms::mintrain50, 3);
        expectStage({main, choice, subtraction}, false, Stage::Menu, subtraction);
        // 5 = 2 from the addition drill + 3 here, so the count runs on across menus and drills.
        QCOMPARE(control<QLabel>(choiceWindow(), QStringLiteral("lblgemaakt"))->text(), QStringLiteral("5"));

        QTest::mouseClick(min->controls().Cmdeinde, Qt::LeftButton);
        expectStage({main, choice}, true, Stage::Choice, {});
        // After the menu closes, the choice window becomes the active form again.
        QCOMPARE(registry().activeForm(), choiceWindow());
        // Both menus stay alive, hidden and enabled, for the next visit.
        QVERIFY(plus->isEnabled() && min->isEnabled());

        // The choice window's Command1 ends at the farewell stage, where only the main window and
        // the farewell window are visible.
        QTest::mouseClick(control<QAbstractButton>(choiceWindow(), QStringLiteral("Command1")), Qt::LeftButton);
        expectStage({main, forms::farewell}, true, Stage::Farewell, {});
    }

    void activationCentresTheMenuAndDisablesTheMainWindow()
    {
        MenuWindow *menuWindow = startAndOpen(subtraction);
        // Centring is tied to activation, so the test waits until the menu is active and lets
        // pending events run before it checks the position.
        QVERIFY(QTest::qWaitForWindowActive(menuWindow));
        QCoreApplication::processEvents();
        QCOMPARE(menuWindow->pos(), centredPosition(menuWindow));

        // The child drags the menu away; something enables the main window and gives the
        // menu back meanwhile, so the choice window can take the activation.
        menuWindow->move(menuWindow->pos() + QPoint(90, 40));
        registry().setEnabled(forms::mainWindow, true);
        registry().clearWindowInUse();

        choiceWindow()->activateWindow();
        // QTRY_COMPARE keeps processing events until the condition holds or times out, because
        // activation arrives from the window system asynchronously.
        QTRY_COMPARE(registry().activeForm(), choiceWindow());
        menuWindow->activateWindow();
        QTRY_COMPARE(registry().activeForm(), menuWindow);
        // Reactivation centres the menu again, undoing the (90, 40) drag, and disables the main
        // window once more.
        QCOMPARE(menuWindow->pos(), centredPosition(menuWindow));
        QVERIFY(!registry().isEnabled(forms::mainWindow));
    }

    // ---- Keyboard -----------------------------------------------------------------------

    void tabRunsThroughTheButtonsColumnByColumn_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("order");
        // Each list ends with its first button again: after Cmdeinde, Tab wraps round, so 14 names
        // cover 13 stops plus the wrap. The order matches the data rows of buttonOpensItsExercise.
        QTest::newRow(qPrintable(addition.name())) << addition.name()
                                  << QStringList{"Cmd40", "Cmd70", "Cmd30", "Cmd100", "Cmd50", "Cmd60", "Cmd20",
                                                 "cmd60b", "Cmd90", "Cmd80", "cmd90b", "cmd100b", "Cmdeinde", "Cmd40"};
        QTest::newRow(qPrintable(subtraction.name())) << subtraction.name()
                                   << QStringList{"Cmd30", "cmdminE", "Cmd40", "Cmd50", "Cmd60", "Cmd100", "Command1",
                                                  "Cmd70", "Cmd80", "Cmd90", "Command2", "Cmd20", "Cmdeinde", "Cmd30"};
    }

    void tabRunsThroughTheButtonsColumnByColumn()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, order);

        MenuWindow *menuWindow = startAndOpen(testsupport::windowNamed(menu));
        // Focus must already sit on a widget without any click; that widget is the first entry of
        // the expected order.
        QVERIFY(menuWindow->focusWidget());
        QStringList seen{menuWindow->focusWidget()->objectName()};
        for (int i = 1; i < order.size(); ++i) {
            // Tab goes to whatever widget holds focus now, so each step follows the window's own
            // tab chain.
            QTest::keyClick(menuWindow->focusWidget(), Qt::Key_Tab);
            seen << menuWindow->focusWidget()->objectName();
        }
        QCOMPARE(seen, order);
    }

    void spaceOnAFocusedButtonOpensItsExercise()
    {
        MenuWindow *menuWindow = startAndOpen(subtraction);
        PictureButton *target = button(menuWindow, QStringLiteral("Command2"));
        target->setFocus();
        // Space on a focused PictureButton acts like a click: Command2 opens mintrain90 and sets
        // (128, 128, 128), the colour its data row gives.
        QTest::keyClick(target, Qt::Key_Space);
        QVERIFY(registry().isVisible(forms::mintrain90));
        QVERIFY(!menuWindow->isVisible());
        QCOMPARE(frameColour(menuWindow), QColor(128, 128, 128));
    }

    void typingInTheTextBoxesChangesNothing()
    {
        MenuWindow *menuWindow = startAndOpen(addition);
        // Hovering Cmdeinde fills the info box first, so an edit by typing would show against a
        // known text.
        moveOver(menuWindow, centreOf(menuWindow->controls().Cmdeinde));
        const QString goal = menuWindow->controls().txtdoel->text();
        // Both text boxes get printable keys and a Backspace, and both must keep their contents.
        QTest::keyClicks(menuWindow->controls().txtdoel, QStringLiteral("abc"));
        QTest::keyClick(menuWindow->controls().txtdoel, Qt::Key_Backspace);
        QTest::keyClicks(menuWindow->controls().txtinfo, QStringLiteral("abc"));
        QTest::keyClick(menuWindow->controls().txtinfo, Qt::Key_Backspace);
        QCOMPARE(menuWindow->controls().txtdoel->text(), goal);
        QCOMPARE(menuWindow->controls().txtinfo->text(), tillNextTime);
        // The displayed plain text is checked as well as text(), so neither form of the content
        // may change.
        QCOMPARE(menuWindow->controls().txtinfo->toPlainText(), tillNextTime);
    }

    // ---- Layout -------------------------------------------------------------------------

    void buttonsFormAGridOverTheFrame_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::newRow(qPrintable(addition.name())) << addition.name();
        QTest::newRow(qPrintable(subtraction.name())) << subtraction.name();
    }

    void buttonsFormAGridOverTheFrame()
    {
        QFETCH(QString, menu);
        MenuWindow *menuWindow = startAndOpen(testsupport::windowNamed(menu));
        QWidget *client = menuWindow->client();
        // The frame's geometry is in the coordinates of the frame's parent, and each button
        // rectangle is mapped into the client's coordinates to compare with it.
        const QRect frame = menuWindow->controls().frameTE->geometry();

        QMap<int, QList<QRect>> columns; // by left edge, in window coordinates
        for (PictureButton *b : menuWindow->controls().buttons) {
            const QRect r(b->mapTo(client, QPoint(0, 0)), b->size());
            QVERIFY2(frame.contains(r), qPrintable(b->objectName()));
            // Buttons are grouped by exact left edge, so columns must align to the pixel: 3
            // columns of 4 give the 12 buttons.
            columns[r.left()].append(r);
        }
        QCOMPARE(columns.size(), 3);
        QList<QList<int>> rowsOfTops;
        for (QList<QRect> &column : columns) {
            QCOMPARE(column.size(), 4);
            // Sorting by top makes index 0 the top row of every column, so rows can be compared
            // across columns by index.
            std::sort(column.begin(), column.end(), [](QRect a, QRect b) { return a.top() < b.top(); });
            QList<int> tops;
            for (const QRect &r : column)
                tops << r.top();
            rowsOfTops << tops;
        }
        // Rows line up across the columns (to a quarter of a button) and do not touch.
        const int buttonHeight = menuWindow->controls().buttons[0]->height();
        for (int row = 0; row < 4; ++row) {
            for (const QList<int> &tops : rowsOfTops) {
                // With buttons 40 pixels high, tops in one row may differ by up to 10 pixels, and
                // each row must start more than 40 pixels below the one above, leaving a gap.
                QVERIFY(qAbs(tops[row] - rowsOfTops[0][row]) <= buttonHeight / 4);
                if (row > 0)
                    QVERIFY(tops[row] > tops[row - 1] + buttonHeight);
            }
        }
    }

    // The same two rows, one per menu.
    void footprintsClimbBothEdges_data() { buttonsFormAGridOverTheFrame_data(); }

    void footprintsClimbBothEdges()
    {
        QFETCH(QString, menu);
        MenuWindow *menuWindow = startAndOpen(testsupport::windowNamed(menu));
        QWidget *frame = menuWindow->controls().frameTE;
        // The grid's outer edges in frame coordinates.
        int leftGrid = frame->width();
        int rightGrid = 0;
        for (PictureButton *b : menuWindow->controls().buttons) {
            const int left = b->mapTo(menuWindow->client(), QPoint(0, 0)).x() - frame->x();
            leftGrid = qMin(leftGrid, left);
            // The right edge is inclusive, left + width - 1, so a footprint needs x strictly
            // greater than it to clear the grid.
            rightGrid = qMax(rightGrid, left + b->width() - 1);
        }
        int previousTop = -1;
        // 18 footprints, all children of the frame and named by index, each lying fully inside it.
        for (int i = 0; i < 18; ++i) {
            Picture *footprint = menuWindow->controls().imgvoet[size_t(i)];
            QCOMPARE(footprint->parentWidget(), frame);
            QCOMPARE(footprint->objectName(), QStringLiteral("imgvoet(%1)").arg(i));
            QVERIFY(frame->rect().contains(footprint->geometry()));
            if (i < 9) {
                QVERIFY(footprint->geometry().right() < leftGrid);
                // Indexes 0 to 8 lie left of the grid, each with a strictly greater y, so each
                // sits lower than the one before.
                QVERIFY(footprint->y() > previousTop);
                previousTop = footprint->y();
            } else {
                // Indexes 9 to 17 need only lie right of the grid; their vertical order is not
                // checked.
                QVERIFY(footprint->x() > rightGrid);
            }
        }
    }

    void noTextIsClipped_data() { buttonsFormAGridOverTheFrame_data(); }

    void noTextIsClipped()
    {
        QFETCH(QString, menu);
        MenuWindow *menuWindow = startAndOpen(testsupport::windowNamed(menu));
        for (PictureButton *b : menuWindow->controls().buttons)
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= b->width() - 8, qPrintable(b->text()));
        for (QLabel *label : {menuWindow->controls().Lblinfo, menuWindow->controls().Lblidee}) {
            // Labels must fit one line in both width and height.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
            QVERIFY2(label->fontMetrics().height() <= label->height(), qPrintable(label->text()));
        }
        const QFontMetrics goal = menuWindow->controls().txtdoel->fontMetrics();
        // The goal text must fit the box, less 6 pixels of margin, and one line of its font must
        // fit the box's height.
        QVERIFY(goal.horizontalAdvance(menuWindow->controls().txtdoel->text()) <= menuWindow->controls().txtdoel->width() - 6);
        QVERIFY(goal.height() <= menuWindow->controls().txtdoel->height());
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because TestMenus, declared in this .cpp file, uses Q_OBJECT.
QTEST_MAIN(TestMenus)
#include "test_menus.moc"
