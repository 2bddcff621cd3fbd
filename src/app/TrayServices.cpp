/*
 * Builds the tray's services from the platform ports and the preferences, and ties each one's
 * running to its preference switch. create() only constructs; start() makes the clock, battery,
 * input source, volume and Wi-Fi services follow their switches and starts the status items
 * outright; stop() stops all six in the reverse of that order. forBars() hands out raw pointers
 * that stay owned by the shared pointers here.
 */
#include "TrayServices.h"

#include "core/features/tray/battery/BatteryService.h"
#include "core/features/tray/clock/ClockService.h"
#include "core/features/tray/inputsource/InputSourceService.h"
#include "core/features/tray/statusitems/StatusItemsService.h"
#include "core/features/tray/volume/VolumeService.h"
#include "core/features/tray/wifi/WiFiService.h"
#include "core/services/PreferencesStore.h"
#include "platform/PlatformServices.h"

namespace {

// The clock the tray shows; the bars have no setting that changes it.
constexpr ClockFormat trayClockFormat { .use24Hour = true, .showSeconds = false, .showDate = false };

} // namespace

TrayServices TrayServices::create(const PlatformServices& platform, PreferencesStore& preferences)
{
    TrayServices tray;
    QList<ClockEvents*> clockEvents;
    // Only the pointers are collected; the event sources stay owned by the platform services.
    for (const auto& events : platform.clockEvents)
        clockEvents.append(events.get());
    tray.clock = std::make_shared<ClockService>(
        trayClockFormat, [] { return QDateTime::currentDateTime(); }, clockEvents, platform.datePatterns.get());
    tray.battery = std::make_shared<BatteryService>(*platform.powerSource);
    tray.inputSource = std::make_shared<InputSourceService>(*platform.keyboardLayouts);
    tray.volume = std::make_shared<VolumeService>(*platform.audioSystem);
    tray.wifi = std::make_shared<WiFiService>(*platform.wifiInterface);
    tray.statusItems = std::make_shared<StatusItemsService>(*platform.statusItemHost, preferences);
    return tray;
}

namespace {

template <typename Service>
void runWhileSwitchedOn(const std::shared_ptr<Service>& service, PreferencesStore& preferences, const QObject* context,
    bool (PreferencesStore::*switchedOn)() const, void (PreferencesStore::*changed)(bool))
{
    // The service is held by shared pointer, so it lives as long as this callback; the preferences
    // are held by reference and must outlive it.
    const auto follow = [service, &preferences, switchedOn] {
        if ((preferences.*switchedOn)())
            service->start();
        else
            service->stop();
    };
    // Runs follow after each stored change of this setting, tied to context.
    preferences.afterStored(changed, context, follow);
    // Applies the setting as it stands now; the registration above only covers later changes.
    follow();
}

} // namespace

void TrayServices::start(PreferencesStore& preferences, const QObject* context)
{
    using P = PreferencesStore;
    runWhileSwitchedOn(clock, preferences, context, &P::trayClockEnabled, &P::trayClockEnabledChanged);
    runWhileSwitchedOn(battery, preferences, context, &P::trayBatteryEnabled, &P::trayBatteryEnabledChanged);
    runWhileSwitchedOn(
        inputSource, preferences, context, &P::trayInputSourceEnabled, &P::trayInputSourceEnabledChanged);
    runWhileSwitchedOn(volume, preferences, context, &P::trayVolumeEnabled, &P::trayVolumeEnabledChanged);
    runWhileSwitchedOn(wifi, preferences, context, &P::trayWifiEnabled, &P::trayWifiEnabledChanged);
    // The status items have no switch here and always run once the tray starts.
    statusItems->start();
}

void TrayServices::stop()
{
    statusItems->stop();
    wifi->stop();
    volume->stop();
    inputSource->stop();
    battery->stop();
    clock->stop();
}

BarServices::Tray TrayServices::forBars() const
{
    return { .clock = clock.get(),
        .battery = battery.get(),
        .inputSource = inputSource.get(),
        .volume = volume.get(),
        .wifi = wifi.get(),
        .statusItems = statusItems.get() };
}
