#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// Everything about the display that must be settled before the application object exists:
// which of Qt's platforms to use, whether there is a display at all, and the one scale
// factor for every window. Qt reads both from the environment when the application object
// is made, so the plan is applied to this process's environment.
namespace display {

// The variables the decision depends on, as this process found them.
struct Environment
{
    QByteArray platform;           // QT_QPA_PLATFORM
    QByteArray x11Display;         // DISPLAY
    QByteArray waylandDisplay;     // WAYLAND_DISPLAY
    QByteArray scaleFactor;        // QT_SCALE_FACTOR
    QByteArray screenScaleFactors; // QT_SCREEN_SCALE_FACTORS
    bool highDpiScalingDisabled = false; // QT_ENABLE_HIGHDPI_SCALING=0
    bool underXvfbRun = false;           // started by xvfb-run, which gave us its own display

    static Environment current();
};

// What the X server told us, through one short connection of our own.
struct X11Screen
{
    bool reachable = false;
    QSize primarySize; // the primary monitor's size in pixels
    double xftDpi = 0;     // Xft.dpi from the X resources (the desktop's own scaling), 0: unset
    // Our connection, still open: see Plan::x11Connection.
    std::shared_ptr<void> connection;
};

struct Plan
{
    bool ok = true;
    QString error;            // one Dutch line for standard error when !ok
    QByteArray platform;      // the value for QT_QPA_PLATFORM; empty: leave it as it is
    // The program's own factor beyond the desktop's (Xft.dpi) ratio that Qt draws at; empty:
    // none. The program applies it to its windows' layout itself: Qt's own scaling below 1,
    // or changed while running, draws broken windows.
    QByteArray scaleFactor;
    // --schaal takes the place of the user's factors for Qt (QT_SCALE_FACTOR and
    // QT_SCREEN_SCALE_FACTORS are taken out of the environment).
    bool clearScaleFactors = false;
    double scale = 0;         // the scale the windows will get; 0: not known beforehand
    // The scale was chosen from the screen's size (no --schaal, no factor of the user's), so it
    // is chosen again when the screen changes.
    bool followsScreen = false;
    // The connection we asked the X server through. Keep it until the application object
    // exists: an X server whose last client leaves resets (Xvfb as xvfb-run starts it does),
    // and Qt's own connection would then arrive while it is resetting, and fail.
    std::shared_ptr<void> x11Connection;
};

// The design is made for a screen of 1024 x 768 pixels: a larger screen scales every window by
// its height / 768 (its width / 1024 where that is less, as on a portrait screen), rounded to
// the nearest quarter; a screen narrower or lower than that shrinks
// them by its narrower side (width / 1024 or height / 768), by quarters between 0.5 and 1, so
// that they fit (0.75 on 800 x 600, 1 on 1280 x 720).
double scaleForScreen(QSize pixels);
// The scale with the desktop's own (its Xft.dpi as a factor) where the desktop scales by more.
double desktopScale(double scale, double platform);
// Whether the last plan applied lets the windows' scale follow the screen.
extern bool followsScreen;

// The decision alone, from what was found. `requestedScale` is --schaal.
Plan decide(const Environment &environment, const X11Screen &x11, bool waylandReachable,
            std::optional<double> requestedScale);

X11Screen probeX11(const QByteArray &x11Display);
bool waylandReachable(const QByteArray &waylandDisplay);

// Reads the environment, asks the display what is needed and decides.
Plan prepare(std::optional<double> requestedScale);
// Puts the plan into this process's environment, for Qt to read. The scale itself is given to
// the windows once the application object exists.
void apply(const Plan &plan);

} // namespace display
