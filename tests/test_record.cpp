#include "testsupport.h"

#include "app/commandline.h"

#include "forms/formnames.h"

#include "app/kindorder.h"
#include "drill/exercisewindow.h"
#include "kinds/catalogue.h"
#include "platform/widgets/controls.h"
#include "platform/system/termination.h"
#include "faults/faults.h"
#include "school/accommodation.h"
#include "record/csv.h"
#include "record/delivery.h"
#include "school/folder.h"
#include "record/login.h"
#include "overview/overview.h"
#include "overview/overviewread.h"
#include "record/queue.h"
#include "record/recordfile.h"
#include "record/recorder.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QDirIterator>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTextStream>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

// A step that must be done, with its reason when it is not.
#define QVERIFY_DONE(step)                                                                                             \
    do {                                                                                                               \
        const record::Step done_ = (step);                                                                             \
        QVERIFY2(done_.ok(), qPrintable(done_.reason()));                                                              \
    } while (false)

namespace {

const QByteArray headerLine = QByteArray(record::header) + '\n';

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Every file and folder below root, hidden ones too, relative to root and sorted.
QStringList treeBelow(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Plants at path what a pupil could leave there: a link to elsewhere or to nowhere, a pipe, a
// folder, another user's file writable by all (needs the superuser), or a second name of
// elsewhere.
bool plant(const QString &what, const QString &path, const QString &elsewhere)
{
    const QByteArray at = QFile::encodeName(path);
    if (what == QLatin1String("link"))
        return QFile::link(elsewhere, path);
    if (what == QLatin1String("dangling"))
        return QFile::link(elsewhere + QStringLiteral(".nergens"), path);
    if (what == QLatin1String("fifo"))
        return ::mkfifo(at.constData(), 0666) == 0;
    if (what == QLatin1String("folder"))
        return QDir().mkdir(path);
    if (what == QLatin1String("hardlink"))
        return ::link(QFile::encodeName(elsewhere).constData(), at.constData()) == 0;
    return what == QLatin1String("foreign") && writeFile(path, headerLine) && ::chmod(at.constData(), 0666) == 0
        && ::chown(at.constData(), 65534, 65534) == 0;
}

// The line a drill must leave, put together by hand.
QByteArray expectedLine(const QDateTime &when, const QString &caption, int correct, const QString &rating,
                        const school::Pace &pace = school::Pace())
{
    return (when.toString(QStringLiteral("yyyy-MM-dd;HH:mm:ss")) + u';' + QSysInfo::machineHostName() + u';'
            + caption + u';' + QString::number(correct) + u';' + rating + u';' + QString::number(pace.seconds)
            + u';' + QString::number(pace.fallPercent) + u';' + u'\n')
        .toUtf8();
}

const QDateTime firstMoment(QDate(2026, 3, 2), QTime(9, 15));

// The name of a child's file on this computer.
QString ownFile(const QString &login = QStringLiteral("jan"))
{
    return record::safeFileName(login) + u'@' + record::safeFileName(QSysInfo::machineHostName())
        + QStringLiteral(".csv");
}

// Dates the drills from firstMoment on, a minute apart.
std::function<QDateTime()> steppingClock()
{
    auto next = std::make_shared<QDateTime>(firstMoment);
    return [next] {
        const QDateTime now = *next;
        *next = next->addSecs(60);
        return now;
    };
}

ExerciseWindow *openWindow(const QString &name)
{
    return testsupport::openExercise(testsupport::windowNamed(name));
}

void startDrill(ExerciseWindow *w, int correct)
{
    testsupport::invoke(w, "cmdStart_Click");
    for (int i = 0; i < correct; ++i)
        QTest::keyClicks(w->controls().txtAntwoord, QString::number(w->problem().answer));
}

void runDrill(ExerciseWindow *w, int correct)
{
    startDrill(w, correct);
    while (w->drillRunning())
        testsupport::invoke(w, "Tmrchrono_Timer");
}

// The program with a recorder wired in as main() wires it, for one test.
struct Session
{
    explicit Session(const QString &folder, const QString &login = QStringLiteral("jan"),
                     const school::Pace &pace = school::Pace())
        : recorder(folder, login, state.path())
    {
        recorder.setClock(steppingClock());
        recorder.setErrorSink([this](const QString &message) { errors << message; });
        testsupport::setUpProgram();
        testsupport::startProgram(&recorder, pace);
    }
    // The windows go before the recorder they report to; the next start is a plain program.
    ~Session() { testsupport::programSlot().reset(); }

    // Waits until the recorder has tried once more than before.
    bool waitForTry(int before) { return QTest::qWaitFor([&] { return spy.count() > before; }, 10000); }

    // Runs a drill to its end and waits for the recorder's try to write it.
    bool drill(ExerciseWindow *w, int correct)
    {
        const int before = int(spy.count());
        runDrill(w, correct);
        return waitForTry(before);
    }

    bool lastTryWrote() const { return !spy.isEmpty() && spy.last().at(0).toBool(); }

    // Before the recorder: it may still report while it goes, and its queue lives here.
    QStringList errors;
    QTemporaryDir state;
    record::Recorder recorder;
    QSignalSpy spy{&recorder, &record::Recorder::attempted};
};

bool messageBoxShown()
{
    if (QApplication::activeModalWidget())
        return true;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(widget) && widget->isVisible())
            return true;
    return false;
}

// ---- Helpers that run in a process of their own -------------------------------------------

// --append FOLDER STATE TAG COUNT: queues COUNT numbered lines one by one and hands each over,
// as the recorder does; processes with one state folder are one child on one computer.
int appendHelper(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    record::RecordFile file(args.at(2), QStringLiteral("jan@pc"));
    record::LocalQueue queue(args.at(3), QStringLiteral("pc"));
    const QString tag = args.at(4);
    const int count = args.at(5).toInt();
    const QString padding(600, u'x');
    for (int i = 0; i < count; ++i) {
        if (!queue.add(record::csv::line({QStringLiteral("2026-03-02"), QStringLiteral("09:00:00"), tag,
                                          QStringLiteral("D + D"), QString::number(i), padding})
                           .toUtf8())
                 .ok())
            return 1;
        if (!queue.deliver(file).ok())
            return 2;
    }
    return queue.deliver(file).ok() ? 0 : 3;
}

// --append-full FOLDER LOGIN: appends one line while the file may grow by ten bytes only,
// as on a full disk. Exits 3 when the append reports the failure.
int appendFullHelper(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    record::RecordFile file(args.at(2), args.at(3));
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(QFileInfo(file.path()).size() + 10), RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || !file.open().ok())
        return 2;
    const record::Step written =
        file.write(file.bytesFor({QByteArray("2026-03-02;09:00:00;pc;D + D;7;") + QByteArray(300, 'y')}));
    return written.ok() ? 0 : 3;
}

// --program SCHOOL [program options]: starts the program as main() does, with the school's
// configuration in the folder SCHOOL instead of /etc/xdg, runs one drill of "DH + DH" to its
// end and leaves it through the stop button.
int programHelper(int argc, char *argv[])
{
    QApplication app(argc, argv);
    testsupport::setUpProgram();
    // As main() wires it, from the options after the school's folder.
    QStringList arguments{QStringLiteral("rekenregen")};
    for (int i = 3; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const school::ConfigPaths paths = school::ConfigPaths::withSchoolDir(QString::fromLocal8Bit(argv[2]));
    const RunSettings settings = settingsFor(commandline::parse(arguments), paths);
    testsupport::startProgram(settings.recorder.get(), settings.pace);
    ExerciseWindow *w = openWindow(QStringLiteral("train60"));
    runDrill(w, 2);
    testsupport::invoke(w, "Cmdstop_Click");
    testsupport::endProgram();
    return 0;
}

// --drills SCHOOL GO[,GO...] COUNT FIRST [program options]: starts the program as main() does
// (its signal handling too), with the school's configuration in the folder SCHOOL instead of
// /etc/xdg; for each file GO in turn, waits until it exists, runs COUNT drills of "DH + DH"
// with FIRST, FIRST + 1, … correct answers (counting on from round to round) and says "klaar"
// on standard output; then runs on until it is ended (SIGTERM, SIGHUP). With COUNT 0 it ends
// at once, handing over what waits.
int drillsHelper(int argc, char *argv[])
{
    QApplication app(argc, argv);
    testsupport::setUpProgram();
    QStringList arguments{QStringLiteral("rekenregen")};
    for (int i = 6; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const school::ConfigPaths paths = school::ConfigPaths::withSchoolDir(QString::fromLocal8Bit(argv[2]));
    const QStringList goes = QString::fromLocal8Bit(argv[3]).split(u',');
    const int count = QByteArray(argv[4]).toInt();
    int next = QByteArray(argv[5]).toInt();
    const RunSettings settings = settingsFor(commandline::parse(arguments), paths);
    termination::quitOnSignals(&app);
    testsupport::startProgram(settings.recorder.get(), settings.pace);
    if (count == 0)
        return 0;
    ExerciseWindow *w = openWindow(QStringLiteral("train60"));
    for (const QString &go : goes) {
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(go); }, 120000))
            return 4;
        for (int i = 0; i < count; ++i)
            runDrill(w, next++);
        std::fputs("klaar\n", stdout);
        std::fflush(stdout);
    }
    const int status = app.exec();
    testsupport::endProgram();
    return status;
}


// ---- The fault table: paths by which a line could be lost, doubled or cut away ------------

// The suffix by which the faults library knows a file or folder: "/" and its last name.
QByteArray suffix(const QString &path)
{
    return '/' + QFile::encodeName(QFileInfo(path).fileName());
}

QString ownQueueFile()
{
    return QStringLiteral("wachtrij-%1.csv").arg(record::safeFileName(QSysInfo::machineHostName()));
}

// One of the child's programs on this computer: its recorder, what it said and its tries.
struct ChildProgram
{
    ChildProgram(const QString &folder, const QString &state) : recorder(folder, QStringLiteral("jan"), state)
    {
        recorder.setClock([] { return firstMoment; });
        recorder.setErrorSink([this](const QString &message) { errors << message; });
    }

    // A drill with this count ran to its end; waits for the try that follows.
    bool drill(int correct)
    {
        const int before = int(spy.count());
        recorder.drillFinished(QStringLiteral("D + D"), correct, QStringLiteral("Dat is prima"));
        return QTest::qWaitFor([&] { return spy.count() > before; }, 10000);
    }

    bool lastTryWrote() const { return !spy.isEmpty() && spy.last().at(0).toBool(); }

    QStringList errors;
    record::Recorder recorder;
    QSignalSpy spy{&recorder, &record::Recorder::attempted};
};

// The line of a drill of a ChildProgram with this count.
QByteArray programLine(int correct)
{
    return expectedLine(firstMoment, QStringLiteral("D + D"), correct, QStringLiteral("Dat is prima"));
}

