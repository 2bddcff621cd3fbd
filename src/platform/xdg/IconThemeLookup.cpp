/*
 * Resolves an icon name to a file by walking a chain of themes: the current theme, then the themes
 * it inherits depth-first, then hicolor, and after every theme the pixmap folders. Themes are
 * loaded lazily through theme() and cached under m_mutex, misses included, so each name is loaded
 * at most once per object. findIcon rebuilds the chain on every call, so a new theme name takes
 * effect on the next lookup, and asks findInTheme of each theme in turn. baseDirsSafeForQt walks
 * the same chain to drop base folders where a theme's index or cache is not a sane regular file.
 */
#include "IconThemeLookup.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Always ends the chain and is always checked by baseDirsSafeForQt, even when no theme inherits
// it.
const QString fallbackTheme = QStringLiteral("hicolor");
// As much as IniFile reads of an index; icon-theme.cache files of large themes take a few hundred kilobytes.
constexpr qint64 maxIndexSize = 4 * 1024 * 1024;
// The order is the preference within one folder: name.png beats name.svg, which beats name.xpm;
// withoutIconExtension strips only these three.
const std::array<QString, 3> extensions { QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("xpm") };

QStringList splitPaths(const QString& text, const QString& fallback)
{
    // Only an empty text falls back; empty segments are dropped, so "/opt/share::" gives just
    // "/opt/share".
    return (text.isEmpty() ? fallback : text).split(u':', Qt::SkipEmptyParts);
}

QString withoutIconExtension(const QString& name)
{
    for (const QString& extension : extensions) {
        // One suffix, case-sensitive: "foo.svg.png" becomes "foo.svg", and "foo.PNG" stays as it
        // is.
        if (name.endsWith(u'.' + extension))
            return name.chopped(extension.size() + 1);
    }
    return name;
}

