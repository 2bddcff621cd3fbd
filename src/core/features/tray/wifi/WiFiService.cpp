/*
 * Turns the Wi-Fi interface's state reports into published properties for the tray and keeps the
 * network list built from each access-point listing. Every state report goes through apply, which
 * compares field by field and emits only what changed. Scanning is set when a scan is requested
 * and cleared when the interface reports it finished or the service stops. Interface notifications
 * are connected only between start and stop, and stop applies an empty state so everything reads
 * as absent.
 */
#include "WiFiService.h"

#include "WiFiNetworkList.h"
#include "WiFiSignal.h"
#include "WiFiSsid.h"
#include "core/ports/WiFiInterface.h"

#include <cmath>

namespace {

// Joined, with a name, but no strength reported: a middling signal rather than none.
constexpr double unknownStrengthSignal = 0.66;
// Smallest published move of the signal fraction: 0.50 to 0.51 stays silent, 0.50 to 0.53 emits.
constexpr double signalStep = 0.02;

double signalOf(const WiFiInterfaceState& state)
{
    if (!state.connected)
        return 0.0;
    // Joined but with neither strength nor name: nothing to show.
    if (!state.strength)
        return state.ssid.isEmpty() ? 0.0 : unknownStrengthSignal;
    // Going through dBm rounds to whole dBm: strength 57 gives round(34.2) = 34, so −56 dBm and a
    // signal of 34 / 60 ≈ 0.567.
    return WiFiSignal::fromRssi(WiFiSignal::rssiFromStrength(*state.strength));
}

} // namespace

WiFiService::WiFiService(WiFiInterface& wifi, QObject* parent)
    : QObject(parent)
    , m_wifi(wifi)
{
}

void WiFiService::start()
{
    if (m_started)
        return;
    m_started = true;
    connect(&m_wifi, &WiFiInterface::stateChanged, this, &WiFiService::apply);
    connect(&m_wifi, &WiFiInterface::accessPointsListed, this,
        [this](const QList<WiFiAccessPoint>& accessPoints, const QSet<QByteArray>& saved) {
            const QList<WiFiNetwork> networks = WiFiNetworkList::build(accessPoints, saved);
            // Lists equal by value emit nothing.
            if (networks != m_networks) {
                m_networks = networks;
                emit networksChanged(m_networks);
            }
        });
    connect(&m_wifi, &WiFiInterface::scanFinished, this, [this] { setScanning(false); });
    connect(&m_wifi, &WiFiInterface::joinFinished, this, &WiFiService::joinFinished);
    m_wifi.start();
}

void WiFiService::stop()
{
    if (!m_started)
        return;
    m_started = false;
    QObject::disconnect(&m_wifi, nullptr, this, nullptr);
    m_wifi.stop();
    setScanning(false);
    // An empty state turns every flag off, the signal to zero and the name to none, and clears the
    // network list if the service was available.
    apply({});
}

WiFiService::ListState WiFiService::listState() const
{
    if (!m_networks.isEmpty())
        return ListState::Networks;
    return m_scanning ? ListState::Scanning : ListState::Empty;
}

void WiFiService::scan()
{
    // No scan without a managed device and no second request while one runs; the flag is set
    // before the request so that a scanFinished arriving during it clears it.
    if (!m_available || m_scanning)
        return;
    setScanning(true);
    m_wifi.requestScan();
}

void WiFiService::join(const WiFiNetwork& network, const std::optional<QString>& password)
{
    m_wifi.join({ network.ssidBytes, network.accessPoint, network.isSecure, password });
}

void WiFiService::disconnectNetwork()
{
    m_wifi.disconnectNetwork();
}

void WiFiService::apply(const WiFiInterfaceState& state)
{
    if (state.present != m_available) {
        m_available = state.present;
        // The list is emptied before availableChanged, so listeners never see an unavailable
        // service that still has networks.
        if (!m_available && !m_networks.isEmpty()) {
            m_networks.clear();
            emit networksChanged(m_networks);
        }
        emit availableChanged(m_available);
    }
    if (state.poweredOn != m_poweredOn) {
        m_poweredOn = state.poweredOn;
        emit poweredOnChanged(m_poweredOn);
    }
    if (state.connected != m_connected) {
        m_connected = state.connected;
        emit connectedChanged(m_connected);
    }
    const double signal = signalOf(state);
    // Falling to nothing always shows, however small the step.
    if (std::abs(signal - m_signal) > signalStep || (signal == 0.0 && m_signal != 0.0)) {
        m_signal = signal;
        emit signalChanged(m_signal);
    }
    // The name is dropped while disconnected; an empty or all-zero name becomes none.
    const QByteArray ssidBytes = state.connected ? state.ssid : QByteArray();
    const std::optional<QString> ssid
        = WiFiSsid::isHidden(ssidBytes) ? std::nullopt : std::optional(WiFiSsid::displayText(ssidBytes));
    // The bytes have no signal of their own; they are stored before ssidChanged so its handlers
    // read the matching bytes.
    m_ssidBytes = ssidBytes;
    if (ssid != m_ssid) {
        m_ssid = ssid;
        emit ssidChanged(m_ssid);
    }
}

void WiFiService::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    emit scanningChanged(m_scanning);
}
