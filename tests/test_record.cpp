#include "testsupport.h"

#include "app/commandline.h"

#include "forms/formnames.h"

#include "app/kindorder.h"
#include "drill/exercisewindow.h"
#include "kinds/catalogue.h"
#include "platform/controls.h"
#include "record/csv.h"
#include "record/folder.h"
#include "record/login.h"
#include "record/overview.h"
#include "record/recordfile.h"
#include "record/recorder.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The line a drill must leave, put together by hand.
QByteArray expectedLine(const QDateTime &when, const QString &caption, int correct, const QString &rating)
{
    return (when.toString(QStringLiteral("yyyy-MM-dd;HH:mm:ss")) + u';' + QSysInfo::machineHostName() + u';'
            + caption + u';' + QString::number(correct) + u';' + rating + u'\n')
        .toUtf8();
}

const QDateTime firstMoment(QDate(2026, 3, 2), QTime(9, 15));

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
    FormRegistry &registry = FormRegistry::instance();
    if (!registry.isVisible(forms::choice))
        testsupport::invoke(registry.form(forms::mainWindow), "aftrek2_Click");
    // As a menu button does: the drill is the window in use.
    registry.setWindowInUse(name);
    registry.show(name);
    return qobject_cast<ExerciseWindow *>(registry.loaded(name));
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
    for (int i = 0; i < 61; ++i)
        testsupport::invoke(w, "Tmrchrono_Timer");
}

// The program with a recorder wired in as main() wires it, for one test.
struct Session
{
    explicit Session(const QString &folder, const QString &login = QStringLiteral("jan"))
        : recorder(folder, login)
    {
        recorder.setClock(steppingClock());
        recorder.setErrorSink([this](const QString &message) { errors << message; });
        recorder.setLockTimeout(20);
        testsupport::setUpProgram();
        registerForms(&recorder);
        testsupport::startProgram();
    }
    ~Session()
    {
        FormRegistry::instance().reset();
        registerForms();
    }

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

