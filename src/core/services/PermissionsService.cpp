/*
 * Caches the two permission answers of the source and re-asks on a timer while polling, emitting a
 * change signal only when an answer flips.
 */
#include "PermissionsService.h"

#include "core/ports/PrivacyPermissions.h"

PermissionsService::PermissionsService(std::shared_ptr<const PrivacyPermissions> source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_accessibilityTrusted(m_source->accessibilityTrusted())
    , m_screenRecordingGranted(m_source->screenRecordingGranted())
{
    // Set up but not started; only startPolling starts it.
    m_pollTimer.setInterval(pollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &PermissionsService::refresh);
}

void PermissionsService::refresh()
{
    if (const bool trusted = m_source->accessibilityTrusted(); trusted != m_accessibilityTrusted) {
        m_accessibilityTrusted = trusted;
        emit accessibilityTrustedChanged(trusted);
    }
    if (const bool granted = m_source->screenRecordingGranted(); granted != m_screenRecordingGranted) {
        m_screenRecordingGranted = granted;
        emit screenRecordingGrantedChanged(granted);
    }
}

void PermissionsService::startPolling()
{
    // A source whose answers cannot change never starts the timer.
    if (m_source->canChange())
        m_pollTimer.start();
}

void PermissionsService::stopPolling()
{
    m_pollTimer.stop();
}
