/*
 * Draws a status bar of fixed-width panels placed from edges in twips, with date and time panels
 * refreshed by a one-second timer. StatusBar keeps its panels in the order they were added.
 * addPanel names, places and shows each panel, resizeEvent places them all again, and showClock
 * writes the locale's short date or time into the panels of those kinds. StatusPanel paints its
 * own text inside a sunken frame, clipped to its contents.
 */
#include "platform/widgets/statusbar.h"

#include "platform/widgets/twips.h"

#include <QLocale>
#include <QPainter>
#include <QTimer>

namespace {
// Panels leave a thin strip at the top of the bar, as a status bar's panels do.
constexpr int panelTop = 2;
} // namespace

StatusPanel::StatusPanel(Kind kind, double widthTwips, QWidget *parent)
    : QFrame(parent), m_kind(kind), m_widthTwips(widthTwips)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setContentsMargins(2, 0, 2, 0);
}

void StatusPanel::setText(const QString &text)
{
    // Skipping an unchanged text keeps the clock's call every second from repainting panels whose
    // text stays the same.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    update();
}

void StatusPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    // A text longer than the panel is cut off at its right edge, never drawn over the border.
    painter.setClipRect(area);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent), m_clock(new QTimer(this))
{
    setSizeGripEnabled(false);
    m_clock->setObjectName(QStringLiteral("clock"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] { showClock(QDateTime::currentDateTime()); });
    m_clock->start();
}

StatusPanel *StatusBar::addPanel(StatusPanel::Kind kind, double widthTwips, const QString &text)
{
    auto *added = new StatusPanel(kind, widthTwips, this);
    added->setObjectName(QStringLiteral("Panel%1").arg(m_panels.size() + 1));
    added->setText(text);
    m_panels.append(added);
    placePanels();
    // A date or time panel is filled at once rather than left empty for up to a second until the
    // timer fires.
    if (kind != StatusPanel::Text)
        showClock(QDateTime::currentDateTime());
    added->show();
    return added;
}

StatusPanel *StatusBar::panel(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels.at(index) : nullptr;
}

std::optional<StatusBar::PixelRect> StatusBar::panelRect(int index) const
{
    const StatusPanel *found = panel(index);
    if (!found)
        return std::nullopt;
    const QRect r = found->geometry();
    // Right and bottom are exclusive: a panel at x 10 that is 50 wide gives right 60.
    return PixelRect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

void StatusBar::showClock(const QDateTime &now)
{
    const QLocale locale = QLocale::system();
    for (StatusPanel *p : std::as_const(m_panels)) {
        if (p->kind() == StatusPanel::Date)
            p->setText(locale.toString(now.date(), QLocale::ShortFormat));
        else if (p->kind() == StatusPanel::Time)
            p->setText(locale.toString(now.time(), QLocale::ShortFormat));
    }
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    placePanels();
}

void StatusBar::placePanels()
{
    // Edges in twips, each rounded on its own, so neighbours neither gap nor overlap.
    double left = 0;
    for (StatusPanel *p : std::as_const(m_panels)) {
        // At scale 1, widths of 1000 and 1000 twips give edges 0, 67 and 133 (1000/15 rounds to
        // 67, 2000/15 to 133), so the second panel is 66 wide.
        const int x = twips::edge(left);
        const int right = twips::edge(left + p->widthTwips());
        // Panels start below the top strip; a bar shorter than the strip gives them height zero.
        p->setGeometry(x, panelTop, right - x, qMax(0, height() - panelTop));
        left += p->widthTwips();
    }
}