    // Before the recorder: it may still report while it goes.
    QStringList errors;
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

// --append FOLDER LOGIN TAG COUNT: appends COUNT numbered lines one by one, keeping a line
// that could not be written for the next try, as the recorder does.
int appendHelper(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    record::RecordFile file(args.at(2), record::safeFileName(args.at(3)));
    const QString tag = args.at(4);
    const int count = args.at(5).toInt();
    const QString padding(600, u'x');
    QByteArrayList waiting;
    for (int i = 0; i < count; ++i) {
        waiting << record::csv::line({QStringLiteral("2026-03-02"), QStringLiteral("09:00:00"), tag,
                                      QStringLiteral("D + D"), QString::number(i), padding})
                       .toUtf8();
        if (file.append(waiting).isEmpty())
            waiting.clear();
    }
    for (int tries = 0; !waiting.isEmpty() && tries < 100; ++tries)
        if (file.append(waiting).isEmpty())
            waiting.clear();
    return waiting.isEmpty() ? 0 : 1;
}

// --append-full FOLDER LOGIN: appends one line while the file may grow by ten bytes only,
// as on a full disk. Exits 3 when the append reports the failure.
int appendFullHelper(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    record::RecordFile file(args.at(2), record::safeFileName(args.at(3)));
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(QFileInfo(file.path()).size() + 10), RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    const QString error = file.append({QByteArray("2026-03-02;09:00:00;pc;D + D;7;") + QByteArray(300, 'y')});
    return error.isEmpty() ? 0 : 3;
}

// --program: starts the program as main() does, runs one drill of "DH + DH" to its end and
// leaves it through the stop button.
int programHelper(int argc, char *argv[])
{
    QApplication app(argc, argv);
    testsupport::setUpProgram();
    // As main() wires it, from the options after --program.
    QStringList arguments{QStringLiteral("rekenregen")};
    for (int i = 2; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::unique_ptr<record::Recorder> recorder = registerFormsFor(commandline::parse(arguments));
    FormRegistry::instance().show(forms::mainWindow);
    ExerciseWindow *w = openWindow(QStringLiteral("train60"));
    runDrill(w, 2);
    testsupport::invoke(w, "Cmdstop_Click");
    FormRegistry::instance().reset();
    return 0;
}

} // namespace

// The page as a reader sees it: the sections' names, the class table's rows, the charts.
struct Page
{
    QStringList sections;
    QStringList classRows;  // "name | cell | ... | last date"
    QList<int> chartPoints; // per chart, its dots
    int polylines = 0;
    int scripts = 0;
    QStringList externals;
    QString error;
};

Page readPage(const QByteArray &html)
{
    Page page;
    QXmlStreamReader xml(html);
    QStringList row;
    QString element;
    QStringList openElements;
    bool inClassBody = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            const QXmlStreamAttributes attributes = xml.attributes();
            openElements << name;
            const QString cls = attributes.value(QStringLiteral("class")).toString();
            page.scripts += name == u"script";
            for (const char *link : {"src", "href"})
                if (attributes.hasAttribute(QString::fromLatin1(link)))
                    page.externals << attributes.value(QString::fromLatin1(link)).toString();
            if (name == u"svg" && cls == u"verloop")
                page.chartPoints << 0;
            if (name == u"circle")
                ++page.chartPoints.last();
            page.polylines += name == u"polyline";
            if (name == u"tbody" && openElements.size() >= 2)
                inClassBody = openElements.contains(QStringLiteral("section")) && cls.isEmpty()
                              && page.sections.isEmpty();
            if (name == u"tr")
                row.clear();
            if (name == u"section" && cls == u"leerling")
                page.sections << QString();
        } else if (xml.isEndElement()) {
            const QString name = openElements.takeLast();
            if (name == u"tr" && inClassBody)
                page.classRows << row.join(QStringLiteral(" | "));
            if (name == u"tbody")
                inClassBody = false;
        } else if (xml.isCharacters() && !xml.isWhitespace() && !openElements.isEmpty()) {
            const QString &where = openElements.last();
            if (inClassBody && (where == u"td" || where == u"th"))
                row << xml.text().toString();
            if (where == u"h2" && !page.sections.isEmpty() && page.sections.last().isEmpty())
                page.sections.last() = xml.text().toString();
        }
    }
    if (xml.hasError())
        page.error = xml.errorString();
    return page;
}


