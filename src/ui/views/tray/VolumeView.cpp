/*
 * Drives the tray's speaker button from a VolumeService: its symbol, its dimming, and a JSON
 * snapshot of the button and, while open, its flyout. Volume, mute and control-availability
 * signals run follow, and m_shown holds the symbol last painted. The flyout is a fresh
 * VolumePopover made on request, and it is found again through its named controls when state is
 * reported.
 */
#include "VolumeView.h"

#include "LevelSlider.h"
#include "VolumePopover.h"
#include "core/features/tray/volume/VolumeIcon.h"
#include "core/features/tray/volume/VolumeService.h"
#include "ui/views/common/StateRects.h"

#include <QJsonArray>

namespace {

// Each named control's global rect is reported only while it is visible, so a hidden output menu
// is simply absent; the slider's value and enabled flag are added whenever the slider exists,
// visible or not.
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

VolumeView::VolumeView(VolumeService& service, PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent)
    : TrayItemButton(preferences, std::move(flyouts), parent)
    , m_service(service)
    , m_shown(symbol())
{
    setToolTip(QStringLiteral("Volume"));
    connect(&service, &VolumeService::volumeChanged, this, &VolumeView::follow);
    connect(&service, &VolumeService::mutedChanged, this, &VolumeView::follow);
    connect(&service, &VolumeService::hasVolumeControlChanged, this, &VolumeView::follow);
}

QString VolumeView::symbol() const
{
    // Lack of control wins over both the level and the mute state.
    if (!m_service.hasVolumeControl())
        return VolumeIcon::unavailableSymbol();
    return VolumeIcon::symbol(m_service.volume(), m_service.isMuted());
}

bool VolumeView::isDimmed() const
{
    return !m_service.hasVolumeControl();
}

std::unique_ptr<QWidget> VolumeView::makeFlyout()
{
    return std::make_unique<VolumePopover>(m_service);
}

// Only a new symbol is worth a repaint; a level moving within one is not seen on the bar.
void VolumeView::follow()
{
    const QString shown = symbol();
    if (shown == m_shown)
        return;
    m_shown = shown;
    update();
}

QJsonObject VolumeView::state() const
{
    QJsonArray devices;
    for (const AudioDevice& device : m_service.devices())
        devices.append(
            QJsonObject { { QStringLiteral("id"), qint64(device.id) }, { QStringLiteral("name"), device.name } });
    QJsonObject state {
        { QStringLiteral("symbol"), symbol() },
        { QStringLiteral("available"), m_service.isAvailable() },
        // No level is shown while none can be read, rather than a stale one.
        { QStringLiteral("value"), m_service.hasVolumeControl() ? QJsonValue(m_service.volume()) : QJsonValue() },
        { QStringLiteral("muted"), m_service.isMuted() },
        { QStringLiteral("devices"), devices },
        { QStringLiteral("current"),
            m_service.currentDeviceID() == AudioDevice::none ? QJsonValue()
                                                             : QJsonValue(qint64(m_service.currentDeviceID())) },
    };
    // The flyout part is added only while flyout content exists and is shown.
    if (const QWidget* content = flyoutContent(); content && isFlyoutShown())
        state.insert(QStringLiteral("flyout"), flyoutState(*content));
    return state;
}
