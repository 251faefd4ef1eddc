#pragma once

#include "platform/widgets/scale.h"

#include <QRect>
#include <QPoint>

// Layout is given in twips: 1/1440 inch, 15 per device-independent pixel at 96 dpi, times the
// windows' scale.
namespace twips {

constexpr int perPixel = 15;

// One edge in twips to pixels. Neighbouring controls share edges, so rounding each edge
// (rather than each size) keeps them from gapping or overlapping. The edge is taken to the
// design's pixel first and then scaled, so that a scaled window keeps the very pixels a
// design-size window has, only larger.
inline int edge(double tw) { return qRound(qRound(tw / perPixel) * scale::factor()); }

// A place worked out from the screen rather than from the design (where a window is centred):
// the nearest pixel at the present scale.
inline int nearest(double tw) { return qRound(tw * scale::factor() / perPixel); }

// Pixels at the present scale back to twips.
inline double fromPixels(double pixels) { return pixels * perPixel / scale::factor(); }

inline QRect rect(double left, double top, double width, double height)
{
    const int l = edge(left);
    const int t = edge(top);
    return QRect(l, t, edge(left + width) - l, edge(top + height) - t);
}

inline QSize size(double width, double height) { return QSize(edge(width), edge(height)); }

inline QPoint point(double left, double top) { return QPoint(edge(left), edge(top)); }

} // namespace twips
