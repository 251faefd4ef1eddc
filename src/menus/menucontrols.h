#pragma once

#include <QFrame>
#include <QPlainTextEdit>
#include <QString>

// A frame with its caption written into the top edge, as a group of controls wears it.
// Its background is the palette's window colour.
class CaptionFrame : public QFrame
{
    Q_OBJECT

public:
    CaptionFrame(QWidget *parent, const QString &name, const QString &caption, const QFont &captionFont,
                 const QColor &captionColour, const QColor &background);

    QColor background() const;
    void setBackground(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QColor m_captionColour;
};

// A read-only box of several lines. It keeps the text exactly as written, line breaks
// included, while the document shows it as lines.
class InfoBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit InfoBox(QWidget *parent);

    QString text() const { return m_text; }
    void setText(const QString &text);

private:
    QString m_text;
};
