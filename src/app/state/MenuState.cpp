/*
 * Reports the popup menu open now, taken from the application's active popup widget, with each
 * visible entry's text, state and rectangle on the screen.
 */
#include "MenuState.h"

#include "ui/views/common/StateRects.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>

namespace {

QJsonObject entryState(const QMenu& menu, QAction* action)
{
    const QRect local = menu.actionGeometry(action);
    // Highlighted means the menu's active action; actionGeometry is in menu coordinates and is
    // mapped to the screen with its size kept.
    return { { QStringLiteral("text"), action->text() }, { QStringLiteral("enabled"), action->isEnabled() },
        { QStringLiteral("highlighted"), menu.activeAction() == action },
        { QStringLiteral("rect"), rectState(QRect(menu.mapToGlobal(local.topLeft()), local.size())) } };
}

} // namespace

QJsonValue openMenuState()
{
    const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget());
    // No popup, a popup that is not a QMenu, or a hidden menu all give null.
    if (!menu || !menu->isVisible())
        return QJsonValue::Null;
    QJsonArray entries;
    // Hidden actions and separators are left out, so an entry's index need not match its action's
    // index.
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            entries.append(entryState(*menu, action));
    return QJsonObject { { QStringLiteral("rect"), globalRectState(*menu) }, { QStringLiteral("entries"), entries } };
}