class TestRecord : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FormRegistry::instance().reset(); }

    // ---- What a drill writes --------------------------------------------------------------

    void finishedDrillWritesOneCorrectLine_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("correct");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("rating");
        QTest::newRow("train60") << "train60" << 3 << "DH + DH" << "Dat is te traag";
        QTest::newRow("frmsom10, caption and rating with a trailing blank")
            << "frmsom10" << 16 << "D + H" << "Dat is turbosnel";
        QTest::newRow("mintrain60, odd caption") << "mintrain60" << 5 << "DH -DH" << "Nog wat oefenen";
        QTest::newRow("frmmindt, 24") << "frmmindt" << 24 << "D - E" << "dat is SUPER";
    }

    void finishedDrillWritesOneCorrectLine()
    {
        QFETCH(QString, window);
        QFETCH(int, correct);
        QFETCH(QString, caption);
        QFETCH(QString, rating);
        QTemporaryDir dir;
        Session session(dir.path());
        ExerciseWindow *w = openWindow(window);
        QVERIFY(session.drill(w, correct));
        QVERIFY(session.lastTryWrote());
        QCOMPARE(readAll(dir.filePath(QStringLiteral("jan.csv"))),
                 headerLine + expectedLine(firstMoment, caption, correct, rating));
        QVERIFY(session.errors.isEmpty());
        // The lock is gone and nothing else was made.
        QCOMPARE(treeBelow(dir.path()), QStringList{QStringLiteral("jan.csv")});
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
        const QString path = dir.filePath(QStringLiteral("jan.csv"));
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
            FormRegistry::instance().reset();
        } else {
            runDrill(w, 4);
            testsupport::invoke(w, "Cmdstop_Click");
            openWindow(QStringLiteral("train90"));
            testsupport::invoke(w, "Form_Activate");
        }
        // A line of our own behind whatever was handed over: once it is tried, all are.
        session.recorder.drillFinished(QStringLiteral("merkteken"), 0, QString());
        QVERIFY(QTest::qWaitFor([&] { return session.spy.count() >= lines + 1; }, 10000));
        const QList<QByteArray> written = readAll(dir.filePath(QStringLiteral("jan.csv"))).split('\n');
        QCOMPARE(written.size(), 1 + lines + 1 + 1); // header, the drills, the mark, the empty end
        QVERIFY(written.at(1 + lines).contains(";merkteken;0;"));
    }

    // ---- Two computers, one child -----------------------------------------------------------

    void twoProcessesNeverMixLines()
    {
        QTemporaryDir dir;
        const int count = 150;
        QList<QProcess *> writers;
        for (const char *tag : {"pcA", "pcB"}) {
            auto *process = new QProcess(this);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--append"), dir.path(), QStringLiteral("jan"), QString::fromLatin1(tag),
                            QString::number(count)});
            writers << process;
        }
        for (QProcess *process : writers) {
            QVERIFY(process->waitForFinished(120000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
            delete process;
        }

        QList<QByteArray> lines = readAll(dir.filePath(QStringLiteral("jan.csv"))).split('\n');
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
        QCOMPARE(treeBelow(dir.path()), QStringList{QStringLiteral("jan.csv")});
    }

    // ---- Failures ---------------------------------------------------------------------------

    void failuresLoseNoLineAndLeaveTheDrillAlone_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<bool>("firstDrillWritten");
        QTest::newRow("folder missing at start, appears later") << "missing" << false;
        QTest::newRow("folder disappears during the run and comes back") << "vanishes" << true;
        QTest::newRow("lock held by another computer") << "locked" << false;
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
        const QString path = QDir(folder).filePath(QStringLiteral("jan.csv"));
        if (breakage != QLatin1String("missing"))
            QVERIFY(breakage == QLatin1String("file") ? writeFile(folder, "niet van ons\n") : QDir().mkdir(folder));
        Session session(folder);
        ExerciseWindow *w = openWindow(QStringLiteral("train60"));
        if (firstDrillWritten) {
            QVERIFY(session.drill(w, 1));
            QVERIFY(session.lastTryWrote());
        }

        std::unique_ptr<QLockFile> otherComputer;
        bool droppedRights = false;
        if (breakage == QLatin1String("vanishes")) {
            QVERIFY(QDir().rename(folder, moved));
        } else if (breakage == QLatin1String("locked")) {
            otherComputer = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
            QVERIFY(otherComputer->tryLock(0));
        } else if (breakage == QLatin1String("readonly")) {
            if (geteuid() == 0) {
                // The superuser writes anywhere: drop to an ordinary user for the try.
                QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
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
        QCOMPARE(session.errors.size(), 1);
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
        } else if (breakage == QLatin1String("locked")) {
            otherComputer->unlock();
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
        QCOMPARE(treeBelow(dir.path()), (QStringList{QStringLiteral("verslag"), QStringLiteral("verslag/jan.csv")}));
    }

    void waitingLineGetsALastTryAtTheEnd()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        {
            record::Recorder recorder(folder, QStringLiteral("jan"));
            recorder.setClock(steppingClock());
            recorder.setErrorSink([](const QString &) {});
            QSignalSpy spy(&recorder, &record::Recorder::attempted);
            recorder.drillFinished(QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed"));
            QVERIFY(spy.wait(10000));
            QVERIFY(!spy.last().at(0).toBool());
            QVERIFY(QDir().mkdir(folder)); // the share is back before the program ends
        }
        QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("jan.csv"))),
                 headerLine + expectedLine(firstMoment, QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed")));
    }

    // The share is still gone when the program ends: the lost line is said, not kept quiet.
    void failedLastTryIsReported()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        QStringList errors;
        {
            record::Recorder recorder(folder, QStringLiteral("jan"));
            recorder.setClock(steppingClock());
            recorder.setErrorSink([&errors](const QString &message) { errors << message; });
            QSignalSpy spy(&recorder, &record::Recorder::attempted);
            recorder.drillFinished(QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed"));
            QVERIFY(spy.wait(10000));
            QCOMPARE(errors.size(), 1);
        }
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.last().contains(QLatin1String("verslag niet bewaard")), qPrintable(errors.last()));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void fullDiskLeavesTheFileAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jan.csv"));
        const QByteArray before = headerLine + "2026-03-01;10:00:00;pc2;D + D;12;Dat is prima\n";
        QVERIFY(writeFile(path, before));
        QProcess helper;
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--append-full"), dir.path(), QStringLiteral("jan")});
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitCode(), 3);
        // Not a byte of the half-written line is left: the next line starts clean.
        QCOMPARE(readAll(path), before);
        record::RecordFile file(dir.path(), QStringLiteral("jan"));
        QCOMPARE(file.append({"2026-03-02;09:00:00;pc;D + D;7;Nog wat oefenen"}), QString());
        QCOMPARE(readAll(path), before + "2026-03-02;09:00:00;pc;D + D;7;Nog wat oefenen\n");
    }

    void linkInTheFolderIsNotFollowed()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        QVERIFY(QDir().mkdir(folder));
        const QString outside = dir.filePath(QStringLiteral("elders.txt"));
        QVERIFY(writeFile(outside, "van iemand anders\n"));
        QVERIFY(QFile::link(outside, QDir(folder).filePath(QStringLiteral("jan.csv"))));
        QStringList errors;
        record::Recorder recorder(folder, QStringLiteral("jan"));
        recorder.setErrorSink([&](const QString &message) { errors << message; });
        QSignalSpy spy(&recorder, &record::Recorder::attempted);
        recorder.drillFinished(QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed"));
        QVERIFY(spy.wait(10000));
        QVERIFY(!spy.last().at(0).toBool());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(readAll(outside), QByteArray("van iemand anders\n"));
        QVERIFY(QFileInfo(QDir(folder).filePath(QStringLiteral("jan.csv"))).isSymLink());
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
        QTest::newRow("very long") << QString(300, u'a') << QString(200, u'a');
    }

    void oddLoginGivesASafeFileName()
    {
        QFETCH(QString, login);
        QFETCH(QString, fileName);
        QCOMPARE(record::safeFileName(login), fileName);
        if (!login.isEmpty() && login.size() < 200)
            QCOMPARE(record::loginFromFileName(fileName), login);

        if (login.isEmpty())
            return; // to the recorder an empty login means the account's own

        // The recorder writes that file, inside the folder and nowhere else.
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("verslag"));
        QVERIFY(QDir().mkdir(folder));
        record::Recorder recorder(folder, login);
        QSignalSpy spy(&recorder, &record::Recorder::attempted);
        recorder.drillFinished(QStringLiteral("D + D"), 9, QStringLiteral("Dat is zeer goed"));
        QVERIFY(spy.wait(10000));
        QVERIFY(spy.last().at(0).toBool());
        QCOMPARE(treeBelow(dir.path()),
                 (QStringList{QStringLiteral("verslag"), QStringLiteral("verslag/") + fileName + QStringLiteral(".csv")}));
    }

    // ---- Where the record goes --------------------------------------------------------------

    void folderFromOptionOrSetting_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("configuration");
        QTest::addColumn<QString>("folder");
        QTest::newRow("neither: off") << "" << QByteArray() << "";
        QTest::newRow("setting") << "" << QByteArray("[verslag]\nmap=/srv/verslag\n") << "/srv/verslag";
        QTest::newRow("option beats setting")
            << "/mnt/klas4" << QByteArray("[verslag]\nmap=/srv/verslag\n") << "/mnt/klas4";
        QTest::newRow("option alone") << "/mnt/klas4" << QByteArray() << "/mnt/klas4";
        QTest::newRow("blank option, blank setting") << "  " << QByteArray("[verslag]\nmap=\n") << "";
        QTest::newRow("quoted comma") << "" << QByteArray("[verslag]\nmap=\"/srv/klas 4, 5\"\n") << "/srv/klas 4, 5";
        QTest::newRow("unquoted comma") << "" << QByteArray("[verslag]\nmap=/srv/4a,4b\n") << "/srv/4a,4b";
    }

    void folderFromOptionOrSetting()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, configuration);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Rekenregen.conf"));
        QVERIFY(writeFile(path, configuration));
        const QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(record::recordFolder(option, settings), folder);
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
        QTest::newRow("user's setting beats the system's") << true << true << "user" << false;
        QTest::newRow("--verslag") << false << false << "option" << true;
        QTest::newRow("--verslag beats the settings") << true << true << "option" << true;
    }

    void programWritesOnlyWhereConfigured()
    {
        QFETCH(bool, userSetting);
        QFETCH(bool, systemSetting);
        QFETCH(QString, written);
        QFETCH(bool, option);
        QTemporaryDir dir;
        QDir root(dir.path());
        for (const char *sub : {"home", "etc", "work", "cache", "runtime", "user", "system", "option"})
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
        if (systemSetting)
            configure(root.filePath(QStringLiteral("etc")), root.filePath(QStringLiteral("system")));
        const QStringList before = treeBelow(root.path());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.filePath(QStringLiteral("etc")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root.filePath(QStringLiteral("work")));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments{QStringLiteral("--program")};
        if (option)
            arguments << QStringLiteral("--verslag") << root.filePath(QStringLiteral("option"));
        program.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);

        // Not a file more anywhere in the program's home, configuration, cache or working folder.
        const QString fileName = record::safeFileName(record::currentLogin()) + QStringLiteral(".csv");
        QStringList expected = before;
        if (!written.isEmpty())
            expected << written + u'/' + fileName;
        expected.sort();
        QCOMPARE(treeBelow(root.path()), expected);
        if (!written.isEmpty()) {
            const QList<QByteArray> lines = readAll(root.filePath(written + u'/' + fileName)).split('\n');
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines.at(0), QByteArray(record::header));
            QVERIFY2(lines.at(1).endsWith(";DH + DH;2;Dat is te traag"), lines.at(1).constData());
        }
    }

    // ---- The teacher's overview -------------------------------------------------------------

    // The overview knows a kind by the caption that its window writes.
    void everyWindowWritesACaptionTheOverviewKnows()
    {
        const QStringList known = kindCaptionsInMenuOrder();
        testsupport::startProgram();
        for (const kinds::ExerciseKind &kind : kinds::catalogue()) {
            ExerciseWindow *w = openWindow(kind.window);
            QSignalSpy finished(w, &ExerciseWindow::drillFinished);
            runDrill(w, 0);
            QCOMPARE(finished.size(), 1);
            QVERIFY2(known.contains(finished.first().at(0).toString()), qPrintable(kind.window));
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

    void overviewMatchesTheStoredTable()
    {
        const QString folder = QFINDTESTDATA("fixtures/record/map");
        QVERIFY(!folder.isEmpty());
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(record::printOverview(folder, QString(), outStream, errStream, kindCaptionsInMenuOrder()), 0);
        const QString expected = QString::fromUtf8(readAll(QFINDTESTDATA("fixtures/record/overview.txt")));
        QCOMPARE(out, QString(expected).replace(QStringLiteral("@MAP@"), folder));
        QCOMPARE(err, QString::fromUtf8(readAll(QFINDTESTDATA("fixtures/record/overview-warning.txt"))));
    }

    void overviewOfAMissingFolderSaysSo()
    {
        QTemporaryDir dir;
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const QString missing = dir.filePath(QStringLiteral("nergens"));
        QCOMPARE(record::printOverview(missing, QString(), outStream, errStream, kindCaptionsInMenuOrder()), 1);
        QCOMPARE(out, QString());
        QCOMPARE(err.count(u'\n'), 1);
        QVERIFY(err.contains(missing));
    }

    void htmlPageIsWellFormed_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("fixture folder") << "fixtures/record/map" << QStringList{"an", "Bert", "cas", "SCHOOL\\dirk"}
                                        << QStringList{"an", "Bert", "cas", "SCHOOL\\dirk"};
        QTest::newRow("names that need escaping") << "" << QStringList{"<b>&amp;"} << QStringList{"<b>&amp;"};
        QTest::newRow("empty folder") << "" << QStringList() << QStringList();
        // A child may name a file with an escape sequence or a character XML forbids.
        QTest::newRow("control characters in a name") << "" << QStringList{QStringLiteral("\x1b[2Jjan\x01")}
                                                      << QStringList{QStringLiteral("?[2Jjan?")};
    }

    void htmlPageIsWellFormed()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, children);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        QString folder;
        if (!fixture.isEmpty()) {
            folder = QFINDTESTDATA(fixture);
        } else {
            folder = dir.filePath(QStringLiteral("klas <4> & \"co\""));
            QVERIFY(QDir().mkdir(folder));
            for (const QString &child : children)
                QVERIFY(writeFile(QDir(folder).filePath(record::safeFileName(child) + QStringLiteral(".csv")),
                                  headerLine + "2026-03-02;09:00:00;pc;D + D;7;Dat gaat al aardig\n"));
        }
        const QString file = dir.filePath(QStringLiteral("overzicht.html"));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(record::printOverview(folder, file, outStream, errStream, kindCaptionsInMenuOrder()), 0);
        // The page names children: only the teacher reads it.
        QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        const Page page = readPage(readAll(file));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        QCOMPARE(page.sections, shown);
        QCOMPARE(page.classRows.size(), shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            QVERIFY2(page.classRows.at(i).startsWith(shown.at(i) + QStringLiteral(" | ")), qPrintable(page.classRows.at(i)));
        QCOMPARE(page.chartPoints.size(), fixture.isEmpty() ? int(children.size()) : 7);
        QCOMPARE(page.polylines, page.chartPoints.size());
        QCOMPARE(page.scripts, 0);
        QCOMPARE(page.externals, QStringList());
    }

    // The class table, the charts and the period on small classes: each file is "login" and its
    // lines; the rows are "name | last count per kind anyone did | date of the last drill".
    void classTableAndCharts_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("points");

        const QString twoYears = QStringLiteral(
            "an\n"
            "2024-10-01;10:00:00;pc;D + D;5;x\n"
            "2026-09-03;10:00:00;pc;D + D;14;x\n"
            "2025-09-02;10:00:00;pc;D + D;8;x\n"
            "2026-03-01;10:00:00;pc;D + D;11;x\n"
            "2025-09-01;08:00:00;pc;D - D;3;x\n");
        const QString bertLongAgo = QStringLiteral("Bert\n2024-11-05;10:00:00;pc;DH + DH;9;x\n");

        QTest::newRow("no drills") << QStringList{QStringLiteral("an\n")} << QDate() << QDate()
                                   << QStringList{"an | nooit"} << QList<int>{};
        QTest::newRow("one drill") << QStringList{QStringLiteral("an\n2026-03-02;09:00:00;pc;D + D;7;x\n")}
                                   << QDate() << QDate() << QStringList{"an | 7 | 02/03/2026"} << QList<int>{1};
        QTest::newRow("two years, all of it")
            << QStringList{twoYears, bertLongAgo} << QDate() << QDate()
            << QStringList{"an | 14 | \u2013 | 3 | 03/09/2026", "Bert | \u2013 | 9 | \u2013 | 05/11/2024"}
            << QList<int>{4, 1, 1};
        // The school year that the launcher shows: the first and last day count.
        const record::Period year = record::schoolYear(QDate(2026, 3, 1));
        QTest::newRow("two years, one school year")
            << QStringList{twoYears, bertLongAgo} << year.from << year.to
            << QStringList{"an | 11 | 3 | 01/03/2026", "Bert | \u2013 | \u2013 | nooit"} << QList<int>{2, 1};
        QTest::newRow("up to a day") << QStringList{twoYears} << QDate() << QDate(2025, 9, 1)
                                     << QStringList{"an | 5 | 3 | 01/09/2025"} << QList<int>{1, 1};
        // Lines that only look like drills count nowhere; a file with the header is a child's.
        QTest::newRow("only damaged lines")
            << QStringList{QStringLiteral("carl\n2026-01-13;10:0\n2026-01-14;\"10:00:00;pc;D + D;7;x\n"),
                           QStringLiteral("dirk!\nniet;een;oefening\n2026-01-15;10:00:00;pc;D + D;9999999;x\n"),
                           QStringLiteral("an\n2026-03-02;09:00:00;pc;D + D;7;x\n")}
            << QDate() << QDate() << QStringList{"an | 7 | 02/03/2026", "carl | \u2013 | nooit"} << QList<int>{1};
    }

    void classTableAndCharts()
    {
        QFETCH(QStringList, files);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, points);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("klas"));
        QVERIFY(QDir().mkdir(folder));
        for (const QString &file : files) {
            QString login = file.section(u'\n', 0, 0);
            // "name!" writes the file without the header.
            const bool bare = login.endsWith(u'!');
            if (bare)
                login.chop(1);
            QVERIFY(writeFile(QDir(folder).filePath(login + QStringLiteral(".csv")),
                              (bare ? QByteArray() : headerLine) + file.section(u'\n', 1).toUtf8()));
        }
        const QString file = dir.filePath(QStringLiteral("overzicht.html"));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(record::printOverview(folder, file, outStream, errStream, kindCaptionsInMenuOrder(), {from, to}), 0);
        const Page page = readPage(readAll(file));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        QCOMPARE(page.classRows, rows);
        QCOMPARE(page.chartPoints, points);
        QCOMPARE(page.scripts, 0);
    }

    void schoolYearRunsFromSeptemberToAugust_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("first");
        QTest::newRow("first day") << QDate(2025, 9, 1) << QDate(2025, 9, 1);
        QTest::newRow("new year") << QDate(2026, 1, 1) << QDate(2025, 9, 1);
        QTest::newRow("last day") << QDate(2026, 8, 31) << QDate(2025, 9, 1);
        QTest::newRow("leap year") << QDate(2024, 2, 29) << QDate(2023, 9, 1);
    }

    void schoolYearRunsFromSeptemberToAugust()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, first);
        const record::Period year = record::schoolYear(day);
        QCOMPARE(year.from, first);
        QCOMPARE(year.to, QDate(first.year() + 1, 8, 31));
        QVERIFY(year.contains(day));
    }

    // A forged count far beyond any drill keeps the class's scale and its cell's width.
    void aForgedCountNeitherFlattensNorBursts()
    {
        record::Overview overview;
        overview.kindOrder = kindCaptionsInMenuOrder();
        for (const auto &[name, count] : {std::pair{"an", 20}, std::pair{"bob", 32767}}) {
            record::KindRecord kind;
            kind.caption = QStringLiteral("D + D");
            kind.history = {{QDateTime(QDate(2026, 3, 2), QTime(9, 0)), count}};
            record::summarise(kind);
            overview.children << record::ChildRecord{QString::fromLatin1(name), {kind}};
        }
        const Page page = readPage(record::overviewHtml(overview, QDate(2026, 3, 3)).toUtf8());
        QCOMPARE(page.classRows, (QStringList{"an | 20 | 02/03/2026", "bob | ! | 02/03/2026"}));
        QVERIFY(record::overviewHtml(overview, QDate(2026, 3, 3)).contains(QStringLiteral(">20</text>")));
    }
};

int main(int argc, char *argv[])
{
    if (argc >= 2 && qstrcmp(argv[1], "--append") == 0)
        return appendHelper(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "--append-full") == 0)
        return appendFullHelper(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "--program") == 0)
        return programHelper(argc, argv);
    QApplication app(argc, argv);
    TestRecord test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_record.moc"
