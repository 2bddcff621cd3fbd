/*
 * Applies the launch-at-login setting to the autostart registration at start and after each stored
 * change, logging failures.
 */
#include "LoginItemService.h"

#include "PreferencesStore.h"
#include "core/ports/Autostart.h"

#include <QLoggingCategory>

// This category logs info messages and above by default.
Q_LOGGING_CATEGORY(lcLoginItem, "app.pellux.Pellux.login-item", QtInfoMsg)

LoginItemService::LoginItemService(Autostart& autostart, PreferencesStore& preferences, QObject* parent)
    : QObject(parent)
    , m_autostart(autostart)
    , m_preferences(preferences)
{
}

void LoginItemService::start()
{
    const bool wanted = m_preferences.launchAtLogin();
    // The registration is only touched when it differs from the setting.
    if (m_autostart.isRegistered() != wanted)
        setEnabled(wanted);
    // afterStored, so launchAtLogin() already returns the new value; each call to start adds
    // another connection.
    m_preferences.afterStored(
        &PreferencesStore::launchAtLoginChanged, this, [this] { setEnabled(m_preferences.launchAtLogin()); });
}

void LoginItemService::setEnabled(bool enabled)
{
    // setRegistered returns an error text on failure and nothing on success.
    if (const std::optional<QString> failure = m_autostart.setRegistered(enabled))
        qCCritical(lcLoginItem, "Launch at login %s failed: %s", enabled ? "register" : "unregister",
            qUtf8Printable(*failure));
}
