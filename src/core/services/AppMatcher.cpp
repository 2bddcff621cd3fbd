#include "AppMatcher.h"

#include <array>

namespace {

QString lowered(const QString& name)
{
    return name.toLower().replace(u' ', u'-');
}

QString fileName(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// A property or hint may hold an id, a file name or a full path. Below an applications folder
// the subfolders belong to the file id, as in the desktop entry lookup ("kde4/okular" -> "kde4-okular").
QString desktopIdFromHint(const QString& hint)
{
    static const QString folder = QStringLiteral("/applications/");
    const qsizetype at = hint.lastIndexOf(folder);
    QString id = at >= 0 ? hint.mid(at + folder.size()).replace(u'/', u'-') : fileName(hint);
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return id;
}

// Shells, env, language runtimes and a shared Electron only run the program named after them;
// their own name would put every Python or Electron window under whichever entry runs that
// runtime. Versioned names (python3.11, electron25) count too.
bool isInterpreter(const QString& name)
{
    static const QSet<QString> interpreters {
        QStringLiteral("env"),
        QStringLiteral("sh"),
        QStringLiteral("bash"),
        QStringLiteral("dash"),
        QStringLiteral("zsh"),
        QStringLiteral("ksh"),
        QStringLiteral("python"),
        QStringLiteral("perl"),
        QStringLiteral("ruby"),
        QStringLiteral("node"),
        QStringLiteral("nodejs"),
        QStringLiteral("gjs"),
        QStringLiteral("java"),
        QStringLiteral("mono"),
        QStringLiteral("electron"),
    };
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1].isDigit() || name[end - 1] == u'.'))
        --end;
    return interpreters.contains(name.left(end));
}

// The program an argument list runs, looking through interpreters to the script or program they
// are given (the first argument that is neither an option nor a VAR=value). Empty for a bare
// interpreter.
QString programOf(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(u'-') || argument.contains(u'='))
            continue;
        if (!isInterpreter(fileName(argument)))
            return argument;
    }
    return {};
}

void addFirst(QHash<QString, QString>& index, const QString& key, const QString& id)
{
    if (!key.isEmpty() && !index.contains(key))
        index.insert(key, id);
}

// Keys claimed by two different entries are kept, emptied, so that they match neither.
void addUnique(QHash<QString, QString>& index, const QString& key, const QString& id)
{
    if (key.isEmpty())
        return;
    const auto it = index.constFind(key);
    if (it == index.constEnd())
        index.insert(key, id);
    else if (*it != id)
        index.insert(key, QString());
}

// Names that distributions and desktops put before a program's own name in its desktop id.
const std::array vendorPrefixes { QStringLiteral("gnome-"), QStringLiteral("fedora-"), QStringLiteral("mozilla-"),
    QStringLiteral("debian-"), QStringLiteral("kde-"), QStringLiteral("kde4-") };

std::optional<QString> found(const QHash<QString, QString>& index, const QString& key)
{
    const QString id = key.isEmpty() ? QString() : index.value(key);
    return id.isEmpty() ? std::nullopt : std::optional(id);
}

QString unmatchedId(const WindowIdentity& window)
{
    const std::array names { window.wmClass, window.wmInstance, fileName(programOf({ window.executablePath })),
        fileName(programOf(window.commandLine)) };
    for (const QString& name : names)
        if (!name.isEmpty())
            return QStringLiteral("wmclass:") + name;
    return QStringLiteral("wmclass:");
}

} // namespace

AppMatcher::AppMatcher(const QList<AppCandidate>& candidates)
{
    m_candidates.reserve(candidates.size());
    for (const AppCandidate& candidate : candidates) {
        const QString& id = candidate.desktopId;
        if (id.isEmpty() || m_ids.contains(id))
            continue;
        const int index = int(m_candidates.size());
        m_candidates.append(candidate);
        m_ids.insert(id);
        addFirst(m_lowerIds, lowered(id), id);
        if (const qsizetype dot = id.lastIndexOf(u'.'); dot >= 0)
            addUnique(m_idTails, lowered(id.mid(dot + 1)), id);
        if (!candidate.startupWmClass.isEmpty()) {
            m_startupWmClasses[candidate.startupWmClass].append(index);
            m_lowerStartupWmClasses[candidate.startupWmClass.toLower()].append(index);
        }
        addFirst(m_desktopFiles, candidate.desktopFile, id);
        indexProgram(programOf({ candidate.tryExec }), id);
        indexProgram(programOf(candidate.exec), id);
    }
}

void AppMatcher::indexProgram(const QString& program, const QString& id)
{
    if (program.startsWith(u'/'))
        addUnique(m_programPaths, program, id);
    addUnique(m_programNames, fileName(program), id);
}

QString AppMatcher::match(const WindowIdentity& window) const
{
    using Step = std::optional<QString> (AppMatcher::*)(const WindowIdentity&) const;
    static constexpr Step steps[]
        = { &AppMatcher::byTransientParent, &AppMatcher::byDesktopFileHint, &AppMatcher::byStartupWmClass,
              &AppMatcher::bySandbox, &AppMatcher::byApplicationId, &AppMatcher::byStartupWmClassAnyCase,
              &AppMatcher::byDesktopId, &AppMatcher::byLaunch, &AppMatcher::byProgram, &AppMatcher::byGroupLeader };
    // Java's AWT names each window's instance after its peer class, never after the application.
    WindowIdentity evidence = window;
    if (evidence.wmInstance.startsWith(QLatin1String("sun-awt-X11-")))
        evidence.wmInstance.clear();
    for (Step step : steps)
        if (std::optional<QString> id = (this->*step)(evidence))
            return *id;
    return unmatchedId(window);
}

