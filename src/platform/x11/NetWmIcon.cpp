/*
 * Parses a _NET_WM_ICON property into images. entries() walks the property once, checks each
 * entry's header against the data that remains and records the offset and sides of every valid
 * entry. images() converts all of them; bestImage() chooses one by size and copies only that
 * entry's pixels into a QImage, row by row.
 */
#include "NetWmIcon.h"

#include <cstring>

namespace NetWmIcon {

namespace {

// Where one valid image lies in the property.
struct Entry {
    qsizetype offset = 0;
    int width = 0;
    int height = 0;

    qint64 area() const { return qint64(width) * height; }
};

// Widths and heights are untrusted 32-bit values: their product is formed in 64 bits so that
// 65536 x 65536 cannot wrap to 0 and 0xFFFFFFFF squared cannot wrap to 1.
QList<Entry> entries(std::span<const quint32> property)
{
    QList<Entry> found;
    const quint64 size = property.size();
    quint64 at = 0;
    // The loop needs room for a width and a height; the subtraction cannot wrap, since `at` never
    // passes `size`.
    while (size - at >= 2) {
        const quint64 width = property[at];
        const quint64 height = property[at + 1];
        const quint64 pixels = width * height;
        at += 2;
        // Example: seven values 2, 2, four pixels and one more give one 2x2 entry at offset 2,
        // then one value is left, too few for a header.
        if (pixels > size - at)
            break;
        // A side out of range skips the entry without ending the parse, so valid entries after it
        // still count.
        if (width >= 1 && width <= maxSide && height >= 1 && height <= maxSide)
            found.append({ qsizetype(at), int(width), int(height) });
        at += pixels;
    }
    return found;
}

QImage toImage(std::span<const quint32> property, const Entry& entry)
{
    QImage image(entry.width, entry.height, QImage::Format_ARGB32);
    // A null image means the QImage could not be allocated and is returned as it is.
    if (image.isNull())
        return image;
    const std::size_t rowBytes = std::size_t(entry.width) * sizeof(quint32);
    for (int y = 0; y < entry.height; ++y)
        std::memcpy(image.scanLine(y), property.data() + entry.offset + qsizetype(y) * entry.width, rowBytes);
    return image;
}

bool reaches(const Entry& entry, int pixelSize)
{
    return entry.width >= pixelSize && entry.height >= pixelSize;
}

} // namespace

QList<QImage> images(std::span<const quint32> property)
{
    QList<QImage> result;
    for (const Entry& entry : entries(property))
        result.append(toImage(property, entry));
    return result;
}

QImage bestImage(std::span<const quint32> property, int pixelSize)
{
    const QList<Entry> all = entries(property);
    if (all.isEmpty())
        return {};
    const Entry* best = nullptr;
    for (const Entry& entry : all)
        if (reaches(entry, pixelSize) && (!best || entry.area() < best->area()))
            best = &entry;
    if (!best)
        for (const Entry& entry : all)
            if (!best || entry.area() > best->area())
                best = &entry;
    return toImage(property, *best);
}

} // namespace NetWmIcon
