/*
 * Tests how a drill's pace, a length in seconds and a fall speed in percent, is parsed from text,
 * read from a school's accommodation file, weighed against a teacher's options, and applied to an
 * exercise window. The helpers write a temporary school file with an [extra-tijd] section, build
 * an account whose groups are checked against a fixed list, and show a window at a chosen pace.
 * Data-driven tests run the parser and the file reader over tables of accepted and refused lines.
 * The window tests then drive the window's timers by invoking its slots by name, counting ticks
 * against the expected length.
 */
#include "testsupport.h"

#include "app/drillpace.h"
#include "drill/exercisewindow.h"
#include "platform/widgets/picture.h"
#include "app/commandline.h"
#include "school/accommodation.h"
#include "school/folder.h"
#include "record/login.h"
#include "record/recorder.h"

#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using school::Pace;

namespace {

// A school's file with these lines in its accommodation section.
std::unique_ptr<QSettings> schoolFile(const QTemporaryDir &dir, const QStringList &lines)
{
    // The file lives inside dir, so the caller must keep dir alive for as long as the returned
    // settings are read.
    const QString path = dir.filePath(QStringLiteral("Rekenregen.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    // The [verslag] section comes first, so the caller's lines follow [extra-tijd] and are read as
    // keys of that section rather than as top-level keys.
    file.write("[verslag]\nmap=\"/srv/rekenregen/verslag\"\n[extra-tijd]\n");
    // Lines are joined with newlines and a final newline is added; an empty list writes only that
    // newline and leaves [extra-tijd] empty.
    file.write(lines.join(u'\n').toUtf8() + '\n');
    file.close();
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// Only these three names count as existing groups, which is why the misspelt "extratjid" in the
// data is refused.
bool knownGroup(const QString &group)
{
    return QStringList{"extratijd", "trager", "klas4a"}.contains(group);
}

drillpace::Account account(const QString &login, const QStringList &groups)
{
    // Pairs the login and its groups with knownGroup as the check that decides which group names
    // exist.
    return {login, groups, knownGroup};
}

std::unique_ptr<ExerciseWindow> windowAt(int seconds, int fallPercent)
{
    // Every window is built from form train90 with the same problem text, so only the pace differs
    // between windows.
    std::unique_ptr<ExerciseWindow> w(ExerciseWindow::create(forms::train90, QStringLiteral("DH + DH")));
    // The cast to qint16 holds every length these tests use, which is at most 300.
    w->setPace(qint16(seconds), fallPercent);
    // The window is shown so that label geometry and grabbed images come from laid-out widgets.
    w->show();
    return w;
}

} // namespace

class TestPace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::setUpProgram(); }

    void paceText_data()
    {
        QTest::addColumn<QString>("text");
        // A zero here marks a row that parsePace must refuse; percent is then not compared.
        QTest::addColumn<int>("seconds"); // 0: refused
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("why");
        QTest::newRow("two numbers") << "121 50" << 121 << 50 << QString();
        QTest::newRow("with units") << "91 s 75 %" << 91 << 75 << QString();
        QTest::newRow("comma") << "121, 50" << 121 << 50 << QString();
        // The accepted range, ends included, is 61 to 300 seconds and 25 to 100 percent; the rows
        // just below each bound are refused.
        QTest::newRow("the design's") << "61 100" << 61 << 100 << QString();
        QTest::newRow("longest, slowest") << "300 25" << 300 << 25 << QString();
        QTest::newRow("shorter than the design") << "60 50" << 0 << 0 << "van 61 tot 300 seconden, niet 60";
        QTest::newRow("too long") << "301 50" << 0 << 0 << "niet 301";
        QTest::newRow("too slow") << "121 24" << 0 << 0 << "van 25 tot 100 procent, niet 24";
        QTest::newRow("faster than the design") << "121 101" << 0 << 0 << "niet 101";
        // Both numbers are required: a single number, words, a minus sign or empty text all give
        // the same message.
        QTest::newRow("only seconds") << "121" << 0 << 0 << "verwacht seconden en procent";
        QTest::newRow("words") << "twee minuten" << 0 << 0 << "verwacht seconden en procent";
        QTest::newRow("negative") << "-121 50" << 0 << 0 << "verwacht seconden en procent";
        QTest::newRow("empty") << "" << 0 << 0 << "verwacht seconden en procent";
    }

    void paceText()
    {
        QFETCH(QString, text);
        QFETCH(int, seconds);
        QFETCH(int, percent);
        QFETCH(QString, why);
        QString error;
        const std::optional<Pace> pace = school::parsePace(text, &error);
        // A pace is expected exactly when the row's seconds is nonzero.
        QCOMPARE(pace.has_value(), seconds != 0);
        if (pace)
            QCOMPARE(*pace, (Pace{seconds, percent}));
        // On success the error must stay empty; on refusal it must contain the row's fragment, and
        // the actual error is printed if the check fails.
        QVERIFY2(why.isEmpty() ? error.isEmpty() : error.contains(why), qPrintable(error));
    }

    // What the school's file gives a child, and which lines it sets aside.
    void schoolsAccommodation_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<bool>("governed");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("setAside"); // part of the one line set aside, or empty for none

        // The one group line is shared by the rows that test membership.
        const QStringList groupLine{"groep/extratijd=121 50"};
        // With no lines nobody is governed, and the pace falls back to the design's 61 seconds at
        // 100 percent.
        QTest::newRow("nothing for anyone") << QStringList{} << "jan" << QStringList{"klas4a"} << false << 61 << 100
                                            << QString();
        QTest::newRow("a member of the group") << groupLine << "jan" << QStringList{"klas4a", "extratijd"} << true
                                               << 121 << 50 << QString();
        QTest::newRow("not a member") << groupLine << "piet" << QStringList{"klas4a"} << false << 61 << 100 << QString();
        QTest::newRow("the child's own line") << QStringList{"leerling/an.peeters=91 75"} << "an.peeters"
                                              << QStringList{} << true << 91 << 75 << QString();
        // The child's own line wins even when the group's is longer: jan gets 91 s at 100%, not
        // 121 s at 50%.
        QTest::newRow("the child's line beats the group's")
            << QStringList{"groep/extratijd=121 50", "leerling/jan=91 100"} << "jan" << QStringList{"extratijd"} << true
            << 91 << 100 << QString();
        // Between groups the longer drill wins (181 over 121); at equal length the lower percent
        // wins (40 over 50).
        QTest::newRow("of two groups, the longer drill")
            << QStringList{"groep/extratijd=121 50", "groep/trager=181 75"} << "jan"
            << QStringList{"extratijd", "trager"} << true << 181 << 75 << QString();
        QTest::newRow("of two equally long, the slower fall")
            << QStringList{"groep/extratijd=121 50", "groep/trager=121 40"} << "jan"
            << QStringList{"extratijd", "trager"} << true << 121 << 40 << QString();
        QTest::newRow("an unknown group is set aside")
            << QStringList{"groep/extratjid=121 50"} << "jan" << QStringList{"klas4a"} << false << 61 << 100
            << "groep/extratjid=121 50: de groep 'extratjid' bestaat niet";
        // A refused child's line still governs that child: jan gets the design's 61/100 rather
        // than falling back to the group's 121/50.
        QTest::newRow("a length out of bounds: the design's drill, not the group's")
            << QStringList{"groep/extratijd=121 50", "leerling/jan=400 50"} << "jan" << QStringList{"extratijd"}
            << true << 61 << 100 << "leerling/jan=400 50: een oefening duurt van 61 tot 300 seconden, niet 400";
        QTest::newRow("a fall out of bounds") << QStringList{"groep/extratijd=121 10"} << "jan"
                                              << QStringList{"extratijd"} << true << 61 << 100 << "niet 10";
        QTest::newRow("a malformed value") << QStringList{"leerling/jan=veel"} << "jan" << QStringList{} << true << 61
                                           << 100 << "leerling/jan=veel: verwacht seconden en procent";
        // A key naming neither a child nor a group is set aside and governs nobody.
        QTest::newRow("a malformed key") << QStringList{"klas/jan=121 50"} << "jan" << QStringList{} << false << 61
                                         << 100 << "klas/jan=121 50: verwacht leerling/<login> of groep/<groep>";
        // Refusing piet's line leaves jan's valid line in force.
        QTest::newRow("another child's bad line leaves this one's")
            << QStringList{"leerling/piet=99", "leerling/jan=121 50"} << "jan" << QStringList{} << true << 121 << 50
            << "leerling/piet=99";
    }

