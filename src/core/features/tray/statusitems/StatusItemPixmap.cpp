/*
 * Checks pixmaps sent as raw ARGB values, picks one size for a requested side, and converts it to
 * a premultiplied QImage.
 */
#include "StatusItemPixmap.h"

#include <QtEndian>

#include <algorithm>

bool StatusItemPixmap::isValid() const
{
    // With both sides capped, the byte count is at most 512 * 512 * 4; the width is widened before
    // multiplying.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return false;
    return data.size() == qsizetype(width) * height * 4;
}

std::optional<StatusItemPixmap> StatusItemPixmap::best(const QList<StatusItemPixmap>& sizes, int size)
{
    const StatusItemPixmap* smallestCovering = nullptr;
    const StatusItemPixmap* largest = nullptr;
    for (const StatusItemPixmap& pixmap : sizes) {
        if (!pixmap.isValid())
            continue;
        // Sizes are compared by their shorter side. Asked for 22 among 16, 24 and 48, the 24 is
        // chosen; asked for 64, none covers and 48 is taken. Equal sides keep the earlier one in
        // the list.
        const int side = std::min(pixmap.width, pixmap.height);
        if (side >= size && (!smallestCovering || side < std::min(smallestCovering->width, smallestCovering->height)))
            smallestCovering = &pixmap;
        if (!largest || side > std::min(largest->width, largest->height))
            largest = &pixmap;
    }
    if (smallestCovering)
        return *smallestCovering;
    if (largest)
        return *largest;
    return std::nullopt;
}

QImage StatusItemPixmap::toImage() const
{
    if (!isValid())
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    const auto* source = reinterpret_cast<const uchar*>(data.constData());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qFromBigEndian<quint32>(source + (qsizetype(y) * width + x) * 4);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
