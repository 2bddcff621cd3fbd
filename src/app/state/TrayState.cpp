#include "TrayState.h"

#include "ui/views/tray/TrayItemView.h"
#include "ui/views/tray/TrayItems.h"
#include "ui/windows/PelluxWindowController.h"

#include <QJsonObject>

namespace {

QJsonObject itemState(const QString& name, const QWidget& widget)
{
    QJsonObject item { { QStringLiteral("name"), name } };
    if (const auto* view = qobject_cast<const TrayItemView*>(&widget))
        item.insert(QStringLiteral("state"), view->state());
    const QPoint topLeft = widget.mapToGlobal(QPoint(0, 0));
    item.insert(QStringLiteral("rect"),
        QJsonObject { { QStringLiteral("x"), topLeft.x() }, { QStringLiteral("y"), topLeft.y() },
            { QStringLiteral("width"), widget.width() }, { QStringLiteral("height"), widget.height() } });
    return item;
}

} // namespace

QJsonArray trayState(const std::vector<std::unique_ptr<PelluxWindowController>>& controllers)
{
    QJsonArray bars;
    for (const auto& controller : controllers) {
        QJsonArray items;
        if (const TrayItems* tray = controller->trayItems())
            for (const QString& name : tray->shownNames())
                if (const QWidget* widget = tray->widget(name))
                    items.append(itemState(name, *widget));
        bars.append(items);
    }
    return bars;
}
