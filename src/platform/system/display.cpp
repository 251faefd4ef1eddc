#include "platform/system/display.h"

#include <QByteArrayList>
#include <QDir>
#include <QFileInfo>
#include <QtMath>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace display {

bool followsScreen = false;

namespace {

QByteArray platformName(const QByteArray &platform)
{
    // "xcb:option=value" names the platform before the colon.
    return platform.split(':').first().trimmed();
}

// Qt takes its own scale from Xft.dpi on X11 (144 dpi is 150 %); QT_SCALE_FACTOR multiplies it.
double platformFactor(const Environment &environment, const X11Screen &x11)
{
    if (environment.highDpiScalingDisabled || x11.xftDpi <= 0)
        return 1.0;
    return x11.xftDpi / 96.0;
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 6);
}

QString noDisplay(const Environment &environment)
{
    if (!environment.x11Display.isEmpty() && environment.underXvfbRun)
        return QStringLiteral("rekenregen: kan het virtuele scherm '%1' van xvfb-run niet openen (DISPLAY)")
            .arg(QString::fromLocal8Bit(environment.x11Display));
    if (!environment.x11Display.isEmpty())
        return QStringLiteral("rekenregen: kan het scherm '%1' niet openen (DISPLAY); start het programma in een "
                              "grafische sessie, of probeer: xvfb-run -a rekenregen")
            .arg(QString::fromLocal8Bit(environment.x11Display));
    return QStringLiteral("rekenregen: geen scherm om het programma op te tonen (DISPLAY is niet gezet); start het "
                          "programma in een grafische sessie, of probeer: xvfb-run -a rekenregen");
}

QByteArray resourceValue(const QByteArray &resources, const QByteArray &key)
{
    for (const QByteArray &line : resources.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == key)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QSize primaryMonitorSize(xcb_connection_t *connection, xcb_screen_t *screen)
{
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return {};
    xcb_randr_query_version_reply_t *version =
        xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 5), nullptr);
    const bool monitors = version && (version->major_version > 1 || version->minor_version >= 5);
    std::free(version);
    if (!monitors)
        return {};
    xcb_randr_get_monitors_reply_t *reply =
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, screen->root, 1), nullptr);
    if (!reply)
        return {};
    QSize size;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem; xcb_randr_monitor_info_next(&it)) {
        if (size.isEmpty() || it.data->primary)
            size = QSize(it.data->width, it.data->height);
        if (it.data->primary)
            break;
    }
    std::free(reply);
    return size;
}

// xvfb-run keeps its authority file in a folder of its own, and runs us from its script.
bool runsUnderXvfbRun()
{
    if (qgetenv("XAUTHORITY").contains("/xvfb-run."))
        return true;
    QByteArray pid = "self";
    for (int depth = 0; depth < 8; ++depth) {
        QFile status(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const QByteArray line = status.readAll();
        const QByteArrayList rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() < 2 || rest.at(1) == "0" || rest.at(1) == "1")
            return false;
        pid = rest.at(1);
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid)));
        if (commandLine.open(QIODevice::ReadOnly)) {
            for (const QByteArray &argument : commandLine.readAll().split('\0').mid(0, 2))
                if (argument.endsWith("/xvfb-run") || argument == "xvfb-run")
                    return true;
        }
    }
    return false;
}

// A display that was just started (xvfb-run, a session coming up) may refuse the first
// connections: ask again for a short while before saying there is none.
xcb_connection_t *connectPatiently(const QByteArray &x11Display, int *screenNumber)
{
    constexpr auto patience = std::chrono::milliseconds(2000);
    constexpr auto pause = std::chrono::milliseconds(50);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        xcb_connection_t *connection = xcb_connect(x11Display.constData(), screenNumber);
        const int error = connection ? xcb_connection_has_error(connection) : XCB_CONN_ERROR;
        if (!error)
            return connection;
        if (connection)
            xcb_disconnect(connection);
        // Only a connection that failed may succeed later; a malformed name never does.
        if (error != XCB_CONN_ERROR || std::chrono::steady_clock::now() >= deadline)
            return nullptr;
        std::this_thread::sleep_for(pause);
    }
}

} // namespace

Environment Environment::current()
{
    Environment environment;
    environment.platform = qgetenv("QT_QPA_PLATFORM");
    environment.x11Display = qgetenv("DISPLAY");
    environment.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    environment.scaleFactor = qgetenv("QT_SCALE_FACTOR");
    environment.screenScaleFactors = qgetenv("QT_SCREEN_SCALE_FACTORS");
    environment.highDpiScalingDisabled = qgetenv("QT_ENABLE_HIGHDPI_SCALING").trimmed() == "0";
    environment.underXvfbRun = runsUnderXvfbRun();
    return environment;
}

double scaleForScreen(QSize pixels)
{
    if (pixels.isEmpty())
        return 1.0;
    const double high = double(pixels.height()) / 768.0;
    // A portrait screen grows the windows by its width, not its height, or they would be
    // wider than the screen (2.5 on 1080 x 1920).
    if (pixels.width() >= 1024 && pixels.height() >= 768)
        return std::round(std::min(high, double(pixels.width()) / 1024.0) * 4.0) / 4.0;
    // Smaller than the design's screen: the windows shrink with the narrower side, by
    // quarters, to half their size at the least. A quarter is kept while the screen lacks
    // less than 7.5 % of it: the windows are smaller than the design's screen, and a
    // 720-pixel-high screen still holds them at full size.
    const double fit = std::min(double(pixels.width()) / 1024.0, high);
    return std::clamp(std::floor(fit * 4.0 + 0.3) / 4.0, 0.5, 1.0);
}

