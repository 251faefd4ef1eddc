#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <optional>

// The building blocks of the windows, placed in twips with absolute geometry.
namespace controls {

// Geometry in twips relative to the parent's top-left corner.
void place(QWidget *widget, double left, double top, double width, double height);

// Text and background colours through the palette; no background means transparent.
void setColours(QWidget *widget, const QColor &text, std::optional<QColor> background);

QLabel *label(QWidget *parent, const QString &name, double left, double top, double width, double height,
              const QString &text, const QFont &font, const QColor &textColour,
              std::optional<QColor> background, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// A frame without caption: an etched border, the given background.
QFrame *frame(QWidget *parent, const QString &name, double left, double top, double width, double height,
              const QColor &background);

} // namespace controls

// A filled or outlined rectangle, square or rounded. Shapes do not take the mouse.
class Shape : public QWidget
{
    Q_OBJECT

public:
    enum Kind { Rectangle, RoundedRectangle };
    Shape(QWidget *parent, const QString &name, Kind kind, std::optional<QColor> fill, const QColor &border,
          int borderWidth = 1);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    std::optional<QColor> m_fill;
    QColor m_border;
    int m_borderWidth;
};

// A push button in picture style: its background colour, a picture in the middle and the
// caption along the bottom, a raised bevel that sinks when pressed and a visible focus.
// A button without caption takes its tooltip as its accessible name.
class PictureButton : public QAbstractButton
{
    Q_OBJECT

public:
    PictureButton(QWidget *parent, const QString &name, const QString &caption, const QString &pictureFile,
                  const QColor &background, const QFont &font);

    void setBackground(const QColor &colour);
    QColor background() const { return m_background; }
    void setToolTipText(const QString &tip);
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_pictureFile;
    QColor m_background;
};
