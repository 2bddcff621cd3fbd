#pragma once

#include "core/features/windows/WindowInfo.h"

#include <QJsonArray>
#include <QJsonObject>

class WindowsService;

// Windows as the previews list them: id, title, state and frame.
QJsonArray windowsState(const QList<WindowInfo>& windows);
// How many views of thumbnails are open and how many captures were asked for so far.
QJsonObject thumbnailsState(const WindowsService& windows);
