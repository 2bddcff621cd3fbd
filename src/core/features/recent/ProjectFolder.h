#pragma once

#include <QDir>
#include <QSet>
#include <QString>

#include <optional>

// The project a document belongs to: the nearest folder above it that holds a version-control
// folder or a build manifest. Paths are absolute local paths.
namespace ProjectFolder {

// Entry names that mark a project folder, compared exactly.
const QSet<QString>& markers();
// Folders examined at most, the document's own folder first.
inline constexpr int maxDepth = 12;

// Nothing when no folder up to `home` (or "/" outside the home folder) holds a marker within
// `maxDepth` folders.
std::optional<QString> root(const QString& file, const QString& home = QDir::homePath());
std::optional<QString> rootOfFolder(const QString& folder, const QString& home = QDir::homePath());
// The root, else the file's own folder.
QString resolve(const QString& file, const QString& home = QDir::homePath());
// The root, else the folder itself.
QString resolveFolder(const QString& folder, const QString& home = QDir::homePath());

} // namespace ProjectFolder
