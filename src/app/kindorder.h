#pragma once

#include <QStringList>

// The 24 exercise kinds as the children know them (their windows' captions), in the order of
// the addition menu's buttons and then the subtraction menu's: the order of the teacher's
// overview.
QStringList kindCaptionsInMenuOrder();

// Each kind's example sum (its menu button's tooltip's numbers with the kind's own sign, e.g.
// "2400 + 4569"), in the same order.
QStringList kindExamplesInMenuOrder();
