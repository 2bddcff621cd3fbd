#pragma once

#include "StatusItemMenu.h"
#include "TrayItemView.h"
#include "core/features/tray/statusitems/StatusItem.h"
#include "core/features/tray/statusitems/StatusMenuEntry.h"

#include <QPointer>

class QMenu;
class StatusItemHost;

// Another application's status icon in the tray: its icon (the attention icon while it asks for
// attention) and tooltip. A left click activates it, a middle click asks for its second action, the
// wheel scrolls it, and a right click opens its menu, or asks the application to show one itself.
class StatusItemView : public TrayItemView {
    Q_OBJECT
public:
    static constexpr int iconSize = 18;

    StatusItemView(StatusItem item, StatusItemHost& host, PreferencesStore& preferences, FlyoutSource flyouts,
        QWidget* parent = nullptr);

    const StatusItem& item() const { return m_item; }
    void setItem(const StatusItem& item);
    // The open menu; none while closed.
    QMenu* menu() const;

    QJsonObject state() const override;
    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void openMenu();
    void menuArrived(const StatusMenuEntry& root);
    void menuFailed();
    void showMenu(const StatusMenuEntry& root);
    void updateMenu(const StatusMenuEntry& root);
    StatusItemMenu::Actions menuActions() const;
    // Where the application should place anything it shows: the item's centre, in screen pixels.
    QPoint screenPoint() const;
    static QRectF overlayPlace(const QRectF& icon, const QSize& overlaySize);

    StatusItem m_item;
    StatusItemHost& m_host;
    FlyoutSource m_flyouts;
    QPointer<QMenu> m_menu;
    StatusMenuEntry m_shownMenu;
    // The host follows the item's menu while this lives: from the request until the menu goes.
    QPointer<QObject> m_menuFollowing;
};
