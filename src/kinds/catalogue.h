#pragma once

#include "kinds/problem.h"
#include "kinds/rule.h"

#include <QList>
#include <QString>
#include <QStringView>

class RandomSource;

namespace kinds {

// One exercise kind: how the problems of one exercise window are drawn.
struct ExerciseKind
{
    QString window;           // the exercise window, e.g. "train90"
    Operation operation;
    Variant variant;
    QString firstPlaces;      // places of the first operand, e.g. "DH"
    QString secondPlaces;     // places of the second operand, e.g. "DHTE"
    QList<Digit> drawOrder;   // every digit of those places, once, in the order drawn
    RedrawRule rule;          // what the digits must meet
    QList<Digit> redrawnSet;  // drawn again, in draw order, while the rule fails
    bool switchesFallTimerOn = true;
};

// All 24 kinds, in the order of the catalogue.
const QList<ExerciseKind> &catalogue();

// The kind whose exercise window has this name, or nullptr.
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
