#pragma once

#include <QJsonObject>

class WiFiService;
class WiFiView;

// The Wi-Fi item: its symbol, the network joined, and its open flyout's rows and forms.
QJsonObject wifiTrayState(const WiFiService& service, const WiFiView& item);
