#pragma once

#include <QString>

// The folders the X cursor library searches for cursor themes ($XCURSOR_PATH), less those where a
// theme holds a FIFO, device or oversized file as its index or as a cursor: the library opens them
// with an ordinary, blocking open the moment a window sets a cursor.
namespace CursorSearchPath {

// The library's own search path when `configured` (the environment's value) is empty.
QString defaultPath(const QString& home);
QString safe(const QString& configured, const QString& home);

} // namespace CursorSearchPath
