#include "StartMenuState.h"

#include "RectState.h"
#include "core/features/startmenu/StartMenuViewModel.h"
#include "core/services/PreferencesStore.h"
#include "ui/views/startmenu/AppListPanel.h"
#include "ui/views/startmenu/StartMenuView.h"
#include "ui/windows/StartMenuController.h"

#include <QJsonArray>

namespace {

QJsonArray foldersState(const QList<AppFolder>& folders)
{
    QJsonArray state;
    for (const AppFolder& folder : folders) {
        state.append(QJsonObject {
            { QStringLiteral("id"), folder.id },
            { QStringLiteral("name"), folder.name },
            { QStringLiteral("bundleIDs"), QJsonArray::fromStringList(folder.bundleIDs) },
            { QStringLiteral("isExpanded"), folder.isExpanded },
        });
    }
    return state;
}

QString listShown(const StartMenuView* view)
{
    if (!view)
        return {};
    if (view->isShowingSettings())
        return QStringLiteral("settings");
    return view->listPanel()->showsResults() ? QStringLiteral("results") : QStringLiteral("folders");
}

} // namespace

QJsonObject startMenuState(const StartMenuController& menu, const PreferencesStore& preferences)
{
    const StartMenuViewModel& model = menu.viewModel();
    QJsonArray results;
    for (const InstalledApp& app : model.results())
        results.append(app.bundleID);
    QJsonObject state {
        { QStringLiteral("open"), menu.isOpen() },
        { QStringLiteral("query"), model.query() },
        { QStringLiteral("results"), results },
        { QStringLiteral("selection"), model.selectionIndex() },
        { QStringLiteral("shows"), listShown(menu.view()) },
        { QStringLiteral("folders"), foldersState(preferences.appFolders()) },
    };
    if (menu.isOpen())
        state.insert(QStringLiteral("frame"), rectState(menu.frame()));
    return state;
}
