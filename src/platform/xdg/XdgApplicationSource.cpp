/*
 * Finds installed applications by walking each applications folder in order, reading every
 * .desktop file beneath it and turning application entries into InstalledApp records. The
 * Environment built by standardEnvironment fixes the folder order, the current desktops and the
 * PATH used for TryExec checks. scan and readEntry both pass entries through application, which
 * takes the record from makeInstalledApp and the visibility from isListed. scan lets the first
 * folder holding a file id claim it, so later folders cannot add a duplicate, and it returns early
 * when the stop token is triggered. readEntry handles one file on its own, finding its file id
 * from whichever folder contains it.
 */
#include "XdgApplicationSource.h"

#include "DesktopEntry.h"
#include "DesktopExec.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace {

// A file id that neither scan nor readEntry ever returns as an application; it is the same name
// XdgAutostart writes.
const QString ownFileId = QStringLiteral("app.pellux.Pellux.desktop");

// Splits a colon-separated environment value and drops empty parts; "::/opt/share:" gives
// ["/opt/share"], while an unset or empty value gives the fallback.
QStringList splitPaths(const QByteArray& value, const QStringList& fallback)
{
    const QStringList parts = QString::fromLocal8Bit(value).split(u':', Qt::SkipEmptyParts);
    return parts.isEmpty() ? fallback : parts;
}

// Far more than any real system has (a few thousand); keeps a runaway tree from growing the scan.
constexpr qsizetype maxEntriesPerFolder = 20000;

// Real values are tens of characters; past these caps an entry is junk, and skipped whole.
constexpr qsizetype maxNameLength = 1024;
constexpr qsizetype maxPathLength = 4096;
constexpr qsizetype maxCategoriesLength = 4096;

const QString desktopSuffix = QStringLiteral(".desktop");

// The relative path with '/' turned into '-'; a file at <folder>/games/foo.desktop gets the id
// games-foo.desktop.
QString fileIdIn(const QDir& folder, const QString& path)
{
    return folder.relativeFilePath(path).replace(u'/', u'-');
}

// Every .desktop file below a folder with its file id: the relative path with '/' as '-'.
QList<std::pair<QString, QString>> desktopFiles(const QString& folder, const std::stop_token& stop)
{
    QList<std::pair<QString, QString>> files;
    const QDir root(folder);
    // Descends into subfolders through symlinks and matches only readable regular files named
    // *.desktop.
    QDirIterator it(folder, { QLatin1Char('*') + desktopSuffix }, QDir::Files | QDir::Readable,
        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    // Stops at the cap or on a stop request, so an oversized or cancelled folder yields a partial
    // list.
    while (it.hasNext() && files.size() < maxEntriesPerFolder && !stop.stop_requested()) {
        const QString path = it.next();
        files.append({ fileIdIn(root, path), path });
    }
    // Sorting pairs by id, then by path, fixes the order scan sees them in; when a/b-c.desktop and
    // a-b/c.desktop both map to a-b-c.desktop, the smaller path is claimed first.
    std::sort(files.begin(), files.end());
    return files;
}

// True only when the name, Icon, TryExec, StartupWMClass and Categories are each within their
// caps; one oversized value rejects the whole entry.
bool withinCaps(const DesktopEntry& entry, const QString& name)
{
    return name.size() <= maxNameLength && entry.icon().size() <= maxPathLength
        && entry.tryExec().size() <= maxPathLength && entry.startupWmClass().size() <= maxNameLength
        && entry.string(QStringLiteral("Categories")).size() <= maxCategoriesLength;
}

} // namespace

XdgApplicationSource::XdgApplicationSource(Environment environment)
    : m_environment(std::move(environment))
{
}

