#pragma once

#include <QObject>

class QScreen;
class QTimer;

// Says once when the screens change: a projector plugged in or taken away, a resolution
// changed, a panel that takes another part of the screen. A change comes as several
// signals of Qt's (geometry, available geometry, primary screen); they are gathered into
// one `changed` from the event loop.
class ScreenWatch : public QObject
{
    Q_OBJECT

public:
    explicit ScreenWatch(QObject *parent = nullptr);

signals:
    void changed();

private:
    void watch(QScreen *screen);

    QTimer *m_gather;
};
