#include "platform/widgets/controls.h"

#include "platform/widgets/colours.h"
#include "platform/widgets/picture.h"
#include "platform/widgets/scale.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace controls {

void place(QWidget *widget, double left, double top, double width, double height)
{
    widget->setGeometry(twips::rect(left, top, width, height));
    scale::rememberTwips(widget, left, top, width, height);
}

void setColours(QWidget *widget, const QColor &text, std::optional<QColor> background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    if (background) {
        palette.setColor(QPalette::Window, *background);
        palette.setColor(QPalette::Base, *background);
        palette.setColor(QPalette::Button, *background);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(background.has_value());
}

QLabel *label(QWidget *parent, const QString &name, double left, double top, double width, double height,
              const QString &text, const QFont &font, const QColor &textColour,
              std::optional<QColor> background, Qt::Alignment alignment)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(name);
    result->setFont(font);
    result->setAlignment(alignment);
    result->setWordWrap(true);
    result->setTextFormat(Qt::PlainText);
    setColours(result, textColour, background);
    place(result, left, top, width, height);
    return result;
}

QFrame *frame(QWidget *parent, const QString &name, double left, double top, double width, double height,
              const QColor &background)
{
    auto *result = new QFrame(parent);
    result->setObjectName(name);
    result->setFrameStyle(QFrame::Box | QFrame::Sunken);
    result->setLineWidth(1);
    result->setMidLineWidth(0);
    setColours(result, colours::black, background);
    place(result, left, top, width, height);
    return result;
}

} // namespace controls

Shape::Shape(QWidget *parent, const QString &name, Kind kind, std::optional<QColor> fill, const QColor &border,
             int borderWidth)
    : QWidget(parent), m_kind(kind), m_fill(fill), m_border(border), m_borderWidth(borderWidth)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_kind == RoundedRectangle);
    const qreal inset = m_borderWidth / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(m_borderWidth > 0 ? QPen(m_border, m_borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(m_fill ? QBrush(*m_fill) : QBrush(Qt::NoBrush));
    if (m_kind == RoundedRectangle) {
        const qreal radius = qMin(box.width(), box.height()) / 8.0;
        painter.drawRoundedRect(box, radius, radius);
    } else {
        painter.drawRect(box);
    }
}

PictureButton::PictureButton(QWidget *parent, const QString &name, const QString &caption,
                             const QString &pictureFile, const QColor &background, const QFont &font)
    : QAbstractButton(parent), m_pictureFile(pictureFile), m_background(background)
{
    setObjectName(name);
    setText(caption);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void PictureButton::setBackground(const QColor &colour)
{
    m_background = colour;
    update();
}

void PictureButton::setToolTipText(const QString &tip)
{
    setToolTip(tip);
    if (text().trimmed().isEmpty())
        setAccessibleName(tip);
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button as Space does, at once: an animated click would be
    // lost if the window lost the activation in its tenth of a second (a window manager
    // handing the focus back and forth while the program starts).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::focusOutEvent(QFocusEvent *event)
{
    // A button lets go of a press when its window loses the activation. The press of a child
    // who holds the mouse button is still theirs when the window manager takes the
    // activation away meanwhile: the release comes back here and clicks as usual.
    if (event->reason() == Qt::ActiveWindowFocusReason && isDown() && (QApplication::mouseButtons() & Qt::LeftButton)) {
        QWidget::focusOutEvent(event);
        return;
    }
    QAbstractButton::focusOutEvent(event);
}

namespace {

// One ring of the bevel: the top and left edges in one colour, the bottom and right in another.
void paintBevelRing(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

// Bevel: two pixels, light on the lit side, dark on the shaded side; a pressed button swaps them.
void paintBevel(QPainter &painter, const QRect &box, bool sunken)
{
    if (sunken) {
        paintBevelRing(painter, box.adjusted(0, 0, -1, -1), colours::bevelDark, colours::white);
        paintBevelRing(painter, box.adjusted(1, 1, -2, -2), colours::grey, colours::bevelLight);
    } else {
        paintBevelRing(painter, box.adjusted(0, 0, -1, -1), colours::white, colours::bevelDark);
        paintBevelRing(painter, box.adjusted(1, 1, -2, -2), colours::bevelLight, colours::grey);
    }
}

// Where the face's picture and caption go inside the bevel, moved by a pixel while pressed: a
// caption alone takes the whole face, a caption under a picture its bottom line.
struct FaceLayout
{
    QRect picture;
    QRect caption;
};

FaceLayout layOutFace(const QRect &box, bool sunken, bool hasCaption, bool hasPicture, int lineHeight)
{
    const int shift = sunken ? 1 : 0;
    FaceLayout face{box.adjusted(4 + shift, 4 + shift, -4 + shift, -4 + shift), QRect()};
    if (hasCaption && !hasPicture) {
        face.caption = face.picture;
    } else if (hasCaption) {
        face.caption = QRect(face.picture.left(), face.picture.bottom() - lineHeight + 1, face.picture.width(), lineHeight);
        face.picture.setBottom(face.caption.top() - 1);
    }
    return face;
}

// The picture at its own size, or shrunk to fit the room, centred in it.
void paintPicture(QPainter &painter, const QString &file, const QRect &room, qreal pixelRatio)
{
    if (file.isEmpty() || room.height() <= 4)
        return;
    QSize pictureSize = pictures::scaledSize(file);
    if (pictureSize.width() > room.width() || pictureSize.height() > room.height())
        pictureSize = pictureSize.scaled(room.size(), Qt::KeepAspectRatio);
    const QPixmap picture = pictures::pixmap(file, pictureSize, pixelRatio);
    if (picture.isNull())
        return;
    const QRect target(QPoint(0, 0), pictureSize);
    painter.drawPixmap(target.translated(room.center() - target.center()), picture);
}

void paintFocus(QPainter &painter, const QRect &box)
{
    QPen pen(colours::black, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(3, 3, -4, -4));
}

} // namespace

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = rect();
    const bool sunken = isDown() || isChecked();
    painter.fillRect(box, isEnabled() ? m_background : m_background.lighter(115));
    paintBevel(painter, box, sunken);

    const QString caption = text();
    const FaceLayout face =
        layOutFace(box, sunken, !caption.isEmpty(), !m_pictureFile.isEmpty(), fontMetrics().height());
    paintPicture(painter, m_pictureFile, face.picture, devicePixelRatioF());
    if (!caption.isEmpty()) {
        painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : colours::grey);
        painter.drawText(face.caption, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
    }
    if (hasFocus())
        paintFocus(painter, box);
}
