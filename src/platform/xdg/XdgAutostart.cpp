/*
 * Turns starting the program at login on and off through an autostart desktop entry. The user file
 * is checked first and then the system folders in order, and isRegistered judges whichever one is
 * found first. setRegistered writes a full entry into the user folder to register. To unregister,
 * it either writes a hidden entry over an active system one or removes the user file. Writes go
 * through QSaveFile, so a failed write leaves the old file in place; each failure returns a
 * message and success returns nothing.
 */
#include "XdgAutostart.h"

#include "DesktopEntry.h"
#include "DesktopEntryQuoting.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

using DesktopEntryQuoting::escapedValue;

// Written into the user folder to shadow an active system entry; the user file is read first, so
// its Hidden=true turns login start off.
constexpr char hiddenEntry[] = "[Desktop Entry]\nType=Application\nName=Pellux\nHidden=true\n";

// A path holding other control characters cannot be written as a desktop entry value.
bool isWritable(const QString& path)
{
    for (const QChar c : path)
        if (c.unicode() < 0x20 && c != u'\n' && c != u'\t' && c != u'\r')
            return false;
    return !path.isEmpty();
}

bool startsAtLogin(const QString& file)
{
    const std::optional<DesktopEntry> entry = DesktopEntry::fromFile(file);
    // An unreadable entry counts as not starting at login, and a missing autostart-enabled key
    // counts as enabled.
    return entry && !entry->hidden() && entry->boolean(QStringLiteral("X-GNOME-Autostart-enabled")).value_or(true);
}

// Anything at the path counts, a dangling link or a folder too: the desktop finds it first.
bool occupied(const QString& path)
{
    // isSymLink catches a dangling link, for which exists() is false.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

XdgAutostart::XdgAutostart(QString userFolder, QStringList systemFolders, QString program)
    : m_userFolder(std::move(userFolder))
    , m_systemFolders(std::move(systemFolders))
    , m_program(std::move(program))
{
}

XdgAutostart XdgAutostart::standard(const QString& program)
{
    QStringList configFolders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The writable location is removed so that it is not also treated as a system folder.
    configFolders.removeAll(user);
    QStringList systemFolders;
    for (const QString& folder : configFolders)
        systemFolders.append(folder + QStringLiteral("/autostart"));
    return XdgAutostart(user + QStringLiteral("/autostart"), systemFolders, program);
}

QString XdgAutostart::userFile() const
{
    return m_userFolder + u'/' + QLatin1String(fileName);
}

QString XdgAutostart::firstSystemFile() const
{
    for (const QString& folder : m_systemFolders) {
        const QString file = folder + u'/' + QLatin1String(fileName);
        if (occupied(file))
            return file;
    }
    return {};
}

bool XdgAutostart::isRegistered() const
{
    // Anything at the user path wins, even an unreadable file, which then counts as unregistered.
    const QString file = occupied(userFile()) ? userFile() : firstSystemFile();
    return !file.isEmpty() && startsAtLogin(file);
}

std::optional<QString> XdgAutostart::setRegistered(bool registered)
{
    if (registered) {
        if (!isWritable(m_program))
            return QStringLiteral("the program's path \"%1\" cannot be written in a desktop entry").arg(m_program);
        return write(entryText(m_program));
    }
    // A hidden entry is needed only while a system entry would still start the program; otherwise
    // removing the user file is enough.
    const QString system = firstSystemFile();
    if (!system.isEmpty() && startsAtLogin(system))
        return write(hiddenEntry);
    return removeUserFile();
}

QByteArray XdgAutostart::entryText(const QString& program)
{
    // Exec gets the program quoted as one argument and then escaped; TryExec gets the plain path,
    // only escaped.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Pellux\n"
                                        "Comment=Desktop taskbar\n"
                                        "Exec=%1\n"
                                        "TryExec=%2\n"
                                        "Icon=app.pellux.Pellux\n"
                                        "Terminal=false\n")
                             .arg(escapedValue(DesktopEntryQuoting::execArgument(program)), escapedValue(program));
    return text.toUtf8();
}

std::optional<QString> XdgAutostart::write(const QByteArray& text) const
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_userFolder))
        return QStringLiteral("cannot make the folder %1").arg(m_userFolder);
    QSaveFile file(userFile());
    // A failed open, a short write or a failed commit leaves the previous file as it was and
    // reports the device's error.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(userFile(), file.errorString());
    return std::nullopt;
}

std::optional<QString> XdgAutostart::removeUserFile() const
{
    QFile file(userFile());
    // Only an occupied path is removed, so unregistering with no user file succeeds.
    if (occupied(userFile()) && !file.remove())
        return QStringLiteral("cannot remove %1: %2").arg(userFile(), file.errorString());
    return std::nullopt;
}
