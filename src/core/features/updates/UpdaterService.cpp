/*
 * Owns the updater and its delegate and republishes their state as properties. canCheckForUpdates
 * follows the updater's property through observe and configuredChanged is forwarded. Found
 * versions and indicator events from the delegate reach availableVersion and isUpdateAvailable
 * through queued calls guarded by a QPointer, so they apply from the event loop and are dropped
 * once the service is gone.
 */
#include "UpdaterService.h"

#include "UpdaterDelegate.h"
#include "core/services/Observe.h"

#include <QPointer>

UpdaterService::UpdaterService(Updater::Services services, Updater::Source source, QObject* parent)
    : QObject(parent)
    , m_delegate(std::make_unique<UpdaterDelegate>())
    , m_updater(std::make_unique<Updater>(services, std::move(source)))
{
    m_updater->setDelegate(m_delegate.get());
    observe(m_updater.get(), &Updater::canCheckForUpdates, &Updater::canCheckForUpdatesChanged, this,
        [this](bool canCheck) {
            // Emits only on a real change, whatever observe delivers.
            if (canCheck == m_canCheckForUpdates)
                return;
            m_canCheckForUpdates = canCheck;
            emit canCheckForUpdatesChanged(canCheck);
        });
    connect(m_updater.get(), &Updater::configuredChanged, this, &UpdaterService::configuredChanged);
    // The delegate may be called from within the updater's own work: the published state changes
    // from the event loop, and not at all once the service is gone.
    m_delegate->onFoundVersion = [self = QPointer(this)](const QString& version) {
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.get(),
            [self, version] {
                if (self && self->m_availableVersion != version) {
                    self->m_availableVersion = version;
                    emit self->availableVersionChanged(version);
                }
            },
            Qt::QueuedConnection);
    };
    m_delegate->onEvent = [self = QPointer(this)](UpdateIndicator::Event event) {
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.get(),
            [self, event] {
                if (self)
                    self->apply(event);
            },
            Qt::QueuedConnection);
    };
}

UpdaterService::~UpdaterService()
{
    // Unset before the members go, so nothing the updater does while being destroyed reaches the
    // delegate.
    m_updater->setDelegate(nullptr);
}

void UpdaterService::apply(UpdateIndicator::Event event)
{
    using UpdateIndicator::Event;
    // dismissed keeps the current value: an update closed in the window still waits, so
    // foundUpdate then dismissed leaves true, while skipped or installing clears it.
    bool available = m_isUpdateAvailable;
    switch (event) {
    case Event::foundUpdate:
        available = true;
        break;
    case Event::noUpdate:
    case Event::skipped:
    case Event::installing:
        available = false;
        break;
    case Event::dismissed:
        break;
    }
    if (available == m_isUpdateAvailable)
        return;
    m_isUpdateAvailable = available;
    emit isUpdateAvailableChanged(available);
}
