#include "platform/widgets/picture.h"

#include "platform/widgets/scale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <optional>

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

namespace {

// The whole-pixel width and height on the root element, as our pictures give them; else
// nothing, and the SVG module works the size out.
std::optional<QSize> declaredSize(const QString &fileName)
{
    QFile file(path(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("svg"))
        return std::nullopt;
    bool wide = false, high = false;
    const int width = xml.attributes().value(QLatin1String("width")).toInt(&wide);
    const int height = xml.attributes().value(QLatin1String("height")).toInt(&high);
    if (!wide || !high || width <= 0 || height <= 0)
        return std::nullopt;
    return QSize(width, height);
}

} // namespace

QSize designSize(const QString &fileName)
{
    static QHash<QString, QSize> sizes;
    const auto found = sizes.constFind(fileName);
    if (found != sizes.cend())
        return *found;
    // Read from the root element, so a picture is parsed only when it is rendered.
    QSize size = declaredSize(fileName).value_or(QSize());
    if (size.isEmpty()) {
        QSvgRenderer renderer(path(fileName));
        size = renderer.isValid() ? renderer.defaultSize() : QSize(32, 32);
    }
    sizes.insert(fileName, size);
    return size;
}

QSize scaledSize(const QString &fileName)
{
    return (QSizeF(designSize(fileName)) * scale::factor()).toSize();
}

QIcon icon(const QString &fileName)
{
    static QHash<QString, QIcon> icons;
    const auto found = icons.constFind(fileName);
    if (found != icons.cend())
        return *found;
    // The sizes rendered at build time as raw premultiplied pixels (":/icons/NAME-SIZE.argb"):
    // the window system takes them as they are, where the SVG would be parsed and rendered
    // at every size for every window, and a PNG would need its decoder looked up and run.
    QIcon result;
    const QString base = QFileInfo(fileName).completeBaseName();
    const QDir rendered(QStringLiteral(":/icons"));
    for (const QString &name : rendered.entryList({base + QStringLiteral("-*.argb")}, QDir::Files)) {
        bool ok = false;
        const int size = name.mid(base.size() + 1).chopped(5).toInt(&ok);
        const QResource resource(rendered.filePath(name));
        if (!ok || size <= 0 || resource.compressionAlgorithm() != QResource::NoCompression
            || resource.size() != qint64(size) * size * 4)
            continue;
        const QImage pixels(resource.data(), size, size, QImage::Format_ARGB32_Premultiplied);
        result.addPixmap(QPixmap::fromImage(pixels));
    }
    // Without them Qt's SVG icon engine renders each requested size from the vector source.
    if (result.isNull() && QFile::exists(path(fileName)))
        result = QIcon(path(fileName));
    icons.insert(fileName, result);
    return result;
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
    const QSize target = m_stretch ? size() : pictures::scaledSize(m_fileName);
    const QPixmap picture = pictures::pixmap(m_fileName, target, devicePixelRatioF());
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}
