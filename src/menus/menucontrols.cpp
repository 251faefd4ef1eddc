/*
 * Draws a captioned group frame and a read-only information box for the menu windows. CaptionFrame
 * keeps its background only in the palette's window colour, so setBackground repaints and
 * paintEvent blanks the strip behind the caption with that same colour. InfoBox remembers the last
 * text written and hands only a changed text to the document.
 */
#include "menus/menucontrols.h"

#include "platform/widgets/colours.h"

#include <QPainter>
#include <QScrollBar>

CaptionFrame::CaptionFrame(QWidget *parent, const QString &name, const QString &caption, const QFont &captionFont,
                           const QColor &captionColour, const QColor &background)
    : QFrame(parent), m_caption(caption), m_captionColour(captionColour)
{
    setObjectName(name);
    setFont(captionFont);
    setAccessibleName(caption);
    setFrameStyle(QFrame::NoFrame);
    // Auto-fill paints the palette's window colour, which is where setBackground stores the colour
    // and background reads it back.
    setAutoFillBackground(true);
    setBackground(background);
}

QColor CaptionFrame::background() const
{
    return palette().color(QPalette::Window);
}

void CaptionFrame::setBackground(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    update();
}

void CaptionFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // Half the font's line height, so the etched top edge runs through the middle of the caption
    // text; a 16-pixel line height puts it at y 8.
    const int lineY = metrics.height() / 2;
    // An etched line: shadow, with a highlight one pixel inside it.
    const QRect outer(0, lineY, width() - 2, height() - lineY - 2);
    painter.setPen(colours::grey);
    painter.drawRect(outer);
    painter.setPen(colours::white);
    painter.drawRect(outer.translated(1, 1));

    if (m_caption.isEmpty())
        return;
    const int textLeft = 8;
    const QRect textRect(textLeft, 0, metrics.horizontalAdvance(m_caption) + 4, metrics.height());
    // Filling the text rectangle with the background hides the etched line behind the caption; the
    // rectangle is 4 pixels wider than the text, leaving 2 on each side once centred.
    painter.fillRect(textRect, background());
    painter.setPen(m_captionColour);
    painter.drawText(textRect, Qt::AlignCenter, m_caption);
}

InfoBox::InfoBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    document()->setDocumentMargin(2);
}

void InfoBox::setText(const QString &text)
{
    // Written again on every mouse move: the same text must not reset the view.
    if (text == m_text)
        return;
    m_text = text;
    setPlainText(text);
}
