#pragma once

// The share of two pictures' pixels that differ, for the picture checks and the comparison
// tool: a pixel differs when any colour channel differs by more than the tolerance. Pixels
// inside `ignored` (in B's coordinates: parts another window covers) count for neither side.

#include <QImage>
#include <QRegion>

#include <cstdlib>

namespace picturecompare {

struct Result
{
    double percent = 100.0; // of the pixels compared
    QImage map;             // B with its differing pixels in red, when asked for
};

inline Result compare(QImage a, QImage b, int tolerance, const QRegion &ignored = {}, bool withMap = false)
{
    Result result;
    if (a.size() != b.size() || a.isNull())
        return result;
    a = a.convertToFormat(QImage::Format_RGB32);
    b = b.convertToFormat(QImage::Format_RGB32);
    if (withMap)
        result.map = b;
    qint64 differing = 0;
    qint64 compared = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (!ignored.isEmpty() && ignored.contains(QPoint(x, y)))
                continue;
            ++compared;
            const QRgb p = lineA[x], q = lineB[x];
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance) {
                ++differing;
                if (withMap)
                    result.map.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    result.percent = compared ? 100.0 * double(differing) / double(compared) : 0.0;
    return result;
}

} // namespace picturecompare
