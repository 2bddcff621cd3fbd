#include "WiFiSsid.h"

#include <algorithm>

namespace {

// Line breaks, and the direction overrides that would let a name show text in another order.
bool breaksTheLine(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E)
        || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

namespace WiFiSsid {

bool isHidden(const QByteArray& ssid)
{
    return std::all_of(ssid.begin(), ssid.end(), [](char byte) { return byte == '\0'; });
}

QString displayText(const QByteArray& ssid)
{
    QString text = QString::fromUtf8(ssid);
    for (QChar& c : text)
        if (breaksTheLine(c))
            c = QChar::ReplacementCharacter;
    return text;
}

} // namespace WiFiSsid