std::optional<QString> AppMatcher::installed(const QString& id) const
{
    if (m_ids.contains(id))
        return id;
    return found(m_lowerIds, lowered(id));
}

// Of the entries that claim `name` as their StartupWMClass: only those of the window's sandbox
// when it has one; then the entry whose id is that name, then the user's own, then the first.
std::optional<QString> AppMatcher::byWmClass(
    const QHash<QString, QList<int>>& index, const QString& name, const WindowIdentity& window) const
{
    if (name.isEmpty())
        return std::nullopt;
    const auto it = index.constFind(name);
    if (it == index.cend())
        return std::nullopt;
    QList<const AppCandidate*> claims;
    for (int i : *it)
        if (inSandboxOf(m_candidates[i], window))
            claims.append(&m_candidates[i]);
    if (claims.isEmpty())
        return std::nullopt;
    for (const AppCandidate* claim : std::as_const(claims))
        if (lowered(claim->desktopId) == lowered(name))
            return claim->desktopId;
    for (const AppCandidate* claim : std::as_const(claims))
        if (claim->isUserEntry)
            return claim->desktopId;
    return claims.first()->desktopId;
}

// Flatpak exports its entries under ids that start with the application's, snap under
// "<snap>_<app>"; an integrated AppImage's entry runs the .AppImage file.
bool AppMatcher::inSandboxOf(const AppCandidate& candidate, const WindowIdentity& window) const
{
    const QString& id = candidate.desktopId;
    if (!window.flatpakAppId.isEmpty())
        return id == window.flatpakAppId || id.startsWith(window.flatpakAppId + u'.');
    if (!window.snapDesktopHint.isEmpty()) {
        const QString snapId = desktopIdFromHint(window.snapDesktopHint);
        const qsizetype underscore = snapId.indexOf(u'_');
        return underscore > 0 && id.startsWith(snapId.left(underscore + 1));
    }
    if (!window.appImagePath.isEmpty())
        return programOf(candidate.exec) == window.appImagePath || candidate.tryExec == window.appImagePath;
    return true;
}

// A dialog belongs with its parent even when the parent matched nothing installed.
std::optional<QString> AppMatcher::byTransientParent(const WindowIdentity& window) const
{
    const QString& parent = window.transientParentApp.value_or(QString());
    return parent.isEmpty() ? std::nullopt : std::optional(parent);
}

std::optional<QString> AppMatcher::byDesktopFileHint(const WindowIdentity& window) const
{
    for (const QString& hint : { window.kdeDesktopFile, window.bamfDesktopFile })
        if (std::optional<QString> id = installed(desktopIdFromHint(hint)))
            return id;
    return std::nullopt;
}

// Exact case first: "xterm -class MyTerm" gives (xterm, MyTerm), which the user's MyTerm entry
// claims while the XTerm entry claims only the class "XTerm".
std::optional<QString> AppMatcher::byStartupWmClass(const WindowIdentity& window) const
{
    if (std::optional<QString> id = byWmClass(m_startupWmClasses, window.wmInstance, window))
        return id;
    return byWmClass(m_startupWmClasses, window.wmClass, window);
}

std::optional<QString> AppMatcher::bySandbox(const WindowIdentity& window) const
{
    if (std::optional<QString> id = installed(window.flatpakAppId))
        return id;
    if (std::optional<QString> id = installed(desktopIdFromHint(window.snapDesktopHint)))
        return id;
    // Integrated AppImages get an entry whose Exec is the .AppImage file itself.
    return found(m_programPaths, window.appImagePath);
}

std::optional<QString> AppMatcher::byApplicationId(const WindowIdentity& window) const
{
    return installed(desktopIdFromHint(window.gtkApplicationId));
}

// Here the class comes first: the instance is often the program shared by many applications.
std::optional<QString> AppMatcher::byStartupWmClassAnyCase(const WindowIdentity& window) const
{
    if (std::optional<QString> id = byWmClass(m_lowerStartupWmClasses, window.wmClass.toLower(), window))
        return id;
    return byWmClass(m_lowerStartupWmClasses, window.wmInstance.toLower(), window);
}

std::optional<QString> AppMatcher::byDesktopId(const WindowIdentity& window) const
{
    const std::array names { window.wmInstance, window.wmClass };
    for (const QString& name : names)
        if (std::optional<QString> id = installed(name))
            return id;
    for (const QString& name : names)
        for (const QString& prefix : vendorPrefixes)
            if (std::optional<QString> id = name.isEmpty() ? std::nullopt : installed(prefix + name))
                return id;
    for (const QString& name : names)
        if (std::optional<QString> id = found(m_idTails, lowered(name)))
            return id;
    return std::nullopt;
}

std::optional<QString> AppMatcher::byLaunch(const WindowIdentity& window) const
{
    return found(m_desktopFiles, window.launchedDesktopFile);
}

// Full paths first: they tell apart programs that share a file name (every Electron app.asar).
std::optional<QString> AppMatcher::byProgram(const WindowIdentity& window) const
{
    const std::array programs { programOf({ window.executablePath }), programOf(window.commandLine) };
    for (const QString& program : programs)
        if (std::optional<QString> id = found(m_programPaths, program))
            return id;
    for (const QString& program : programs)
        if (std::optional<QString> id = found(m_programNames, fileName(program)))
            return id;
    return std::nullopt;
}

// The leader is weaker evidence than the window's own WM_CLASS, so an unmatched leader adds nothing.
std::optional<QString> AppMatcher::byGroupLeader(const WindowIdentity& window) const
{
    const QString& leader = window.groupLeaderApp.value_or(QString());
    return m_ids.contains(leader) ? std::optional(leader) : std::nullopt;
}
