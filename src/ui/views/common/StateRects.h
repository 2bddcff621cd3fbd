#pragma once

#include <QJsonObject>
#include <QRect>

class QWidget;

QJsonObject rectState(const QRect& rect);
// A widget's rectangle on the screen.
QJsonObject globalRectState(const QWidget& widget);
