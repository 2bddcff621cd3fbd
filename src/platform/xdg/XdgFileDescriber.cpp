/*
 * Describes a path as a display name and an icon image. The name is the last path component,
 * replaced by the trimmed Name of a readable .desktop entry when that Name is not empty. The icon
 * is the first of the entry's Icon, the MIME type's icon and its generic icon that
 * BundleFileReading resolves to a file and that loads through IconLoading as a PNG.
 */
#include "XdgFileDescriber.h"

#include "DesktopEntry.h"
#include "core/ports/BundleFileReading.h"
#include "core/ports/IconLoading.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {

// "/home/me/Music/" names the folder "Music".
QString withoutTrailingSlashes(QString path)
{
    // Keeps a lone "/" so the root does not become empty.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

XdgFileDescriber::XdgFileDescriber(
    std::shared_ptr<const BundleFileReading> files, std::shared_ptr<const IconLoading> loader)
    : m_files(std::move(files))
    , m_loader(std::move(loader))
{
}

FileDescription XdgFileDescriber::describe(const QString& rawPath) const
{
    const QString path = withoutTrailingSlashes(rawPath);
    const QFileInfo info(path);
    // The root has no file name, so it is named by its path.
    FileDescription description { info.fileName().isEmpty() ? path : info.fileName(), {} };
    QStringList iconNames;
    if (path.endsWith(QLatin1String(".desktop"))) {
        if (const auto entry = DesktopEntry::fromFile(path)) {
            if (const QString name = entry->name().trimmed(); !name.isEmpty())
                description.name = name;
            iconNames.append(entry->icon());
        }
    }
    // MatchExtension takes the type from the name alone and never reads the content.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    iconNames << type.iconName() << type.genericIconName();
    description.icon = iconOf(iconNames);
    return description;
}

QImage XdgFileDescriber::iconOf(const QStringList& iconNames) const
{
    // Skips empty names, names with no file and data that does not decode as a PNG; when nothing
    // matches, the image is null.
    for (const QString& name : iconNames) {
        if (name.isEmpty())
            continue;
        const std::optional<QString> file = m_files->iconFile(name);
        if (!file)
            continue;
        if (const std::optional<QByteArray> png = m_loader->loadIcon(*file)) {
            if (QImage image = QImage::fromData(*png, "PNG"); !image.isNull())
                return image;
        }
    }
    return {};
}
