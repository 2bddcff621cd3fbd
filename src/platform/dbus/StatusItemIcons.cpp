/*
 * Turns a status item's icon name or pixel data into an image of `pixels` size, preferring a named
 * icon found on disk over the pixmaps the item sent.
 */
#include "StatusItemIcons.h"

#include "platform/xdg/IconRenderer.h"
#include "platform/xdg/IconThemeLookup.h"

#include <QDir>

StatusItemIcons::StatusItemIcons(std::shared_ptr<const IconThemeLookup> theme)
    : m_theme(std::move(theme))
{
}

QImage StatusItemIcons::icon(const QString& name, const QString& themePath, const QList<StatusItemPixmap>& sizes) const
{
    QImage image = named(name, themePath);
    if (!image.isNull())
        return image;
    // Reached only when the name gives nothing: the pixmap that best suits `pixels` is converted.
    if (const std::optional<StatusItemPixmap> best = StatusItemPixmap::best(sizes, pixels))
        return best->toImage();
    return {};
}

QImage StatusItemIcons::named(const QString& name, const QString& themePath) const
{
    if (name.isEmpty())
        return {};
    std::optional<QString> file;
    // The item's folder may be a theme of its own or hold the files flat.
    if (QDir::isAbsolutePath(themePath))
        file = IconThemeLookup(QStringLiteral("hicolor"), { themePath }, { themePath }).findIcon(name, pixels);
    if (!file && m_theme)
        file = m_theme->findIcon(name, pixels);
    if (!file)
        return {};
    return IconRenderer::render(*file, pixels);
}