// Whether the file holds the header once and each of these drills' lines exactly once, in any
// order; says what it holds when not.
bool holdsEachOnce(const QString &path, const QList<int> &counts)
{
    const QByteArray text = readAll(path);
    bool once = text.count(headerLine) == 1;
    for (const int correct : counts)
        once = once && text.count(programLine(correct)) == 1;
    if (!once)
        qWarning("%s", text.constData());
    return once;
}

// The processes that this one made.
QStringList childProcesses()
{
    const QByteArray self = QByteArray::number(::getpid());
    QStringList found;
    for (const QFileInfo &process : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (readAll(process.filePath() + QStringLiteral("/status")).contains("\nPPid:\t" + self + '\n'))
            found << process.filePath();
    return found;
}

// Whether a process apart still hands lines over.
bool handsOverApart()
{
    for (const QString &process : childProcesses())
        if (readAll(process + QStringLiteral("/comm")).trimmed() == "verslag")
            return true;
    return false;
}

// A queue of the child jan on computer pc, and jan's file in a folder of its own.
struct QueueFixture
{
    QTemporaryDir dir;
    QTemporaryDir state;
    QString path = dir.filePath(QStringLiteral("jan@pc.csv"));
    record::LocalQueue queue{state.path(), QStringLiteral("pc")};
    record::RecordFile file{dir.path(), QStringLiteral("jan@pc")};

    std::tuple<const QString &, record::LocalQueue &, record::RecordFile &> parts() { return {path, queue, file}; }
};

// Whether a recorder's thread still runs in this process.
bool recorderThreadRuns()
{
    for (const QFileInfo &task : QDir(QStringLiteral("/proc/self/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (readAll(task.filePath() + QStringLiteral("/comm")).trimmed() == "verslag")
            return true;
    return false;
}

// Whether a process that this one made holds the file open.
bool childHolds(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QString &process : childProcesses())
        for (const QFileInfo &fd : QDir(process + QStringLiteral("/fd")).entryInfoList(QDir::AllEntries | QDir::System))
            if (fd.symLinkTarget() == target)
                return true;
    return false;
}

// Whether a recorder's thread, or the process it hands lines over from, is waiting for a lock
// (the file's, or the hand-over's turn).
bool recorderWaitsForALock()
{
    QStringList processes = childProcesses();
    processes << QStringLiteral("/proc/self");
    for (const QString &process : std::as_const(processes)) {
        for (const QFileInfo &task : QDir(process + QStringLiteral("/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (readAll(task.filePath() + QStringLiteral("/comm")).trimmed() != "verslag")
                continue;
            const QByteArray call = readAll(task.filePath() + QStringLiteral("/syscall"));
            if (call.startsWith(QByteArray::number(SYS_flock) + ' ') || call.startsWith(QByteArray::number(SYS_fcntl) + ' '))
                return true;
        }
    }
    return false;
}

} // namespace

class TestRecord : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { testsupport::endProgram(); }

    // ---- What a drill writes --------------------------------------------------------------

    void finishedDrillWritesOneCorrectLine_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("correct");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("fallPercent");
        QTest::newRow("train60") << "train60" << 3 << "DH + DH" << "Dat is te traag" << 61 << 100;
        QTest::newRow("frmsom10, caption and rating with a trailing blank")
            << "frmsom10" << 16 << "D + H" << "Dat is turbosnel" << 61 << 100;
        QTest::newRow("mintrain60, odd caption") << "mintrain60" << 5 << "DH -DH" << "Nog wat oefenen" << 61 << 100;
        QTest::newRow("frmmindt, 24") << "frmmindt" << 24 << "D - E" << "dat is SUPER" << 61 << 100;
        // More time, the same bar: 16 correct in two minutes is rated as 16 in one.
        QTest::newRow("two minutes at half the fall") << "frmsom10" << 16 << "D + H" << "Dat is turbosnel" << 121 << 50;
    }

    void finishedDrillWritesOneCorrectLine()
    {
        QFETCH(QString, window);
        QFETCH(int, correct);
        QFETCH(QString, caption);
        QFETCH(QString, rating);
        QFETCH(int, seconds);
        QFETCH(int, fallPercent);
        QTemporaryDir dir;
        Session session(dir.path(), QStringLiteral("jan"), {seconds, fallPercent});
        ExerciseWindow *w = openWindow(window);
        QVERIFY(session.drill(w, correct));
        QVERIFY(session.lastTryWrote());
        QCOMPARE(readAll(dir.filePath(ownFile())),
                 headerLine + expectedLine(firstMoment, caption, correct, rating, {seconds, fallPercent}));
        QVERIFY(session.errors.isEmpty());
        // The lock is gone and nothing else was made.
        QCOMPARE(treeBelow(dir.path()), QStringList{ownFile()});
    }

    void linesAreOnlyEverAppended_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<bool>("exists");
        QTest::newRow("no file yet") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("earlier lines")
            << headerLine + "2026-03-01;10:00:00;pc2;D + D;12;Dat is prima\n" << true;
        QTest::newRow("last line cut short") << headerLine + "2026-03-01;10:00:00;pc2;D +" << true;
    }

    void linesAreOnlyEverAppended()
    {
        QFETCH(QByteArray, existing);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath(ownFile());
        if (exists)
            QVERIFY(writeFile(path, existing));
        Session session(dir.path());
        QVERIFY(session.drill(openWindow(QStringLiteral("train60")), 1));
        QVERIFY(session.drill(openWindow(QStringLiteral("teleen")), 20));

        QByteArray expected = existing;
        if (expected.isEmpty())
            expected = headerLine;
        else if (!expected.endsWith('\n'))
            expected += '\n';
        expected += expectedLine(firstMoment, QStringLiteral("DH + DH"), 1, QStringLiteral("Dat is te traag"));
        expected += expectedLine(firstMoment.addSecs(60), QStringLiteral("D + D"), 20, QStringLiteral("Dat is SUPER"));
        QCOMPARE(readAll(path), expected);
    }

    void noLineWithoutAFinishedDrill_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("lines");
        QTest::newRow("opened and stopped without a drill") << "stop" << 0;
        QTest::newRow("program ends in the middle of a drill") << "end" << 0;
        QTest::newRow("stopped after a drill and opened again") << "reopen" << 1;
    }

    void noLineWithoutAFinishedDrill()
    {
        QFETCH(QString, how);
        QFETCH(int, lines);
        QTemporaryDir dir;
        Session session(dir.path());
        ExerciseWindow *w = openWindow(QStringLiteral("train90"));
        if (how == QLatin1String("stop")) {
            testsupport::invoke(w, "Cmdstop_Click");
        } else if (how == QLatin1String("end")) {
            startDrill(w, 4);
            for (int i = 0; i < 60; ++i)
                testsupport::invoke(w, "Tmrchrono_Timer");
            QVERIFY(w->drillRunning());
            testsupport::endProgram();
        } else {
            runDrill(w, 4);
            testsupport::invoke(w, "Cmdstop_Click");
            openWindow(QStringLiteral("train90"));
            w->Form_Activate();
        }
        // A line of our own behind whatever was handed over: once it is tried, all are.
        session.recorder.drillFinished(QStringLiteral("merkteken"), 0, QString());
        QVERIFY(QTest::qWaitFor([&] { return session.spy.count() >= lines + 1; }, 10000));
        const QList<QByteArray> written = readAll(dir.filePath(ownFile())).split('\n');
        QCOMPARE(written.size(), 1 + lines + 1 + 1); // header, the drills, the mark, the empty end
        QVERIFY(written.at(1 + lines).contains(";merkteken;0;"));
    }

    // ---- Two computers, one child -----------------------------------------------------------

    // One child twice on one computer: one queue, one file, every line once.
    void twoProcessesNeverMixLines()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const int count = 150;
        QList<QProcess *> writers;
        for (const char *tag : {"pcA", "pcB"}) {
            auto *process = new QProcess(this);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--append"), dir.path(), state.path(), QString::fromLatin1(tag),
                            QString::number(count)});
            writers << process;
        }
        for (QProcess *process : writers) {
            QVERIFY(process->waitForFinished(120000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
            delete process;
        }

        QList<QByteArray> lines = readAll(dir.filePath(QStringLiteral("jan@pc.csv"))).split('\n');
        QCOMPARE(lines.takeLast(), QByteArray()); // the file ends with a line end
        QCOMPARE(lines.takeFirst(), QByteArray(record::header));
        QCOMPARE(lines.size(), 2 * count);
        QHash<QByteArray, int> next{{"pcA", 0}, {"pcB", 0}};
        const QByteArray padding(600, 'x');
        for (const QByteArray &line : std::as_const(lines)) {
            const QList<QByteArray> fields = line.split(';');
            QCOMPARE(fields.size(), 6);
            QVERIFY2(next.contains(fields.at(2)), line.left(60).constData());
            // Each writer's lines whole and in its own order.
            QCOMPARE(fields.at(4).toInt(), next[fields.at(2)]++);
            QCOMPARE(fields.at(5), padding);
        }
        QCOMPARE(next.value("pcA"), count);
        QCOMPARE(next.value("pcB"), count);
        QCOMPARE(treeBelow(dir.path()), QStringList{QStringLiteral("jan@pc.csv")});
    }

    // ---- Failures ---------------------------------------------------------------------------

    void failuresLoseNoLineAndLeaveTheDrillAlone_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<bool>("firstDrillWritten");
        QTest::newRow("folder missing at start, appears later") << "missing" << false;
        QTest::newRow("folder disappears during the run and comes back") << "vanishes" << true;
        QTest::newRow("folder name is a plain file") << "file" << false;
        QTest::newRow("folder is read-only") << "readonly" << false;
    }

    void failuresLoseNoLineAndLeaveTheDrillAlone()
    {
        QFETCH(QString, breakage);
        QFETCH(bool, firstDrillWritten);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        const QString moved = dir.filePath(QStringLiteral("weg"));
        const QString path = QDir(folder).filePath(ownFile());
        if (breakage != QLatin1String("missing"))
            QVERIFY(breakage == QLatin1String("file") ? writeFile(folder, "niet van ons\n") : QDir().mkdir(folder));
        Session session(folder);
        ExerciseWindow *w = openWindow(QStringLiteral("train60"));
        if (firstDrillWritten) {
            QVERIFY(session.drill(w, 1));
            QVERIFY(session.lastTryWrote());
        }

        bool droppedRights = false;
        if (breakage == QLatin1String("vanishes")) {
            QVERIFY(QDir().rename(folder, moved));
        } else if (breakage == QLatin1String("readonly")) {
            if (geteuid() == 0) {
                // The superuser writes anywhere: drop to an ordinary user for the try, who
                // owns the state folder as a child does.
                QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
                const QStringList stateFiles = treeBelow(session.state.path()) << QStringLiteral(".");
                for (const QString &entry : stateFiles)
                    QVERIFY2(::chown(QFile::encodeName(QDir(session.state.path()).filePath(entry)).constData(), 65534,
                                     65534) == 0, qPrintable(entry));
                QVERIFY(::seteuid(65534) == 0);
                droppedRights = true;
            } else {
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            }
        }

        const int triesBefore = int(session.spy.count());
        runDrill(w, 2);
        const bool tried = session.waitForTry(triesBefore);
        if (droppedRights)
            QVERIFY(::seteuid(0) == 0);
        QVERIFY(tried);
        QVERIFY(!session.lastTryWrote());
        QCOMPARE(session.spy.last().at(1).toInt(), 1);
        // One line on standard error, nothing for the child, the drill ended as always.
        QVERIFY2(session.errors.size() == 1, qPrintable(session.errors.join(u'\n')));
        QVERIFY(!session.errors.first().contains(u'\n'));
        QVERIFY2(session.errors.first().contains(path), qPrintable(session.errors.first()));
        QVERIFY(!messageBoxShown());
        QVERIFY(!w->drillRunning());
        QVERIFY(w->controls().cmdStart->isVisible());
        QVERIFY(w->controls().Cmdstop->isVisible());
        QCOMPARE(w->controls().lblmemo->text(), QStringLiteral(" Dat is te traag"));
        QVERIFY(w->controls().lblmemo->isVisible());

        if (breakage == QLatin1String("missing")) {
            QVERIFY(QDir().mkdir(folder));
        } else if (breakage == QLatin1String("vanishes")) {
            QVERIFY(QDir().rename(moved, folder));
        } else if (breakage == QLatin1String("file")) {
            QVERIFY(QFile::remove(folder));
            QVERIFY(QDir().mkdir(folder));
        } else if (!droppedRights) {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }

        QVERIFY(session.drill(w, 3));
        QVERIFY(session.lastTryWrote());
        QCOMPARE(session.spy.last().at(1).toInt(), 0);
        QCOMPARE(session.errors.size(), 1);

        QByteArray expected = headerLine;
        QDateTime when = firstMoment;
        if (firstDrillWritten) {
            expected += expectedLine(when, QStringLiteral("DH + DH"), 1, QStringLiteral("Dat is te traag"));
            when = when.addSecs(60);
        }
        expected += expectedLine(when, QStringLiteral("DH + DH"), 2, QStringLiteral("Dat is te traag"));
        expected += expectedLine(when.addSecs(60), QStringLiteral("DH + DH"), 3, QStringLiteral("Dat is te traag"));
        QCOMPARE(readAll(path), expected);
        QCOMPARE(treeBelow(dir.path()), (QStringList{QStringLiteral("verslag"), QStringLiteral("verslag/") + ownFile()}));
    }

    void waitingLineGetsALastTryAtTheEnd()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        {
            record::Recorder recorder(folder, QStringLiteral("jan"), state.path());
            recorder.setClock(steppingClock());
            recorder.setErrorSink([](const QString &) {});
            QSignalSpy spy(&recorder, &record::Recorder::attempted);
            recorder.drillFinished(QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed"));
            QVERIFY(spy.wait(10000));
            QVERIFY(!spy.last().at(0).toBool());
            QVERIFY(QDir().mkdir(folder)); // the share is back before the program ends
        }
        QCOMPARE(readAll(QDir(folder).filePath(ownFile())),
                 headerLine + expectedLine(firstMoment, QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed")));
    }

    // The share is still gone when the program ends: the line waits in the state folder, is
    // said to wait, and reaches the folder at the next start, once.
    void lineWaitingAtTheEndArrivesAtTheNextStart()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        QStringList errors;
        {
            record::Recorder recorder(folder, QStringLiteral("jan"), state.path());
            recorder.setClock(steppingClock());
            recorder.setErrorSink([&errors](const QString &message) { errors << message; });
            QSignalSpy spy(&recorder, &record::Recorder::attempted);
            recorder.drillFinished(QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed"));
            QVERIFY(spy.wait(10000));
            QCOMPARE(errors.size(), 1);
        }
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.last().contains(QLatin1String("1 regel wacht in")), qPrintable(errors.last()));
        QVERIFY(!QFileInfo::exists(folder));

        QVERIFY(QDir().mkdir(folder));
        for (int start = 0; start < 2; ++start) {
            record::Recorder recorder(folder, QStringLiteral("jan"), state.path());
            recorder.setErrorSink([&errors](const QString &message) { errors << message; });
        }
        QVERIFY2(errors.size() == 2, qPrintable(errors.join(u'\n')));
        QCOMPARE(readAll(QDir(folder).filePath(ownFile())),
                 headerLine + expectedLine(firstMoment, QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed")));
    }

    // The program stopped after its write reached the share but before it noted so: the next
    // try finds the lines there and does not write them again; a write cut short is undone.
    // A queue that lost its token line (its first write cut short) is read on from where its
    // state stands: the line handed over before does not go a second time.
    void aQueueWithoutItsTokenLineGoesOnFromItsState()
    {
        QueueFixture f;
        const QByteArray first = "2026-03-02;09:00:00;pc;D + D;7;Nog wat oefenen";
        const QByteArray second = "2026-03-02;09:02:00;pc;D + D;9;Goed";
        QVERIFY_DONE(f.queue.add(first));
        QVERIFY_DONE(f.queue.deliver(f.file));
        const QString statePath = f.queue.statePath();
        QVERIFY(writeFile(f.queue.path(), first + '\n'));
        QVERIFY(writeFile(statePath, "token -\nafgeleverd " + QByteArray::number(first.size() + 1) + '\n'));
        QCOMPARE(f.queue.waiting(), 0);
        QVERIFY_DONE(f.queue.add(second));
        QVERIFY_DONE(f.queue.deliver(f.file));
        const QByteArray record = readAll(f.path);
        QCOMPARE(record.count(first), 1);
        QCOMPARE(record.count(second), 1);
    }

    void unseenWriteIsLookedUpNotRepeated_data()
    {
        QTest::addColumn<QString>("found");
        QTest::newRow("the write reached the file") << "whole";
        QTest::newRow("the write was cut short") << "cut";
        // Same length, other bytes: only the hash tells them from the write.
        QTest::newRow("other bytes of its length in its place") << "other";
    }

    void unseenWriteIsLookedUpNotRepeated()
    {
        QFETCH(QString, found);
        QTemporaryDir dir;
        QTemporaryDir state;
        const QByteArray line = "2026-03-02;09:00:00;pc;D + D;7;Nog wat oefenen";
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        QVERIFY_DONE(queue.add(line));
        // What the stopped program left: the state as it was just before its write, and the
        // write itself whole or in part.
        {
            record::RecordFile file(dir.path(), QStringLiteral("jan@pc"));
            QVERIFY_DONE(queue.deliver(file));
        }
        const QString path = dir.filePath(QStringLiteral("jan@pc.csv"));
        const QString statePath = QDir(state.path()).filePath(QStringLiteral("wachtrij-pc.stand"));
        const QByteArray delivered = readAll(statePath);
        QVERIFY_DONE(queue.add(line + "2"));
        // Replay the second delivery by hand up to its write.
        const QByteArray data = line + "2\n";
        const QByteArray before = readAll(path);
        const qint64 queueEnd = QFileInfo(queue.path()).size();
        QByteArray busy = delivered;
        busy += "bezig " + QUrl::toPercentEncoding(dir.path()) + " jan%40pc.csv " + QByteArray::number(before.size())
            + ' ' + QByteArray::number(data.size()) + ' '
            + QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() + ' ' + QByteArray::number(queueEnd)
            + '\n';
        QVERIFY(writeFile(statePath, busy));
        QByteArray there = data;
        if (found == QLatin1String("cut"))
            there = data.left(10);
        else if (found == QLatin1String("other"))
            there = QByteArray(data.size() - 1, 'x') + '\n';
        QVERIFY(writeFile(path, before + there));
        QCOMPARE(queue.waiting(), 1);

        record::RecordFile file(dir.path(), QStringLiteral("jan@pc"));
        QVERIFY_DONE(queue.deliver(file));
        QCOMPARE(queue.waiting(), 0);
        QCOMPARE(readAll(path), before + data);
    }

    void fullDiskLeavesTheFileAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jan@pc.csv"));
        const QByteArray before = headerLine + "2026-03-01;10:00:00;pc2;D + D;12;Dat is prima\n";
        QVERIFY(writeFile(path, before));
        QProcess helper;
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--append-full"), dir.path(), QStringLiteral("jan@pc")});
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitCode(), 3);
        // Not a byte of the half-written line is left: the next line starts clean.
        QCOMPARE(readAll(path), before);
        record::RecordFile file(dir.path(), QStringLiteral("jan@pc"));
        QVERIFY_DONE(file.open());
        QVERIFY_DONE(file.write(file.bytesFor({"2026-03-02;09:00:00;pc;D + D;7;Nog wat oefenen"})));
        QCOMPARE(readAll(path), before + "2026-03-02;09:00:00;pc;D + D;7;Nog wat oefenen\n");
    }

    // A write that fails after its bytes reached the share (a sync error on a network mount),
    // perhaps with an undo that fails too, is looked up at the next try: every line once.
    void failedWriteIsNeitherLostNorDoubled_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("undoFails");
        QTest::newRow("sync fails, undone") << int(faults::Fault::SyncFails) << false;
        QTest::newRow("sync fails, undo fails, the bytes stay") << int(faults::Fault::SyncAndUndoFail) << true;
        QTest::newRow("cut short, undo fails") << int(faults::Fault::CutShortAndUndoFails) << true;
    }

    void failedWriteIsNeitherLostNorDoubled()
    {
        QFETCH(int, fault);
        QFETCH(bool, undoFails);
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString path = dir.filePath(QStringLiteral("jan@pc.csv"));
        const QByteArray first = "2026-03-02;09:00:00;pc;D + D;7;Nog wat oefenen";
        const QByteArray second = "2026-03-02;09:01:00;pc;D + D;8;Nog wat oefenen";
        const QByteArray third = "2026-03-02;09:02:00;pc;D + H;9;Dat is prima";
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        record::RecordFile file(dir.path(), QStringLiteral("jan@pc"));
        QVERIFY_DONE(queue.add(first));
        QVERIFY_DONE(queue.deliver(file));
        QVERIFY_DONE(queue.add(second));
        QVERIFY_DONE(queue.add(third));

        faults::failNextWrite("/jan@pc.csv", faults::Fault(fault));
        const record::Step failed = queue.deliver(file);
        faults::reset();
        QVERIFY(!failed.ok());
        QCOMPARE(failed.reason().contains(QLatin1String("niet ongedaan te maken")), undoFails);
        QCOMPARE(queue.waiting(), 2);

        QVERIFY_DONE(queue.deliver(file));
        QCOMPARE(queue.waiting(), 0);
        QCOMPARE(readAll(path), headerLine + first + '\n' + second + '\n' + third + '\n');
        // Another process of the child, later: nothing left to hand over.
        record::LocalQueue again(state.path(), QStringLiteral("pc"));
        record::RecordFile file2(dir.path(), QStringLiteral("jan@pc"));
        QVERIFY_DONE(again.deliver(file2));
        QCOMPARE(readAll(path), headerLine + first + '\n' + second + '\n' + third + '\n');
    }

    // Without a readable, whole state nobody can tell which lines the record has: after a write
    // whose outcome is unknown, nothing is handed over (the lines wait, and it is said why)
    // until the state is whole again; then every line is there once.
    void unreadableStateHandsNothingOver_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("cut short") << "cut";
        QTest::newRow("empty") << "empty";
        QTest::newRow("an offset that is no number") << "number";
        QTest::newRow("a line it does not know") << "unknown";
        QTest::newRow("the note of the write without its hash") << "hash";
    }

    void unreadableStateHandsNothingOver()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString path = dir.filePath(QStringLiteral("jan@pc.csv"));
        const QByteArray first = "2026-03-02;09:00:00;pc;D + D;7;Nog wat oefenen";
        const QByteArray second = "2026-03-02;09:01:00;pc;D + D;8;Nog wat oefenen";
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        record::RecordFile file(dir.path(), QStringLiteral("jan@pc"));
        QVERIFY_DONE(queue.add(first));
        QVERIFY_DONE(queue.deliver(file));
        QVERIFY_DONE(queue.add(second));
        // The second line reaches the share, but no one saw it arrive.
        faults::failNextWrite("/jan@pc.csv", faults::Fault::SyncAndUndoFail);
        QVERIFY(!queue.deliver(file).ok());
        faults::reset();
        const QByteArray whole = headerLine + first + '\n' + second + '\n';
        QCOMPARE(readAll(path), whole);

        const QString statePath = queue.statePath();
        const QByteArray saved = readAll(statePath);
        QVERIFY(saved.contains("\nbezig "));
        QVERIFY(QFile::remove(statePath));
        if (damage == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(statePath));
        else if (damage == QLatin1String("cut"))
            QVERIFY(writeFile(statePath, saved.left(saved.size() / 2)));
        else if (damage == QLatin1String("empty"))
            QVERIFY(writeFile(statePath, QByteArray()));
        else if (damage == QLatin1String("number"))
            QVERIFY(writeFile(statePath, QByteArray(saved).replace("afgeleverd ", "afgeleverd x")));
        else if (damage == QLatin1String("unknown"))
            QVERIFY(writeFile(statePath, saved + "later 1\n"));
        else
            QVERIFY(writeFile(statePath, saved.left(saved.indexOf("\nbezig ") + 1) + "bezig - - 0 0 - 0\n"));

        const record::Step stopped = queue.deliver(file);
        QVERIFY(!stopped.ok());
        QVERIFY2(stopped.reason().contains(statePath), qPrintable(stopped.reason()));
        QCOMPARE(readAll(path), whole);
        QCOMPARE(queue.waiting(), 1);

        // Whole again: the write is found, and nothing goes twice.
        if (damage == QLatin1String("folder"))
            QVERIFY(QDir().rmdir(statePath));
        QVERIFY(writeFile(statePath, saved));
        QVERIFY_DONE(queue.deliver(file));
        QCOMPARE(readAll(path), whole);
        QCOMPARE(queue.waiting(), 0);
    }

    // The school's folder takes lines only while it carries the school's mark, a plain file of
    // the folder's owner: the folder a share leaves behind when it is not mounted, or one put in
    // its place, gets none. The lines wait, that is said once per try, and they arrive once
    // when the mark is there.
    void schoolFolderTakesLinesOnlyWithItsMark_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::newRow("no mark") << "none";
        QTest::newRow("a folder of that name") << "folder";
        QTest::newRow("a link to the owner's file") << "link";
        QTest::newRow("a mark of another user") << "foreign";
    }

    void schoolFolderTakesLinesOnlyWithItsMark()
    {
        QFETCH(QString, mark);
        if (mark == QLatin1String("foreign") && geteuid() != 0)
            QSKIP("giving a file to another user needs the superuser");
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        QVERIFY(QDir().mkdir(folder));
        const QString markPath = QDir(folder).filePath(QLatin1String(record::folderMark));
        const QString elsewhere = dir.filePath(QStringLiteral("elders"));
        QVERIFY(writeFile(elsewhere, QByteArray()));
        if (mark != QLatin1String("none"))
            QVERIFY(plant(mark, markPath, elsewhere));
        const QStringList planted = treeBelow(folder);

        QStringList errors;
        record::Recorder recorder(folder, QStringLiteral("jan"), state.path(), record::FolderKind::School);
        recorder.setClock(steppingClock());
        recorder.setErrorSink([&errors](const QString &message) { errors << message; });
        QSignalSpy spy(&recorder, &record::Recorder::attempted);
        recorder.drillFinished(QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed"));
        QVERIFY(spy.wait(10000));
        QVERIFY(!spy.last().at(0).toBool());
        QCOMPARE(spy.last().at(1).toInt(), 1);
        QCOMPARE(treeBelow(folder), planted);
        QVERIFY2(errors.size() == 1 && errors.first().contains(QLatin1String(record::folderMark))
                     && !errors.first().contains(u'\n'),
                 qPrintable(errors.join(u'\n')));

        // The school's set-up marks the folder.
        QVERIFY(QDir(folder).removeRecursively() && QDir().mkdir(folder));
        QVERIFY(writeFile(markPath, QByteArray()));
        recorder.drillFinished(QStringLiteral("D + D"), 10, QStringLiteral("Dat is zeer goed"));
        QVERIFY(QTest::qWaitFor([&] { return spy.count() >= 2; }, 10000));
        QVERIFY(spy.last().at(0).toBool());
        QCOMPARE(readAll(QDir(folder).filePath(ownFile())),
                 headerLine + expectedLine(firstMoment, QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed"))
                     + expectedLine(firstMoment.addSecs(60), QStringLiteral("D + D"), 10,
                                    QStringLiteral("Dat is zeer goed")));
    }

    // The share goes away and the computer's own folder is found at its path, between two
    // drills or in the middle of a write whose outcome was not seen: that folder gets no line
    // and cannot tell that the write is missing; with the share back, every line is there once.
    void localFolderInTheSharesPlaceGetsNothing_data()
    {
        QTest::addColumn<bool>("unseenWrite");
        QTest::newRow("between two drills") << false;
        QTest::newRow("after a write whose end was not seen") << true;
    }

    void localFolderInTheSharesPlaceGetsNothing()
    {
        QFETCH(bool, unseenWrite);
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        const QString away = dir.filePath(QStringLiteral("share"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(writeFile(QDir(folder).filePath(QLatin1String(record::folderMark)), QByteArray()));
        const QByteArray lines[] = {"2026-03-02;09:00:00;pc;D + D;7;a", "2026-03-02;09:01:00;pc;D + D;8;b",
                                    "2026-03-02;09:02:00;pc;D + D;9;c"};
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        record::RecordFile file(folder, QStringLiteral("jan@pc"), record::FolderKind::School);
        QVERIFY_DONE(queue.add(lines[0]));
        QVERIFY_DONE(queue.deliver(file));
        QVERIFY_DONE(queue.add(lines[1]));
        if (unseenWrite) {
            faults::failNextWrite("/jan@pc.csv", faults::Fault::SyncAndUndoFail);
            QVERIFY(!queue.deliver(file).ok());
            faults::reset();
        }
        QVERIFY(QDir().rename(folder, away));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY_DONE(queue.add(lines[2]));
        const record::Step waits = queue.deliver(file);
        QVERIFY(!waits.ok());
        QVERIFY2(waits.reason().contains(QLatin1String(record::folderMark)), qPrintable(waits.reason()));
        QCOMPARE(treeBelow(folder), QStringList());
        QCOMPARE(queue.waiting(), 2);

        QVERIFY(QDir().rmdir(folder));
        QVERIFY(QDir().rename(away, folder));
        QVERIFY_DONE(queue.deliver(file));
        QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("jan@pc.csv"))),
                 headerLine + lines[0] + '\n' + lines[1] + '\n' + lines[2] + '\n');
    }

    // What is on the disk stays there through a crash: the queue's append and the record's
    // write are synced before they count as done.
    void writesReachTheDisk_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("the local queue's append") << QByteArray("/wachtrij-pc.csv");
        QTest::newRow("the record's write") << QByteArray("/jan@pc.csv");
    }

    void writesReachTheDisk()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        QTemporaryDir state;
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        record::RecordFile record(dir.path(), QStringLiteral("jan@pc"));
        faults::countSyncs(file.constData());
        QVERIFY_DONE(queue.add("2026-03-02;09:00:00;pc;D + D;7;a"));
        const int afterAdd = faults::syncs();
        QVERIFY_DONE(queue.deliver(record));
        const int afterDelivery = faults::syncs();
        faults::reset();
        QVERIFY(afterAdd + afterDelivery > 0);
        QCOMPARE(afterAdd > 0, file.contains("wachtrij"));
    }

    // A crash cut the queue's last line short: the next line still goes to the record whole and
    // on a line of its own.
    void lineAfterACutShortQueueLineStaysWhole()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const QByteArray first = "2026-03-02;09:00:00;pc;D + D;7;a";
        const QByteArray next = "2026-03-02;09:02:00;pc;D + D;9;c";
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        record::RecordFile file(dir.path(), QStringLiteral("jan@pc"));
        QVERIFY_DONE(queue.add(first));
        QFile cut(queue.path());
        QVERIFY(cut.open(QIODevice::Append) && cut.write("2026-03-02;09:0") > 0);
        cut.close();
        QCOMPARE(queue.waiting(), 1);
        QVERIFY_DONE(queue.add(next));
        QVERIFY_DONE(queue.deliver(file));
        const QList<QByteArray> written = readAll(dir.filePath(QStringLiteral("jan@pc.csv"))).split('\n');
        QCOMPARE(written.count(next), 1);
        QCOMPARE(written.count(first), 1);
        QCOMPARE(written.last(), QByteArray());
    }

    // The child's processes on one computer write the file one at a time: a delivery waits for
    // the lock on the file that another holds, and writes once it is free.
    void deliveryWaitsForTheFilesLock()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString path = dir.filePath(QStringLiteral("jan@pc.csv"));
        QVERIFY(writeFile(path, headerLine));
        const int held = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        QVERIFY_DONE(queue.add("2026-03-02;09:00:00;pc;D + D;7;a"));
        std::atomic<pid_t> thread{0};
        std::atomic<bool> finished{false};
        bool delivered = false;
        std::thread other([&] {
            thread = pid_t(::gettid());
            record::RecordFile file(dir.path(), QStringLiteral("jan@pc"));
            delivered = queue.deliver(file).ok();
            finished = true;
        });
        // Blocked in flock(2), or done without waiting.
        const auto inFlock = [&] {
            const QByteArray call = readAll(QStringLiteral("/proc/self/task/%1/syscall").arg(thread.load()));
            return thread.load() != 0 && call.startsWith(QByteArray::number(SYS_flock) + ' ');
        };
        const bool blocked = QTest::qWaitFor([&] { return finished || inFlock(); }, 10000);
        const bool waited = !finished;
        ::close(held);
        other.join();
        QVERIFY(blocked);
        QVERIFY(waited);
        QVERIFY(delivered);
        QCOMPARE(readAll(path), headerLine + "2026-03-02;09:00:00;pc;D + D;7;a\n");
    }

    // What the program's end hands over gets the three seconds that the README promises.
    void programsEndWaitsThreeSeconds()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const record::Recorder recorder(dir.path(), QStringLiteral("jan"), state.path());
        QCOMPARE(recorder.endWait(), 3000);
    }

    // A full or read-only home folder: the state folder takes no line, yet every line reaches
    // the record once, and what waits in memory is counted as such.
    void unwritableStateFolderStillRecords_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::newRow("state folder read-only") << "readonly";
        QTest::newRow("state folder missing and not creatable") << "uncreatable";
    }

    void unwritableStateFolderStillRecords()
    {
        QFETCH(QString, breakage);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        const QString moved = dir.filePath(QStringLiteral("weg"));
        QVERIFY(QDir().mkdir(folder));
        QString state = dir.filePath(QStringLiteral("staat"));
        const bool root = geteuid() == 0;
        if (breakage == QLatin1String("uncreatable")) {
            QVERIFY(writeFile(dir.filePath(QStringLiteral("thuis")), "geen map\n"));
            state = dir.filePath(QStringLiteral("thuis/rekenregen"));
        } else if (root) {
            // The superuser writes anywhere: the child is an ordinary user, the state folder
            // is not theirs.
            QVERIFY(QDir().mkdir(state));
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        } else {
            QVERIFY(QDir().mkdir(state));
            const QString queueFile = QDir(state).filePath(
                QStringLiteral("wachtrij-%1.csv").arg(record::safeFileName(QSysInfo::machineHostName())));
            QVERIFY(writeFile(queueFile, QByteArray()));
            QVERIFY(QFile::setPermissions(queueFile, QFile::ReadOwner));
            QVERIFY(QFile::setPermissions(state, QFile::ReadOwner | QFile::ExeOwner));
        }
        // Moves the record folder away and back, as the superuser where the child cannot.
        const auto move = [&](const QString &from, const QString &to) {
            if (root && ::seteuid(0) != 0)
                return false;
            const bool done = QDir().rename(from, to);
            return (!root || breakage != QLatin1String("readonly") || ::seteuid(65534) == 0) && done;
        };
        struct Child
        {
            bool dropped;
            ~Child()
            {
                if (dropped && ::seteuid(0) != 0)
                    std::abort();
            }
        } child{root && breakage == QLatin1String("readonly")};
        if (child.dropped)
            QVERIFY(::seteuid(65534) == 0);

        QStringList errors;
        const auto drill = [](record::Recorder &recorder, QSignalSpy &spy, int correct) {
            const int before = int(spy.count());
            recorder.drillFinished(QStringLiteral("D + D"), correct, QStringLiteral("Dat is prima"));
            return QTest::qWaitFor([&] { return spy.count() > before; }, 10000);
        };
        {
            record::Recorder recorder(folder, QStringLiteral("jan"), state);
            recorder.setClock(steppingClock());
            recorder.setErrorSink([&errors](const QString &message) { errors << message; });
            QSignalSpy spy(&recorder, &record::Recorder::attempted);
            QVERIFY(drill(recorder, spy, 11));
            QVERIFY(spy.last().at(0).toBool());
            QCOMPARE(spy.last().at(1).toInt(), 0);
            QVERIFY(move(folder, moved));
            QVERIFY(drill(recorder, spy, 12));
            QVERIFY(drill(recorder, spy, 13));
            QVERIFY(!spy.last().at(0).toBool());
            QCOMPARE(spy.last().at(1).toInt(), 2);
            QVERIFY2(errors.last().contains(QLatin1String("2 regels wachten in het geheugen")), qPrintable(errors.last()));
            QVERIFY(move(moved, folder));
        }
        // Handed over at the end, each line once, and none said to be lost.
        const QString path = QDir(folder).filePath(ownFile());
        QByteArray expected = headerLine;
        for (int i = 0; i < 3; ++i)
            expected += expectedLine(firstMoment.addSecs(60 * i), QStringLiteral("D + D"), 11 + i, QStringLiteral("Dat is prima"));
        QCOMPARE(readAll(path), expected);
        QVERIFY2(!errors.join(u'\n').contains(QLatin1String("verloren")), qPrintable(errors.join(u'\n')));
        QVERIFY2(!errors.join(u'\n').contains(QLatin1String(" 0 regels")), qPrintable(errors.join(u'\n')));

        // The folder is still gone at the end: the line in memory is said to be lost, counted.
        errors.clear();
        QVERIFY(move(folder, moved));
        {
            record::Recorder recorder(folder, QStringLiteral("jan"), state);
            recorder.setErrorSink([&errors](const QString &message) { errors << message; });
            QSignalSpy spy(&recorder, &record::Recorder::attempted);
            QVERIFY(drill(recorder, spy, 14));
        }
        QVERIFY2(errors.last().contains(QLatin1String("1 regel gaat verloren")), qPrintable(errors.join(u'\n')));
        QVERIFY(move(moved, folder));
        QCOMPARE(readAll(path), expected);
    }

    // Whatever holds the child's name (a link, a pipe, a folder, another user's file), it is
    // left as it is, and the lines go to a fresh name of the child's own, the same one each time.
    void takenNameIsLeftAloneAndTheLinesGoElsewhere_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("link to a file elsewhere") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("pipe") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("another user's file, writable by all") << "foreign";
        QTest::newRow("a second name of a file elsewhere (hard link)") << "hardlink";
    }

    void takenNameIsLeftAloneAndTheLinesGoElsewhere()
    {
        QFETCH(QString, planted);
        if (planted == QLatin1String("foreign") && geteuid() != 0)
            QSKIP("giving a file to another user needs the superuser");
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        QVERIFY(QDir().mkdir(folder));
        const QString outside = dir.filePath(QStringLiteral("elders.txt"));
        QVERIFY(writeFile(outside, "van iemand anders\n"));
        const QString own = QDir(folder).filePath(ownFile());
        QVERIFY(plant(planted, own, outside));
        const QStringList before = treeBelow(dir.path());
        QStringList errors;
        {
            Session session(folder);
            ExerciseWindow *w = openWindow(QStringLiteral("train60"));
            QVERIFY(session.drill(w, 1));
            QVERIFY(session.lastTryWrote());
            QVERIFY(session.drill(w, 2));
            QVERIFY(session.lastTryWrote());
            errors = session.errors;
        }
        QCOMPARE(errors, QStringList());
        QCOMPARE(readAll(outside), QByteArray("van iemand anders\n"));
        if (planted == QLatin1String("foreign"))
            QCOMPARE(readAll(own), headerLine);
        QStringList added = treeBelow(dir.path());
        for (const QString &entry : before)
            added.removeOne(entry);
        QCOMPARE(added.size(), 1);
        const QString fresh = added.first();
        QVERIFY2(fresh.startsWith(QStringLiteral("verslag/") + ownFile().chopped(4) + u'~'), qPrintable(fresh));
        QCOMPARE(readAll(dir.filePath(fresh)),
                 headerLine + expectedLine(firstMoment, QStringLiteral("DH + DH"), 1, QStringLiteral("Dat is te traag"))
                     + expectedLine(firstMoment.addSecs(60), QStringLiteral("DH + DH"), 2,
                                    QStringLiteral("Dat is te traag")));
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(dir.filePath(fresh)).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, 0640u);
    }

    void spreadsheetFormulasAreWrittenAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "klas4-pc3" << "klas4-pc3";
        QTest::newRow("equals") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("plus") << "+1" << "'+1";
        QTest::newRow("minus") << "-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab") << "\tpc" << "'\tpc";
        QTest::newRow("carriage return") << "\rpc" << "' pc";
        QTest::newRow("minus inside") << "pc-3" << "pc-3";
    }

    void spreadsheetFormulasAreWrittenAsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(record::csv::field(text), written);
    }

    // What the writer quotes, the overview's reader takes back whole.
    void quotedFieldsRoundTrip_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("rating");
        QTest::newRow("quote inside") << "D + \"D\"" << "Dat is \"SUPER\"";
        QTest::newRow("quote first") << "\"D + D" << "\"";
        QTest::newRow("separator and quote") << "D; \"D\"" << "a;\"b\";c";
        QTest::newRow("formula") << "=D + D" << "-1";
    }

    void quotedFieldsRoundTrip()
    {
        QFETCH(QString, caption);
        QFETCH(QString, rating);
        QTemporaryDir folder;
        QTemporaryDir state;
        QByteArray line;
        {
            record::Recorder recorder(folder.path(), QStringLiteral("an"), state.path());
            line = recorder.line(firstMoment, caption, 12, rating);
        }
        QVERIFY(writeFile(folder.filePath(QStringLiteral("an.csv")), headerLine + line + '\n'));
        const std::optional<QStringList> fields = record::csv::parse(QString::fromUtf8(line));
        QVERIFY(fields);
        QCOMPARE(fields->size(), 9);
        const QString written = fields->at(3);
        // A formula comes back as text, behind its quote; everything else exactly.
        QCOMPARE(written, caption.startsWith(u'=') ? "'" + caption : caption);
        QCOMPARE(fields->at(5), rating.startsWith(u'-') ? "'" + rating : rating);

        const std::optional<overview::Overview> overview = overview::readOverview(folder.path(), {written}, QDate(2026, 3, 3));
        QVERIFY(overview);
        QCOMPARE(overview->skipped.size(), 0);
        QCOMPARE(overview->children.size(), 1);
        QCOMPARE(overview->children.first().kinds.size(), 1);
        QCOMPARE(overview->children.first().kinds.first().caption, written);
        QCOMPARE(overview->children.first().kinds.first().best, 12);
    }

    // ---- The child's file name --------------------------------------------------------------

    void oddLoginGivesASafeFileName_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "jan" << "jan";
        QTest::newRow("dots inside") << "jan.peeters" << "jan.peeters";
        QTest::newRow("leading dot") << ".bashrc" << "%2Ebashrc";
        QTest::newRow("path upwards") << "../../etc/passwd" << "%2E.%2F..%2Fetc%2Fpasswd";
        QTest::newRow("domain login") << "SCHOOL\\jan" << "SCHOOL%5Cjan";
        QTest::newRow("percent sign") << "an%2Fna" << "an%252Fna";
        QTest::newRow("letters beyond ASCII") << QStringLiteral("zo\u00eb") << QStringLiteral("zo\u00eb");
        QTest::newRow("refused by shared folders") << "a:b*c?d\"e<f>g|h" << "a%3Ab%2Ac%3Fd%22e%3Cf%3Eg%7Ch";
        QTest::newRow("control characters") << "tab\there\n" << "tab%09here%0A";
        QTest::newRow("empty") << "" << "onbekend";
        QTest::newRow("at and tilde") << "jan@school~1" << "jan%40school%7E1";
        const QString longLogin(300, u'a');
        QTest::newRow("very long")
            << longLogin
            << QString(143, u'a') + u'~'
                + QString::fromLatin1(QCryptographicHash::hash(longLogin.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
        QTest::newRow("very long, one letter more")
            << longLogin + u'b'
            << QString(143, u'a') + u'~'
                + QString::fromLatin1(
                    QCryptographicHash::hash((longLogin + u'b').toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    }

    void oddLoginGivesASafeFileName()
    {
        QFETCH(QString, login);
        QFETCH(QString, fileName);
        QCOMPARE(record::safeFileName(login), fileName);
        if (!login.isEmpty() && login.size() < 100)
            QCOMPARE(record::loginFromFileName(fileName), login);

        if (login.isEmpty())
            return; // to the recorder an empty login means the account's own

        // The recorder writes that file, inside the folder and nowhere else.
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        QVERIFY(QDir().mkdir(folder));
        QTemporaryDir state;
        record::Recorder recorder(folder, login, state.path());
        QSignalSpy spy(&recorder, &record::Recorder::attempted);
        recorder.drillFinished(QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed"));
        QVERIFY(spy.wait(10000));
        QVERIFY(spy.last().at(0).toBool());
        QCOMPARE(treeBelow(dir.path()),
                 (QStringList{QStringLiteral("verslag"), QStringLiteral("verslag/") + ownFile(login)}));
        QVERIFY(ownFile(login).startsWith(fileName + u'@'));
    }

    // ---- Where the record goes --------------------------------------------------------------

    void folderFromOptionOrSetting_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("school");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("optionIgnored");
        const QByteArray srv("[verslag]\nmap=/srv/verslag\n");
        const QByteArray home("[verslag]\nmap=/home/jan/weg\n");
        const QByteArray off("[verslag]\nmap=\n");
        QTest::newRow("nothing: off") << "" << QByteArray() << QByteArray() << "" << false;
        QTest::newRow("user's setting") << "" << srv << QByteArray() << "/srv/verslag" << false;
        QTest::newRow("school's setting") << "" << QByteArray() << srv << "/srv/verslag" << false;
        QTest::newRow("option without the school's") << "/mnt/klas4" << srv << QByteArray() << "/mnt/klas4" << false;
        QTest::newRow("school's beats the user's") << "" << home << srv << "/srv/verslag" << false;
        QTest::newRow("the user cannot switch it off") << "" << off << srv << "/srv/verslag" << false;
        QTest::newRow("school's beats the option") << "/tmp/weg" << home << srv << "/srv/verslag" << true;
        QTest::newRow("option naming the school's") << "/srv/verslag" << QByteArray() << srv << "/srv/verslag" << false;
        QTest::newRow("blank option, blank settings") << "  " << off << off << "" << false;
        QTest::newRow("quoted comma") << "" << QByteArray() << QByteArray("[verslag]\nmap=\"/srv/klas 4, 5\"\n")
                                      << "/srv/klas 4, 5" << false;
        QTest::newRow("unquoted comma") << "" << QByteArray() << QByteArray("[verslag]\nmap=/srv/4a,4b\n")
                                        << "/srv/4a,4b" << false;
    }

    void folderFromOptionOrSetting()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, school);
        QFETCH(QString, folder);
        QFETCH(bool, optionIgnored);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("user.conf")), user));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("school.conf")), school));
        const QSettings userSettings(dir.filePath(QStringLiteral("user.conf")), QSettings::IniFormat);
        const QSettings schoolSettings(dir.filePath(QStringLiteral("school.conf")), QSettings::IniFormat);
        const school::FolderChoice choice = school::chooseRecordFolder(option, &userSettings, &schoolSettings);
        QCOMPARE(choice.folder, folder);
        QCOMPARE(choice.optionIgnored, optionIgnored);
    }

    // The school's folder is read before every folder the environment names, whatever the
    // pupil puts there; those count only where the school's names no record folder.
    void schoolFolderIsReadFirst_data()
    {
        QTest::addColumn<QByteArray>("school");
        QTest::addColumn<QByteArray>("pupils");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("fromSchool");
        const QByteArray srv("[verslag]\nmap=/srv/verslag\n");
        const QByteArray weg("[verslag]\nmap=/tmp/weg\n");
        const QByteArray off("[verslag]\nmap=\n");
        QTest::newRow("school's against the pupil's XDG_CONFIG_DIRS") << srv << weg << QByteArray() << "" << "/srv/verslag" << true;
        QTest::newRow("school's against all three") << srv << weg << weg << "/tmp/ook" << "/srv/verslag" << true;
        QTest::newRow("no school file: XDG_CONFIG_DIRS") << QByteArray() << weg << QByteArray() << "" << "/tmp/weg" << true;
        QTest::newRow("school's names none: XDG_CONFIG_DIRS") << off << weg << QByteArray() << "" << "/tmp/weg" << true;
        QTest::newRow("none but the user's") << QByteArray() << QByteArray() << weg << "" << "/tmp/weg" << false;
        QTest::newRow("none at all") << QByteArray() << QByteArray() << QByteArray() << "" << "" << false;
    }

    void schoolFolderIsReadFirst()
    {
        QFETCH(QByteArray, school);
        QFETCH(QByteArray, pupils);
        QFETCH(QByteArray, user);
        QFETCH(QString, option);
        QFETCH(QString, folder);
        QFETCH(bool, fromSchool);
        QTemporaryDir dir;
        school::ConfigPaths paths;
        paths.schoolDir = dir.filePath(QStringLiteral("etc"));
        paths.systemDirs = {dir.filePath(QStringLiteral("leeg")), dir.filePath(QStringLiteral("xdg"))};
        paths.userDir = dir.filePath(QStringLiteral("config"));
        const auto put = [](const QString &configDir, const QByteArray &text) {
            return text.isNull() || (QDir().mkpath(configDir + QStringLiteral("/Rekenregen"))
                                     && writeFile(configDir + QStringLiteral("/Rekenregen/Rekenregen.conf"), text));
        };
        QVERIFY(put(paths.schoolDir, school));
        QVERIFY(put(paths.systemDirs.last(), pupils));
        QVERIFY(put(paths.userDir, user));
        const school::FolderChoice choice = school::chooseRecordFolder(option, paths);
        QCOMPARE(choice.folder, folder);
        QCOMPARE(choice.fromSchool, fromSchool);
        QCOMPARE(paths.schoolFile(), dir.filePath(QStringLiteral("etc/Rekenregen/Rekenregen.conf")));
    }

    // The program's own paths: the school's folder is /etc/xdg whatever the environment says.
    void standardPathsKeepTheSchoolsFolder()
    {
        const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
        const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
        qputenv("XDG_CONFIG_DIRS", "/tmp/leerling:/etc/xdg/");
        const school::ConfigPaths paths = school::ConfigPaths::standard();
        if (had)
            qputenv("XDG_CONFIG_DIRS", saved);
        else
            qunsetenv("XDG_CONFIG_DIRS");
        QCOMPARE(paths.schoolDir, QStringLiteral("/etc/xdg"));
        QCOMPARE(paths.schoolFile(), QStringLiteral("/etc/xdg/Rekenregen/Rekenregen.conf"));
        QCOMPARE(paths.systemDirs, (QStringList{QStringLiteral("/tmp/leerling"), QStringLiteral("/etc/xdg")}));
        QCOMPARE(school::ConfigPaths::withSchoolDir(QStringLiteral("/tmp/school")).schoolDir, QStringLiteral("/tmp/school"));
    }

    // The real program in a home of its own: with no folder configured it leaves no trace; with
    // one in the user's or the system's configuration it writes there, the user's first.
    void programWritesOnlyWhereConfigured_data()
    {
        QTest::addColumn<bool>("userSetting");
        QTest::addColumn<bool>("systemSetting");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("option");
        QTest::newRow("off: nothing is created") << false << false << "" << false;
        QTest::newRow("user's setting") << true << false << "user" << false;
        QTest::newRow("system's setting") << false << true << "system" << false;
        QTest::newRow("system's setting beats the user's") << true << true << "system" << false;
        QTest::newRow("--verslag") << false << false << "option" << true;
        QTest::newRow("--verslag beats the user's setting") << true << false << "option" << true;
        QTest::newRow("the system's setting holds against --verslag") << true << true << "system" << true;
    }

    void programWritesOnlyWhereConfigured()
    {
        QFETCH(bool, userSetting);
        QFETCH(bool, systemSetting);
        QFETCH(QString, written);
        QFETCH(bool, option);
        QTemporaryDir dir;
        QDir root(dir.path());
        for (const char *sub : {"home", "etc", "xdg", "work", "cache", "runtime", "user", "system", "option"})
            QVERIFY(root.mkdir(QString::fromLatin1(sub)));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto configure = [&](const QString &configDir, const QString &folder) {
            QVERIFY(QDir().mkpath(configDir + QStringLiteral("/Rekenregen")));
            QVERIFY(writeFile(configDir + QStringLiteral("/Rekenregen/Rekenregen.conf"),
                              "[verslag]\nmap=" + QFile::encodeName(folder) + "\n"));
        };
        if (userSetting)
            configure(root.filePath(QStringLiteral("home/.config")), root.filePath(QStringLiteral("user")));
        if (systemSetting) {
            configure(root.filePath(QStringLiteral("etc")), root.filePath(QStringLiteral("system")));
            // As the school's set-up marks its folder.
            QVERIFY(writeFile(root.filePath(QStringLiteral("system/")) + QLatin1String(record::folderMark), QByteArray()));
        }
        const QStringList before = treeBelow(root.path());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.filePath(QStringLiteral("xdg")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root.filePath(QStringLiteral("work")));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        // The school's configuration in a folder of the test's own, never the machine's.
        QStringList arguments{QStringLiteral("--program"), root.filePath(QStringLiteral("etc"))};
        if (option)
            arguments << QStringLiteral("--verslag") << root.filePath(QStringLiteral("option"));
        program.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);

        // Not a file more anywhere in the program's home, configuration, cache or working folder.
        const QString fileName = ownFile(record::currentLogin());
        QStringList expected = before;
        if (!written.isEmpty()) {
            // The line waited in the child's own state folder on its way.
            const QString host = record::safeFileName(QSysInfo::machineHostName());
            expected << written + u'/' + fileName << QStringLiteral("home/.local") << QStringLiteral("home/.local/state")
                     << QStringLiteral("home/.local/state/rekenregen")
                     << QStringLiteral("home/.local/state/rekenregen/wachtrij-%1.csv").arg(host)
                     << QStringLiteral("home/.local/state/rekenregen/wachtrij-%1.stand").arg(host);
        }
        expected.sort();
        QCOMPARE(treeBelow(root.path()), expected);
        if (!written.isEmpty()) {
            const QList<QByteArray> lines = readAll(root.filePath(written + u'/' + fileName)).split('\n');
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines.at(0), QByteArray(record::header));
            QVERIFY2(lines.at(1).endsWith(";DH + DH;2;Dat is te traag;61;100;"), lines.at(1).constData());
        }
    }

    // ---- What went wrong ------------------------------------------------------------------

    // The sums that fell or went wrong reach the line's last column as they happened, and the
    // overview reads them back beside lines written before that column, which tell nothing of
    // them.
    void missesAreRecordedAndReadBack()
    {
        QTemporaryDir dir;
        {
            Session session(dir.path());
            ExerciseWindow *w = openWindow(QStringLiteral("frmde"));
            testsupport::SameDraws same;
            w->setRandomSource(&same);
            const auto type = [w](const QString &keys) { QTest::keyClicks(w->controls().txtAntwoord, keys); };
            const auto toFloor = [w] {
                testsupport::invoke(w, "tmrval_Timer");
                while (w->problemTop() != 0.0f)
                    testsupport::invoke(w, "tmrval_Timer");
            };
            const int before = int(session.spy.count());
            testsupport::invoke(w, "cmdStart_Click");
            type(QStringLiteral("5050"));
            type(QStringLiteral("5500"));
            toFloor();
            type(QStringLiteral("50"));
            toFloor();
            type(QStringLiteral("5500"));
            QTest::mouseClick(w->controls().cmdoeifout, Qt::LeftButton);
            type(QStringLiteral("5050"));
            toFloor();
            while (w->drillRunning())
                testsupport::invoke(w, "Tmrchrono_Timer");
            QVERIFY(session.waitForTry(before));
            w->setRandomSource(nullptr);
        }
        const QByteArray line = "D + T;2;Dat is te traag;61;100;"
                                "fout:5000+50=5500 half:5000+50=50 gewist:5000+50=5500 leeg:5000+50\n";
        const QByteArray written = readAll(dir.filePath(ownFile()));
        QVERIFY2(written.startsWith(headerLine) && written.endsWith(line), written.constData());

        // Lines of earlier versions, before and after it.
        QFile file(dir.filePath(ownFile()));
        QVERIFY(file.open(QIODevice::Append));
        file.write("2026-03-01;10:00:00;pc;D + T;7;x\n2026-03-01;11:00:00;pc;D + T;8;x;61;100\n"
                   "2026-03-03;10:00:00;pc;D + T;9;x;61;100;\n");
        file.close();
        const std::optional<overview::Overview> overview =
            overview::readOverview(dir.path(), kindCaptionsInMenuOrder(), QDate(2026, 12, 1));
        QVERIFY(overview);
        QVERIFY(overview->skipped.isEmpty());
        const QList<overview::DrillResult> &history = overview->children.first().kinds.first().history;
        QCOMPARE(history.size(), 4);
        QVERIFY(!history.at(0).misses && !history.at(1).misses);
        const std::optional<record::DrillMisses> &misses = history.at(2).misses;
        QVERIFY(misses);
        QCOMPARE(misses->counts, (std::array<int, record::missKinds>{1, 1, 1, 1}));
        const record::MissedSum fell{record::Miss::FellWrong, 5000, 50, false, QStringLiteral("5500")};
        QCOMPARE(misses->listed.first(), fell);
        QCOMPARE(misses->listed.size(), 4);
        // A drill without a miss says so: nothing went wrong, rather than nothing known.
        QVERIFY(history.at(3).misses && history.at(3).misses->listed.isEmpty());
    }

    // The longest line a drill of 300 seconds can write stays within what the overview reads of
    // a line, and reads back with every miss counted.
    void longestDrillsLineStaysSmall()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        record::Recorder recorder(dir.path(), QStringLiteral("jan"), state.path());
        recorder.setErrorSink([](const QString &) {});
        QList<record::MissedSum> misses;
        for (int i = 0; i < 100; ++i)
            misses << record::MissedSum{record::Miss::FellEmpty, 5000, 4999, false, QString()}
                   << record::MissedSum{record::Miss::FellTyping, 5000, 4999, false, QStringLiteral("00000999")}
                   << record::MissedSum{record::Miss::FellWrong, 5000, 4999, false, QStringLiteral("12345678")};
        for (int i = 0; i < 900; ++i)
            misses << record::MissedSum{record::Miss::Undone, 5000, 4999, false, QStringLiteral("12345678")};
        const QByteArray line = recorder.line(QDateTime(QDate(2026, 3, 2), QTime(9, 15)), QStringLiteral("DHTE - HTE"),
                                              983, QStringLiteral("Dat is uitstekend"), 300, 25, misses);
        qInfo("line of a 300 s drill with every kind of miss listed to the full: %lld bytes", qlonglong(line.size()));
        QVERIFY2(line.size() < 1024, line.constData());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("jan.csv")), headerLine + line + '\n'));
        // The school gives jan the 300 seconds; only then is such a count possible.
        const std::optional<overview::Overview> overview = overview::readOverview(
            dir.path(), kindCaptionsInMenuOrder(), QDate(2026, 12, 1), {}, [](const QString &) { return true; });
        QVERIFY(overview && overview->skipped.isEmpty());
        const overview::DrillResult &drill = overview->children.first().kinds.first().history.first();
        QVERIFY(drill.misses);
        QCOMPARE(drill.misses->counts, (std::array<int, record::missKinds>{100, 100, 100, 900}));
        QCOMPARE(drill.misses->listed.size(), 4 * record::maxListed);
    }

    // ---- The teacher's overview -------------------------------------------------------------

    // The overview knows a kind by the caption that its window writes.
    void everyWindowWritesACaptionTheOverviewKnows()
    {
        const QStringList known = kindCaptionsInMenuOrder();
        testsupport::startProgram();
        for (const kinds::ExerciseKind &kind : kinds::catalogue()) {
            ExerciseWindow *w = openWindow(kind.window.name());
            QSignalSpy finished(w, &ExerciseWindow::drillFinished);
            runDrill(w, 0);
            QCOMPARE(finished.size(), 1);
            QVERIFY2(known.contains(finished.first().at(0).toString()), qPrintable(kind.window.name()));
        }
    }

    void menuOrderNamesEveryKindOnce()
    {
        const QStringList kinds = kindCaptionsInMenuOrder();
        QCOMPARE(kinds.size(), kinds::catalogue().size());
        QCOMPARE(QSet<QString>(kinds.begin(), kinds.end()).size(), kinds.size());
        QCOMPARE(kinds.first(), QStringLiteral("D + D"));
        QCOMPARE(kinds.at(7), QStringLiteral("DH + DH"));
        QCOMPARE(kinds.at(12), QStringLiteral("D - D"));
        QCOMPARE(kinds.last(), QStringLiteral("DHTE - HTE"));
    }

    // ---- Faults: every line once, or told --------------------------------------------------

    // Each row is a way the record's writing can go wrong on a real computer (a full home
    // folder, a share that takes half a write and then fails, a second program of the child,
    // a result of the system that is not what was asked); each ends with every line in the
    // record once, or waiting and told, and never a confirmed line cut away.
    void faultsLeaveEveryLineOnceOrTold_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(faultRows().size()); ++i)
            QTest::newRow(faultRows().at(i).name) << i;
    }

    void faultsLeaveEveryLineOnceOrTold()
    {
        QFETCH(int, row);
        struct Reset
        {
            ~Reset() { faults::reset(); }
        } reset;
        (this->*faultRows().at(row).run)();
    }

