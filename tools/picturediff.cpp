// Compares two pictures and prints the share of their pixels that differ, in per cent.
//
//   rekenregen_picturediff [--tolerance N] [--scaled] [--map OUT.png] A.png B.png
//
// A pixel differs when any colour channel differs by more than N (0 unless given). With
// --scaled, A is first scaled smoothly to B's size (a window of one size against the same
// window of another); otherwise pictures of different sizes differ wholly. --map writes B
// with its differing pixels in red, to see where they are. Exit status 2 when
// a picture cannot be read.
#include <QCoreApplication>
#include <QImage>
#include <QStringList>
#include <QTextStream>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList files;
    int tolerance = 0;
    bool scaled = false;
    QString map;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--tolerance") && i + 1 < arguments.size())
            tolerance = arguments[++i].toInt();
        else if (arguments[i] == QLatin1String("--map") && i + 1 < arguments.size())
            map = arguments[++i];
        else if (arguments[i] == QLatin1String("--scaled"))
            scaled = true;
        else
            files << arguments[i];
    }
    QTextStream out(stdout);
    if (files.size() != 2) {
        QTextStream(stderr) << "gebruik: rekenregen_picturediff [--tolerance N] [--scaled] A.png B.png\n";
        return 2;
    }
    QImage a(files[0]);
    QImage b(files[1]);
    if (a.isNull() || b.isNull()) {
        QTextStream(stderr) << "kan " << (a.isNull() ? files[0] : files[1]) << " niet lezen\n";
        return 2;
    }
    a = a.convertToFormat(QImage::Format_RGB32);
    b = b.convertToFormat(QImage::Format_RGB32);
    if (scaled && a.size() != b.size())
        a = a.scaled(b.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (a.size() != b.size()) {
        out << "100.000\n";
        return 0;
    }
    qint64 differing = 0;
    QImage marked = b;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = lineA[x], q = lineB[x];
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance) {
                ++differing;
                marked.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    if (!map.isEmpty())
        marked.save(map);
    out << QString::number(100.0 * double(differing) / double(qint64(a.width()) * a.height()), 'f', 3) << '\n';
    return 0;
}
