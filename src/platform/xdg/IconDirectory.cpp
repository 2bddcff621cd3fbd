#include "IconDirectory.h"

#include "IniFile.h"

#include <algorithm>
#include <cstdlib>

namespace {

IconDirectory::Type parseType(const QString& text)
{
    if (text == u"Fixed")
        return IconDirectory::Type::Fixed;
    if (text == u"Scalable")
        return IconDirectory::Type::Scalable;
    return IconDirectory::Type::Threshold;
}

} // namespace

std::optional<IconDirectory> IconDirectory::fromIndex(const IniFile& index, const QString& path)
{
    const std::optional<int> size = index.integer(path, QStringLiteral("Size"));
    if (!size || *size <= 0)
        return std::nullopt;
    IconDirectory directory;
    directory.path = path;
    directory.size = *size;
    directory.scale = std::max(1, index.integer(path, QStringLiteral("Scale")).value_or(1));
    directory.minSize = index.integer(path, QStringLiteral("MinSize")).value_or(*size);
    directory.maxSize = index.integer(path, QStringLiteral("MaxSize")).value_or(*size);
    directory.threshold = index.integer(path, QStringLiteral("Threshold")).value_or(2);
    directory.type = parseType(index.value(path, QStringLiteral("Type")));
    return directory;
}

// Every value comes from a theme's index.theme, and may lie anywhere in int's range: the sums and
// products below are taken in 64 bits, where they cannot overflow.
bool IconDirectory::matchesSize(int iconSize, int iconScale) const
{
    if (scale != iconScale)
        return false;
    const qint64 wanted = iconSize;
    switch (type) {
    case Type::Fixed:
        return size == iconSize;
    case Type::Scalable:
        return minSize <= iconSize && iconSize <= maxSize;
    case Type::Threshold:
        return qint64(size) - threshold <= wanted && wanted <= qint64(size) + threshold;
    }
    return false;
}

qint64 IconDirectory::sizeDistance(int iconSize, int iconScale) const
{
    const qint64 wanted = qint64(iconSize) * iconScale;
    const auto scaled = [this](qint64 value) { return value * scale; };
    switch (type) {
    case Type::Fixed:
        return std::abs(scaled(size) - wanted);
    case Type::Scalable:
        if (wanted < scaled(minSize))
            return scaled(minSize) - wanted;
        if (wanted > scaled(maxSize))
            return wanted - scaled(maxSize);
        return 0;
    case Type::Threshold:
        // The Icon Theme Specification measures from MinSize and MaxSize here; abs() keeps a theme that sets
        // them oddly from producing a negative distance that beats every other directory.
        if (wanted < scaled(qint64(size) - threshold))
            return std::abs(scaled(minSize) - wanted);
        if (wanted > scaled(qint64(size) + threshold))
            return std::abs(wanted - scaled(maxSize));
        return 0;
    }
    return 0;
}