private:
    using FaultScenario = void (TestRecord::*)();
    struct FaultRow
    {
        const char *name;
        FaultScenario run;
    };
    static QList<FaultRow> faultRows();

    // The home folder is full; the direct write of the line is cut short and its undo fails;
    // then there is room, and the queue hands the next drill over.
    void directWriteHalfThenTheQueue()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString path = dir.filePath(ownFile());
        faults::fill(QFile::encodeName(state.path()).constData());
        faults::failNextWrite(suffix(path).constData(), faults::Fault::CutShortAndUndoFails);
        ChildProgram program(dir.path(), state.path());
        QVERIFY(program.drill(11));
        QVERIFY(!program.lastTryWrote());
        faults::room();
        QVERIFY(program.drill(12));
        QVERIFY2(program.lastTryWrote(), qPrintable(program.errors.join(u'\n')));
        QVERIFY(holdsEachOnce(path, {11, 12}));
    }

    // The queue's write is cut short and its undo fails, and so does the cut that settles it;
    // meanwhile the home folder is full and the next line waits in memory.
    void queueWriteHalfThenMemory()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString path = dir.filePath(ownFile());
        ChildProgram program(dir.path(), state.path());
        faults::failNextWrite(suffix(path).constData(), faults::Fault::CutShortAndUndoFails);
        QVERIFY(program.drill(11));
        QVERIFY(!program.lastTryWrote());
        faults::failNextWrite(suffix(path).constData(), faults::Fault::UndoFails);
        faults::fill(QFile::encodeName(state.path()).constData());
        QVERIFY(program.drill(12));
        QVERIFY(!program.lastTryWrote());
        faults::reset();
        QVERIFY(program.drill(13));
        QVERIFY2(program.lastTryWrote(), qPrintable(program.errors.join(u'\n')));
        QVERIFY(holdsEachOnce(path, {11, 12, 13}));
    }

    // Two programs of the child on two displays of one computer: the first one's direct write
    // is not settled when the second hands its line over.
    void secondProgramWhileTheFirstsWriteIsUnsettled()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString path = dir.filePath(ownFile());
        ChildProgram first(dir.path(), state.path());
        faults::fill(QFile::encodeName(state.path()).constData());
        faults::failNextWrite(suffix(path).constData(), faults::Fault::CutShortAndUndoFails);
        QVERIFY(first.drill(11));
        QVERIFY(!first.lastTryWrote());
        faults::room();
        ChildProgram second(dir.path(), state.path());
        second.recorder.drillFinished(QStringLiteral("D + D"), 12, QStringLiteral("Dat is prima"));
        // The second one's try ends, or waits for its turn.
        QVERIFY(QTest::qWaitFor([&] { return !second.spy.isEmpty() || recorderWaitsForALock(); }, 10000));
        QVERIFY(first.drill(13));
        QVERIFY2(first.lastTryWrote(), qPrintable(first.errors.join(u'\n')));
        QVERIFY(QTest::qWaitFor([&] { return !second.spy.isEmpty(); }, 10000));
        QVERIFY(holdsEachOnce(path, {11, 12, 13}));
    }

    // The queue's append fails: undone, the line goes on from memory; not undone, it is in the
    // queue and goes to the record from there only. Once either way.
    void queueAppendFails(faults::Fault fault)
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        ChildProgram program(dir.path(), state.path());
        faults::failNextWrite(suffix(ownQueueFile()).constData(), fault);
        QVERIFY(program.drill(11));
        QVERIFY(holdsEachOnce(dir.filePath(ownFile()), {11}));
    }
    void queueAppendNotUndone() { queueAppendFails(faults::Fault::SyncAndUndoFail); }
    void queueAppendUndone() { queueAppendFails(faults::Fault::SyncFails); }

    // A write that is not settled, with a confirmed line after it: nothing is cut, nothing
    // written, and it is said.
    void confirmedLineAfterAnUnsettledWrite()
    {
        QueueFixture f;
        auto [path, queue, file] = f.parts();
        QVERIFY_DONE(queue.add("2026-03-02;09:00:00;pc;D + D;7;a"));
        faults::failNextWrite("/jan@pc.csv", faults::Fault::CutShortAndUndoFails);
        QVERIFY(!queue.deliver(file).ok());
        // Lines after it, longer than the write could have been: confirmed ones.
        QByteArray after = readAll(path) + '\n';
        for (int minute = 5; minute < 9; ++minute)
            after += "2026-03-02;09:0" + QByteArray::number(minute) + ":00;pc;D + H;9;b\n";
        QVERIFY(writeFile(path, after));
        const record::Step told = queue.deliver(file);
        QVERIFY(!told.ok());
        QVERIFY2(told.reason().contains(QLatin1String("niets wordt weggeknipt")), qPrintable(told.reason()));
        QCOMPARE(readAll(path), after);
        QCOMPARE(queue.waiting(), 1);
    }

    // The state folder's sync fails: a state that may not be on the disk hands nothing over.
    void stateFolderSyncFails()
    {
        QueueFixture f;
        auto [path, queue, file] = f.parts();
        QVERIFY_DONE(queue.add("2026-03-02;09:00:00;pc;D + D;7;a"));
        faults::failNextCall(suffix(f.state.path()).constData(), faults::Call::Fsync);
        QVERIFY(!queue.deliver(file).ok());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(queue.waiting(), 1);
        QVERIFY_DONE(queue.deliver(file));
        QCOMPARE(readAll(path), headerLine + "2026-03-02;09:00:00;pc;D + D;7;a\n");
    }

    // The child's file cannot be given the record's permissions: nothing is written into it.
    void filesPermissionsCannotBeSet()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString path = dir.filePath(QStringLiteral("jan@pc.csv"));
        QVERIFY(writeFile(path, headerLine));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        record::RecordFile file(dir.path(), QStringLiteral("jan@pc"));
        QVERIFY_DONE(queue.add("2026-03-02;09:00:00;pc;D + D;7;a"));
        faults::failNextCall("/jan@pc.csv", faults::Call::Fchmod);
        const record::Step told = queue.deliver(file);
        QVERIFY(!told.ok());
        QVERIFY2(told.reason().contains(QLatin1String("rechten")), qPrintable(told.reason()));
        QCOMPARE(readAll(path), headerLine);
        QVERIFY_DONE(queue.deliver(file));
        QCOMPARE(readAll(path), headerLine + "2026-03-02;09:00:00;pc;D + D;7;a\n");
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
    }

    // The state folder cannot be closed to others: no line is kept in it.
    void stateFoldersPermissionsCannotBeSet()
    {
        QTemporaryDir state;
        faults::failNextCall(suffix(state.path()).constData(), faults::Call::Chmod);
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        QVERIFY(!queue.isOpen());
        const record::Step told = queue.add("2026-03-02;09:00:00;pc;D + D;7;a");
        QVERIFY(!told.ok());
        QVERIFY2(told.reason().contains(QLatin1String("rechten")), qPrintable(told.reason()));
        QVERIFY(!QFile::exists(queue.path()));
    }

    // The queue's last line was cut short by a crash, and its last byte cannot be read: the
    // new line is not glued to it.
    void queuesLastByteUnreadable()
    {
        QTemporaryDir state;
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        QVERIFY_DONE(queue.add("2026-03-02;09:00:00;pc;D + D;7;a"));
        QFile cut(queue.path());
        QVERIFY(cut.open(QIODevice::Append) && cut.write("2026-03-02;09:0") > 0);
        cut.close();
        const QByteArray before = readAll(queue.path());
        faults::failNextCall("/wachtrij-pc.csv", faults::Call::Pread);
        QVERIFY(!queue.add("2026-03-02;09:02:00;pc;D + D;9;c").ok());
        QCOMPARE(readAll(queue.path()), before);
    }

    // A queue that cannot be read is not said to be empty.
    void unreadableQueueIsNotEmpty()
    {
        QTemporaryDir state;
        record::LocalQueue queue(state.path(), QStringLiteral("pc"));
        QVERIFY_DONE(queue.add("2026-03-02;09:00:00;pc;D + D;7;a"));
        faults::failNextCall("/wachtrij-pc.csv", faults::Call::Pread);
        QCOMPARE(queue.waiting(), record::LocalQueue::unknownCount);
        QCOMPARE(queue.waiting(), 1);
    }

    // The state without its last line end: it may be cut short, so nothing is handed over.
    void stateWithoutItsLastLineEnd()
    {
        QueueFixture f;
        auto [path, queue, file] = f.parts();
        QVERIFY_DONE(queue.add("2026-03-02;09:00:00;pc;D + D;7;a"));
        QVERIFY_DONE(queue.deliver(file));
        const QByteArray saved = readAll(queue.statePath());
        QVERIFY(saved.endsWith('\n'));
        QVERIFY(writeFile(queue.statePath(), saved.chopped(1)));
        QVERIFY_DONE(queue.add("2026-03-02;09:01:00;pc;D + D;8;b"));
        QVERIFY(!queue.deliver(file).ok());
        QCOMPARE(readAll(path), headerLine + "2026-03-02;09:00:00;pc;D + D;7;a\n");
    }

    // A new queue (another name on its first line) is read from its top, not from where the
    // old one was handed over.
    void newQueueReadFromItsTop()
    {
        QueueFixture f;
        auto [path, queue, file] = f.parts();
        QVERIFY_DONE(queue.add("2026-03-02;09:00:00;pc;D + D;7;a"));
        QVERIFY_DONE(queue.deliver(file));
        const QByteArray fresh = "#rekenregen-wachtrij 0123abcd\n";
        const QByteArray lines = "2026-03-02;09:01:00;pc;D + D;8;b\n2026-03-02;09:02:00;pc;D + D;9;c\n";
        QVERIFY(writeFile(queue.path(), fresh + lines));
        // The old state says more was handed over than the new queue's first line.
        QString old = QString::fromUtf8(readAll(queue.statePath()));
        old.replace(QRegularExpression(QStringLiteral("afgeleverd \\d+")),
                    QStringLiteral("afgeleverd %1").arg(fresh.size() + lines.indexOf('\n') + 1));
        QVERIFY(writeFile(queue.statePath(), old.toUtf8()));
        QVERIFY_DONE(queue.deliver(file));
        QCOMPARE(readAll(path), headerLine + "2026-03-02;09:00:00;pc;D + D;7;a\n" + lines);
    }

    // The end waits its whole wait for a delivery that hangs, then leaves the line waiting.
    void endWaitsItsWholeWait()
    {
        QTemporaryDir dir;
        QTemporaryDir state;
        const QString path = dir.filePath(ownFile());
        QVERIFY(writeFile(path, headerLine));
        const int held = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
        // A file of the program's own (a lock, a socket) that must not live on in what the end
        // leaves behind.
        const QString own = state.filePath(QStringLiteral("eigen"));
        QFile programFile(own);
        QVERIFY(programFile.open(QIODevice::WriteOnly));
        QStringList errors;
        QElapsedTimer ended;
        {
            ChildProgram program(dir.path(), state.path());
            program.recorder.setEndWait(400);
            program.recorder.drillFinished(QStringLiteral("D + D"), 11, QStringLiteral("Dat is prima"));
            QVERIFY(QTest::qWaitFor(recorderWaitsForALock, 10000));
            QVERIFY(!childHolds(own));
            ended.start();
            program.recorder.setErrorSink([&errors](const QString &message) { errors << message; });
        }
        const qint64 waited = ended.elapsed();
        ::close(held);
        QVERIFY2(waited >= 400, qPrintable(QString::number(waited)));
        QVERIFY2(errors.join(u'\n').contains(QLatin1String("antwoordt niet")), qPrintable(errors.join(u'\n')));
        // The thread left behind still hands the line over once the lock is free.
        QVERIFY(QTest::qWaitFor([&] { return readAll(path).contains(programLine(11)); }, 10000));
        QVERIFY(QTest::qWaitFor([] { return !handsOverApart(); }, 10000));
        // The thread left behind, and its writer, go once it ends.
        QVERIFY(QTest::qWaitFor([] { return !recorderThreadRuns(); }, 10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A school's line for one login gives nothing to a login that differs only in case.
    void extraTimeOnlyForTheExactLogin()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("school.conf"));
        QVERIFY(writeFile(ini, "[extra-tijd]\nleerling/Jan=121 50\ngroep/Klas4=91 75\n"));
        const QSettings school(ini, QSettings::IniFormat);
        const school::Accommodations given = school::readAccommodations(school, [](const QString &) { return true; });
        QVERIFY(school::paceFor(given, QStringLiteral("Jan"), {}).governed);
        QVERIFY(!school::paceFor(given, QStringLiteral("jan"), {}).governed);
        QVERIFY(school::paceFor(given, QStringLiteral("an"), {QStringLiteral("Klas4")}).governed);
        QVERIFY(!school::paceFor(given, QStringLiteral("an"), {QStringLiteral("klas4")}).governed);
    }
};

