/*
 * Finds a document's project folder by walking up from its folder and listing each folder's
 * entries until one is a marker. The walk stops at the home folder, at "/", at a path with no
 * further parent, or after `maxDepth` folders. The resolve functions fall back to the starting
 * folder when the walk finds nothing.
 */
#include "ProjectFolder.h"

#include <QDirIterator>
#include <QFileInfo>

namespace ProjectFolder {

namespace {

bool isMarker(const QString& name)
{
    // Entries ending in ".xcodeproj" or ".xcworkspace" vary in name, so only the suffix is
    // matched; every other marker must match exactly.
    return markers().contains(name) || name.endsWith(QLatin1String(".xcodeproj"))
        || name.endsWith(QLatin1String(".xcworkspace"));
}

// A folder that cannot be listed counts as an empty one.
bool holdsMarker(const QString& folder)
{
    // Hidden entries are listed so that dot-named markers such as ".git" are seen.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (isMarker(entries.fileName()))
            return true;
    }
    return false;
}

QString parentOf(const QString& path)
{
    return QFileInfo(path).path();
}

} // namespace

const QSet<QString>& markers()
{
    static const QSet<QString> names { QStringLiteral(".git"), QStringLiteral(".hg"), QStringLiteral(".svn"),
        QStringLiteral("package.json"), QStringLiteral("Package.swift"), QStringLiteral("Cargo.toml"),
        QStringLiteral("go.mod"), QStringLiteral("pyproject.toml"), QStringLiteral("pom.xml"),
        QStringLiteral("build.gradle"), QStringLiteral("tsconfig.json") };
    return names;
}

std::optional<QString> rootOfFolder(const QString& folder, const QString& home)
{
    const QString stop = QDir::cleanPath(home);
    QString dir = QDir::cleanPath(folder);
    // With maxDepth 12, the start folder and at most eleven folders above it are examined.
    for (int examined = 1; examined <= maxDepth; ++examined) {
        if (holdsMarker(dir))
            return dir;
        const QString parent = parentOf(dir);
        // The home folder is examined before the walk stops there, so a marker in home makes home
        // the root.
        if (parent == dir || dir == stop || dir == QLatin1String("/"))
            return std::nullopt;
        dir = parent;
    }
    return std::nullopt;
}

std::optional<QString> root(const QString& file, const QString& home)
{
    // A file's walk starts at its containing folder, not at the file itself.
    return rootOfFolder(parentOf(QDir::cleanPath(file)), home);
}

QString resolve(const QString& file, const QString& home)
{
    return root(file, home).value_or(parentOf(QDir::cleanPath(file)));
}

QString resolveFolder(const QString& folder, const QString& home)
{
    return rootOfFolder(folder, home).value_or(QDir::cleanPath(folder));
}

} // namespace ProjectFolder
