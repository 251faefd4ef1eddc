#pragma once

#include "kinds/windowsettings.h"

#include <QColor>
#include <QList>
#include <QString>

// The rating at the end of a drill: an ordered cascade of bands, each a test of the count N
// with a message, a colour pair and the pencil of that colour.
enum class Pencil { Red, Green, Yellow, Blue };

struct RatingBand
{
    enum Test { AtLeast, Greater, Equal, Less };
    Test test;
    int threshold;
    QString message;
    Pencil pencil;

    bool holds(int n) const;
};

using RatingTable = QList<RatingBand>;

// The table of a kind; superAtThreshold is the message for a count exactly at the top band's
// threshold ("Dat is SUPER" or "dat is SUPER"), which the 24- and 21-tables word per window.
RatingTable ratingTable(RatingKind kind, const QString &superAtThreshold = QString());

// The colours of a pencil's message: background and text.
QColor pencilBackground(Pencil pencil);
QColor pencilText(Pencil pencil);
