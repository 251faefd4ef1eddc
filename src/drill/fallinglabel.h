#pragma once

#include <QLabel>
#include <QPixmap>

// The falling problem. It moves ten times a second over a plain background, so it is drawn
// once per problem into a pixmap (text over the colour of the area it falls through) and
// afterwards only copied: no text is laid out or shaped while it falls, and being opaque it
// spares its parent the repainting of what lies beneath it. Only the strip it leaves is
// repainted by the parent.
class FallingLabel : public QLabel
{
    Q_OBJECT

public:
    FallingLabel(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap m_cache;
    QString m_cachedText;
};
