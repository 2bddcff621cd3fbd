/*
 * Stands in where there is no Wi-Fi device: it does nothing, except that a scan is reported
 * finished at once and each join fails at once with a reason.
 */
#pragma once

#include "core/ports/WiFiInterface.h"

// No Wi-Fi interface: there is no Wi-Fi item.
class NullWiFiInterface : public WiFiInterface {
    Q_OBJECT
public:
    using WiFiInterface::WiFiInterface;

    void start() override { }
    void stop() override { }
    void requestScan() override { emit scanFinished(); }
    void join(const WiFiJoinRequest& request) override
    {
        emit joinFinished(
            request.ssid, { WiFiJoinResult::Outcome::Failed, QStringLiteral("There is no Wi-Fi device.") });
    }
    void disconnectNetwork() override { }
};
