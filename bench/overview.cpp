// The teacher's overview of a large class: 500 children with 200 drills each, one of them
// with a forged line. Prints the time and memory that reading the folder and making the table
// and the page take. It reports; it never fails because a machine is slow.
#include "app/kindorder.h"
#include "record/overview.h"
#include "record/recordfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int children = 500;
    const int lines = 200;
    const QStringList kinds = kindCaptionsInMenuOrder();
    QTemporaryDir dir;
    for (int c = 0; c < children; ++c) {
        QByteArray data = QByteArray(record::header) + '\n';
        for (int l = 0; l < lines; ++l)
            data += QStringLiteral("2026-03-%1;09:%2:00;klas4-pc%3;%4;%5;Dat is prima\n")
                        .arg(1 + l % 28, 2, 10, QLatin1Char('0'))
                        .arg(l % 60, 2, 10, QLatin1Char('0'))
                        .arg(c % 20)
                        .arg(kinds.at(l % kinds.size()))
                        .arg(5 + (c + l) % 25)
                        .toUtf8();
        if (c == 0)
            data += "2026-03-02;09:00:00;pc;DH + DH;32767;x\n2026-03-02;09:00:00;pc;DH + DH;99999;x\n";
        QFile file(dir.filePath(QStringLiteral("leerling%1@klas4-pc%2.csv").arg(c, 3, 10, QLatin1Char('0')).arg(c % 20)));
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const std::optional<record::Overview> overview = record::readOverview(dir.path(), kinds);
    const qint64 readMs = timer.restart();
    const QString text = overview ? record::overviewText(*overview) : QString();
    const qint64 textMs = timer.restart();
    const QByteArray html = overview ? record::overviewPage(*overview, QDate(2026, 3, 31)) : QByteArray();
    const qint64 htmlMs = timer.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("overview of %d children x %d lines (+1 forged line)\n", children, lines);
    std::printf("  read the folder      %6lld ms\n", static_cast<long long>(readMs));
    std::printf("  --overzicht (table)  %6lld ms, %lld kB\n", static_cast<long long>(textMs),
                static_cast<long long>(text.toUtf8().size() / 1024));
    std::printf("  --html (page)        %6lld ms, %lld kB\n", static_cast<long long>(htmlMs),
                static_cast<long long>(html.size() / 1024));
    std::printf("  CPU %.2f s, peak memory %ld MB, %s\n",
                double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                    + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
                usage.ru_maxrss / 1024, qPrintable(overview ? record::skippedWarning(*overview) : QStringLiteral("-")));
    return overview ? 0 : 1;
}
