/*
 * Builds and maintains one bar's row of application buttons, followed by the overflow chevron and
 * a trailing stretch. The model's layoutChanged signal drives syncButtons. It rebuilds the row
 * only when the visible bundle IDs differ in order from the current buttons. It then pushes each
 * button's item, preview config, icon size, environment and dim state, and moves the chevron after
 * the last button. m_buttons, keyed by bundle ID, and m_order, in bar order, must always describe
 * the same widgets. A drag start records m_draggingItem; the drop handler clears it and asks the
 * service to reorder the pinned applications.
 */
#include "AppStripView.h"

#include "AppContextMenu.h"
#include "OverflowButton.h"
#include "core/features/taskbar/TaskbarViewModel.h"
#include "core/services/AppActionsService.h"
#include "core/services/PreferencesStore.h"

#include <QBoxLayout>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

// The same gap as between the bar's other controls.
constexpr int buttonSpacing = 4;

// Keeps only local files whose path ends in ".desktop". For example, a drop of /a/x.desktop and
// /a/y.txt yields just /a/x.desktop. Non-URL data yields an empty list, which acceptsDrop and
// pinDropped read as nothing to pin.
QStringList droppedEntries(const QMimeData& mime)
{
    QStringList paths;
    for (const QUrl& url : mime.urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".desktop")))
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

