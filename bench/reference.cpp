// The floor that Qt itself sets: a main window with one menu and one frameless dialog,
// nothing else, shown the way the program shows its first two windows. Prints when the
// first was mapped, when both have been painted and how much memory that took, then ends;
// with "resident" it stays until ended, so a launcher can read its memory from outside.

#include "benchsupport.h"
#include "paintwatch.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>

#include <cstring>

int main(int argc, char *argv[])
{
    const qint64 mainNs = bench::monotonicNs();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const bool resident = argc > 1 && std::strcmp(argv[1], "resident") == 0;

    bench::PaintWatch *watchPointer = nullptr;
    bench::PaintWatch watch({QStringLiteral("main"), QStringLiteral("dialog")}, [&] {
        const qint64 t0 = bench::launchNs();
        bench::report("startup_ms", double(bench::monotonicNs() - t0) / 1e6);
        bench::report("mapped_ms", watchPointer->mappedMs());
        bench::report("main_ms", double(mainNs - t0) / 1e6);
        bench::report("cpu_ms", double(bench::cpuNs()) / 1e6);
        bench::report("hwm_kb", double(bench::statusKb("VmHWM")));
        if (resident)
            QTimer::singleShot(500, [] { bench::report("resident_ready", 1); });
        else
            QCoreApplication::exit(0);
    });
    watchPointer = &watch;

    // The same sizes as the program's main and welcome windows, so both fill as many pixels.
    QMainWindow window;
    window.setObjectName(QStringLiteral("main"));
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("OPENEN "));
    menu->addAction(QStringLiteral("&Basis"));
    window.resize(662, 455 + window.menuBar()->sizeHint().height());

    QDialog dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setObjectName(QStringLiteral("dialog"));
    dialog.resize(750, 454);
    window.winId();
    dialog.winId();
    dialog.windowHandle()->setTransientParent(window.windowHandle());

    dialog.show();
    window.show();
    return app.exec();
}
