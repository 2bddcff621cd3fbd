/*
 * Describes each bar window as JSON: its frame, screen name, the position setting, visibility and,
 * when its controller has both a view model and a view, the taskbar buttons with screen
 * rectangles, the overflow and the layout numbers. The items come from the buttons the view draws,
 * while the overflow comes from the model.
 */
#include "BarState.h"

#include "ui/views/common/StateRects.h"

#include "core/features/taskbar/TaskbarViewModel.h"
#include "core/models/SettingEnum.h"
#include "core/services/PreferencesStore.h"
#include "ui/views/taskbar/StartButton.h"
#include "ui/views/taskbar/TaskbarView.h"
#include "ui/windows/PelluxWindowController.h"

#include <QJsonObject>
#include <QScreen>

namespace {

QJsonObject itemState(const TaskbarItem& item)
{
    QJsonObject state {
        { QStringLiteral("id"), item.bundleID },
        { QStringLiteral("name"), item.name },
        { QStringLiteral("pinned"), item.isPinned },
        { QStringLiteral("running"), item.isRunning },
        { QStringLiteral("active"), item.isActive },
    };
    // The badge key appears only when the item has a badge.
    if (item.badge)
        state.insert(QStringLiteral("badge"), *item.badge);
    return state;
}

void addTaskbarState(QJsonObject& bar, const TaskbarViewModel& model, const TaskbarView& view)
{
    QJsonArray items;
    for (const AppIconView* button : view.appButtons()) {
        QJsonObject item = itemState(button->item());
        // The geometry is in the button's own coordinates; mapping its top-left gives screen
        // coordinates with the size kept, so a local (2, 4, 40×40) on a button at screen (100, 0)
        // reports (102, 4, 40×40).
        const QRect rect = button->currentGeometry().button.toRect();
        item.insert(QStringLiteral("rect"), rectState(QRect(button->mapToGlobal(rect.topLeft()), rect.size())));
        items.append(item);
    }
    QJsonArray overflow;
    for (const TaskbarItem& item : model.overflowItems())
        overflow.append(itemState(item));
    const LayoutOutput layout = model.layout();
    // Only a view with a Start button reports it, covering the whole widget from its own origin.
    if (const StartButton* start = view.startButton())
        bar.insert(QStringLiteral("startButton"), rectState(QRect(start->mapToGlobal(QPoint(0, 0)), start->size())));
    bar.insert(QStringLiteral("items"), items);
    bar.insert(QStringLiteral("overflow"), overflow);
    bar.insert(QStringLiteral("layout"),
        QJsonObject { { QStringLiteral("iconSize"), layout.iconSize },
            { QStringLiteral("visible"), layout.visibleCount }, { QStringLiteral("overflow"), layout.overflowCount } });
}

} // namespace

QJsonArray barState(
    const std::vector<std::unique_ptr<PelluxWindowController>>& controllers, const PreferencesStore& preferences)
{
    QJsonArray bars;
    // One setting for all bars, so it is read once and repeated on each.
    const QString position = SettingEnum::rawValue(preferences.position());
    for (const auto& controller : controllers) {
        const QRect frame = controller->frame();
        QJsonObject bar = rectState(frame);
        // An empty name when the controller has no screen.
        bar.insert(QStringLiteral("screen"), controller->screen() ? controller->screen()->name() : QString());
        bar.insert(QStringLiteral("position"), position);
        bar.insert(QStringLiteral("visible"), controller->isShown());
        // A bar lacking its view model or view reports only its frame, screen, position and
        // visibility.
        if (controller->viewModel() && controller->view())
            addTaskbarState(bar, *controller->viewModel(), *controller->view());
        bars.append(bar);
    }
    return bars;
}
