#include "app/flow.h"

#include "forms/formnames.h"
#include "platform/windows/formregistry.h"
#include "platform/system/programend.h"

namespace {

FormRegistry &registry()
{
    return FormRegistry::instance();
}

void enableMainWindow(bool enabled)
{
    registry().setEnabled(registry().mainName(), enabled);
}

} // namespace

Flow &Flow::instance()
{
    static Flow *flow = new Flow;
    return *flow;
}

void Flow::start()
{
    m_stage = Stage::Welcome;
    registry().form(forms::mainWindow);
    registry().show(forms::welcome);
    registry().show(forms::mainWindow);
}

void Flow::toChoice()
{
    m_stage = Stage::Choice;
    registry().hide(forms::welcome);
    registry().show(forms::choice);
    enableMainWindow(true);
}

void Flow::activateWelcome()
{
    registry().show(forms::welcome);
}

void Flow::openMenu(const QString &menu)
{
    m_stage = Stage::Menu;
    registry().setWindowInUse(menu);
    registry().show(menu);
    registry().setEnabled(menu, true);
    enableMainWindow(false);
}

void Flow::openExercise(const QString &menu, const QString &exercise)
{
    m_stage = Stage::Drill;
    registry().setWindowInUse(exercise);
    registry().show(exercise);
    registry().hide(menu);
    registry().setEnabled(menu, false);
}

void Flow::backToMenu(const QString &exercise, const QString &menu, qint16 total)
{
    if (registry().isRegistered(menu)) {
        m_stage = Stage::Menu;
        registry().setWindowInUse(menu);
        registry().show(menu);
        registry().setEnabled(menu, true);
    }
    registry().hide(exercise);
    m_count.set(total);
}

void Flow::menuInFront()
{
    enableMainWindow(false);
}

void Flow::leaveMenu(const QString &menu)
{
    m_stage = Stage::Choice;
    registry().setWindowInUse(QString());
    registry().show(forms::choice);
    registry().hide(menu);
    enableMainWindow(true);
}

void Flow::toFarewell()
{
    m_stage = Stage::Farewell;
    registry().show(forms::farewell);
    registry().hide(forms::choice);
    enableMainWindow(true);
}

void Flow::farewellDone()
{
    registry().hide(forms::farewell);
    programend::end(0);
}

void Flow::comeForward()
{
    registry().comeForward();
}
