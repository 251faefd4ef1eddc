// What happens before and around the application object: the command line, the choice of
// platform and scale, Qt's Dutch texts, and what assistive technology reads.

#include "testsupport.h"

#include "forms/formnames.h"

#include "app/commandline.h"
#include "drill/exercisecounter.h"
#include "platform/system/display.h"
#include "platform/system/oneprogram.h"
#include "platform/system/translations.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <atomic>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <QLabel>

using commandline::CommandLine;
using Action = CommandLine::Action;

namespace {

// commandline::parse takes the whole argument list with the program's name first, so each case
// here lists only what follows that name, as a user would type it.
CommandLine parse(const QStringList &arguments)
{
    return commandline::parse(QStringList{QStringLiteral("rekenregen")} + arguments);
}

// A wide screen of this height.
display::X11Screen x11(int height, double xftDpi = 0)
{
    // The width is worked out in whole numbers: a height of 1080 gives 1920 wide, and 768 gives
    // 1365, since 12288 / 9 drops its fraction. The screen is built from its fields in order: true
    // first, then the size, then xftDpi, which defaults to 0, and the last field left empty.
    return {true, QSize(height * 16 / 9, height), xftDpi, {}};
}

// A folder of this user's that no one else may enter, as $XDG_RUNTIME_DIR is.
std::unique_ptr<QTemporaryDir> privateFolder()
{
    // The folder is removed when the returned pointer is dropped at the end of the test that asked
    // for it.
    auto dir = std::make_unique<QTemporaryDir>();
    // Owner read, write and search only (0700). usableFolder accepts that mode for its owner and
    // rejects it once others may read, as oneProgramOnlyInAPrivateFolder shows.
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

// A second start asking the first program, run beside this thread's event loop, which
// answers for the first.
oneprogram::Outcome askedFromAnotherStart(oneprogram::Guard &second, int waitMs = 10000)
{
    // The asking thread writes this flag and the main thread polls it, so it must be atomic.
    std::atomic<bool> done{false};
    oneprogram::Outcome outcome;
    // The lambda captures by reference. outcome is written on the worker and read only after join,
    // so the two threads never touch it at once.
    std::thread asking([&] {
        // askFirstForward blocks for up to waitMs. The first Guard answers through this thread's
        // event loop, so calling it here on the main thread would leave the request unanswered
        // until it timed out.
        outcome = second.askFirstForward(waitMs);
        done = true;
    });
    // The thread ends by its own deadline; the wait only keeps this event loop answering.
    (void)QTest::qWaitFor([&] { return done.load(); }, waitMs + 5000);
    // join must come before return: a std::thread still joinable when destroyed terminates the
    // process, and the lambda refers to locals of this frame.
    asking.join();
    return outcome;
}

// Something else than a second start on the first program's socket: sends `bytes`, ends its
// side and reads until the first program hangs up, beside this thread's event loop. What came
// back; nullopt when the first program did not hang up.
std::optional<QByteArray> strangerSends(const QString &socketPath, const QByteArray &bytes)
{
    // Written by the stranger thread and polled here, as in askedFromAnotherStart.
    std::atomic<bool> done{false};
    std::optional<QByteArray> heard;
    std::thread stranger([&] {
        // SOCK_CLOEXEC keeps the descriptor out of any process started by exec while the test
        // runs.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // qstrncpy copies at most sizeof(sun_path) - 1 bytes and always terminates, so a longer
        // path is cut short rather than overrunning the address.
        qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof(address.sun_path));
        // MSG_NOSIGNAL turns a send to a peer that has already closed into an error return instead
        // of a SIGPIPE that would end the test run. shutdown(SHUT_WR) gives the first program
        // end-of-file after the bytes, so it knows nothing more is coming.
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
            && ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size()
            && ::shutdown(fd, SHUT_WR) == 0) {
            QByteArray got;
            // Each poll waits at most 10 s for a byte or a hang-up; a quiet peer ends the loop.
            pollfd readable{fd, POLLIN, 0};
            char buffer[64];
            ssize_t read = 0;
            // The loop stops on a poll timeout or error, on recv returning 0 (an orderly close),
            // or on recv returning -1. read keeps the last recv result, which the check below
            // looks at.
            while (::poll(&readable, 1, 10000) > 0 && (read = ::recv(fd, buffer, sizeof(buffer), 0)) > 0)
                got.append(buffer, read);
            // A last recv of 0 means the peer closed its side, so the bytes gathered so far are
            // its whole answer, possibly empty.
            if (read == 0)
                heard = got;
        }
        ::close(fd);
        // Set only after close, so the main thread's wait ends after the socket is gone.
        done = true;
    });
    // The thread ends by its own deadline; the wait only keeps this event loop answering.
    (void)QTest::qWaitFor([&] { return done.load(); }, 15000);
    // The 15 s wait covers the 10 s poll deadline; join then collects the thread however the wait
    // ended.
    stranger.join();
    return heard;
}

} // namespace