// Builds the search order: the user's data folder (~/.local/share when XDG_DATA_HOME is empty),
// then XDG_DATA_DIRS (or /usr/local/share and /usr/share), then the existing export folders, each
// with /applications appended.
XdgApplicationSource::Environment XdgApplicationSource::standardEnvironment()
{
    QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList dataDirs { dataHome };
    dataDirs
        += splitPaths(qgetenv("XDG_DATA_DIRS"), { QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share") });
    // An export folder is appended only if it exists and is not already listed, so a session that
    // names it keeps its own position for it.
    for (const QString& exported : { dataHome + QStringLiteral("/flatpak/exports/share"),
             QStringLiteral("/var/lib/flatpak/exports/share"), QStringLiteral("/var/lib/snapd/desktop") })
        if (!dataDirs.contains(exported) && QFileInfo::exists(exported))
            dataDirs.append(exported);
    Environment environment;
    for (const QString& dir : std::as_const(dataDirs))
        environment.applicationFolders.append(QDir::cleanPath(dir + QStringLiteral("/applications")));
    // cleanPath plus removeDuplicates merges spellings such as /usr/share and /usr/share/, sparing
    // a second walk of the same folder.
    environment.applicationFolders.removeDuplicates();
    // No fallback: an unset XDG_CURRENT_DESKTOP gives an empty list, so an entry with OnlyShowIn
    // is then never listed and NotShowIn never hides one.
    environment.currentDesktops = splitPaths(qgetenv("XDG_CURRENT_DESKTOP"), {});
    // Falls back to the usual bin folders when PATH is unset or empty; only tryExecFound reads it.
    environment.path = splitPaths(
        qgetenv("PATH"), { QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin") });
    return environment;
}

QList<InstalledApp> XdgApplicationSource::scan(std::stop_token stop) const
{
    // File ids already decided, by an earlier folder or earlier in this one.
    QSet<QString> claimed;
    QList<InstalledApp> apps;
    for (const QString& folder : m_environment.applicationFolders) {
        for (const auto& [fileId, path] : desktopFiles(folder, stop)) {
            // Checked per file as well as inside desktopFiles; a stop returns the apps found so
            // far, not an empty list.
            if (stop.stop_requested())
                return apps;
            // A file id is decided by its first folder, even when that entry hides the application.
            if (claimed.contains(fileId))
                continue;
            // Claimed before parsing, so an unparsable or non-application file still shadows a
            // later file with the same id.
            claimed.insert(fileId);
            if (fileId == ownFileId)
                continue;
            // Entries that fail to parse or that makeInstalledApp rejects are dropped; unlisted
            // ones are kept with isListed false.
            if (const auto entry = DesktopEntry::fromFile(path))
                if (const auto app = application(*entry, fileId))
                    apps.append(*app);
        }
    }
    return apps;
}

std::optional<InstalledApp> XdgApplicationSource::readEntry(const QString& path) const
{
    if (!path.endsWith(desktopSuffix))
        return std::nullopt;
    // nullopt when the path lies outside every applications folder; the entry is still read, with
    // an empty file id and so an empty bundle id.
    const std::optional<QString> fileId = fileIdOf(path);
    // A nullopt id never equals ownFileId, so such a path goes on to be read.
    if (fileId == ownFileId)
        return std::nullopt;
    const auto entry = DesktopEntry::fromFile(path);
    return entry ? application(*entry, fileId.value_or(QString())) : std::nullopt;
}

std::optional<QString> XdgApplicationSource::fileIdOf(const QString& path) const
{
    const QFileInfo file(path);
    // The folders resolved, the file itself not: a link in an applications folder is known by the
    // link's name, wherever it points.
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    // Two spellings: the cleaned absolute path as given, and the file name under the parent's
    // canonical path, so a path reached through a linked folder still matches.
    const QStringList spellings { QDir::cleanPath(file.absoluteFilePath()),
        parent.isEmpty() ? QString() : parent + u'/' + file.fileName() };
    for (const QString& folder : m_environment.applicationFolders) {
        // Each folder is tried as written and canonical; a folder that cannot be resolved gives an
        // empty canonical path and is skipped.
        for (const QString& root : { QDir::cleanPath(folder), QDir(folder).canonicalPath() }) {
            if (root.isEmpty())
                continue;
            // The '/' in the prefix test keeps /x/applications2/a.desktop from matching
            // /x/applications; the first folder in order that contains the path decides the id,
            // matching scan's precedence.
            for (const QString& spelled : spellings)
                if (!spelled.isEmpty() && spelled.startsWith(root + u'/'))
                    return fileIdIn(QDir(root), spelled);
        }
    }
    return std::nullopt;
}

// makeInstalledApp is static and cannot see the environment, so isListed is filled in here
// afterwards.
std::optional<InstalledApp> XdgApplicationSource::application(const DesktopEntry& entry, const QString& fileId) const
{
    std::optional<InstalledApp> app = makeInstalledApp(entry, fileId);
    if (app)
        app->isListed = isListed(entry);
    return app;
}

// OnlyShowIn=A;B with desktops [B] passes the first test, and NotShowIn=B would then hide the
// entry; a set TryExec must also resolve to an executable file.
bool XdgApplicationSource::isListed(const DesktopEntry& entry) const
{
    if (entry.noDisplay() || entry.hidden())
        return false;
    const QStringList onlyShowIn = entry.onlyShowIn();
    const auto shownHere = [this](const QString& desktop) { return m_environment.currentDesktops.contains(desktop); };
    if (!onlyShowIn.isEmpty() && std::none_of(onlyShowIn.begin(), onlyShowIn.end(), shownHere))
        return false;
    const QStringList notShowIn = entry.notShowIn();
    if (std::any_of(notShowIn.begin(), notShowIn.end(), shownHere))
        return false;
    // An empty TryExec means no check is made.
    return entry.tryExec().isEmpty() || tryExecFound(entry.tryExec());
}

std::optional<InstalledApp> XdgApplicationSource::makeInstalledApp(const DesktopEntry& entry, const QString& fileId)
{
    if (entry.type() != u"Application")
        return std::nullopt;
    const QString name = entry.name();
    if (name.isEmpty() || !withinCaps(entry, name))
        return std::nullopt;
    // A missing or unparsable Exec is allowed only for a D-Bus activatable entry, whose exec then
    // stays empty.
    const auto exec = DesktopExec::parse(entry.exec());
    if (!exec && !entry.dbusActivatable())
        return std::nullopt;
    InstalledApp app;
    // The bundle id is the file id without .desktop, e.g. games-foo.desktop gives games-foo; an
    // empty id, or one without the suffix, leaves it empty.
    if (fileId.endsWith(desktopSuffix))
        app.bundleID = fileId.chopped(desktopSuffix.size());
    app.name = name;
    app.url = entry.path();
    // Set only when the key exists, so an entry without Categories keeps the record's default.
    if (entry.contains(QStringLiteral("Categories")))
        app.category = entry.string(QStringLiteral("Categories"));
    app.icon = entry.icon();
    app.startupWMClass = entry.startupWmClass();
    app.tryExec = entry.tryExec();
    // Expands Exec with both arguments empty and keeps the first element; value(0) gives an empty
    // string when the expansion is empty.
    if (exec)
        app.exec = exec->expand({}, {}).value(0);
    return app;
}

bool XdgApplicationSource::tryExecFound(const QString& tryExec) const
{
    const auto runnable = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    // A value holding '/' is tested as a path (a relative one against the working directory); a
    // bare name is tried in each PATH folder, so foo with PATH [/usr/bin] checks /usr/bin/foo.
    if (tryExec.contains(u'/'))
        return runnable(tryExec);
    return std::any_of(m_environment.path.begin(), m_environment.path.end(),
        [&](const QString& dir) { return runnable(dir + u'/' + tryExec); });
}
