// The teacher's overview against what a folder may hold: a sparse 10 GiB file without a line
// end, 100 000 one-line files of one pupil, and a class of 500 children with 200 drills each
// (one with forged lines). Each case runs in a process of its own, so its peak memory is its
// own; each prints the time and memory that reading and showing took. It reports; it never
// fails because a machine is slow.
#include "app/kindorder.h"
#include "overview/overview.h"
#include "overview/overviewread.h"
#include "overview/overviewpage.h"
#include "overview/overviewtext.h"
#include "record/recordfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

// A fixed day is handed to the reader and to both renderers, so the figures do not depend on the
// clock of the machine that runs them.
const QDate today(2026, 3, 31);

// Succeeds only when the file opens and every byte is written; a short write counts as failure.
// The file closes when `file` goes out of scope.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Writes one file per child: the record header line, then `lines` generated lines. For line l of
// child c the day is 1 + l % 28, zero-padded, so l = 30 gives day 03. The minute is l % 60, the pc
// number is c % 20 and the kind cycles through the captions. The value is 5 + (c + l) % 25, so it
// runs from 5 to 29. Returns false at the first file that cannot be written.
bool makeClass(const QString &folder, int children, int lines)
{
    const QStringList kinds = kindCaptionsInMenuOrder();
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
        // Only the first child's file gets the two forged lines, placed after its generated ones.
        if (c == 0)
            data += "2026-03-02;09:00:00;pc;DH + DH;32767;x\n2026-03-02;09:00:00;pc;DH + DH;99999;x\n";
        // The name holds the child number padded to three digits and the same pc number c % 20 as
        // its lines: child 7 gives leerling007@klas4-pc7.csv.
        if (!writeFile(QStringLiteral("%1/leerling%2@klas4-pc%3.csv").arg(folder).arg(c, 3, 10, QLatin1Char('0')).arg(c % 20),
                       data))
            return false;
    }
    return true;
}

bool makeManyFiles(const QString &folder, int files)
{
    for (int f = 0; f < files; ++f)
        if (!writeFile(QStringLiteral("%1/leerling@pc%2.csv").arg(folder).arg(f),
                       QStringLiteral("2026-03-%1;09:%2:00;pc;D + D;%3;x\n")
                           .arg(1 + f % 28, 2, 10, QLatin1Char('0'))
                           .arg(f % 60, 2, 10, QLatin1Char('0'))
                           .arg(f % 30)
                           .toUtf8()))
            return false;
    return true;
}

// Writes the header and an unfinished line, then grows the file to 10 GiB with resize. The added
// part is zero bytes that were never written, so it holds no line end after the partial line, and
// on file systems that support it the file stays sparse.
bool makeSparseFile(const QString &folder)
{
    QFile file(folder + QStringLiteral("/leerling@pc1.csv"));
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(record::header) + "\n2026-03-02;09:00:00;pc;D") > 0
           && file.resize(qint64(10) * 1024 * 1024 * 1024);
}

// Reads the folder and makes the table and the page, with the figures.
int measure(const QString &what, const QString &folder)
{
    const QStringList kinds = kindCaptionsInMenuOrder();
    // One timer, restarted between stages, so readMs, textMs and htmlMs each cover only their own
    // stage.
    QElapsedTimer timer;
    timer.start();
    const std::optional<overview::Overview> overview = overview::readOverview(folder, kinds, today);
    const qint64 readMs = timer.restart();
    // Without an overview both rendering stages yield empty output and the function returns 1.
    const QString text = overview ? overview::overviewText(*overview, today) : QString();
    const qint64 textMs = timer.restart();
    const QByteArray html = overview ? overview::overviewPage(*overview, today) : QByteArray();
    const qint64 htmlMs = timer.elapsed();
    // Usage of this process alone, which is the child started with --measure, so the peak belongs
    // to this one case. On Linux ru_maxrss is in kilobytes, hence the /1024 for MB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s\n", qPrintable(what));
    std::printf("  read the folder      %6lld ms\n", static_cast<long long>(readMs));
    std::printf("  --overzicht (table)  %6lld ms, %lld kB\n", static_cast<long long>(textMs),
                static_cast<long long>(text.toUtf8().size() / 1024));
    std::printf("  --html (page)        %6lld ms, %lld kB\n", static_cast<long long>(htmlMs),
                static_cast<long long>(html.size() / 1024));
    // CPU time is user plus system in seconds: 1 s 200000 µs user and 0 s 300000 µs system give
    // 1.50. The last line shows at most 200 characters of the skipped-lines warning, or "-" when
    // nothing was read.
    std::printf("  total %lld ms, CPU %.2f s, peak memory %ld MB\n  %s\n",
                static_cast<long long>(readMs + textMs + htmlMs),
                double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                    + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
                usage.ru_maxrss / 1024, qPrintable(overview ? overview::skippedWarning(*overview).left(200) : QStringLiteral("-")));
    std::fflush(stdout);
    return overview ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Child mode takes a caption and a folder and measures only that folder. The parent below
    // starts this same binary in child mode once per case.
    if (argc == 4 && qstrcmp(argv[1], "--measure") == 0)
        return measure(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    struct Case
    {
        QString what;
        std::function<bool(const QString &)> make;
    };
    // The captions carry the aims for the reader only; nothing here compares a figure with them.
    const QList<Case> cases{
        {QStringLiteral("a sparse 10 GiB file without a line end (aim: within 1 s)"), makeSparseFile},
        {QStringLiteral("100 000 one-line files of one pupil (aim: within 5 s and 200 MB)"),
         [](const QString &folder) { return makeManyFiles(folder, 100000); }},
        {QStringLiteral("500 children x 200 lines, +2 forged lines (aim: within 2 s and 100 MB, page under 10 MB)"),
         [](const QString &folder) { return makeClass(folder, 500, 200); }},
        {QStringLiteral("a class of 30 x 200 lines (aim: page under 1 MB)"),
         [](const QString &folder) { return makeClass(folder, 30, 200); }},
    };
    int status = 0;
    for (const Case &c : cases) {
        // A fresh temporary folder per case. It is removed with its contents at the end of the
        // iteration, after the child has finished.
        QTemporaryDir dir;
        if (!dir.isValid() || !c.make(dir.path())) {
            std::printf("%s: could not be made\n", qPrintable(c.what));
            status = 1;
            continue;
        }
        // execute waits for the child and returns its exit status. OR-ing keeps a failure of any
        // case in the final status, while a slow case alone never sets it.
        status |= QProcess::execute(QCoreApplication::applicationFilePath(),
                                    {QStringLiteral("--measure"), c.what, dir.path()});
    }
    return status;
}
