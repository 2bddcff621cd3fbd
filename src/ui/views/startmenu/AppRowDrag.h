#pragma once

#include <QString>

#include <optional>

class QMimeData;
struct InstalledApp;

// What dragging an application row carries: the desktop entry's file URL, for the bar, a file
// manager or another program, and in the grouped list also the application id as plain text, for
// the menu's folders.
namespace AppRowDrag {

QMimeData* mimeData(const InstalledApp& app, bool withBundleID);
// The application id a drop on a folder names: any plain text, used as it is.
std::optional<QString> droppedBundleID(const QMimeData& data);

} // namespace AppRowDrag
