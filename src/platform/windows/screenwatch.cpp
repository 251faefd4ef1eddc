/*
 * Gathers every screen's geometry signals and the application's screen-added, screen-removed and
 * primary-screen signals into one single-shot timer. Restarting a pending timer keeps only one
 * timeout, so a burst of signals gives a single changed.
 */
#include "platform/windows/screenwatch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

ScreenWatch::ScreenWatch(QObject *parent)
    : QObject(parent)
    , m_gather(new QTimer(this))
{
    m_gather->setObjectName(QStringLiteral("screenChange"));
    m_gather->setSingleShot(true);
    // A zero interval: the timeout comes after the events already queued are handled.
    m_gather->setInterval(0);
    connect(m_gather, &QTimer::timeout, this, &ScreenWatch::changed);

    auto *app = qGuiApp;
    if (!app)
        return;
    const auto later = [this] { m_gather->start(); };
    connect(app, &QGuiApplication::primaryScreenChanged, this, later);
    connect(app, &QGuiApplication::screenAdded, this, [this, later](QScreen *screen) {
        // A new screen is watched before the change is reported.
        watch(screen);
        later();
    });
    // Qt moves the windows of a screen that goes away to another one first.
    connect(app, &QGuiApplication::screenRemoved, this, later);
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
}

void ScreenWatch::watch(QScreen *screen)
{
    const auto later = [this] { m_gather->start(); };
    // Qt drops these connections when the screen or this object is destroyed.
    connect(screen, &QScreen::geometryChanged, this, later);
    connect(screen, &QScreen::availableGeometryChanged, this, later);
}
