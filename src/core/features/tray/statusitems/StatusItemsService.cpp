/*
 * Runs the status item host only while the service is started and the preference is on. `follow`
 * starts or stops the host on a change and publishes once; `publish` rebuilds the non-passive
 * items from the host and emits `shownItemsChanged` only when the list differs. The preference is
 * read by `start` and followed on each change after that.
 */
#include "StatusItemsService.h"

#include "core/ports/StatusItemHost.h"
#include "core/services/PreferencesStore.h"

StatusItemsService::StatusItemsService(StatusItemHost& host, PreferencesStore& preferences, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_preferences(preferences)
{
    connect(&m_host, &StatusItemHost::itemsChanged, this, &StatusItemsService::publish);
    // Changes before `start` are ignored, since `start` reads the value itself.
    m_preferences.afterStored(&PreferencesStore::trayStatusItemsEnabledChanged, this, [this] {
        if (m_started)
            follow(m_preferences.trayStatusItemsEnabled());
    });
}

StatusItemsService::~StatusItemsService()
{
    stop();
}

void StatusItemsService::start()
{
    m_started = true;
    follow(m_preferences.trayStatusItemsEnabled());
}

void StatusItemsService::stop()
{
    // Stops the host and empties the list before clearing the flag; a second call, as from the
    // destructor, finds nothing to change.
    follow(false);
    m_started = false;
}

QList<StatusItem> StatusItemsService::shownItems() const
{
    return m_shown;
}

void StatusItemsService::follow(bool enabled)
{
    // Repeating the same value does nothing, so a second `start` does not restart the host.
    if (enabled == m_hosting)
        return;
    m_hosting = enabled;
    if (enabled)
        m_host.start();
    else
        m_host.stop();
    publish();
}

void StatusItemsService::publish()
{
    QList<StatusItem> shown;
    // Not hosting gives an empty list, so turning the setting off clears the shown items.
    if (m_hosting)
        for (const StatusItem& item : m_host.items())
            if (item.status != StatusItemStatus::Passive)
                shown.append(item);
    if (shown == m_shown)
        return;
    m_shown = std::move(shown);
    emit shownItemsChanged();
}
