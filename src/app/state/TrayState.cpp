#include "TrayState.h"

#include "StateRects.h"
#include "VolumeTrayState.h"
#include "WiFiTrayState.h"
#include "app/AppDependencies.h"
#include "ui/views/tray/TrayItems.h"
#include "ui/views/tray/VolumeView.h"
#include "ui/views/tray/WiFiView.h"
#include "ui/windows/PelluxWindowController.h"

#include <QJsonObject>

namespace {

QJsonObject itemState(const AppDependencies& dependencies, const QString& name, const QWidget& item)
{
    QJsonObject state;
    if (const auto* volume = qobject_cast<const VolumeView*>(&item))
        state = volumeTrayState(*dependencies.volumeService, *volume);
    else if (const auto* wifi = qobject_cast<const WiFiView*>(&item))
        state = wifiTrayState(*dependencies.wifiService, *wifi);
    state.insert(QStringLiteral("name"), name);
    state.insert(QStringLiteral("rect"), globalRectState(item));
    return state;
}

} // namespace

QJsonArray trayState(
    const AppDependencies& dependencies, const std::vector<std::unique_ptr<PelluxWindowController>>& bars)
{
    QJsonArray trays;
    for (const auto& bar : bars) {
        QJsonArray items;
        if (const TrayItems* tray = bar->trayItems())
            for (const QString& name : tray->shownNames())
                if (const QWidget* item = tray->widget(name))
                    items.append(itemState(dependencies, name, *item));
        trays.append(items);
    }
    return trays;
}