// QtTest runs the private slots in the order they are declared. Each slot named _data feeds its
// rows to the slot of the same name without the suffix. Only the last two slots start the program.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // Runs once after every slot. The program is started only by the accessibility tests near the
    // end, and is ended here.
    void cleanupTestCase() { testsupport::endProgram(); }

    // Each row pairs a screen size with the scale scaleForScreen must return. Every expected scale
    // is a multiple of 0.25 and none is below 0.5; the design's own 1024x768 gives 1.0.
    void scaleFollowsTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("1024x768") << QSize(1024, 768) << 1.0;
        QTest::newRow("1280x720") << QSize(1280, 720) << 1.0;
        QTest::newRow("1600x900") << QSize(1600, 900) << 1.25;
        QTest::newRow("1280x1024") << QSize(1280, 1024) << 1.25;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.5;
        QTest::newRow("1920x1200") << QSize(1920, 1200) << 1.5;
        QTest::newRow("2560x1440") << QSize(2560, 1440) << 2.0;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << 2.75;
        QTest::newRow("5120x2880") << QSize(5120, 2880) << 3.75;
        // Smaller than the design's screen: the narrower side, by quarters, at least half.
        QTest::newRow("800x600") << QSize(800, 600) << 0.75;
        QTest::newRow("1000x768") << QSize(1000, 768) << 1.0;
        QTest::newRow("900x700") << QSize(900, 700) << 0.75;
        QTest::newRow("1280x600") << QSize(1280, 600) << 0.75;
        QTest::newRow("640x480") << QSize(640, 480) << 0.5;
        QTest::newRow("400x300") << QSize(400, 300) << 0.5;
        // Narrow and portrait screens: the width decides, however tall they are.
        QTest::newRow("768x1024 portrait") << QSize(768, 1024) << 0.75;
        QTest::newRow("600x800 portrait") << QSize(600, 800) << 0.5;
        QTest::newRow("900x1440 narrow") << QSize(900, 1440) << 0.75;
        QTest::newRow("1080x1920 portrait") << QSize(1080, 1920) << 1.0;
        QTest::newRow("1440x2560 portrait") << QSize(1440, 2560) << 1.5;
    }

    // Runs once per row above. QFETCH reads each column by name and must name the same type that
    // addColumn declared.
    void scaleFollowsTheScreen()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QCOMPARE(display::scaleForScreen(size), scale);
    }

    // Starts with an X display and no scale from the user or desktop, so the plan follows the
    // screen.
    void aSmallScreenShrinksTheWindowsAtStart()
    {
        display::Environment environment;
        environment.x11Display = ":0";
        // 800x600 is below the design's screen. The plan both keeps 0.75 as its scale and hands it
        // to Qt as the text factor "0.75".
        display::Plan plan = display::decide(environment, {true, QSize(800, 600), 0, {}}, false, std::nullopt);
        QCOMPARE(plan.scale, 0.75);
        QCOMPARE(plan.scaleFactor, QByteArray("0.75"));
        QVERIFY(plan.followsScreen);
        // A desktop that scales by 150 % itself keeps it.
        plan = display::decide(environment, {true, QSize(800, 600), 144, {}}, false, std::nullopt);
        QCOMPARE(plan.scale, 1.5);
        // The user's factor, or --schaal, stays when the screen changes.
        QVERIFY(!display::decide(environment, x11(1080), false, 1.0).followsScreen);
        environment.scaleFactor = "1";
        QVERIFY(!display::decide(environment, x11(1080), false, std::nullopt).followsScreen);
    }

    // With both X11 and Wayland available, the plan picks the xcb platform.
    void x11IsPreferredAndScaled()
    {
        display::Environment both;
        both.x11Display = ":0";
        both.waylandDisplay = "wayland-0";
        // x11(1080) is 1920x1080, which the table above puts at 1.5. With no Xft.dpi that whole
        // factor goes to Qt.
        const display::Plan plan = display::decide(both, x11(1080), true, std::nullopt);
        QVERIFY(plan.ok);
        QCOMPARE(plan.platform, QByteArray("xcb"));
        QCOMPARE(plan.scaleFactor, QByteArray("1.5"));
        QCOMPARE(plan.scale, 1.5);

        // The design's own screen needs no factor at all.
        QVERIFY(display::decide(both, x11(768), true, std::nullopt).scaleFactor.isEmpty());
    }

    // QT_SCALE_FACTOR=1 on a 3840x2160 screen: the user's setting stands and the plan adds no
    // factor of its own.
    void theUsersFactorWins()
    {
        display::Environment environment;
        environment.x11Display = ":0";
        environment.scaleFactor = "1";
        display::Plan plan = display::decide(environment, x11(2160), false, std::nullopt);
        QVERIFY(plan.ok);
        QVERIFY(plan.scaleFactor.isEmpty());

        // --schaal wins over everything, QT_SCALE_FACTOR included.
        plan = display::decide(environment, x11(2160), false, 1.25);
        // --schaal 1.25 overrides the user's QT_SCALE_FACTOR and is passed as the factor.
        QCOMPARE(plan.scaleFactor, QByteArray("1.25"));
        // The program applies it to its own layout: Qt is left no factor of the user's.
        QVERIFY(plan.clearScaleFactors);
        QCOMPARE(plan.scale, 1.25);
    }

    // The plan divides the wanted scale by the desktop's share, and keeps the desktop's scale when
    // that is already larger.
    void aDesktopsOwnScaleCounts()
    {
        display::Environment environment;
        environment.x11Display = ":0";
        // Xft.dpi 144 is Qt's own 150 %: on a 1080 screen nothing more is needed.
        display::Plan plan = display::decide(environment, x11(1080, 144), false, std::nullopt);
        QVERIFY(plan.scaleFactor.isEmpty());
        QCOMPARE(plan.scale, 1.5);
        // Xft.dpi 120 (125 %) on a 2160 screen: Qt's factor times ours makes 275 %.
        plan = display::decide(environment, x11(2160, 120), false, std::nullopt);
        QCOMPARE(plan.scaleFactor, QByteArray("2.2"));
        QCOMPARE(plan.scale, 2.75);
        // A desktop at 200 % on a 1080 screen keeps its 200 %.
        plan = display::decide(environment, x11(1080, 192), false, std::nullopt);
        QVERIFY(plan.scaleFactor.isEmpty());
        QCOMPARE(plan.scale, 2.0);
        // --schaal 1 is the design's size, whatever the desktop does.
        plan = display::decide(environment, x11(1080, 192), false, 1.0);
        QCOMPARE(plan.scaleFactor, QByteArray("0.5"));
    }

    // An empty screen stands for one that could not be reached. Each failure must come back as one
    // line starting with the program's name, fit for a terminal.
    void withoutADisplayThePlanSaysSo()
    {
        display::Environment none;
        display::Plan plan = display::decide(none, {}, false, std::nullopt);
        QVERIFY(!plan.ok);
        QVERIFY(plan.error.startsWith(QStringLiteral("rekenregen: geen scherm")));
        QVERIFY(!plan.error.contains(QLatin1Char('\n')));

        // A named display that cannot be reached: the error quotes its name and suggests running
        // under xvfb-run -a.
        display::Environment gone;
        gone.x11Display = ":9";
        plan = display::decide(gone, {}, false, std::nullopt);
        QVERIFY(!plan.ok);
        QVERIFY(plan.error.contains(QStringLiteral("':9'")));
        QVERIFY(plan.error.contains(QStringLiteral("xvfb-run -a")));

        // Under xvfb-run, suggesting xvfb-run helps nobody.
        gone.underXvfbRun = true;
        plan = display::decide(gone, {}, false, std::nullopt);
        QVERIFY(!plan.ok);
        QVERIFY(plan.error.contains(QStringLiteral("':9'")));
        QVERIFY(!plan.error.contains(QStringLiteral("probeer")));

        // Forcing the xcb platform without a reachable X screen is still a failure.
        display::Environment chosen;
        chosen.platform = "xcb";
        QVERIFY(!display::decide(chosen, {}, true, std::nullopt).ok);
    }

    // Wayland alone, or a platform chosen in the environment, gets no platform or factor from the
    // plan, so Qt's own choices apply.
    void waylandAloneAndOtherPlatformsAreLeftToQt()
    {
        display::Environment wayland;
        wayland.waylandDisplay = "wayland-0";
        display::Plan plan = display::decide(wayland, {}, true, std::nullopt);
        QVERIFY(plan.ok);
        QVERIFY(plan.platform.isEmpty());
        QVERIFY(plan.scaleFactor.isEmpty());

        display::Environment offscreen;
        offscreen.platform = "offscreen";
        plan = display::decide(offscreen, {}, false, std::nullopt);
        QVERIFY(plan.ok);
        QVERIFY(plan.platform.isEmpty() && plan.scaleFactor.isEmpty());
        // Only --schaal puts a factor on such a platform; 2.0 is written "2", without a fraction.
        QCOMPARE(display::decide(offscreen, {}, false, 2.0).scaleFactor, QByteArray("2"));
    }

    // A scale of 0.0 stands for no --schaal at all (the check reads it through value_or(0.0)). An
    // empty text means the output is not checked.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QStringList{} << int(Action::Run) << 0.0 << QString();
        // Help comes with exit code 0, and its text starts with the usage line.
        QTest::newRow("--help") << QStringList{"--help"} << int(Action::Help) << 0.0 << "Gebruik: rekenregen";
        QTest::newRow("-h") << QStringList{"-h"} << int(Action::Help) << 0.0 << "--schaal FACTOR";
        QTest::newRow("--version") << QStringList{"--version"} << int(Action::Version) << 0.0
                                   << QStringLiteral("Rekenregen " REKENREGEN_VERSION);
        // --help wins even when an earlier value is invalid, so a user who mistypes can still ask
        // for help.
        QTest::newRow("help beats a wrong value") << QStringList{"--schaal", "x", "--help"} << int(Action::Help)
                                                  << 0.0 << "Gebruik";
        QTest::newRow("help beats version") << QStringList{"-v", "-h"} << int(Action::Help) << 0.0 << "Gebruik";
        QTest::newRow("schaal 2") << QStringList{"--schaal", "2"} << int(Action::Run) << 2.0 << QString();
        // The scale accepts a decimal comma and the --option=value form.
        QTest::newRow("schaal=1,5") << QStringList{"--schaal=1,5"} << int(Action::Run) << 1.5 << QString();
        // A single-dash long option and a percent sign both work: 150% becomes 1.5, and "125 %"
        // with a space becomes 1.25.
        QTest::newRow("-schaal 150%") << QStringList{"-schaal", "150%"} << int(Action::Run) << 1.5 << QString();
        QTest::newRow("schaal 125 %") << QStringList{"--schaal", "125 %"} << int(Action::Run) << 1.25 << QString();
        QTest::newRow("unknown") << QStringList{"--kleur"} << int(Action::Error) << 0.0
                                 << "rekenregen: onbekende optie '--kleur'";
        QTest::newRow("unknown short") << QStringList{"-x"} << int(Action::Error) << 0.0 << "onbekende optie '-x'";
        QTest::newRow("missing value") << QStringList{"--schaal"} << int(Action::Error) << 0.0
                                       << "de optie '--schaal' verwacht een waarde";
        QTest::newRow("value for a switch") << QStringList{"--version=2"} << int(Action::Error) << 0.0
                                            << "de optie '--version' neemt geen waarde";
        // 0.25 falls below the range of 0.5 to 5; the message echoes the input exactly as typed.
        QTest::newRow("too small") << QStringList{"--schaal", "0.25"} << int(Action::Error) << 0.0
                                   << "de schaal moet een getal van 0,5 tot 5 zijn, niet '0.25'";
        QTest::newRow("argument") << QStringList{"oefening"} << int(Action::Error) << 0.0
                                  << "onverwacht argument 'oefening'";
        // --overzicht takes the folder that follows it, which the test compares with
        // overviewFolder.
        QTest::newRow("overview") << QStringList{"--overzicht", "/srv/verslag"} << int(Action::Overview) << 0.0
                                  << QString();
        QTest::newRow("overview as a page") << QStringList{"--overzicht", "m", "--html", "o.html"}
                                            << int(Action::Overview) << 0.0 << QString();
        QTest::newRow("page without an overview") << QStringList{"--html", "o.html"} << int(Action::Error) << 0.0
                                                  << "'--html' hoort bij '--overzicht MAP'";
        QTest::newRow("record folder") << QStringList{"--verslag", "/srv/verslag"} << int(Action::Run) << 0.0
                                       << QString();
        // Dates are accepted as d/m/yyyy and as yyyy-mm-dd; the test compares --van with
        // parseDate's reading of the same text.
        QTest::newRow("overview of a period") << QStringList{"--overzicht", "m", "--van", "1/9/2025", "--tot", "2026-06-30"}
                                              << int(Action::Overview) << 0.0 << QString();
        // A day that does not exist in its month, such as February 31, is refused rather than
        // rolled over into March.
        QTest::newRow("not a date") << QStringList{"--overzicht", "m", "--van", "31/2/2026"} << int(Action::Error)
                                    << 0.0 << "'31/2/2026' is geen datum";
        QTest::newRow("period backwards") << QStringList{"--overzicht", "m", "--van", "2/1/2026", "--tot", "1/1/2026"}
                                          << int(Action::Error) << 0.0 << "'--van' valt na '--tot'";
        QTest::newRow("period without an overview") << QStringList{"--tot", "1/1/2026"} << int(Action::Error) << 0.0
                                                    << "horen bij '--overzicht MAP' of '--toon-overzicht'";
        // --toon-overzicht is its own action and accepts --van, --periode and similar options, but
        // not together with --overzicht.
        QTest::newRow("teacher's launcher") << QStringList{"--toon-overzicht"} << int(Action::ShowOverview) << 0.0
                                            << QString();
        QTest::newRow("launcher with a period") << QStringList{"--toon-overzicht", "--van", "01-01-2026"}
                                                << int(Action::ShowOverview) << 0.0 << QString();
        QTest::newRow("launcher and a folder") << QStringList{"--toon-overzicht", "--overzicht", "m"}
                                               << int(Action::Error) << 0.0 << "niet beide";
        // --extra-tijd accepts 61 to 300 seconds and --valsnelheid 25 to 100 percent; values
        // outside those ranges fail with the range in the message.
        QTest::newRow("extra time") << QStringList{"--extra-tijd", "121", "--valsnelheid", "50%"} << int(Action::Run)
                                    << 0.0 << QString();
        QTest::newRow("extra time too short") << QStringList{"--extra-tijd", "60"} << int(Action::Error) << 0.0
                                              << "van 61 tot 300 seconden, niet 60";
        QTest::newRow("extra time not a number") << QStringList{"--extra-tijd", "twee"} << int(Action::Error) << 0.0
                                                 << "'twee' is geen aantal seconden";
        QTest::newRow("fall too slow") << QStringList{"--valsnelheid", "20"} << int(Action::Error) << 0.0
                                       << "van 25 tot 100 procent, niet 20";
        QTest::newRow("launcher, last school year") << QStringList{"--toon-overzicht", "--periode", "vorig-schooljaar"}
                                                    << int(Action::ShowOverview) << 0.0 << QString();
        QTest::newRow("no such period") << QStringList{"--toon-overzicht", "--periode", "vorige-week"}
                                        << int(Action::Error) << 0.0 << "'vorige-week' is geen periode";
        // A named period and explicit dates cannot be combined.
        QTest::newRow("a named period and dates") << QStringList{"--overzicht", "m", "--periode", "schooljaar", "--van", "1/1/2026"}
                                                  << int(Action::Error) << 0.0 << "kies '--periode' of '--van' en '--tot'";
        QTest::newRow("a class") << QStringList{"--overzicht", "m", "--klas", "4a", "--csv", "o.csv"}
                                 << int(Action::Overview) << 0.0 << QString();
        QTest::newRow("a class without an overview") << QStringList{"--klas", "4a"} << int(Action::Error) << 0.0
                                                     << "'--periode' en '--klas' horen bij";
        QTest::newRow("CSV without an overview") << QStringList{"--toon-overzicht", "--csv", "o.csv"}
                                                 << int(Action::Error) << 0.0 << "'--csv' hoort bij '--overzicht MAP'";
        // Version wins over an otherwise valid overview, and prints its text with exit code 0.
        QTest::newRow("version beats the overview") << QStringList{"--overzicht", "m", "-v"} << int(Action::Version)
                                                    << 0.0 << QString();
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(double, scale);
        QFETCH(QString, text);
        const CommandLine result = parse(arguments);
        QCOMPARE(int(result.action), action);
        // value_or(0.0) makes a missing scale compare equal to the rows' 0.0.
        QCOMPARE(result.scale.value_or(0.0), scale);
        if (arguments.contains(QStringLiteral("--verslag")))
            QCOMPARE(result.recordFolder, arguments.at(arguments.indexOf(QStringLiteral("--verslag")) + 1));
        if (result.action == Action::Overview)
            QCOMPARE(result.overviewFolder, arguments.at(arguments.indexOf(QStringLiteral("--overzicht")) + 1));
        if (arguments.contains(QStringLiteral("--van")) && result.action != Action::Error)
            QCOMPARE(result.from, commandline::parseDate(arguments.at(arguments.indexOf(QStringLiteral("--van")) + 1)));
        // Among the rows with --tot, only "overview of a period" parses to Overview, so its date
        // can be written out here.
        if (result.action == Action::Overview && arguments.contains(QStringLiteral("--tot")))
            QCOMPARE(result.to, QDate(2026, 6, 30));
        if (arguments.contains(QStringLiteral("--extra-tijd")) && result.action != Action::Error)
            QCOMPARE(result.paceSeconds.value_or(0), arguments.at(arguments.indexOf(QStringLiteral("--extra-tijd")) + 1).toInt());
        // The only row that reaches here with --valsnelheid passes "50%", so 50 is fixed in the
        // check.
        if (arguments.contains(QStringLiteral("--valsnelheid")) && result.action != Action::Error)
            QCOMPARE(result.paceFallPercent.value_or(0), 50);
        if (!text.isEmpty())
            QVERIFY2(result.text.contains(text), qPrintable(result.text));
        // Errors exit with 2; every other action, help and version included, exits with 0.
        QCOMPARE(commandline::exitCode(result), result.action == Action::Error ? 2 : 0);
        if (result.action == Action::Error)
            QVERIFY2(!result.text.contains(QLatin1Char('\n')), "an error is one line");
    }

    // ---- One program per person and display ----------------------------------------------

    void oneProgramNamesAreSafeAndApart()
    {
        // The name must be the same every time for one user and display, and must differ when
        // either one changes.
        const QString mine = oneprogram::baseName(1000, ":0");
        QCOMPARE(mine, oneprogram::baseName(1000, ":0"));
        QVERIFY(mine != oneprogram::baseName(1001, ":0"));
        QVERIFY(mine != oneprogram::baseName(1000, ":1"));
        QVERIFY(mine != oneprogram::baseName(1000, "wayland-0"));
        // Whatever the display text holds (path parts, a slash, a newline or nothing at all), the
        // name matches rekenregen-<uid>-<16 hex digits>, so none of those characters reach the
        // file name.
        for (const QByteArray display : {QByteArray(":0"), QByteArray("../../etc/x"), QByteArray("a/b\nc"), QByteArray()})
            QVERIFY2(QRegularExpression(QStringLiteral("^rekenregen-\\d+-[0-9a-f]{16}$"))
                         .match(oneprogram::baseName(0, display)).hasMatch(),
                     display.constData());
    }

    // usableFolder returns the cleaned path only for an absolute, existing, non-link folder owned
    // by the given uid that others cannot enter; otherwise it returns an empty string.
    void oneProgramOnlyInAPrivateFolder()
    {
        const auto folder = privateFolder();
        const QTemporaryDir &dir = *folder;
        QVERIFY(dir.isValid());
        const uint me = ::getuid();
        QCOMPARE(oneprogram::usableFolder(dir.path(), me), QDir::cleanPath(dir.path()));
        // The same folder checked against another uid is refused, because the uid is not the
        // owner.
        QVERIFY(oneprogram::usableFolder(dir.path(), me + 1).isEmpty());
        QVERIFY(oneprogram::usableFolder(QStringLiteral("relative"), me).isEmpty());
        QVERIFY(oneprogram::usableFolder(QString(), me).isEmpty());
        QVERIFY(oneprogram::usableFolder(dir.filePath(QStringLiteral("missing")), me).isEmpty());
        // The link is made next to the folder, not inside it, so it has to be removed by hand.
        QVERIFY(QFile::link(dir.path(), dir.path() + QStringLiteral("-link")));
        // A failing QVERIFY returns from the slot at once; the scope guard still removes the link
        // in that case.
        auto unlink = qScopeGuard([&] { QFile::remove(dir.path() + QStringLiteral("-link")); });
        QVERIFY(oneprogram::usableFolder(dir.path() + QStringLiteral("-link"), me).isEmpty());
        // Adding read and search for others is enough to make the folder unusable.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QVERIFY(oneprogram::usableFolder(dir.path(), me).isEmpty());
        // Without a usable folder there is no guard: the program runs.
        oneprogram::Guard guard(dir.path(), me, ":0");
        QCOMPARE(guard.state(), oneprogram::Guard::State::Alone);
    }

    // A second start on the same display asks the first to come forward; another display, or
    // the first having ended, leaves a program its own.
    void aSecondStartBringsTheFirstForward()
    {
        const auto folder = privateFolder();
        const QTemporaryDir &dir = *folder;
        const uint me = ::getuid();
        int cameForward = 0;
        // Held by pointer so that first.reset() can end the first program partway through the
        // test.
        auto first = std::make_unique<oneprogram::Guard>(dir.path(), me, ":0");
        QCOMPARE(first->state(), oneprogram::Guard::State::First);
        // listen takes the callback run on each forward request; cameForward counts how many times
        // it runs.
        const oneprogram::Outcome listening = first->listen([&cameForward] { ++cameForward; });
        QVERIFY2(listening, qPrintable(listening.why));
        // Only the user may reach the socket.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(first->socketPath()).constData(), &info), 0);
        // No group or other permission bits on the socket file.
        QCOMPARE(int(info.st_mode & 077), 0);

        // Names depend on the display, so :1 gets a guard of its own and is First too.
        oneprogram::Guard otherDisplay(dir.path(), me, ":1");
        QCOMPARE(otherDisplay.state(), oneprogram::Guard::State::First);

        oneprogram::Guard second(dir.path(), me, ":0");
        QCOMPARE(second.state(), oneprogram::Guard::State::Second);
        const oneprogram::Outcome asked = askedFromAnotherStart(second);
        QVERIFY2(asked, qPrintable(asked.why));
        QCOMPARE(cameForward, 1);

        // Something else on the socket is no request: the first program hangs up on it, with
        // its short answer once it has read as much as a request, and stays where it is.
        QCOMPARE(strangerSends(first->socketPath(), "rm -rf\n").value_or("no hang-up"), QByteArray(""));
        QCOMPARE(strangerSends(first->socketPath(), "rm -rf /").value_or("no hang-up"), QByteArray("ok\n"));
        QCOMPARE(cameForward, 1);

        // The first program ends: the next start is the first again.
        first.reset();
        oneprogram::Guard next(dir.path(), me, ":0");
        QCOMPARE(next.state(), oneprogram::Guard::State::First);
    }

    // A program that crashed leaves its socket file behind, with nobody listening: the next
    // start takes its place.
    void aStaleSocketNeverBlocksAStart()
    {
        const auto folder = privateFolder();
        const QTemporaryDir &dir = *folder;
        const uint me = ::getuid();
        // The guard's socket sits in the folder as baseName plus ".socket", which the check on
        // socketPath below confirms.
        const QString stale = QDir(dir.path()).filePath(oneprogram::baseName(me, ":0") + QStringLiteral(".socket"));
        {
            // bind creates the socket file; closing without ever listening leaves the file in
            // place with nothing behind it, as a crashed program would.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, QFile::encodeName(stale).constData(), sizeof(address.sun_path));
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
            ::close(fd);
        }
        QVERIFY(QFileInfo::exists(stale));
        oneprogram::Guard guard(dir.path(), me, ":0");
        // The leftover file does not make this start Second, and the new guard reuses the same
        // path.
        QCOMPARE(guard.state(), oneprogram::Guard::State::First);
        QCOMPARE(guard.socketPath(), stale);
        int cameForward = 0;
        const oneprogram::Outcome listening = guard.listen([&cameForward] { ++cameForward; });
        QVERIFY2(listening, qPrintable(listening.why));
        // A start after that reaches the new listener through the reused path.
        oneprogram::Guard second(dir.path(), me, ":0");
        const oneprogram::Outcome asked = askedFromAnotherStart(second);
        QVERIFY2(asked, qPrintable(asked.why));
        QCOMPARE(cameForward, 1);
    }

    // A first program that holds the lock but does not answer (it could not listen, or it
    // hangs): the second start gives up and says why, in one line naming the socket.
    void aSecondStartThatCannotReachTheFirstSaysWhy()
    {
        const auto folder = privateFolder();
        const QTemporaryDir &dir = *folder;
        const uint me = ::getuid();
        // This first guard never calls listen, so nothing answers on its socket.
        oneprogram::Guard first(dir.path(), me, ":0");
        QCOMPARE(first.state(), oneprogram::Guard::State::First);
        oneprogram::Guard second(dir.path(), me, ":0");
        QCOMPARE(second.state(), oneprogram::Guard::State::Second);
        // A 300 ms wait keeps the failing case short.
        const oneprogram::Outcome asked = askedFromAnotherStart(second, 300);
        QVERIFY(!asked);
        // A failure comes back as one line, starting with the program's name and naming the socket
        // path, ready to show the user.
        QVERIFY2(asked.why.startsWith(QStringLiteral("rekenregen: ")), qPrintable(asked.why));
        QVERIFY2(asked.why.contains(second.socketPath()), qPrintable(asked.why));
        QVERIFY2(!asked.why.contains(QLatin1Char('\n')), qPrintable(asked.why));
    }

    void helpListsEveryOptionInDutch()
    {
        // Every option the parser accepts must appear in the help text with its Dutch value name.
        const QString help = commandline::helpText();
        for (const char *expected : {"-h, --help", "-v, --version", "--schaal FACTOR", "--verslag MAP", "--overzicht MAP",
                                     "--html BESTAND", "--van DATUM", "--tot DATUM", "--periode NAAM", "--klas GROEP",
                                     "--csv BESTAND", "--toon-overzicht", "Opties:"})
            QVERIFY2(help.contains(QLatin1String(expected)), expected);
        // None of the English words that Qt's stock command-line help prints may appear.
        for (const char *english : {"Usage", "Options", "Displays"})
            QVERIFY2(!help.contains(QLatin1String(english)), english);
    }

    void qtsOwnTextsAreDutch()
    {
        // installQtDutch returns the path of the translation file it loaded into the application.
        const QString file = translations::installQtDutch(qApp);
        QVERIFY2(file.endsWith(QStringLiteral("qtbase_nl.qm")), qPrintable(file));
        // The answer box's context menu and the message box's button.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Ongedaan maken"));
        // Only checks that the text differs from the English source, without fixing the exact
        // wording.
        QVERIFY(QCoreApplication::translate("QLineEdit", "Select All") != QStringLiteral("Select All"));
    }

    void theCounterIsReadWithItsCount()
    {
        // Starts the program here; cleanupTestCase ends it.
        testsupport::startProgram();
        // Clicking aftrek2 on the main window brings up the choice form, which holds the counter
        // label.
        testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
        QWidget *choice = testsupport::form(forms::choice);
        auto *counter = choice->findChild<QLabel *>(QStringLiteral("lblgemaakt"));
        // The screen reader reads the label's count with a Dutch sentence around it.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(counter);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Aantal gemaakte oefeningen: 0"));
        // Setting the count updates both the accessible name and the label's visible text, which
        // stays the bare number.
        testsupport::flow().count().set(12);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Aantal gemaakte oefeningen: 12"));
        QCOMPARE(counter->text(), QStringLiteral("12"));
    }

    void windowsAreDialogsNamedByTheirTitle()
    {
        // startProgram runs again here, after the previous slot already started the program.
        testsupport::startProgram();
        QWidget *welcome = testsupport::form(forms::welcome);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(welcome);
        QVERIFY(accessible);
        // The welcome form is exposed as a dialog named by its window title.
        QCOMPARE(accessible->role(), QAccessible::Dialog);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Welkom"));
        QAccessibleInterface *main = QAccessible::queryAccessibleInterface(testsupport::form(forms::mainWindow));
        // The main window is exposed with the Window role, not as a dialog.
        QCOMPARE(main->role(), QAccessible::Window);
    }
};

// QTEST_MAIN creates the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
