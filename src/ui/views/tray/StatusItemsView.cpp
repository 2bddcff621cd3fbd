/*
 * Keeps one StatusItemView per shown status item, in the service's order, inside a box layout that
 * turns with the bar's edge. Every change to the shown items reruns refresh. refresh reuses views
 * by item id, so their open menus and hover state survive, and removes the views whose items went.
 */
#include "StatusItemsView.h"

#include "StatusItemView.h"
#include "core/features/tray/statusitems/StatusItemsService.h"
#include "core/services/PreferencesStore.h"

#include <QBoxLayout>

StatusItemsView::StatusItemsView(
    StatusItemsService& service, PreferencesStore& preferences, TrayItemView::FlyoutSource flyouts, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_preferences(preferences)
    , m_flyouts(std::move(flyouts))
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    followBar();
    // Queued, so the layout turns after the new edge is stored and not inside its assignment.
    m_preferences.afterStored(
        &PreferencesStore::positionChanged, this, [this] { followBar(); }, Qt::QueuedConnection);
    connect(&m_service, &StatusItemsService::shownItemsChanged, this, &StatusItemsView::refresh);
    refresh();
}

QList<StatusItemView*> StatusItemsView::itemViews() const
{
    QList<StatusItemView*> views;
    // The QPointer list may hold views that were already deleted; those are skipped.
    for (const QPointer<StatusItemView>& view : m_views)
        if (view)
            views.append(view);
    return views;
}

void StatusItemsView::refresh()
{
    QList<QPointer<StatusItemView>> views;
    for (const StatusItem& item : m_service.shownItems()) {
        StatusItemView* view = nullptr;
        // Matching is by id only, so a changed item keeps its widget and only gets the new fields
        // through setItem.
        for (StatusItemView* existing : itemViews())
            if (existing->item().id == item.id)
                view = existing;
        if (view)
            view->setItem(item);
        else
            view = new StatusItemView(item, m_service.host(), m_preferences, m_flyouts, this);
        views.append(view);
    }
    for (StatusItemView* old : itemViews()) {
        // Every old view leaves the layout, and the kept ones come back below in the new order;
        // deleteLater lets a dropped view finish the event it may be handling.
        m_layout->removeWidget(old);
        if (!views.contains(old))
            old->deleteLater();
    }
    for (StatusItemView* view : std::as_const(views)) {
        m_layout->addWidget(view);
        view->show();
    }
    m_views = std::move(views);
    updateGeometry();
}

void StatusItemsView::followBar()
{
    const bool vertical = isVertical(m_preferences.position());
    m_layout->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Across the bar the strip takes what the bar gives; along it, it is sized by its icons.
    setSizePolicy(
        vertical ? QSizePolicy::Preferred : QSizePolicy::Fixed, vertical ? QSizePolicy::Fixed : QSizePolicy::Preferred);
}
