#pragma once

// Notices when the first window is mapped (its first expose) and when a set of top-level
// windows (by object name) have each been painted for the first time. Once the event that
// painted the last of them is done, it waits for the X server to have handled everything
// sent so far, so the screen is stable by then, and runs a callback.

#include "benchsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_CALLGRIND_DUMP(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define BENCH_CALLGRIND_DUMP(name)
#endif

namespace bench {

// The launcher's CLOCK_MONOTONIC reading taken just before it started this process.
inline qint64 launchNs()
{
    return qEnvironmentVariable("REKENREGEN_BENCH_T0").toLongLong();
}

// One round trip to the X server: every request sent before it has been carried out.
inline void syncWithXServer()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

class PaintWatch : public QObject
{
public:
    PaintWatch(const QStringList &windows, std::function<void()> done)
        : m_waiting(windows.cbegin(), windows.cend()), m_done(std::move(done))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Milliseconds from the launch until the first window was exposed, or -1.
    double mappedMs() const { return m_mappedMs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_mappedMs < 0 && watched->isWindowType()
            && static_cast<QWindow *>(watched)->isExposed()) {
            m_mappedMs = double(monotonicNs() - launchNs()) / 1e6;
            BENCH_CALLGRIND_DUMP("first-window-mapped");
        }
        if (event->type() != QEvent::Paint || m_waiting.isEmpty() || !watched->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (m_waiting.remove(window->objectName()) && m_waiting.isEmpty()) {
            QTimer::singleShot(0, this, [this] {
                QCoreApplication::instance()->removeEventFilter(this);
                syncWithXServer();
                BENCH_CALLGRIND_DUMP("ready");
                m_done();
            });
        }
        return false;
    }

private:
    QSet<QString> m_waiting;
    std::function<void()> m_done;
    double m_mappedMs = -1;
};

} // namespace bench