// The first existing file named `name` with one of the icon extensions in `folder`.
std::optional<QString> fileIn(const QString& folder, const QString& name)
{
    for (const QString& extension : extensions) {
        const QString path = folder + u'/' + name + u'.' + extension;
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

} // namespace

IconThemeLookup::IconThemeLookup(QString themeName, QStringList baseDirs, QStringList pixmapDirs)
    : m_baseDirs(std::move(baseDirs))
    , m_pixmapDirs(std::move(pixmapDirs))
    , m_themeName(std::move(themeName))
{
}

QStringList IconThemeLookup::defaultBaseDirs()
{
    const QString home = QDir::homePath();
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = home + QStringLiteral("/.local/share");
    // ~/.icons is searched first, so a theme the user copied there wins over an installed one.
    QStringList dirs { home + QStringLiteral("/.icons"), dataHome + QStringLiteral("/icons") };
    for (const QString& dataDir :
        splitPaths(qEnvironmentVariable("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share")))
        dirs.append(dataDir + QStringLiteral("/icons"));
    // Keeps the first occurrence, so a folder listed both as data home and as a data dir keeps its
    // earlier, higher-priority place.
    dirs.removeDuplicates();
    return dirs;
}

QStringList IconThemeLookup::defaultPixmapDirs()
{
    return { QStringLiteral("/usr/share/pixmaps") };
}

QString IconThemeLookup::themeName() const
{
    const QMutexLocker lock(&m_mutex);
    return m_themeName;
}

void IconThemeLookup::setThemeName(const QString& name)
{
    const QMutexLocker lock(&m_mutex);
    m_themeName = name;
}

bool IconThemeLookup::hasTheme(const QString& name) const
{
    return theme(name) != nullptr;
}

QStringList IconThemeLookup::baseDirsSafeForQt() const
{
    // Qt falls back to hicolor whether or not it is installed.
    QStringList names { fallbackTheme };
    // Building the chain loads and caches every theme in it, so this call may parse indexes.
    for (const auto& theme : themeChain())
        names.append(theme->name());
    const auto isTrap = [](const QString& path) {
        const QFileInfo info(path);
        // A missing file is harmless; a folder, a FIFO or a file over the limit drops the whole
        // base folder, not just that theme.
        return info.exists() && (!info.isFile() || info.size() > maxIndexSize);
    };
    QStringList safe;
    for (const QString& base : m_baseDirs) {
        const bool trapped = std::any_of(names.cbegin(), names.cend(), [&](const QString& name) {
            const QString root = base + u'/' + name;
            return isTrap(root + QStringLiteral("/index.theme")) || isTrap(root + QStringLiteral("/icon-theme.cache"));
        });
        if (!trapped)
            safe.append(base);
    }
    return safe;
}

std::optional<QString> IconThemeLookup::findIcon(const QString& name, int size, int scale) const
{
    // Non-positive sizes or scales are rejected before they reach any size arithmetic.
    if (name.isEmpty() || size <= 0 || scale <= 0)
        return std::nullopt;
    if (QDir::isAbsolutePath(name)) {
        if (QFileInfo(name).isFile())
            return name;
        return std::nullopt;
    }
    // A relative path names no theme icon.
    if (name.contains(u'/'))
        return std::nullopt;
    const QString iconName = withoutIconExtension(name);
    for (const auto& theme : themeChain()) {
        if (std::optional<QString> file = findInTheme(*theme, iconName, size, scale))
            return file;
    }
    // Pixmap folders are searched only after every theme in the chain has no match.
    return findInPixmaps(iconName);
}

std::shared_ptr<const IconTheme> IconThemeLookup::theme(const QString& name) const
{
    const QMutexLocker lock(&m_mutex);
    // The lock is held through the load, so two threads asking for the same unloaded theme load it
    // once.
    if (const auto found = m_themes.constFind(name); found != m_themes.cend())
        return *found;
    std::optional<IconTheme> loaded = IconTheme::load(name, m_baseDirs);
    auto theme = loaded ? std::make_shared<const IconTheme>(std::move(*loaded)) : nullptr;
    m_themes.insert(name, theme);
    return theme;
}

QList<std::shared_ptr<const IconTheme>> IconThemeLookup::themeChain() const
{
    QList<std::shared_ptr<const IconTheme>> chain;
    QStringList visited;
    // themeName() and theme() each take m_mutex themselves, so the chain is built without holding
    // the lock across the recursion.
    appendWithParents(themeName(), chain, visited);
    appendWithParents(fallbackTheme, chain, visited);
    return chain;
}

void IconThemeLookup::appendWithParents(
    const QString& name, QList<std::shared_ptr<const IconTheme>>& chain, QStringList& visited) const
{
    // Stops Inherits cycles: with A inheriting B and B inheriting A, the second A returns here. A
    // name is marked before loading, so an uninstalled theme is also tried once per chain.
    if (visited.contains(name))
        return;
    visited.append(name);
    const auto found = theme(name);
    if (!found)
        return;
    // A theme precedes its parents, and a parent's own parents precede its siblings: A inherits B
    // and C, B inherits D, giving A, B, D, C.
    chain.append(found);
    for (const QString& parent : found->inherits())
        appendWithParents(parent, chain, visited);
}

std::optional<QString> IconThemeLookup::findInTheme(
    const IconTheme& theme, const QString& name, int size, int scale) const
{
    const QList<IconDirectory> directories = theme.directories();
    // Directories that serve the size win outright, so they are searched before any other.
    for (const IconDirectory& directory : directories) {
        if (!directory.matchesSize(size, scale))
            continue;
        for (const QString& root : theme.roots()) {
            if (std::optional<QString> file = fileIn(root + u'/' + directory.path, name))
                return file;
        }
    }
    // Second pass, only when no matching directory holds the icon: the nearest directory that
    // holds it wins.
    std::optional<QString> closest;
    qint64 closestDistance = std::numeric_limits<qint64>::max();
    for (const IconDirectory& directory : directories) {
        const qint64 distance = directory.sizeDistance(size, scale);
        // Matching directories were already searched; a distance no better than the best so far is
        // skipped, so on a tie the earlier directory wins.
        if (directory.matchesSize(size, scale) || distance >= closestDistance)
            continue;
        for (const QString& root : theme.roots()) {
            if (std::optional<QString> file = fileIn(root + u'/' + directory.path, name)) {
                closest = file;
                closestDistance = distance;
                // Within one directory the first root that holds the file wins.
                break;
            }
        }
    }
    return closest;
}

std::optional<QString> IconThemeLookup::findInPixmaps(const QString& name) const
{
    for (const QString& folder : m_pixmapDirs) {
        if (std::optional<QString> file = fileIn(folder, name))
            return file;
    }
    return std::nullopt;
}