double desktopScale(double scale, double platform)
{
    // A desktop that already scales by more (Xft.dpi) keeps its own, larger scale.
    return platform > 1.0 ? std::max(scale, platform) : scale;
}

namespace {

void refuse(Plan &plan, const QString &error)
{
    plan.ok = false;
    plan.error = error;
}

// The platform Qt is to use, or why there is none (the plan is then refused); whether it is
// X11, where the program chooses the scale, comes back.
bool choosePlatform(const Environment &environment, const X11Screen &x11, bool waylandUp, Plan &plan)
{
    const QByteArray chosen = platformName(environment.platform);
    if (chosen.isEmpty()) {
        // Native Wayland lets no program place or activate its own windows; this one centres
        // every window and hands the activation on. XWayland behaves as X11 does.
        if (x11.reachable) {
            plan.platform = "xcb";
            return true;
        }
        // Wayland alone: Qt's Wayland platform, with the compositor's own scaling.
        if (environment.waylandDisplay.isEmpty() || !waylandUp)
            refuse(plan, noDisplay(environment));
        return false;
    }
    if (chosen == "xcb") {
        if (!x11.reachable)
            refuse(plan, noDisplay(environment));
        return x11.reachable;
    }
    if (chosen.startsWith("wayland") && !waylandUp)
        refuse(plan, QStringLiteral("rekenregen: kan het Wayland-scherm '%1' niet openen (WAYLAND_DISPLAY)")
                         .arg(QString::fromLocal8Bit(environment.waylandDisplay.isEmpty()
                                                         ? QByteArray("wayland-0")
                                                         : environment.waylandDisplay)));
    return false;
}

} // namespace

Plan decide(const Environment &environment, const X11Screen &x11, bool waylandUp,
            std::optional<double> requestedScale)
{
    Plan plan;
    plan.x11Connection = x11.connection;
    const bool onX11 = choosePlatform(environment, x11, waylandUp, plan);
    if (!plan.ok)
        return plan;

    const double platform = onX11 ? platformFactor(environment, x11) : 1.0;
    if (requestedScale) {
        plan.scale = *requestedScale;
        plan.scaleFactor = number(*requestedScale / platform);
        plan.clearScaleFactors = !environment.screenScaleFactors.isEmpty() || !environment.scaleFactor.isEmpty();
        return plan;
    }
    // The user's own factor wins.
    if (!environment.scaleFactor.isEmpty() || !environment.screenScaleFactors.isEmpty() || !onX11)
        return plan;
    if (x11.primarySize.isEmpty()) {
        plan.scale = platform;
        return plan;
    }
    plan.followsScreen = true;
    plan.scale = desktopScale(scaleForScreen(x11.primarySize), platform);
    if (!qFuzzyCompare(plan.scale, platform))
        plan.scaleFactor = number(plan.scale / platform);
    return plan;
}

X11Screen probeX11(const QByteArray &x11Display)
{
    X11Screen result;
    if (x11Display.isEmpty())
        return result;
    int screenNumber = 0;
    xcb_connection_t *connection = connectPatiently(x11Display, &screenNumber);
    if (!connection)
        return result;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return result;
    }
    // From here on the connection is handed over (see Plan::x11Connection).
    xcb_screen_t *screen = screens.data;
    result.reachable = true;

    // The resource database, where desktops put Xft.dpi.
    xcb_get_property_cookie_t resources =
        xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
    result.primarySize = primaryMonitorSize(connection, screen);
    if (result.primarySize.isEmpty())
        result.primarySize = QSize(screen->width_in_pixels, screen->height_in_pixels);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, resources, nullptr)) {
        const QByteArray text(static_cast<const char *>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
        result.xftDpi = resourceValue(text, "Xft.dpi").toDouble();
        std::free(reply);
    }
    result.connection = std::shared_ptr<void>(connection, [](void *c) {
        xcb_disconnect(static_cast<xcb_connection_t *>(c));
    });
    return result;
}

bool waylandReachable(const QByteArray &waylandDisplay)
{
    const QString name = QString::fromLocal8Bit(waylandDisplay.isEmpty() ? QByteArray("wayland-0") : waylandDisplay);
    if (QDir::isAbsolutePath(name))
        return QFileInfo::exists(name);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(name));
}

Plan prepare(std::optional<double> requestedScale)
{
    const Environment environment = Environment::current();
    const QByteArray chosen = platformName(environment.platform);
    const bool wantsX11 = chosen.isEmpty() || chosen == "xcb";
    const bool wantsWayland = chosen.isEmpty() ? !environment.waylandDisplay.isEmpty() : chosen.startsWith("wayland");
    const X11Screen x11 = wantsX11 ? probeX11(environment.x11Display) : X11Screen{};
    const bool wayland = wantsWayland && !x11.reachable ? waylandReachable(environment.waylandDisplay) : false;
    return decide(environment, x11, wayland, requestedScale);
}

void apply(const Plan &plan)
{
    if (!plan.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", plan.platform);
    if (plan.clearScaleFactors) {
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
    }
    followsScreen = plan.followsScreen;
}

} // namespace display