AppStripView::AppStripView(
    TaskbarViewModel& model, AppActionsService& apps, PreferencesStore& preferences, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_apps(apps)
    , m_preferences(preferences)
    , m_actions(std::move(actions))
    , m_row(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_overflow(new OverflowButton(m_model.layout().iconSize, m_actions.requestIcon, flyoutEnvironment()))
{
    // Ignored policy: the strip takes whatever length the bar gives it, and the buttons' size
    // hints do not push the bar wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(buttonSpacing);
    // The chevron starts at index 0 and the stretch after it; placeOverflowButton later moves the
    // chevron to just after the last button, while the stretch stays last and absorbs leftover
    // room.
    m_row->addWidget(m_overflow);
    m_row->addStretch(1);
    connect(
        m_overflow, &OverflowButton::itemOpened, this, [this](const TaskbarItem& item) { m_apps.open(item.bundleID); });
    connect(m_overflow, &OverflowButton::menuRequested, this, &AppStripView::showMenu);
    // A change of items is always followed by a layout, which brings the new items along.
    connect(&m_model, &TaskbarViewModel::layoutChanged, this, &AppStripView::syncButtons);
    // applyEnvironment ends in syncButtons, so the initial buttons exist without waiting for a
    // layoutChanged.
    applyEnvironment();
}

OverflowButton* AppStripView::overflowButton() const
{
    // Null whenever the chevron is not visible, which includes the case where nothing overflowed
    // at the last placement.
    return m_overflow->isVisible() ? m_overflow : nullptr;
}

FlyoutEnvironment AppStripView::flyoutEnvironment() const
{
    // Without the callback, a default-constructed environment is used.
    return m_actions.flyoutEnvironment ? m_actions.flyoutEnvironment() : FlyoutEnvironment {};
}

BarEnvironment AppStripView::environment() const
{
    return BarEnvironment::of(m_preferences);
}

void AppStripView::applyEnvironment()
{
    const BarEnvironment env = environment();
    const FlyoutEnvironment flyouts = flyoutEnvironment();
    m_row->setDirection(env.isVertical() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // syncButtons refreshes the bar environment but never the flyout environment, so this loop is
    // how existing buttons learn a new flyout style.
    for (AppIconView* button : std::as_const(m_order)) {
        button->setEnvironment(env);
        button->setFlyoutEnvironment(flyouts);
    }
    m_overflow->setEnvironment(flyouts);
    // Also refreshes each button's preview config and re-places the chevron.
    syncButtons();
}

// Buttons are kept per application, so an application that stays keeps its widget and icon; while
// the order stays too, the row is left alone and only the buttons learn what changed.
void AppStripView::syncButtons()
{
    const QList<TaskbarItem> visible = m_model.visibleItems();
    // Compares bundle IDs position by position. For example, model [A,B,C] against buttons [A,C,B]
    // differs at index 1 and forces a reorder; a size difference alone forces one too.
    const bool sameOrder = visible.size() == m_order.size()
        && std::equal(
            visible.cbegin(), visible.cend(), m_order.cbegin(), [](const TaskbarItem& item, const AppIconView* button) {
                return item.bundleID == button->item().bundleID;
            });
    if (!sameOrder)
        reorderButtons(visible);
    const double size = m_model.layout().iconSize;
    const BarEnvironment env = environment();
    for (qsizetype i = 0; i < visible.size(); ++i) {
        // m_order has exactly visible.size() entries here, since either the order matched or
        // reorderButtons just rebuilt it from visible.
        AppIconView* button = m_order[i];
        button->setItem(visible[i]);
        button->setPreviewConfig(previewConfig(visible[i]));
        button->setIconSize(size);
        button->setEnvironment(env);
        // Only the button being dragged stays dimmed, and it stays dimmed across syncs until the
        // drop clears m_draggingItem.
        button->setDimmed(m_draggingItem == visible[i].bundleID);
    }
    // The index equals the button count, so the chevron lands right after the last button and
    // before the stretch.
    placeOverflowButton(int(m_order.size()));
}

void AppStripView::reorderButtons(const QList<TaskbarItem>& visible)
{
    // Empties m_buttons. Surviving buttons are taken out of `previous`, so whatever remains
    // afterwards belongs to applications no longer visible.
    QHash<QString, AppIconView*> previous = std::exchange(m_buttons, {});
    for (AppIconView* button : std::as_const(m_order))
        m_row->removeWidget(button);
    m_order.clear();
    for (const TaskbarItem& item : visible) {
        AppIconView* button = previous.take(item.bundleID);
        if (!button)
            button = makeButton(item);
        // Inserting at the running count places buttons in order, in front of the chevron, which
        // now sits right after them.
        m_row->insertWidget(int(m_order.size()), button);
        button->show();
        m_buttons.insert(item.bundleID, button);
        m_order.append(button);
    }
    for (AppIconView* gone : std::as_const(previous))
        gone->deleteLater();
}

// The chevron follows the last visible button and exists only while something overflows.
void AppStripView::placeOverflowButton(int index)
{
    const LayoutOutput layout = m_model.layout();
    // setItems ignores an unchanged list, so an open overflow list is not rebuilt on every sync.
    m_overflow->setItems(m_model.overflowItems());
    m_overflow->setIconSize(layout.iconSize, environment().isVertical());
    // The chevron is moved only when its index differs.
    if (m_row->indexOf(m_overflow) != index) {
        m_row->removeWidget(m_overflow);
        m_row->insertWidget(index, m_overflow);
    }
    // Hiding the chevron also closes its open list through OverflowButton::hideEvent.
    m_overflow->setVisible(layout.overflowCount >= 1);
}

std::optional<WindowPreviewConfig> AppStripView::previewConfig(const TaskbarItem& item) const
{
    const Previews& previews = m_actions.previews;
    // No config when previews are off in the preferences, when the item is not running, or when
    // there is no windowsOf callback.
    if (!m_preferences.windowPreviewsEnabled() || !item.isRunning || !previews.windowsOf)
        return std::nullopt;
    WindowPreviewConfig config;
    config.appName = item.name;
    // Captures the callback and bundle ID by value, so the window list is fetched on each call
    // rather than now.
    config.windows = [windowsOf = previews.windowsOf, bundleID = item.bundleID] { return windowsOf(bundleID); };
    // With multipleOnly set, one window gives false and two give true; with it unset, the result
    // is always true. multipleOnly is read now, and windows() is read each time.
    config.shouldShow = [windows = config.windows, multipleOnly = m_preferences.windowPreviewsMultipleOnly()] {
        return !multipleOnly || windows().size() > 1;
    };
    config.thumbnail = previews.thumbnail;
    config.onSelect = previews.selectWindow;
    config.onCommand = previews.windowCommand;
    config.thumbnailsShown = previews.thumbnailsShown;
    return config;
}

void AppStripView::updatePreviewConfigs()
{
    // Rebuilds each button's config from its current item, for example after a preview preference
    // changes.
    for (AppIconView* button : std::as_const(m_order))
        button->setPreviewConfig(previewConfig(button->item()));
}

AppIconView* AppStripView::makeButton(const TaskbarItem& item)
{
    auto* button = new AppIconView(item, m_model.layout().iconSize, environment(), m_actions.requestIcon);
    button->setFlyoutEnvironment(flyoutEnvironment());
    connect(
        button, &AppIconView::activated, this, [this](const TaskbarItem& clicked) { m_apps.open(clicked.bundleID); });
    connect(button, &AppIconView::menuRequested, this, &AppStripView::showMenu);
    // Records the dragged application and dims its button; syncButtons keeps the dim while
    // m_draggingItem holds it.
    connect(button, &AppIconView::dragStarted, this, [this](const TaskbarItem& dragged) {
        m_draggingItem = dragged.bundleID;
        if (AppIconView* source = m_buttons.value(dragged.bundleID))
            source->setDimmed(true);
    });
    connect(button, &AppIconView::dropped, this, &AppStripView::handleReorderDrop);
    return button;
}

void AppStripView::handleReorderDrop(const QString& dragged, const TaskbarItem& onto)
{
    // A drop with no recorded drag is ignored.
    if (!m_draggingItem)
        return;
    const QString moving = *m_draggingItem;
    // Cleared before the reorder call, so any sync that follows no longer dims the source.
    m_draggingItem.reset();
    if (AppIconView* source = m_buttons.value(moving))
        source->setDimmed(false);
    // Reorders only when the dropped ID matches the recorded drag; a mismatch just ends the drag.
    if (moving == dragged)
        m_apps.reorderPinned(moving, onto.bundleID);
}

void AppStripView::showMenu(const TaskbarItem& item, const QPoint& globalPosition)
{
    // Recent documents are used only when the callback exists and the preference is on; otherwise
    // the list is empty.
    const QList<RecentDocument> recent = m_actions.recentDocuments && m_preferences.showRecentInMenu()
        ? m_actions.recentDocuments(item.bundleID)
        : QList<RecentDocument>();
    auto* menu = new AppContextMenu(item, m_apps, m_preferences, m_model.fileManagerID(), recent, this);
    // Emitted before popup, so listeners receive the menu before it appears.
    emit menuShown(menu);
    menu->popup(globalPosition);
}

bool AppStripView::acceptsDrop(const QMimeData& mime) const
{
    return !droppedEntries(mime).isEmpty();
}

bool AppStripView::pinDropped(const QMimeData& mime)
{
    const QStringList paths = droppedEntries(mime);
    for (const QString& path : paths)
        m_apps.pinDesktopEntry(path);
    // True when at least one desktop entry was found, even though each pin is requested without
    // checking its result.
    return !paths.isEmpty();
}
