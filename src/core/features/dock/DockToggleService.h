#pragma once

#include "DockCommands.h"
#include "DockToggleServiceProtocol.h"
#include "core/services/WorkerPool.h"

#include <chrono>
#include <functional>

class UserDefaults;

// Hides and restores the desktop's own panel by running the desktop's command lists, and records
// in the user's defaults that it did. The commands run one after another on a queue of their own
// ("app.pellux.docksync"), never on the caller's thread, so a slow one cannot freeze the bar; the
// state keys are written at once, on the caller's (the main) thread.
class DockToggleService final : public DockToggleServiceProtocol {
public:
    static constexpr char hiddenKey[] = "pellux.dockHidden";
    static constexpr char orientationKey[] = "pellux.dockOrientation";

    // Runs one command to its end; false when it could not be run at all. Called on the queue.
    using Runner = std::function<bool(const ShellCommand&)>;

    DockToggleService(UserDefaults& defaults, DockCommands commands, Runner run, QString desktopName);

    bool isDockHidden() const override;
    void hideDock() override;
    void restoreDock() override;
    void syncDock(const QString& orientation) override;
    bool canHideDock() const override { return !m_commands.isEmpty(); }
    QString desktopName() const override { return m_desktopName; }

    // Lets the queued commands finish (at quit, so a restore asked for just before is not lost);
    // false when `timeout` passed first.
    bool waitForCommands(std::chrono::milliseconds timeout) const;

private:
    void runInOrder(const QList<ShellCommand>& commands);

    UserDefaults& m_defaults;
    DockCommands m_commands;
    Runner m_run;
    QString m_desktopName;
    WorkerPool m_queue { 1 };
};