    void schoolsAccommodation()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, login);
        QFETCH(QStringList, groups);
        QFETCH(bool, governed);
        QFETCH(int, seconds);
        QFETCH(int, percent);
        QFETCH(QString, setAside);
        QTemporaryDir dir;
        const auto school = schoolFile(dir, lines);
        const school::Accommodations read = school::readAccommodations(*school, knownGroup);
        // Each row expects either no line or exactly one line set aside.
        QCOMPARE(read.setAside.size(), setAside.isEmpty() ? 0 : 1);
        if (!setAside.isEmpty())
            QVERIFY2(read.setAside.first().contains(setAside), qPrintable(read.setAside.first()));
        // paceFor works only from what readAccommodations kept, together with the login and its
        // groups.
        const school::Governed result = school::paceFor(read, login, groups);
        QCOMPARE(result.governed, governed);
        QCOMPARE(result.pace, (Pace{seconds, percent}));
    }

    // The options are a teacher's own try: they give way to the school wherever it speaks.
    void optionsAndTheSchool_data()
    {
        QTest::addColumn<bool>("withSchoolFile");
        QTest::addColumn<QString>("login");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("message");
        QTest::newRow("no school file: the options") << false << "juf.an" << 151 << 60 << QString();
        QTest::newRow("a login the school does not name: the options") << true << "juf.an" << 151 << 60 << QString();
        QTest::newRow("a child the school gives time: the school's")
            << true << "jan" << 121 << 50 << "de school regelt de tijd voor jan (groep/extratijd";
        QTest::newRow("a child with a refused line: the design's")
            << true << "piet" << 61 << 100 << "de school regelt de tijd voor piet (leerling/piet";
    }

    void optionsAndTheSchool()
    {
        QFETCH(bool, withSchoolFile);
        QFETCH(QString, login);
        QFETCH(int, seconds);
        QFETCH(int, percent);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The file always holds a refused line for piet (20 s is below 61), so its message must
        // appear whenever the school file is passed.
        const auto school = schoolFile(dir, {"groep/extratijd=121 50", "leerling/piet=20 50"});
        // The options ask for 151 s at 60%; only jan is given the group extratijd.
        const drillpace::Choice choice = drillpace::choose(
            151, 60, withSchoolFile ? school.get() : nullptr,
            account(login, login == QLatin1String("jan") ? QStringList{"extratijd"} : QStringList{"klas4a"}));
        QCOMPARE(choice.pace, (Pace{seconds, percent}));
        const QString said = choice.messages.join(u'\n');
        if (withSchoolFile)
            QVERIFY2(said.contains(QStringLiteral("leerling/piet=20 50: een oefening duurt")), qPrintable(said));
        if (!message.isEmpty())
            QVERIFY2(said.contains(message), qPrintable(said));
        else
            QVERIFY2(!said.contains(QStringLiteral("regelt de tijd")), qPrintable(said));
    }

    // Only the school's own file gives extra time: a pupil's own configuration, or a folder of
    // XDG_CONFIG_DIRS, does not.
    void onlyTheSchoolsFileGivesTime_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("seconds");
        QTest::newRow("the school's file") << "school" << 121;
        QTest::newRow("the pupil's own file") << "user" << 61;
        QTest::newRow("a folder of XDG_CONFIG_DIRS") << "system" << 61;
    }

    void onlyTheSchoolsFileGivesTime()
    {
        QFETCH(QString, where);
        QFETCH(int, seconds);
        // Three separate directories ensure that only the chosen location holds a file.
        QTemporaryDir school, system, user;
        school::ConfigPaths paths;
        paths.schoolDir = school.path();
        paths.systemDirs = {system.path()};
        paths.userDir = user.path();
        const QString dir = where == QLatin1String("school") ? school.path()
                            : where == QLatin1String("user") ? user.path()
                                                             : system.path();
        QVERIFY(QDir(dir).mkpath(QStringLiteral("Rekenregen")));
        QFile file(QDir(dir).filePath(QStringLiteral("Rekenregen/Rekenregen.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The line names the current login, so it would apply to this run wherever it is read
        // from.
        file.write("[extra-tijd]\nleerling/" + record::currentLogin().toUtf8() + "=121 50\n");
        file.close();

        // Only the program name is passed, so no pace option is given and the pace comes from the
        // files or the design.
        const RunSettings settings = settingsFor(commandline::parse({QStringLiteral("rekenregen")}), paths);
        testsupport::startProgram(settings.recorder.get(), settings.pace);
        // The guard resets the program slot when the test ends, so the next test does not start
        // with this program.
        auto restore = qScopeGuard([] { testsupport::programSlot().reset(); });
        ExerciseWindow *w = testsupport::openExercise(forms::train90);
        // Only the school's file yields 121 seconds; the other two locations leave the design's
        // 61.
        QCOMPARE(int(w->drill().lengthSeconds()), seconds);
    }

    // 121 seconds at half the fall: the countdown starts at 120 and the tick after 0 ends it;
    // every step of the fall is half the window's step.
    void accommodatedDrillRunsItsWholeLength()
    {
        const auto w = windowAt(121, 50);
        const ExerciseControls &c = w->controls();
        // The countdown starts one below the length: 121 seconds shows 120, just as the design's
        // 61 shows 60.
        QCOMPARE(c.Lblchrono->text(), QStringLiteral("120"));
        QVERIFY2(c.Lblchrono->fontMetrics().horizontalAdvance(QStringLiteral("120")) <= c.Lblchrono->contentsRect().width(),
                 "three digits fit the countdown");
        // The wider three-digit countdown must still end left of Label8.
        QVERIFY(c.Lblchrono->geometry().right() < c.Label8->geometry().left());
        QSignalSpy finished(w.get(), &ExerciseWindow::drillFinished);
        testsupport::invoke(w.get(), "cmdStart_Click");
        QCOMPARE(w->drill().secondsLeft(), qint16(120));
        const float top = w->problemTop();
        testsupport::invoke(w.get(), "tmrval_Timer");
        // At 50 percent each tick of tmrval moves the problem half of fallStep.
        QCOMPARE(w->problemTop() - top, float(w->settings().fallStep) / 2.0f);
        // After 120 ticks the display reads 0 but the drill is still running; the 121st tick ends
        // it, so the drill lasts one tick per second of its length.
        for (int second = 1; second <= 120; ++second)
            testsupport::invoke(w.get(), "Tmrchrono_Timer");
        QCOMPARE(c.Lblchrono->text(), QStringLiteral("0"));
        QVERIFY(w->drillRunning());
        testsupport::invoke(w.get(), "Tmrchrono_Timer");
        QVERIFY(!w->drillRunning());
        QCOMPARE(finished.size(), 1);
        // Arguments 3 and 4 of drillFinished carry the pace the drill ran at: its seconds and its
        // percent.
        QCOMPARE(finished.first().at(3).toInt(), 121);
        QCOMPARE(finished.first().at(4).toInt(), 50);
    }

    // Without an accommodation the window is the design's, to the pixel.
    void designDrillIsUntouched()
    {
        std::unique_ptr<ExerciseWindow> plain(ExerciseWindow::create(forms::train90, QStringLiteral("DH + DH")));
        // A window paced at the design's values must match one that was never paced at all.
        const auto paced = windowAt(Pace::designSeconds, Pace::designFallPercent);
        plain->show();
        QCOMPARE(paced->controls().Lblchrono->text(), QStringLiteral("60"));
        QCOMPARE(paced->controls().Lblchrono->geometry(), plain->controls().Lblchrono->geometry());
        // The countdown label is compared pixel by pixel, not only by its text and geometry.
        QCOMPARE(paced->controls().Lblchrono->grab().toImage(), plain->controls().Lblchrono->grab().toImage());
        QSignalSpy finished(paced.get(), &ExerciseWindow::drillFinished);
        testsupport::invoke(paced.get(), "cmdStart_Click");
        const float top = paced->problemTop();
        testsupport::invoke(paced.get(), "tmrval_Timer");
        // At 100 percent the problem moves the full fallStep on each tick.
        QCOMPARE(paced->problemTop() - top, float(paced->settings().fallStep));
        // Sixty-one ticks, one for each second of the design's length, must end the drill exactly
        // once.
        for (int tick = 0; tick < 61; ++tick)
            testsupport::invoke(paced.get(), "Tmrchrono_Timer");
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(3).toInt(), 61);
        QCOMPARE(finished.first().at(4).toInt(), 100);
    }
};

QTEST_MAIN(TestPace)
#include "test_pace.moc"
