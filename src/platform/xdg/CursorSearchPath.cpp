/*
 * Filters a colon-separated cursor search path. Each folder, after '~' expansion, is dropped when
 * any theme folder under it holds an index.theme or a cursors entry that exists but is not a
 * regular file or is larger than 16 MiB. The remaining folders are joined again with ':', giving
 * an empty string when none remain.
 */
#include "CursorSearchPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace CursorSearchPath {

namespace {

// Real indexes are a few hundred bytes and cursors a few hundred kilobytes.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;

bool isTrap(const QFileInfo& file)
{
    // exists() is false for a missing file or a dangling symlink, which are not traps; a symlink
    // to a FIFO exists but is not a file, and a subfolder inside cursors counts as a trap too.
    return file.exists() && (!file.isFile() || file.size() > maxFileSize);
}

bool themeIsTrapped(const QDir& theme)
{
    if (isTrap(QFileInfo(theme.filePath(QStringLiteral("index.theme")))))
        return true;
    const QDir cursors(theme.filePath(QStringLiteral("cursors")));
    const QFileInfoList entries = cursors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.cbegin(), entries.cend(), isTrap);
}

bool folderIsTrapped(const QString& folder)
{
    const QDir base(folder);
    const QStringList themes = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(themes.cbegin(), themes.cend(),
        [&](const QString& theme) { return themeIsTrapped(QDir(base.filePath(theme))); });
}

QString expanded(const QString& folder, const QString& home)
{
    // With home "/home/u", "~/.icons" becomes "/home/u/.icons"; other folders pass unchanged.
    return folder.startsWith(u'~') ? home + folder.mid(1) : folder;
}

} // namespace

QString defaultPath(const QString& home)
{
    return QStringLiteral("%1/.local/share/icons:%1/.icons:/usr/share/icons:/usr/share/pixmaps").arg(home);
}

QString safe(const QString& configured, const QString& home)
{
    const QString path = configured.isEmpty() ? defaultPath(home) : configured;
    QStringList kept;
    for (const QString& folder : path.split(u':', Qt::SkipEmptyParts)) {
        const QString absolute = expanded(folder, home);
        if (!folderIsTrapped(absolute))
            kept.append(absolute);
    }
    return kept.join(u':');
}

} // namespace CursorSearchPath
