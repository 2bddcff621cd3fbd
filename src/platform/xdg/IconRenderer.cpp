#include "IconRenderer.h"

#include "platform/posix/RegularFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Large application icons (1024 px PNGs, detailed SVGs) take a few megabytes.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;
// Decoded, 4096 x 4096 is 64 MB; a file claiming more is not an icon.
constexpr qint64 maxPixels = 4096 * 4096;

QRectF centred(QSizeF content, int size)
{
    const QSizeF fitted = content.scaled(size, size, Qt::KeepAspectRatio);
    return QRectF(QPointF((size - fitted.width()) / 2, (size - fitted.height()) / 2), fitted);
}

} // namespace

QImage IconRenderer::render(const QString& path, int size)
{
    if (size <= 0)
        return {};
    // Icon= names any file: read through RegularFile, so a FIFO or a device is refused at once,
    // and decoded from memory.
    const RegularFile::Result file = RegularFile::read(path, maxFileSize);
    if (!file)
        return {};
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"svg" || suffix == u"svgz")
        return renderVector(*file.content, size);
    return renderRaster(*file.content, size);
}

std::optional<QByteArray> IconRenderer::pngData(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

QImage IconRenderer::renderVector(const QByteArray& bytes, int size)
{
    QSvgRenderer svg(bytes);
    if (!svg.isValid())
        return {};
    // An SVG without a size of its own fills the square.
    const QSizeF natural = svg.defaultSize().isEmpty() ? QSizeF(size, size) : QSizeF(svg.defaultSize());
    QImage image = transparentSquare(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, centred(natural, size));
    return image;
}

QImage IconRenderer::renderRaster(QByteArray bytes, int size)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize claimed = reader.size();
    if (claimed.isValid() && qint64(claimed.width()) * claimed.height() > maxPixels)
        return {};
    const QImage source = reader.read();
    if (source.isNull())
        return {};
    // scaled() averages when shrinking; a painter scaling a 512 px icon down would alias.
    const QImage fitted = source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage image = transparentSquare(size);
    QPainter painter(&image);
    painter.drawImage(centred(fitted.size(), size).topLeft(), fitted);
    return image;
}

QImage IconRenderer::transparentSquare(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}
