#pragma once

#include "forms/formnames.h"
#include "kinds/problem.h"
#include "kinds/rule.h"
#include "kinds/windowsettings.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class RandomSource;

namespace kinds {

// The menu button that opens a kind's window. Caption and tooltip are exactly what the
// children see, odd blanks included; the trimmed caption is also the window's title.
// Positions are twips in the menu window, or in its frameTE when insideFrame is set.
struct MenuButton
{
    QString name;
    QString caption;
    QString tooltip;
    bool insideFrame = false;
    int left = 0;
    int top = 0;
    std::optional<QColor> frameColour; // none: the click leaves frameTE as it is
    QStringList hover;                 // the lines the information box shows
};

// One exercise window and everything that belongs to it: its menu button, how its problems
// are drawn and how its drill window differs from the others.
struct ExerciseKind
{
    forms::FormId window;
    MenuButton button;
    Operation operation;
    Variant variant;
    QList<Digit> drawOrder;   // every digit of the operands' places, once, in the order drawn
    RedrawRule rule;          // what the digits must meet
    QList<Digit> redrawnSet;  // drawn again, in draw order, while the rule fails
    bool switchesFallTimerOn = true;
    WindowSettings settings;

    // The places each operand has, "DHTE" order, read from the draw order, e.g. "DH".
    QString firstPlaces() const;
    QString secondPlaces() const;
};

// All 24 kinds, each menu's buttons in its tab order, the addition menu first.
const QList<ExerciseKind> &catalogue();

// The kind whose exercise window this is, or nullptr.
const ExerciseKind *findByWindow(const forms::FormId &window);
// The same for a window's name as text (a test's table, a tool's argument).
const ExerciseKind *findByWindow(QStringView window);

// One draw of the common procedure: the problem and the placement draw r in [0, 1) that
// puts the falling label at left (inner width - label width) * r.
struct Draw
{
    Problem problem;
    double placement = 0.0;
};

// Reseeds the source from the clock, draws the kind's digits in its order, redraws the
// redrawn set while the kind's rule fails, composes the problem and its display text, and
// takes one more draw for the placement.
Draw drawProblem(const ExerciseKind &kind, RandomSource &source);

} // namespace kinds
