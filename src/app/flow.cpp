#include "app/flow.h"

#include "platform/system/programend.h"
#include "platform/windows/formregistry.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Stage = Flow::Stage;
using Move = Flow::Move;

// The moves each stage allows: what its windows' buttons, keys and menu items can ask for.
struct Allowed
{
    Stage stage;
    std::initializer_list<Move> moves;
};

// The farewell's countdown cannot be stopped: "&Basis" stays usable beside it, and whatever
// the child does then, the end of the countdown ends the program.
const Allowed allowedMoves[] = {
    {Stage::NotStarted, {Move::Start}},
    {Stage::Welcome, {Move::ToChoice, Move::ActivateWelcome, Move::CloseMainWindow}},
    // "&Basis" in the main window's menu is usable whenever no menu or drill is in use.
    {Stage::Choice, {Move::ToChoice, Move::OpenMenu, Move::ToFarewell, Move::FarewellDone, Move::CloseMainWindow}},
    {Stage::Menu, {Move::OpenExercise, Move::LeaveMenu, Move::MenuInFront, Move::FarewellDone, Move::CloseMainWindow}},
    {Stage::Drill, {Move::BackToMenu, Move::MenuInFront, Move::FarewellDone, Move::CloseMainWindow}},
    {Stage::Farewell, {Move::ToChoice, Move::FarewellDone, Move::CloseMainWindow}},
};

} // namespace

Flow::Flow(FormRegistry &registry, QObject *parent) : QObject(parent), m_registry(registry)
{
}

bool Flow::allows(Stage stage, Move move)
{
    for (const Allowed &row : allowedMoves)
        if (row.stage == stage)
            return std::find(row.moves.begin(), row.moves.end(), move) != row.moves.end();
    return false;
}

bool Flow::may(Move move)
{
    if (allows(m_stage, move))
        return true;
    const int key = int(m_stage) * 100 + int(move);
    if (!m_refusalsTold.contains(key)) {
        m_refusalsTold.insert(key);
        qWarning("Flow: move %d refused in stage %d", int(move), int(m_stage));
    }
    return false;
}

void Flow::enter(Stage stage)
{
    if (m_stage == stage)
        return;
    m_stage = stage;
    emit stageChanged(stage);
}

void Flow::enableMainWindow(bool enabled)
{
    if (const std::optional<FormId> main = m_registry.mainName())
        m_registry.setEnabled(*main, enabled);
}

void Flow::start()
{
    if (!may(Move::Start))
        return;
    enter(Stage::Welcome);
    m_registry.form(forms::mainWindow);
    m_registry.show(forms::welcome);
    m_registry.show(forms::mainWindow);
    // The welcome window holds the keyboard, as the window in use does later: Enter or Space
    // on its button starts, whichever of the two the window manager put in front first.
    m_registry.show(forms::welcome);
}

void Flow::toChoice()
{
    if (!may(Move::ToChoice))
        return;
    enter(Stage::Choice);
    m_registry.hide(forms::welcome);
    // The count starts when the choice window that shows it first comes.
    if (!m_registry.loaded(forms::choice))
        m_count.set(0);
    m_registry.show(forms::choice);
    enableMainWindow(true);
}

void Flow::activateWelcome()
{
    if (!may(Move::ActivateWelcome))
        return;
    m_registry.show(forms::welcome);
}

const forms::FormId &Flow::menuFor(Sum sum)
{
    return sum == Sum::Plus ? forms::additionMenu : forms::subtractionMenu;
}

void Flow::openMenu(Sum sum)
{
    if (!may(Move::OpenMenu))
        return;
    const forms::FormId &menu = menuFor(sum);
    enter(Stage::Menu);
    m_registry.setWindowInUse(menu);
    m_registry.show(menu);
    m_registry.setEnabled(menu, true);
    enableMainWindow(false);
}

void Flow::openExercise(const forms::FormId &menu, const forms::FormId &exercise)
{
    if (!may(Move::OpenExercise))
        return;
    enter(Stage::Drill);
    m_registry.setWindowInUse(exercise);
    m_registry.show(exercise);
    m_registry.hide(menu);
    m_registry.setEnabled(menu, false);
}

void Flow::backToMenu(const forms::FormId &exercise, const forms::FormId &menu, qint16 answers)
{
    if (!may(Move::BackToMenu))
        return;
    if (m_registry.isRegistered(menu)) {
        enter(Stage::Menu);
        m_registry.setWindowInUse(menu);
        m_registry.show(menu);
        m_registry.setEnabled(menu, true);
    } else {
        // A program without the drill's menu (a partial one in a test) cannot go back to it:
        // the stage stays "drill", and that is told rather than left to be found.
        qWarning("Flow: no menu %s to go back to from %s; the stage stays drill", qPrintable(menu.name()),
                 qPrintable(exercise.name()));
    }
    m_registry.hide(exercise);
    m_count.add(answers);
}

void Flow::menuInFront()
{
    if (!may(Move::MenuInFront))
        return;
    enableMainWindow(false);
}

void Flow::leaveMenu(const forms::FormId &menu)
{
    if (!may(Move::LeaveMenu))
        return;
    enter(Stage::Choice);
    m_registry.clearWindowInUse();
    m_registry.show(forms::choice);
    m_registry.hide(menu);
    enableMainWindow(true);
}

void Flow::toFarewell()
{
    if (!may(Move::ToFarewell))
        return;
    enter(Stage::Farewell);
    m_registry.show(forms::farewell);
    m_registry.hide(forms::choice);
    enableMainWindow(true);
}

void Flow::farewellDone()
{
    if (!may(Move::FarewellDone))
        return;
    m_registry.hide(forms::farewell);
    programend::end(0);
}

void Flow::closeMainWindow()
{
    if (!may(Move::CloseMainWindow))
        return;
    programend::end(0);
}

void Flow::comeForward()
{
    m_registry.comeForward();
}
