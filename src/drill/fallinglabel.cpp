/*
 * Draws the falling problem from a pixmap that is rebuilt only when the text, the size or the
 * pixel ratio changes. Font, palette, style and size changes drop the pixmap, so the next paint
 * builds it again.
 */
#include "drill/fallinglabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QtMath>

FallingLabel::FallingLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Qt may skip clearing behind the label, which holds because the pixmap is filled with the
    // background before the text goes on it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FallingLabel::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // A null pixmap is the signal to rebuild; a new text or a move to a screen with another ratio
    // also rebuilds it.
    if (m_cache.isNull() || m_cachedText != text() || m_cache.devicePixelRatio() != ratio) {
        // Plain text as a frameless label paints it, once, over the colour of the area
        // behind it.
        // Rounded up, so that at 125 % no column is left unpainted.
        m_cache = QPixmap(qCeil(width() * ratio), qCeil(height() * ratio));
        m_cache.setDevicePixelRatio(ratio);
        m_cache.fill(parentWidget() ? parentWidget()->palette().color(parentWidget()->backgroundRole())
                                    : palette().color(backgroundRole()));
        QPainter cache(&m_cache);
        cache.setFont(font());
        const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextForceLeftToRight;
        style()->drawItemText(&cache, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
        m_cachedText = text();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
}

void FallingLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::StyleChange)
        m_cache = QPixmap();
    QLabel::changeEvent(event);
}

void FallingLabel::resizeEvent(QResizeEvent *event)
{
    m_cache = QPixmap();
    QLabel::resizeEvent(event);
}