QList<TestRecord::FaultRow> TestRecord::faultRows()
{
    return {
    {"direct write cut short, its undo failed, then the queue's hand-over", &TestRecord::directWriteHalfThenTheQueue},
    {"queue's write cut short, its settling failed, then lines from memory", &TestRecord::queueWriteHalfThenMemory},
    {"a second program's hand-over while the first's write is unsettled",
     &TestRecord::secondProgramWhileTheFirstsWriteIsUnsettled},
    {"queue's append not synced and not undone", &TestRecord::queueAppendNotUndone},
    {"queue's append not synced and undone", &TestRecord::queueAppendUndone},
    {"a confirmed line after an unsettled write", &TestRecord::confirmedLineAfterAnUnsettledWrite},
    {"the state folder's sync fails", &TestRecord::stateFolderSyncFails},
    {"the file's permissions cannot be set", &TestRecord::filesPermissionsCannotBeSet},
    {"the state folder's permissions cannot be set", &TestRecord::stateFoldersPermissionsCannotBeSet},
    {"the queue's last byte cannot be read", &TestRecord::queuesLastByteUnreadable},
    {"the queue cannot be read", &TestRecord::unreadableQueueIsNotEmpty},
    {"the state without its last line end", &TestRecord::stateWithoutItsLastLineEnd},
    {"a new queue", &TestRecord::newQueueReadFromItsTop},
    {"the end's wait", &TestRecord::endWaitsItsWholeWait},
    {"an extra-time line and a login in another case", &TestRecord::extraTimeOnlyForTheExactLogin},
    };
}

int main(int argc, char *argv[])
{
    if (argc >= 2 && qstrcmp(argv[1], "--append") == 0)
        return appendHelper(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "--append-full") == 0)
        return appendFullHelper(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--program") == 0)
        return programHelper(argc, argv);
    if (argc >= 6 && qstrcmp(argv[1], "--drills") == 0)
        return drillsHelper(argc, argv);
    QApplication app(argc, argv);
    TestRecord test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_record.moc"
