/*
 * Turns SVG files from Qt's resource system into pixmaps and icons, and shows them in a widget.
 * pixmap() renders at the device size and keeps results in QPixmapCache; designSize() remembers
 * each file's own size for the life of the process; Picture paints either at that size or
 * stretched to the widget.
 */
#include "platform/picture.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace pictures {

QString path(const QString &fileName)
{
    return QStringLiteral(":/") + fileName;
}

QPixmap pixmap(const QString &fileName, QSize logicalSize, qreal devicePixelRatio)
{
    if (fileName.isEmpty() || logicalSize.isEmpty())
        return {};
    const QSize deviceSize = (QSizeF(logicalSize) * devicePixelRatio).toSize();
    // The key holds the device size, so 40 x 30 at ratio 1.5 is cached as 60 x 45, apart from the
    // same picture at ratio 1.
    const QString key = QStringLiteral("pic:%1@%2x%3").arg(fileName).arg(deviceSize.width()).arg(deviceSize.height());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QSvgRenderer renderer(path(fileName));
    if (!renderer.isValid())
        return {};
    QImage image(deviceSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    cached = QPixmap::fromImage(image);
    cached.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, cached);
    return cached;
}

QSize designSize(const QString &fileName)
{
    static QHash<QString, QSize> sizes;
    const auto found = sizes.constFind(fileName);
    if (found != sizes.cend())
        return *found;
    QSvgRenderer renderer(path(fileName));
    // An unreadable file counts as 32 x 32, and that answer is cached too.
    const QSize size = renderer.isValid() ? renderer.defaultSize() : QSize(32, 32);
    sizes.insert(fileName, size);
    return size;
}

QIcon icon(const QString &fileName)
{
    // Qt's SVG icon engine renders each requested size from the vector source.
    if (!QFile::exists(path(fileName)))
        return {};
    return QIcon(path(fileName));
}

} // namespace pictures

Picture::Picture(const QString &fileName, QWidget *parent) : QWidget(parent), m_fileName(fileName)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void Picture::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void Picture::paintEvent(QPaintEvent *)
{
    const QSize target = m_stretch ? size() : pictures::designSize(m_fileName);
    const QPixmap picture = pictures::pixmap(m_fileName, target, devicePixelRatioF());
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}
