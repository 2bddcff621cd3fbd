/*
 * Lists windows as JSON for the previews, and reports the thumbnail counters of the windows
 * service.
 */
#include "WindowsState.h"

#include "core/features/windows/WindowsService.h"

QJsonArray windowsState(const QList<WindowInfo>& windows)
{
    // Indexed by the state's integer value: 0 gives "normal", 1 "minimized" and 2 "elsewhere". The
    // enum's order has to match this table.
    static const char* const states[] = { "normal", "minimized", "elsewhere" };
    QJsonArray list;
    for (const WindowInfo& window : windows) {
        list.append(QJsonObject {
            { QStringLiteral("id"), qint64(window.windowID.value) },
            { QStringLiteral("title"), window.title },
            { QStringLiteral("state"), QLatin1String(states[int(window.state)]) },
            { QStringLiteral("frame"),
                QJsonObject { { QStringLiteral("x"), window.frame.x() }, { QStringLiteral("y"), window.frame.y() },
                    { QStringLiteral("width"), window.frame.width() },
                    { QStringLiteral("height"), window.frame.height() } } },
        });
    }
    return list;
}

QJsonObject thumbnailsState(const WindowsService& windows)
{
    return { { QStringLiteral("views"), windows.thumbnailViews() },
        { QStringLiteral("captures"), qint64(windows.captureRequests()) } };
}
