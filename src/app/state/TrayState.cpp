/*
 * Gives one array per bar, in controller order, listing the tray items it shows in shownNames()
 * order with name, state and screen rectangle. A bar without tray items gets an empty array, so
 * indexes match those of the bars report.
 */
#include "TrayState.h"

#include "ui/views/common/StateRects.h"
#include "ui/views/tray/StatusItemView.h"
#include "ui/views/tray/StatusItemsView.h"
#include "ui/views/tray/TrayItemView.h"
#include "ui/views/tray/TrayItems.h"
#include "ui/windows/PelluxWindowController.h"

#include <QJsonObject>

namespace {

QJsonObject itemState(const QString& name, const QWidget& widget)
{
    QJsonObject item { { QStringLiteral("name"), name } };
    // Only TrayItemView widgets report a state; other widgets give name and rectangle only.
    if (const auto* view = qobject_cast<const TrayItemView*>(&widget))
        item.insert(QStringLiteral("state"), view->state());
    item.insert(QStringLiteral("rect"), globalRectState(widget));
    return item;
}

// Other applications' icons share one slot of the tray; each is listed as an item of its own.
void appendItems(QJsonArray& items, const QString& name, const QWidget& widget)
{
    const auto* statusItems = qobject_cast<const StatusItemsView*>(&widget);
    // Any other widget is one entry under its slot's name.
    if (!statusItems) {
        items.append(itemState(name, widget));
        return;
    }
    // Each application icon is its own entry named "statusItem"; the slot's name is not reported.
    for (const StatusItemView* view : statusItems->itemViews())
        items.append(itemState(QStringLiteral("statusItem"), *view));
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
                    appendItems(items, name, *widget);
        bars.append(items);
    }
    return bars;
}
