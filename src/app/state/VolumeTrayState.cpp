/*
 * Turns the volume tray item and its service into JSON: the symbol, availability, level, mute, the
 * devices and the current device. While the flyout is open, it also adds where the flyout's
 * controls sit on the screen. The controls are found by object name, so a renamed child widget
 * drops out of the output without any error.
 */
#include "VolumeTrayState.h"

#include "StateRects.h"
#include "core/features/tray/volume/VolumeService.h"
#include "ui/views/tray/LevelSlider.h"
#include "ui/views/tray/VolumeView.h"

#include <QComboBox>
#include <QJsonArray>

namespace {

// Each of the three controls is reported only when a child of that name exists and is visible. The
// slider's value and enabled flag are read whenever a LevelSlider named "level" exists, whether or
// not it is visible.
QJsonObject flyoutState(const QWidget& content)
{
    QJsonObject flyout;
    for (const char* name : { "mute", "level", "output" }) {
        const QWidget* control = content.findChild<QWidget*>(QString::fromLatin1(name));
        if (control && control->isVisible())
            flyout.insert(QString::fromLatin1(name), globalRectState(*control));
    }
    if (const auto* level = content.findChild<LevelSlider*>(QStringLiteral("level"))) {
        flyout.insert(QStringLiteral("levelValue"), level->level());
        flyout.insert(QStringLiteral("levelEnabled"), level->isEnabled());
    }
    return flyout;
}

} // namespace

QJsonObject volumeTrayState(const VolumeService& service, const VolumeView& item)
{
    QJsonArray devices;
    for (const AudioDevice& device : service.devices())
        devices.append(
            QJsonObject { { QStringLiteral("id"), qint64(device.id) }, { QStringLiteral("name"), device.name } });
    QJsonObject state {
        { QStringLiteral("symbol"), item.symbol() },
        { QStringLiteral("available"), service.isAvailable() },
        // No level is shown while none can be read, rather than a stale one.
        { QStringLiteral("value"), service.hasVolumeControl() ? QJsonValue(service.volume()) : QJsonValue() },
        { QStringLiteral("muted"), service.isMuted() },
        { QStringLiteral("devices"), devices },
        { QStringLiteral("current"),
            service.currentDeviceID() == AudioDevice::none ? QJsonValue()
                                                           : QJsonValue(qint64(service.currentDeviceID())) },
    };
    // No flyout key at all unless content exists and the flyout is shown.
    if (const QWidget* content = item.flyoutContent(); content && item.isFlyoutShown())
        state.insert(QStringLiteral("flyout"), flyoutState(*content));
    return state;
}
