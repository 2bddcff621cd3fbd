/*
 * Shows another application's status item as a tray button and sends its clicks, middle clicks,
 * wheel turns and right clicks to the StatusItemHost under the item's id. A menu comes in stages.
 * openMenu creates a MenuFollowing and asks the host for the menu. The host answers with
 * menuArrived or menuFailed for that id. The first answer either builds and pops up a QMenu or
 * falls back to the application's own context menu, and later answers refill the visible menu in
 * place. The follower marks the request as open until it is deleted, and its destructor tells the
 * host to let go.
 */
#include "StatusItemView.h"

#include "StatusItemMenu.h"
#include "core/ports/StatusItemHost.h"

#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr double iconHoverScale = 1.1;

// Lets go of the item's menu when it goes: with the menu shown, or with the view while it waits.
class MenuFollowing : public QObject {
public:
    MenuFollowing(StatusItemHost& host, QString id, QObject* parent)
        : QObject(parent)
        , m_host(&host)
        , m_id(std::move(id))
    {
    }
    ~MenuFollowing() override
    {
        // The host may go before the menu does; the QPointer is then null and the release is
        // skipped.
        if (m_host)
            m_host->releaseMenu(m_id);
    }

private:
    QPointer<StatusItemHost> m_host;
    QString m_id;
};

} // namespace

StatusItemView::StatusItemView(
    StatusItem item, StatusItemHost& host, PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent)
    : TrayItemView(preferences, iconHoverScale, parent)
    , m_host(host)
    , m_flyouts(std::move(flyouts))
{
    setItem(item);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // An item that says it is only a menu opens that menu on a left click as on a right one;
        // any other item is activated at its centre.
        if (m_item.itemIsMenu)
            openMenu();
        else
            m_host.activate(m_item.id, screenPoint());
    });
    connect(&m_host, &StatusItemHost::menuArrived, this, [this](const QString& id, const StatusMenuEntry& root) {
        // Answers for other items are dropped, and so are answers that come when no request is
        // open, because m_menuFollowing is null before the first request and again once the menu
        // is gone.
        if (id == m_item.id && m_menuFollowing)
            menuArrived(root);
    });
    connect(&m_host, &StatusItemHost::menuFailed, this, [this](const QString& id) {
        if (id == m_item.id && m_menuFollowing)
            menuFailed();
    });
}

void StatusItemView::setItem(const StatusItem& item)
{
    // Unchanged items skip the tooltip rebuild and the repaint.
    if (item == m_item)
        return;
    m_item = item;
    // Plain text, so markup can never load anything.
    setToolTip(m_item.toolTip.isEmpty()
            ? QString()
            : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(m_item.toolTip.toHtmlEscaped()));
    setAccessibleName(m_item.title);
    update();
}

QMenu* StatusItemView::menu() const
{
    return m_menu;
}

QJsonObject StatusItemView::state() const
{
    // hasIcon follows shownIcon, so it counts the attention icon too; menuShown is false both
    // without a menu and with one that exists but is hidden.
    return { { QStringLiteral("id"), m_item.id }, { QStringLiteral("title"), m_item.title },
        { QStringLiteral("status"), StatusItem::statusText(m_item.status) },
        { QStringLiteral("toolTip"), m_item.toolTip }, { QStringLiteral("hasIcon"), !m_item.shownIcon().isNull() },
        { QStringLiteral("hasOverlay"), !m_item.overlayIcon.isNull() },
        { QStringLiteral("menuShown"), m_menu && m_menu->isVisible() } };
}

QSize StatusItemView::sizeHint() const
{
    return { iconItemLength, iconItemLength };
}

void StatusItemView::paintContent(QPainter& painter)
{
    const QImage icon = m_item.shownIcon();
    if (icon.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fits the icon into iconSize while keeping its aspect. For example, a 32 by 16 image becomes
    // 18 by 9, and when centred in a 24 by 24 item its top left lands at (3, 7.5).
    const QSizeF fitted = QSizeF(icon.size()).scaled(iconSize, iconSize, Qt::KeepAspectRatio);
    QRectF placed(QPointF(0, 0), fitted);
    placed.moveCenter(QRectF(rect()).center());
    painter.drawImage(placed, icon);
    if (!m_item.overlayIcon.isNull())
        painter.drawImage(overlayPlace(placed, m_item.overlayIcon.size()), m_item.overlayIcon);
}

// The lower right quarter of the icon, as the desktops that draw overlays place them.
QRectF StatusItemView::overlayPlace(const QRectF& icon, const QSize& overlaySize)
{
    const QSizeF quarter = icon.size() / 2;
    const QSizeF fitted = QSizeF(overlaySize).scaled(quarter, Qt::KeepAspectRatio);
    // Worked through: an 18 by 18 icon at (3, 3) has a 9 by 9 quarter; a 16 by 8 overlay fits it
    // as 9 by 4.5 and goes at (12, 16.5), flush with the icon's bottom right corner.
    return { icon.bottomRight() - QPointF(fitted.width(), fitted.height()), fitted };
}

// The button takes only left presses; the others must be taken too, or their release goes elsewhere.
void StatusItemView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    TrayItemView::mousePressEvent(event);
}

