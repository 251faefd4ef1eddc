#pragma once

#include "kinds/problem.h"

#include <QString>

// What became of one problem of a drill. The child's window shows none of it; the school's
// record keeps it, so a teacher can see what a child gets wrong.
struct ProblemOutcome
{
    enum Fate {
        Right,      // answered right
        FellEmpty,  // reached the floor with an empty box
        FellTyping, // reached the floor while the child was typing: fewer digits than the answer
        FellWrong,  // reached the floor with a wrong answer of the answer's length (or longer)
        Undone,     // such a wrong answer emptied with the oops button or changed before it fell
    };

    Fate fate = Right;
    kinds::Problem problem;
    QString typed; // the box as the child left it; empty for Right and FellEmpty
};
