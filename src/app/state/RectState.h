#pragma once

#include <QJsonObject>
#include <QRect>

// A rectangle of the screen as the state reports it.
inline QJsonObject rectState(const QRect& rect)
{
    return { { QStringLiteral("x"), rect.x() }, { QStringLiteral("y"), rect.y() },
        { QStringLiteral("width"), rect.width() }, { QStringLiteral("height"), rect.height() } };
}
