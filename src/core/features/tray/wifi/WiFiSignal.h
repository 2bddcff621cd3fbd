#pragma once

// The network service reports a strength of 0 … 100; the tray speaks of received power in dBm
// and a signal fraction. They are tied so that (rssi + 90) / 60 = strength / 100.
namespace WiFiSignal {

int rssiFromStrength(int strength);
// (rssi + 90) / 60, clamped to 0 … 1: −90 dBm and below is nothing, −30 dBm and above is full.
double fromRssi(int rssi);

} // namespace WiFiSignal
