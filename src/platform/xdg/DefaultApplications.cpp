/*
 * Answers which application handles a MIME type by reading an ordered list of mimeapps.list paths,
 * where the first list that names a default wins. standardListFiles builds that order from the XDG
 * environment and the current desktop names. Both queries open each list again on every call, so
 * later edits to the files are seen.
 */
#include "DefaultApplications.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QStringList splitEnv(const char* name, const QString& fallback)
{
    const QStringList parts = QString::fromLocal8Bit(qgetenv(name)).split(u':', Qt::SkipEmptyParts);
    // The fallback is used only when the variable is unset or holds nothing but colons.
    return parts.isEmpty() ? QStringList { fallback } : parts;
}

} // namespace

DefaultApplications::DefaultApplications(QStringList listFiles)
    : m_listFiles(std::move(listFiles))
{
}

QStringList DefaultApplications::standardListFiles()
{
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QStringList desktops
        = QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).toLower().split(u':', Qt::SkipEmptyParts);
    QStringList folders { configHome };
    folders += splitEnv("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders += dataHome + QStringLiteral("/applications");
    for (const QString& dir : splitEnv("XDG_DATA_DIRS", QStringLiteral("/usr/local/share")))
        folders += dir + QStringLiteral("/applications");
    // With XDG_DATA_DIRS unset, the data folders are /usr/local/share/applications and then
    // /usr/share/applications.
    if (qEnvironmentVariableIsEmpty("XDG_DATA_DIRS"))
        folders += QStringLiteral("/usr/share/applications");
    QStringList files;
    // Within each folder the desktop-specific lists come first, lowercased: XDG_CURRENT_DESKTOP
    // "GNOME:Unity" gives gnome-mimeapps.list, unity-mimeapps.list, then mimeapps.list.
    for (const QString& folder : std::as_const(folders)) {
        for (const QString& desktop : desktops)
            files += folder + u'/' + desktop + QStringLiteral("-mimeapps.list");
        files += folder + QStringLiteral("/mimeapps.list");
    }
    return files;
}

QString DefaultApplications::defaultFor(const QString& mimeType) const
{
    for (const QString& path : m_listFiles) {
        const auto list = IniFile::fromFile(path);
        if (!list)
            continue;
        const QString value = list->value(QStringLiteral("Default Applications"), mimeType);
        // Example: "firefox.desktop;chromium.desktop;" returns "firefox"; an item that is only
        // ".desktop" chops to nothing, and the next item is tried.
        for (QString id : value.split(u';', Qt::SkipEmptyParts)) {
            id = id.trimmed();
            if (id.endsWith(QLatin1String(".desktop")))
                id.chop(8);
            if (!id.isEmpty())
                return id;
        }
    }
    return {};
}

bool DefaultApplications::hasHandler(const QString& mimeType) const
{
    if (!defaultFor(mimeType).isEmpty())
        return true;
    const auto names = [&](const QString& path, const QString& group) {
        const auto file = IniFile::fromFile(path);
        return file ? file->value(group, mimeType).split(u';', Qt::SkipEmptyParts) : QStringList();
    };
    for (const QString& path : m_listFiles) {
        if (!names(path, QStringLiteral("Added Associations")).isEmpty())
            return true;
        // The cache is consulted only beside lists whose folder is named applications, which in
        // the standard order are the data folders.
        const QFileInfo list(path);
        if (list.dir().dirName() == QLatin1String("applications")
            && !names(list.dir().filePath(QStringLiteral("mimeinfo.cache")), QStringLiteral("MIME Cache")).isEmpty())
            return true;
    }
    return false;
}
