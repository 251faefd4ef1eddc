/*
 * A frameless secondary window that paints its own raised border and, when asked for, a caption
 * strip that shows activation and drags the window with the left button. Its fixed size comes from
 * a client size in twips plus border and caption, set again by layOutAgain, and the controls live
 * in the client child widget. The registry hooks Form_Load and Form_Activate both centre it on the
 * primary screen. releaseWhileHidden queues the release of its native window while it is hidden.
 */
#include "platform/windows/formwindow.h"

#include "platform/windows/centre.h"
#include "platform/widgets/colours.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/twips.h"
#include "platform/windows/windowchrome.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Assistive technology sees a secondary window as a dialog named by its title, instead of
// a plain widget (the role "filler").
QAccessibleInterface *dialogAccessible(const QString &, QObject *object)
{
    auto *form = qobject_cast<FormWindow *>(object);
    // Returning nullptr leaves the object to the other accessibility factories, so only FormWindow
    // objects that are top-level windows become dialogs.
    return form && form->isWindow() ? new QAccessibleWidget(form, QAccessible::Dialog) : nullptr;
}

} // namespace

FormWindow::FormWindow(const FormId &name, const QString &title, QSize clientTwips,
                       const QColor &colour, bool captionStrip)
    : QWidget(nullptr), m_client(new QWidget(this)), m_clientTwips(clientTwips), m_captionStrip(captionStrip)
{
    // A function-local static, so the factory is installed once, by the first window made, however
    // many windows follow.
    static const bool accessibleRole = [] {
        QAccessible::installFactory(dialogAccessible);
        return true;
    }();
    Q_UNUSED(accessibleRole);
    setObjectName(name.name());
    setWindowTitle(title);
    windowchrome::makeSecondary(this);
    // Not deleted on close, so the registry's pointer stays valid; closeEvent ignores closes in
    // any case.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_client->setObjectName(name.name() + QStringLiteral("_client"));
    setClientColour(colour);
    // Only this class's layout runs here, since a subclass is not constructed yet.
    FormWindow::layOutAgain();
    setFont(fonts::make(fonts::sansSerif, 8.25));
}

int FormWindow::borderWidth() const
{
    // At least one pixel, so the border never vanishes at a small scale.
    return qMax(1, twips::edge(borderTwips));
}

int FormWindow::captionHeight() const
{
    return m_captionStrip ? twips::edge(captionTwips) : 0;
}

void FormWindow::layOutAgain()
{
    // Every edge of the frame from twips, as the controls' are: the window is as wide as its
    // design in twips, and the border takes what the rounding leaves.
    const int top = borderTwips + (m_captionStrip ? captionTwips : 0);
    m_client->setGeometry(twips::rect(borderTwips, top, m_clientTwips.width(), m_clientTwips.height()));
    // A fixed size: the window cannot be resized, and only layOutAgain changes it.
    setFixedSize(twips::size(m_clientTwips.width() + 2 * borderTwips, m_clientTwips.height() + top + borderTwips));
}

void FormWindow::setClientColour(const QColor &colour)
{
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, colour);
    m_client->setPalette(palette);
    // Without auto-fill the client's palette colour would not be painted.
    m_client->setAutoFillBackground(true);
}

QRect FormWindow::captionRect() const
{
    if (!m_captionStrip)
        return {};
    // Inside the border, across the whole inner width; empty when there is no strip.
    return QRect(borderWidth(), borderWidth(), width() - 2 * borderWidth(), captionHeight());
}

void FormWindow::releaseWhileHidden()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again when the queued call runs: a window shown in between keeps its native
            // window, and one that was never created has nothing to release.
            if (!isVisible() && testAttribute(Qt::WA_WState_Created))
                destroy();
        },
        Qt::QueuedConnection);
}

void FormWindow::Form_Load()
{
    CentreerVenster(this);
}

void FormWindow::Form_Activate()
{
    CentreerVenster(this);
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void FormWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool active = isActiveWindow();
    // A raised dialog frame: light outer edge, dark inner edge.
    painter.fillRect(rect(), colours::buttonFace);
    painter.setPen(colours::white);
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(colours::bevelDark);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    if (m_captionStrip) {
        const QRect strip = captionRect();
        painter.fillRect(strip, active ? colours::navy : colours::grey);
        painter.setPen(active ? colours::white : colours::buttonFace);
        QFont font = fonts::make(fonts::sansSerif, 9, true);
        painter.setFont(font);
        // A 90-twip margin at each end of the title.
        painter.drawText(strip.adjusted(twips::edge(90), 0, -twips::edge(90), 0), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
    }
}

void FormWindow::mousePressEvent(QMouseEvent *event)
{
    if (m_captionStrip && event->button() == Qt::LeftButton && captionRect().contains(event->position().toPoint())) {
        m_dragging = true;
        // The offset from the frame's top-left, so the window follows the cursor without jumping
        // to it.
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FormWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void FormWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // Any button's release ends a drag.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void FormWindow::changeEvent(QEvent *event)
{
    // Only the strip shows activation, so only it is repainted; with no strip the rectangle is
    // empty and nothing is.
    if (event->type() == QEvent::ActivationChange)
        update(captionRect());
    QWidget::changeEvent(event);
}
