#pragma once

#include "drill/rating.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

// How one of the 24 exercise windows differs from the others.
struct WindowSettings
{
    enum class Layout { A, B, C, D };

    QString window;
    QString menu;               // the menu that Cmdstop returns to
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
    QPoint rightColumnOffset() const;
};

const QList<WindowSettings> &windowSettings();
const WindowSettings *findWindowSettings(const QString &window);
