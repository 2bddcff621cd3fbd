#include "AppRowDrag.h"

#include "core/models/InstalledApp.h"

#include <QMimeData>
#include <QUrl>

namespace AppRowDrag {

QMimeData* mimeData(const InstalledApp& app, bool withBundleID)
{
    auto* data = new QMimeData;
    if (!app.url.isEmpty())
        data->setUrls({ QUrl::fromLocalFile(app.url) });
    if (withBundleID)
        data->setText(app.bundleID);
    return data;
}

std::optional<QString> droppedBundleID(const QMimeData& data)
{
    // Qt offers a dragged file's address as text too: only real text names an application.
    if (!data.hasFormat(QStringLiteral("text/plain")))
        return std::nullopt;
    return data.text();
}

} // namespace AppRowDrag
