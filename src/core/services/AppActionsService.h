#pragma once

#include "core/models/PinnedShortcut.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class AppDiscoveryService;
class AppLauncher;
class PreferencesStore;
class RunningAppsService;
class WindowActivating;

// What a click, a menu item, the Start menu or a hotkey does to an application, the same for every
// caller. An application is named by its bundle id; what runs now and what is installed now decide,
// never a caller's older copy.
class AppActionsService : public QObject {
    Q_OBJECT
public:
    // Everything outlives the service.
    struct Services {
        AppDiscoveryService& discovery;
        RunningAppsService& runningApps;
        PreferencesStore& preferences;
        WindowActivating& windowActivator;
        AppLauncher& launcher;
    };

    explicit AppActionsService(const Services& services, QObject* parent = nullptr);

    // A click: minimizes the active application when a window of it is on screen, otherwise brings
    // it forward; launches one that is not running.
    void open(const QString& bundleID);
    // The entry's own new-window action where it has one, else the entry started again; an
    // application that cannot be started again is brought forward.
    void openNewWindow(const QString& bundleID);
    void launch(const QString& bundleID);
    // What the Start menu does: brings a running application forward, starts one that is not running.
    void activateOrLaunch(const QString& bundleID);
    // The same for the pinned application at `index` of the bar's order; nothing past the end.
    void activateOrLaunchPinned(int index);
    void quit(const QString& bundleID);
    void showInFileManager(const QString& bundleID);
    // A document or address opened with the application, or with the default one when it has no
    // desktop entry.
    void openDocument(const QUrl& url, const QString& bundleID);
    void openShortcut(const PinnedShortcut& shortcut, const QString& bundleID);
    QList<PinnedShortcut> pinnedShortcuts(const QString& bundleID) const;

    void pin(const QString& bundleID);
    // Pins, a moment later, the application of a desktop entry file dropped from a file manager;
    // nothing when the file is no installed application's entry.
    void pinDesktopEntry(const QString& path);
    void unpin(const QString& bundleID);
    // Moves every occurrence of `bundleID` before the first of `before`.
    void reorderPinned(const QString& bundleID, const QString& before);

    // The desktop file that starts the application; none for one that is not installed.
    std::optional<QString> desktopFile(const QString& bundleID) const;
    bool isRunning(const QString& bundleID) const;

signals:
    void shortcutsEditorRequested(const QString& bundleID, const QString& appName);

private:
    Services m_services;
};
