/*
 * Turns a bundle id into calls on the launcher, the window activator and the pinned preferences.
 * Each action reads the current state when it is called: running applications from the
 * running-apps service, the desktop file from discovery and the pinned order from preferences. Pin
 * edits read the whole pinned list, change it and write it back with one setPinnedBundleIDs call.
 * pinDesktopEntry pins only when discovery's lookUp answers, later.
 */
#include "AppActionsService.h"

#include "core/models/ShortcutTarget.h"
#include "core/ports/AppLauncher.h"
#include "core/ports/WindowActivating.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/RunningAppsService.h"

#include <algorithm>

AppActionsService::AppActionsService(const Services& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
}

bool AppActionsService::isRunning(const QString& bundleID) const
{
    const QList<RunningApp> running = m_services.runningApps.runningApps();
    return std::any_of(running.begin(), running.end(), [&](const RunningApp& app) { return app.bundleID == bundleID; });
}

// Entries the Start menu hides count too: a pinned one must still launch.
std::optional<QString> AppActionsService::desktopFile(const QString& bundleID) const
{
    const std::optional<InstalledApp> app = m_services.discovery.app(bundleID);
    // An entry with an empty url counts as not installed, so launch, reveal and openDocument treat
    // it like a missing application.
    return app && !app->url.isEmpty() ? std::optional(app->url) : std::nullopt;
}

void AppActionsService::open(const QString& bundleID)
{
    const QList<RunningApp> running = m_services.runningApps.runningApps();
    const auto app = std::find_if(
        running.begin(), running.end(), [&](const RunningApp& candidate) { return candidate.bundleID == bundleID; });
    // A running application that is active but has no window on screen is brought forward rather
    // than minimized, so a second click on it shows it instead of doing nothing.
    if (app == running.end())
        launch(bundleID);
    else if (app->isActive && m_services.windowActivator.hasOnScreenWindow(bundleID))
        m_services.windowActivator.minimize(bundleID);
    else
        m_services.windowActivator.activate(bundleID);
}

// Typing Ctrl+N into whatever has the focus could land in the wrong window (a terminal takes it as
// text), so without an action of its own the entry is started again, as launchers do.
void AppActionsService::openNewWindow(const QString& bundleID)
{
    const auto file = desktopFile(bundleID);
    // The new-window action is only tried for a running application; when the launcher answers
    // false, the desktop file is started again below, just as it is for one that is not running.
    if (file && isRunning(bundleID) && m_services.launcher.launchNewWindowAction(*file))
        return;
    if (file)
        m_services.launcher.launch(*file);
    else if (isRunning(bundleID))
        m_services.windowActivator.activate(bundleID);
}

void AppActionsService::launch(const QString& bundleID)
{
    if (const auto file = desktopFile(bundleID))
        m_services.launcher.launch(*file);
}

void AppActionsService::activateOrLaunch(const QString& bundleID)
{
    if (isRunning(bundleID))
        m_services.windowActivator.activate(bundleID);
    else
        launch(bundleID);
}

void AppActionsService::activateOrLaunchPinned(int index)
{
    const QStringList pinned = m_services.preferences.pinnedBundleIDs();
    // Out-of-range indexes do nothing: with three pinned entries, -1 and 3 are both ignored.
    if (index >= 0 && index < pinned.size())
        activateOrLaunch(pinned.at(index));
}

void AppActionsService::quit(const QString& bundleID)
{
    if (isRunning(bundleID))
        m_services.windowActivator.close(bundleID);
}

void AppActionsService::showInFileManager(const QString& bundleID)
{
    if (const auto file = desktopFile(bundleID))
        m_services.launcher.reveal(*file);
}

void AppActionsService::openDocument(const QUrl& url, const QString& bundleID)
{
    if (const auto file = desktopFile(bundleID))
        m_services.launcher.launch(*file, { url });
    else
        m_services.launcher.open(url);
}

void AppActionsService::openShortcut(const PinnedShortcut& shortcut, const QString& bundleID)
{
    if (const auto url = ShortcutTarget::url(shortcut.target))
        openDocument(*url, bundleID);
}

QList<PinnedShortcut> AppActionsService::pinnedShortcuts(const QString& bundleID) const
{
    return m_services.preferences.pinnedShortcuts().value(bundleID);
}

void AppActionsService::pin(const QString& bundleID)
{
    QStringList pinned = m_services.preferences.pinnedBundleIDs();
    // Empty ids and ids already pinned are refused, so the list never gains a duplicate.
    if (bundleID.isEmpty() || pinned.contains(bundleID))
        return;
    pinned.append(bundleID);
    m_services.preferences.setPinnedBundleIDs(pinned);
}

// The id comes from discovery, which reads the file: a name alone could pin what it is not.
void AppActionsService::pinDesktopEntry(const QString& path)
{
    // The callback is tied to this service as its context, so nothing is pinned once the service
    // is gone.
    m_services.discovery.lookUp(path, this, [this](const std::optional<InstalledApp>& app) {
        if (app)
            pin(app->bundleID);
    });
}

void AppActionsService::unpin(const QString& bundleID)
{
    QStringList pinned = m_services.preferences.pinnedBundleIDs();
    pinned.removeAll(bundleID);
    m_services.preferences.setPinnedBundleIDs(pinned);
}

void AppActionsService::reorderPinned(const QString& bundleID, const QString& before)
{
    QStringList pinned = m_services.preferences.pinnedBundleIDs();
    if (bundleID == before || !pinned.contains(bundleID) || !pinned.contains(before))
        return;
    pinned.removeAll(bundleID);
    // The position of `before` is looked up after the removal, because removing shifts it: moving
    // a before c in [a, b, c] leaves [b, c], c is at 1, giving [b, a, c].
    pinned.insert(pinned.indexOf(before), bundleID);
    m_services.preferences.setPinnedBundleIDs(pinned);
}
