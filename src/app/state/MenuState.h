#pragma once

#include <QJsonValue>

// The popup menu open now, if any: its rectangle, and its entries with their rectangles on the screen and
// which one is highlighted, so that a script picks an entry by its text rather than by where it may be drawn.
QJsonValue openMenuState();
