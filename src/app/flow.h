#pragma once

#include "drill/exercisecounter.h"
#include "forms/formnames.h"

#include <QObject>
#include <QSet>

class FormRegistry;

// The program's state and which window follows which. The flow knows the stage the program
// is in and the count of correct answers, and makes every move from one stage to the next,
// each as one short sequence: the window in use first, so that the window about to be shown
// is never inert; then the windows shown, hidden, enabled and disabled, in the order of that
// move. A move that its table does not allow from the current stage is refused. Windows ask
// for moves through their signals, which the factories connect here; none shows, hides,
// enables or disables another.
class Flow : public QObject
{
    Q_OBJECT

public:
    enum class Stage { NotStarted, Welcome, Choice, Menu, Drill, Farewell };
    // What the child chose on the choice window.
    enum class Sum { Plus, Min };
    enum class Move {
        Start,
        ToChoice,
        ActivateWelcome,
        OpenMenu,
        OpenExercise,
        BackToMenu,
        MenuInFront,
        LeaveMenu,
        ToFarewell,
        FarewellDone,
        CloseMainWindow,
    };

    explicit Flow(FormRegistry &registry, QObject *parent = nullptr);

    // Where the last move led.
    Stage stage() const { return m_stage; }
    // The correct answers of all drills since the choice window first came; it shows them.
    ExerciseCounter &count() { return m_count; }
    const ExerciseCounter &count() const { return m_count; }

    // Whether the move may be made from the stage.
    static bool allows(Stage stage, Move move);

    // The main window loads and shows the welcome window; then the main window itself is
    // shown and becomes the active window.
    void start();
    // The welcome button or the menu item "&Basis": the welcome window goes, the choice window
    // comes (counting from 0 when it comes for the first time), the main window is usable.
    void toChoice();
    // Back to the welcome window, still showing, without leaving its stage (a key typed on the
    // main window at the start).
    void activateWelcome();
    // "plus" or "min": its menu covers the choice window; the main window rests.
    void openMenu(Sum sum);
    // The menu that "plus" or "min" opens.
    static const forms::FormId &menuFor(Sum sum);
    // An exercise button: the drill window replaces its menu.
    void openExercise(const forms::FormId &menu, const forms::FormId &exercise);
    // The drill window's stop button: back to its menu; the correct answers given since the
    // window opened join the program's count, which reaches the choice window only now.
    void backToMenu(const forms::FormId &exercise, const forms::FormId &menu, qint16 answers);
    // A menu loaded or became the active form, however it came to the front: the main window
    // rests while a menu is in use.
    void menuInFront();
    // The menu's exit button: back to the choice window.
    void leaveMenu(const forms::FormId &menu);
    // The choice window's exit button: the farewell window counts down to the end.
    void toFarewell();
    // The farewell window's progress bar is full: the program ends.
    void farewellDone();
    // The main window was closed (Alt+F4, the window manager's close button): the program
    // ends, whatever stage it is in, as a child expects of the main window.
    void closeMainWindow();
    // The program was started again by the same person on the same display: this one comes
    // to the front with the window in use, and nothing else changes.
    void comeForward();

signals:
    void stageChanged(Flow::Stage stage);

private:
    // Whether the move may be made now; a refused move is told once per stage and move.
    bool may(Move move);
    void enter(Stage stage);
    void enableMainWindow(bool enabled);

    FormRegistry &m_registry;
    Stage m_stage = Stage::NotStarted;
    ExerciseCounter m_count;
    QSet<int> m_refusalsTold;
};