void StatusItemView::mouseReleaseEvent(QMouseEvent* event)
{
    // Middle and right releases act only inside the item; outside it they go on to the base class,
    // like every left release.
    if (rect().contains(event->position().toPoint())) {
        if (event->button() == Qt::MiddleButton) {
            m_host.secondaryActivate(m_item.id, screenPoint());
            return;
        }
        if (event->button() == Qt::RightButton) {
            openMenu();
            return;
        }
    }
    TrayItemView::mouseReleaseEvent(event);
}

void StatusItemView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // When a wheel reports both axes, vertical wins. The raw angleDelta is passed on, in eighths
    // of a degree, so one ordinary notch gives 120.
    if (delta.y() != 0)
        m_host.scroll(m_item.id, delta.y(), Qt::Vertical);
    else if (delta.x() != 0)
        m_host.scroll(m_item.id, delta.x(), Qt::Horizontal);
    // Accepted even with a zero delta, so the event stops here and does not reach the parent.
    event->accept();
}

void StatusItemView::openMenu()
{
    // One request at a time: while an answer is awaited or its menu lives, more clicks do nothing.
    if (m_menuFollowing)
        return;
    if (!m_item.hasMenu) {
        m_host.contextMenu(m_item.id, screenPoint());
        return;
    }
    // Parented to the view while the answer is awaited, so a view that goes first still releases
    // the menu.
    m_menuFollowing = new MenuFollowing(m_host, m_item.id, this);
    m_host.requestMenu(m_item.id);
}

void StatusItemView::menuArrived(const StatusMenuEntry& root)
{
    // A menu that exists but is no longer visible takes no updates.
    if (!m_menu)
        showMenu(root);
    else if (m_menu->isVisible())
        updateMenu(root);
}

// A menu that can no longer be read may hold entries the application has dropped.
void StatusItemView::menuFailed()
{
    // Closing a shown menu deletes it through WA_DeleteOnClose, and the follower goes with it,
    // which ends the request.
    if (m_menu) {
        m_menu->close();
        return;
    }
    delete m_menuFollowing;
    m_host.contextMenu(m_item.id, screenPoint());
}

void StatusItemView::showMenu(const StatusMenuEntry& root)
{
    // An empty layout is treated like no menu: the request ends and the application draws its own.
    if (root.children.isEmpty()) {
        delete m_menuFollowing;
        m_host.contextMenu(m_item.id, screenPoint());
        return;
    }
    m_menu = StatusItemMenu::make(root, menuActions(), this);
    // From here the request lasts exactly as long as the menu.
    m_menuFollowing->setParent(m_menu);
    // Kept so that updateMenu can tell real changes from repeats.
    m_shownMenu = root;
    m_menu->popup(menuPosition(m_menu->sizeHint(), m_flyouts()));
}

// The open menu takes the application's new layout in place; what it no longer has can no longer
// be chosen. Applications often announce changes that change nothing: those leave it as it is.
void StatusItemView::updateMenu(const StatusMenuEntry& root)
{
    if (root == m_shownMenu)
        return;
    if (root.children.isEmpty()) {
        m_menu->close();
        return;
    }
    StatusItemMenu::refill(*m_menu, root, menuActions());
    m_shownMenu = root;
    // An open QMenu keeps its old size, so it is resized to the new hint and placed again for that
    // size.
    m_menu->resize(m_menu->sizeHint());
    m_menu->move(menuPosition(m_menu->sizeHint(), m_flyouts()));
}

StatusItemMenu::Actions StatusItemView::menuActions() const
{
    // The callbacks live on in actions that refill keeps, possibly past the host, so they hold it
    // weakly. The id is copied now.
    QPointer<StatusItemHost> host(&m_host);
    return {
        .chosen =
            [host, id = m_item.id](int entry) {
                if (host)
                    host->menuEntryChosen(id, entry);
            },
        .submenuOpening =
            [host, id = m_item.id](int entry) {
                if (host)
                    host->submenuOpening(id, entry);
            },
    };
}

QPoint StatusItemView::screenPoint() const
{
    // mapToGlobal gives logical coordinates, so they are scaled by the pixel ratio: a centre at
    // (100, 10) at ratio 2 becomes (200, 20).
    return mapToGlobal(rect().center()) * devicePixelRatioF();
}
