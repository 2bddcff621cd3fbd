/*
 * Launches desktop entries. launch checks every address through UrlSchemes, reads the entry, tries
 * D-Bus activation for an entry that asks for it and otherwise falls back to run, which expands
 * Exec into one or more argument lists and starts each as a detached process.
 * launchNewWindowAction runs the first action that reads as "new window"; reveal and open go
 * through the file manager service or QDesktopServices. When a LaunchRecord is given, each started
 * process gets its own DESKTOP_STARTUP_ID.
 */
#include "XdgAppLauncher.h"

#include "core/LogCategories.h"

#include "DesktopEntry.h"
#include "DesktopExec.h"
#include "UrlSchemes.h"
#include "core/services/LaunchRecord.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The D-Bus object path of an application id: dots become slashes, dashes underscores.
QString objectPathOf(const QString& applicationId)
{
    // "org.gnome.Text-Editor" becomes "/org/gnome/Text_Editor".
    QString path = u'/' + applicationId;
    path.replace(u'.', u'/').replace(u'-', u'_');
    return path;
}

QVariantMap platformData()
{
    // An empty map passed as the platform-data argument of Activate and Open.
    return {};
}

QStringList terminalCommand()
{
    // Both candidates take "-e" before the command; with neither found the prefix is empty and a
    // terminal entry runs without a terminal.
    for (const char* candidate : { "x-terminal-emulator", "xterm" }) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (!found.isEmpty())
            return { found, QStringLiteral("-e") };
    }
    return {};
}

} // namespace

XdgAppLauncher::XdgAppLauncher(std::shared_ptr<LaunchRecord> launches, DefaultApplications handlers)
    : m_launches(std::move(launches))
    , m_handlers(std::move(handlers))
{
}

bool XdgAppLauncher::mayOpen(const QList<QUrl>& urls) const
{
    for (const QUrl& url : urls) {
        // One refused address refuses the whole list, so nothing is launched with part of it.
        if (!UrlSchemes::mayOpen(url, m_handlers)) {
            qCWarning(lcLaunch, "No application opens %s addresses", qPrintable(url.scheme()));
            return false;
        }
    }
    return true;
}

bool XdgAppLauncher::launch(const QString& desktopFile, const QList<QUrl>& documents)
{
    if (!mayOpen(documents))
        return false;
    const auto entry = DesktopEntry::fromFile(desktopFile);
    if (!entry) {
        qCWarning(lcLaunch, "Cannot read the desktop entry %s", qPrintable(desktopFile));
        return false;
    }
    // When the message cannot be sent the entry's Exec is run instead; send only reports that the
    // call was queued.
    if (entry->dbusActivatable() && activateOverDBus(*entry, documents))
        return true;
    return run(*entry, entry->exec(), documents);
}

bool XdgAppLauncher::launchNewWindowAction(const QString& desktopFile)
{
    const auto entry = DesktopEntry::fromFile(desktopFile);
    if (!entry)
        return false;
    // Only the first action that reads as "new window" and has an Exec runs.
    for (const DesktopEntry::Action& action : entry->actions())
        if (isNewWindowAction(action.id, action.name) && !action.exec.isEmpty())
            return run(*entry, action.exec, {});
    return false;
}

bool XdgAppLauncher::isNewWindowAction(const QString& id, const QString& name)
{
    const auto says = [](QString text) {
        // "New Window", "new-window" and "new_window" all normalise to contain "newwindow".
        text = text.toLower().remove(u'-').remove(u'_').remove(u' ');
        return text.contains(QLatin1String("newwindow"));
    };
    return says(id) || says(name);
}

bool XdgAppLauncher::reveal(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString fileManager = QStringLiteral("org.freedesktop.FileManager1");
    if (bus.isConnected() && bus.interface()->isServiceRegistered(fileManager).value()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            fileManager, QStringLiteral("/org/freedesktop/FileManager1"), fileManager, QStringLiteral("ShowItems"));
        // ShowItems takes a list of URIs and a startup id, left empty here.
        call << QStringList { QUrl::fromLocalFile(path).toString() } << QString();
        return bus.send(call);
    }
    // Without the service, the containing folder is opened instead, so the item itself is not
    // selected.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool XdgAppLauncher::open(const QUrl& url)
{
    return mayOpen({ url }) && QDesktopServices::openUrl(url);
}

bool XdgAppLauncher::run(const DesktopEntry& entry, const QString& exec, const QList<QUrl>& documents)
{
    const auto parsed = DesktopExec::parse(exec);
    if (!parsed) {
        qCWarning(lcLaunch, "The Exec line of %s cannot be run", qPrintable(entry.path()));
        return false;
    }
    const QStringList prefix = entry.terminal() ? terminalCommand() : QStringList();
    const QString workingDirectory = entry.workingDirectory().isEmpty() ? QDir::homePath() : entry.workingDirectory();
    bool started = false;
    // Each expanded argument list becomes its own process, with the terminal prefix in front.
    for (QStringList argv : parsed->expand(documents, DesktopExec::contextOf(entry))) {
        argv = prefix + argv;
        QProcess process;
        process.setProgram(argv.takeFirst());
        process.setArguments(argv);
        process.setWorkingDirectory(workingDirectory);
        if (m_launches) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Each process gets a fresh id from startLaunch, keyed by the entry's path.
            environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), m_launches->startLaunch(entry.path()));
            process.setProcessEnvironment(environment);
        }
        // Captured before the start so the warning can name the program.
        const QString program = process.program();
        if (process.startDetached())
            started = true;
        else
            qCWarning(lcLaunch, "Could not start %s", qPrintable(program));
    }
    // True when at least one process started; other failures are only logged.
    return started;
}

bool XdgAppLauncher::activateOverDBus(const DesktopEntry& entry, const QList<QUrl>& documents)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The desktop file's name up to its last dot: "org.gnome.gedit.desktop" gives
    // "org.gnome.gedit".
    const QString applicationId = QFileInfo(entry.path()).completeBaseName();
    const QString interface = QStringLiteral("org.freedesktop.Application");
    QDBusMessage call;
    // No documents means Activate; otherwise Open with the documents as URI strings.
    if (documents.isEmpty()) {
        call = QDBusMessage::createMethodCall(
            applicationId, objectPathOf(applicationId), interface, QStringLiteral("Activate"));
        call << platformData();
    } else {
        call = QDBusMessage::createMethodCall(
            applicationId, objectPathOf(applicationId), interface, QStringLiteral("Open"));
        QStringList uris;
        for (const QUrl& url : documents)
            uris.append(url.toString());
        call << uris << platformData();
    }
    return bus.send(call);
}
