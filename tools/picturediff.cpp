// Compares two pictures and prints the share of their pixels that differ, in per cent.
//
//   rekenregen_picturediff [--tolerance N] [--scaled] [--coarse N] [--map OUT.png] A.png B.png
//   rekenregen_picturediff --grab WINDOW OUT.png
//
// A pixel differs when any colour channel differs by more than N (0 unless given). With
// --scaled, A is first scaled smoothly to B's size (a window of one size against the same
// window of another); otherwise pictures of different sizes differ wholly. --map writes B
// with its differing pixels in red, to see where they are. --coarse N compares both at an Nth
// of B's size, each pixel the mean of N x N: whether the same things are drawn in the same
// places, whatever the shapes of small letters at either size. Exit status 2 when
// a picture cannot be read.
//
// --grab saves what the X server shows of a window (its id as xdotool and xwininfo give it),
// for the screen checks to compare.
#include "picturecompare.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QImage>
#include <QStringList>
#include <QTextStream>


namespace {

int grab(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    bool ok = false;
    const WId window = QString::fromLocal8Bit(argv[2]).toULongLong(&ok, 0);
    const QPixmap picture = ok ? QGuiApplication::primaryScreen()->grabWindow(window) : QPixmap();
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[3]))) {
        QTextStream(stderr) << "kan venster " << argv[2] << " niet bewaren\n";
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--grab") == 0)
        return grab(argc, argv);
    QCoreApplication app(argc, argv);
    QStringList files;
    int tolerance = 0;
    bool scaled = false;
    int coarse = 1;
    QString map;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--tolerance") && i + 1 < arguments.size())
            tolerance = arguments[++i].toInt();
        else if (arguments[i] == QLatin1String("--map") && i + 1 < arguments.size())
            map = arguments[++i];
        else if (arguments[i] == QLatin1String("--coarse") && i + 1 < arguments.size())
            coarse = qMax(1, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--scaled"))
            scaled = true;
        else
            files << arguments[i];
    }
    QTextStream out(stdout);
    if (files.size() != 2) {
        QTextStream(stderr) << "gebruik: rekenregen_picturediff [--tolerance N] [--scaled] [--coarse N] [--map UIT.png] A.png B.png\n       rekenregen_picturediff --grab VENSTER UIT.png\n";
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
    if (coarse > 1 && a.size() == b.size()) {
        const QSize small = b.size() / coarse;
        a = a.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        b = b.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const picturecompare::Result result = picturecompare::compare(a, b, tolerance, {}, !map.isEmpty());
    if (!map.isEmpty() && !result.map.isNull())
        result.map.save(map);
    out << QString::number(result.percent, 'f', 3) << '\n';
    return 0;
}
