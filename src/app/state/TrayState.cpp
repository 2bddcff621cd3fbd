#include "TrayState.h"

#include "ui/views/common/StateRects.h"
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
    item.insert(QStringLiteral("rect"), globalRectState(widget));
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
