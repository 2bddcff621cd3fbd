#include "DockToggleService.h"

#include "core/LogCategories.h"
#include "core/ports/UserDefaults.h"

DockToggleService::DockToggleService(UserDefaults& defaults, DockCommands commands, Runner run, QString desktopName)
    : m_defaults(defaults)
    , m_commands(std::move(commands))
    , m_run(std::move(run))
    , m_desktopName(std::move(desktopName))
{
}

bool DockToggleService::isDockHidden() const
{
    return m_defaults.value(QLatin1String(hiddenKey)).toBool();
}

// The flag is written whatever the commands' outcome, as soon as they are queued: a flag that
// says hidden while the panel shows costs a needless restore, never a panel that cannot be restored.
void DockToggleService::hideDock()
{
    runInOrder(m_commands.hideCommands);
    m_defaults.setValue(QLatin1String(hiddenKey), true);
}

void DockToggleService::restoreDock()
{
    runInOrder(m_commands.restoreCommands);
    m_defaults.setValue(QLatin1String(hiddenKey), false);
    m_defaults.remove(QLatin1String(orientationKey));
}

void DockToggleService::syncDock(const QString& orientation)
{
    if (m_defaults.value(QLatin1String(orientationKey)).toString() == orientation)
        return;
    runInOrder(m_commands.syncCommands(orientation));
    m_defaults.setValue(QLatin1String(orientationKey), orientation);
}

bool DockToggleService::waitForCommands(std::chrono::milliseconds timeout) const
{
    return m_queue.waitForIdle(timeout);
}

void DockToggleService::runInOrder(const QList<ShellCommand>& commands)
{
    if (commands.isEmpty())
        return;
    m_queue.start([run = m_run, commands] {
        for (const ShellCommand& command : commands)
            if (!run(command))
                qCCritical(lcDock, "Dock command failed: %s", qUtf8Printable(command.commandLine()));
    });
}
