/*
 * Serialises a rectangle to a JSON object of x, y, width and height; the widget form first maps
 * the widget's origin to screen coordinates.
 */
#include "ui/views/common/StateRects.h"

#include <QWidget>

QJsonObject rectState(const QRect& rect)
{
    return { { QStringLiteral("x"), rect.x() }, { QStringLiteral("y"), rect.y() },
        { QStringLiteral("width"), rect.width() }, { QStringLiteral("height"), rect.height() } };
}

QJsonObject globalRectState(const QWidget& widget)
{
    return rectState(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}
