#pragma once

#include "drill/exercisecounter.h"

#include <QObject>
#include <QString>

// Which window follows which. Every move from one stage to the next happens here, each as
// one short sequence: the window in use first, so that the window about to be shown is never
// inert; then the windows shown, hidden, enabled and disabled, in the order of that move.
// Windows ask the flow to move on; none shows, hides, enables or disables another.
class Flow : public QObject
{
    Q_OBJECT

public:
    enum class Stage { NotStarted, Welcome, Choice, Menu, Drill, Farewell };

    static Flow &instance();

    // Where the last move led.
    Stage stage() const { return m_stage; }
    // The correct answers of all drills since the start; the choice window shows it.
    ExerciseCounter &count() { return m_count; }

    // The main window loads and shows the welcome window; then the main window itself is
    // shown and becomes the active window.
    void start();
    // The welcome button or the menu item "&Basis": the welcome window goes, the choice window
    // comes, the main window is usable.
    void toChoice();
    // Back to the welcome window, still showing, without leaving its stage (a key typed on the
    // main window at the start).
    void activateWelcome();
    // "plus" or "min": the menu covers the choice window; the main window rests.
    void openMenu(const QString &menu);
    // An exercise button: the drill window replaces its menu.
    void openExercise(const QString &menu, const QString &exercise);
    // The drill window's stop button: back to its menu, with the window's count of correct
    // answers as the program's count.
    void backToMenu(const QString &exercise, const QString &menu, qint16 total);
    // A menu loaded or became the active form, however it came to the front: the main window
    // rests while a menu is in use.
    void menuInFront();
    // The menu's exit button: back to the choice window.
    void leaveMenu(const QString &menu);
    // The choice window's exit button: the farewell window counts down to the end.
    void toFarewell();
    // The farewell window's progress bar is full: the program ends.
    void farewellDone();
    // The program was started again by the same person on the same display: this one comes
    // to the front with the window in use, and nothing else changes.
    void comeForward();

private:
    Flow() = default;

    Stage m_stage = Stage::NotStarted;
    ExerciseCounter m_count;
};
