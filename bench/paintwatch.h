#pragma once

// Notices when a set of top-level windows (by object name) have each been painted for the
// first time, and runs a callback once the event that painted the last of them is done, so
// the backing store has been flushed to the window system by then.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace bench {

class PaintWatch : public QObject
{
public:
    PaintWatch(const QStringList &windows, std::function<void()> done)
        : m_waiting(windows.cbegin(), windows.cend()), m_done(std::move(done))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_waiting.isEmpty() || !watched->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (m_waiting.remove(window->objectName()) && m_waiting.isEmpty()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { m_done(); });
        }
        return false;
    }

private:
    QSet<QString> m_waiting;
    std::function<void()> m_done;
};

// The launcher's CLOCK_MONOTONIC reading taken just before it started this process.
inline qint64 launchNs()
{
    return qEnvironmentVariable("REKENREGEN_BENCH_T0").toLongLong();
}

} // namespace bench
