/*
 * Exposes the running bar on the session bus. Each slot passes the call on to the delegate or to
 * one of its services. The delegate is held through a QPointer, so once it is gone, calls return
 * an empty string, "[]" or false, or do nothing. SetPreference over the bus delays its reply until
 * the settings file has been written.
 */
#include "ControlInterface.h"

#include "AppDelegate.h"
#include "core/features/showdesktop/ShowDesktopService.h"
#include "core/features/updates/UpdaterService.h"
#include "core/features/windows/WindowsService.h"
#include "core/ports/UserDefaults.h"
#include "core/services/PreferencesStore.h"
#include "state/PelluxState.h"
#include "state/WindowsState.h"
#include "ui/windows/StartMenuController.h"

#include <QJsonDocument>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

ControlInterface::ControlInterface(AppDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
{
}

QString ControlInterface::State() const
{
    // The QPointer is null once the delegate is destroyed.
    if (!m_delegate)
        return {};
    return QString::fromUtf8(pelluxState(m_delegate->dependencies(), m_delegate->windowControllers()));
}

bool ControlInterface::SetPreference(const QString& key, const QDBusVariant& value)
{
    // assignStored refuses an unknown key or a value of the wrong kind.
    if (!m_delegate || !m_delegate->dependencies().preferences->assignStored(key, value.variant()))
        return false;
    // Direct C++ callers are not on the bus and get true at once.
    if (calledFromDBus()) {
        // With a delayed reply, the returned true is not sent. The reply is built now from the
        // incoming message and sent when the pending writes finish, with this object as context.
        setDelayedReply(true);
        m_delegate->dependencies().userDefaults->afterWrites(
            this, [reply = message().createReply(true), bus = connection()] { bus.send(reply); });
    }
    return true;
}

QString ControlInterface::Windows(int pid) const
{
    // An empty JSON array, the same shape as an application with no windows.
    if (!m_delegate)
        return QStringLiteral("[]");
    const QList<WindowInfo> windows = m_delegate->dependencies().windowsService->windowsOfPid(pid);
    return QString::fromUtf8(QJsonDocument(windowsState(windows)).toJson(QJsonDocument::Compact));
}

void ControlInterface::ShowDesktop()
{
    if (m_delegate)
        m_delegate->dependencies().showDesktop->toggle();
}

void ControlInterface::ToggleStartMenu()
{
    if (m_delegate)
        m_delegate->dependencies().startMenu->toggleOnMainScreen();
}

void ControlInterface::Settings()
{
    if (m_delegate)
        m_delegate->showSettings();
}

void ControlInterface::CheckForUpdates()
{
    if (m_delegate)
        m_delegate->dependencies().updater->updater().checkForUpdates();
}

// Quit after the reply has gone out, so the caller is not left waiting.
void ControlInterface::Quit()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void ControlInterface::Restart()
{
    // Without a delegate there is nothing to relaunch, so this only quits.
    if (m_delegate)
        m_delegate->restart();
    else
        Quit();
}
