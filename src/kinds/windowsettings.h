#pragma once

#include "forms/formnames.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <optional>

// Which rating cascade ends a drill.
enum class RatingKind { Table20, Table24, Table21 };

// How one of the 24 exercise windows differs from the others: the columns of its row in the
// kinds table that the drill and its window use.
struct WindowSettings
{
    enum class Layout { A, B, C, D };

    forms::FormId menu;         // the menu that Cmdstop returns to, and whose button opens it
    RatingKind rating;
    QString superAtThreshold;   // message for N exactly at the top of the 24- and 21-tables
    int fallStep;               // twips per fall tick
    int labelWidth;             // width of the falling problem, twips
    Layout layout;
    int height;                 // client height, twips
    int answerTop;              // txtAntwoord top and height, twips
    int answerHeight;

    // Single differences of layout.
    std::optional<int> startLeft;
    std::optional<QColor> startBackground;
    std::optional<QPoint> oopsPosition;
    std::optional<int> startPictureWidth;

    // Single differences of behaviour.
    bool emptiesAnswerOnOpen = false;   // opening empties the answer box
    bool activateShowsStart = false;    // activation shows cmdStart instead of hiding Cmdstop
    bool oopsHoverTip = false;          // hovering cmdoeifout rewords the tip

    // Where the right-hand column sits relative to the reference layout.
    QPoint rightColumnOffset() const
    {
        switch (layout) {
        case Layout::A: return {0, 0};
        case Layout::B: return {0, 120};
        case Layout::C: return {120, 0};
        case Layout::D: return {-360, 0};
        }
        return {};
    }
};
