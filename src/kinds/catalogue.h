#pragma once

#include "kinds/problem.h"
#include "kinds/rule.h"

#include <QList>
#include <QString>
#include <QStringView>

class RandomSource;

namespace kinds {

// One exercise kind: how its problems are drawn, and the menu button that opens its window.
struct ExerciseKind
{
    QString window;      // the exercise window, e.g. "train90"
    Operation operation;
    Variant variant;
    QString menuWindow;  // "frmbasis" or "frmbasis2"
    QString button;      // the menu button, e.g. "cmd90b"
    QString caption;     // the button's caption, exact, blanks included
    QString tooltip;     // the button's tooltip, exact
    bool switchesFallTimerOn = true;

    // How its problems are drawn; only drawProblem() and tests need these.
    QString firstPlaces;      // places of the first operand, e.g. "DH"
    QString secondPlaces;     // places of the second operand, e.g. "DHTE"
    QList<Digit> drawOrder;   // every digit of those places, once, in the order drawn
    RedrawRule rule;          // what the digits must meet
    QList<Digit> redrawnSet;  // drawn again, in draw order, while the rule fails

    // The caption without its outer blanks: the exercise window's title.
    QString title() const { return caption.trimmed(); }
};

// All 24 kinds, in the order of the catalogue.
const QList<ExerciseKind> &catalogue();

// The kind whose exercise window has this name, or nullptr.
const ExerciseKind *findByWindow(QStringView window);

// The kind behind a menu's button, or nullptr.
const ExerciseKind *findByButton(QStringView menuWindow, QStringView button);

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
