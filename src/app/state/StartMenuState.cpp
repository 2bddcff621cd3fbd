/*
 * Describes the Start menu as JSON from its controller, view model, view and the stored folders.
 * The query, results and selection come from the view model, the folders from the preferences, and
 * what is shown and the column's contents from the view, which may be absent.
 */
#include "StartMenuState.h"

#include "core/features/startmenu/StartMenuViewModel.h"
#include "core/services/PreferencesStore.h"
#include "ui/views/common/StateRects.h"
#include "ui/views/startmenu/AppListPanel.h"
#include "ui/views/startmenu/HoveringIconButton.h"
#include "ui/views/startmenu/MenuShortcutsView.h"
#include "ui/views/startmenu/PowerColumn.h"
#include "ui/views/startmenu/ShortcutButton.h"
#include "ui/views/startmenu/StartMenuView.h"
#include "ui/windows/StartMenuController.h"

#include <QJsonArray>

namespace {

// Folders appear in the order the preferences store them.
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
    // Without a view, "shows" is an empty string.
    if (!view)
        return {};
    // The settings page wins over the list panel: while it shows, the list is not consulted.
    if (view->isShowingSettings())
        return QStringLiteral("settings");
    return view->listPanel()->showsResults() ? QStringLiteral("results") : QStringLiteral("folders");
}

// The column's cells and shortcuts with where they stand on the screen while the menu is open.
QJsonObject columnState(const StartMenuView* view)
{
    // No view, or a column that is not a PowerColumn, gives an empty object.
    const auto* column = view ? qobject_cast<const PowerColumn*>(view->column()) : nullptr;
    if (!column)
        return {};
    QJsonArray cells;
    for (const HoveringIconButton* cell : column->cells())
        cells.append(QJsonObject {
            { QStringLiteral("title"), cell->title() }, { QStringLiteral("rect"), globalRectState(*cell) } });
    QJsonArray shortcuts;
    for (const ShortcutButton* button : column->shortcuts()->buttons())
        shortcuts.append(QJsonObject { { QStringLiteral("path"), button->shortcut().id() },
            { QStringLiteral("name"), button->name() }, { QStringLiteral("hasIcon"), button->hasIcon() },
            { QStringLiteral("visible"), button->isVisibleTo(column) },
            { QStringLiteral("rect"), globalRectState(*button) } });
    return {
        { QStringLiteral("windowsStyle"), column->isWindowsStyle() },
        { QStringLiteral("cells"), cells },
        { QStringLiteral("shortcuts"), shortcuts },
        { QStringLiteral("placeholder"), column->shortcuts()->placeholder()->isVisibleTo(column) },
    };
}

} // namespace

QJsonObject startMenuState(const StartMenuController& menu, const PreferencesStore& preferences)
{
    const StartMenuViewModel& model = menu.viewModel();
    QJsonArray results;
    // The results' ids in the view model's order.
    for (const InstalledApp& app : model.results())
        results.append(app.bundleID);
    QJsonObject state {
        { QStringLiteral("open"), menu.isOpen() },
        { QStringLiteral("query"), model.query() },
        { QStringLiteral("results"), results },
        { QStringLiteral("selection"), model.selectionIndex() },
        { QStringLiteral("shows"), listShown(menu.view()) },
        { QStringLiteral("folders"), foldersState(preferences.appFolders()) },
        { QStringLiteral("column"), columnState(menu.view()) },
    };
    // The frame key is present only while the menu is open.
    if (menu.isOpen())
        state.insert(QStringLiteral("frame"), rectState(menu.frame()));
    return state;
}
