#pragma once

#include "ui/windows/BarServices.h"

#include <memory>

class BatteryService;
class ClockService;
class InputSourceService;
class PreferencesStore;
class StatusItemsService;
class VolumeService;
class WiFiService;
struct PlatformServices;

class QObject;

// The services behind the tray's items. Built with the others, started once the first bar is on
// screen so they never hold it up, stopped at quit. In between, each item's service runs only
// while the item is switched on: a hidden item costs nothing, and without the volume item the
// sound library is not even loaded.
struct TrayServices {
    std::shared_ptr<ClockService> clock;
    std::shared_ptr<BatteryService> battery;
    std::shared_ptr<InputSourceService> inputSource;
    std::shared_ptr<VolumeService> volume;
    std::shared_ptr<WiFiService> wifi;
    std::shared_ptr<StatusItemsService> statusItems;

    static TrayServices create(const PlatformServices& platform, PreferencesStore& preferences);
    // Follows the items' settings for as long as `context` lives.
    void start(PreferencesStore& preferences, const QObject* context);
    void stop();

    BarServices::Tray forBars() const;
};
