/*
 * Converts the row's stored dBm back to a 0 … 1 signal fraction.
 */
#include "WiFiNetwork.h"

#include "WiFiSignal.h"

double WiFiNetwork::signal() const
{
    return WiFiSignal::fromRssi(rssi);
}
