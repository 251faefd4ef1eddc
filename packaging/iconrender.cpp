// Renders the program's SVG icon to the PNG sizes a desktop's icon theme expects, so no
// binary pictures live in the repository. With --raw it writes OUTDIR/NAME-SIZE.argb instead:
// the pixels as the program holds them (32-bit premultiplied ARGB, row by row), so the
// program shows its window icon without decoding anything.
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // No display is needed to render into an image.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool raw = args.size() > 1 && args.at(1) == QLatin1String("--raw");
    if (raw)
        args.removeAt(1);
    QTextStream err(stderr);
    if (args.size() < 5) {
        err << "usage: iconrender [--raw] ICON.svg OUTDIR NAME SIZE...\n";
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        err << "iconrender: cannot read " << args.at(1) << "\n";
        return 1;
    }
    for (qsizetype i = 4; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        if (!ok || size <= 0) {
            err << "iconrender: bad size " << args.at(i) << "\n";
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        if (raw) {
            const QString file = QStringLiteral("%1/%2-%3.argb").arg(args.at(2), args.at(3)).arg(size);
            QFile out(file);
            if (!QDir().mkpath(args.at(2)) || !out.open(QIODevice::WriteOnly)
                || out.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()) != image.sizeInBytes()) {
                err << "iconrender: cannot write " << file << "\n";
                return 1;
            }
            continue;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, args.at(3));
        if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
            err << "iconrender: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
