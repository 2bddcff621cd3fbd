#pragma once

#include "TrayItemView.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QBoxLayout;
class StatusItemView;
class StatusItemsService;

// Other applications' status icons, side by side in the order they registered; each icon's widget
// stays while its item does, so its open menu survives changes.
class StatusItemsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 4;

    StatusItemsView(StatusItemsService& service, PreferencesStore& preferences, TrayItemView::FlyoutSource flyouts,
        QWidget* parent = nullptr);

    QList<StatusItemView*> itemViews() const;

private:
    void refresh();
    void followBar();

    StatusItemsService& m_service;
    PreferencesStore& m_preferences;
    TrayItemView::FlyoutSource m_flyouts;
    QBoxLayout* m_layout;
    QList<QPointer<StatusItemView>> m_views;
};
