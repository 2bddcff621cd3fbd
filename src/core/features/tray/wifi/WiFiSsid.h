#pragma once

#include <QByteArray>
#include <QString>

// SSIDs are up to 32 arbitrary bytes. Shown as text they are read as UTF-8; what is not UTF-8, and
// every control or direction-override character, becomes U+FFFD, so nothing sent over the air can
// break a line, reorder the text around it or hide.
namespace WiFiSsid {

// No name at all: empty, or the zero bytes some hidden networks send.
bool isHidden(const QByteArray& ssid);
QString displayText(const QByteArray& ssid);

} // namespace WiFiSsid
