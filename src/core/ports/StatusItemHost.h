#pragma once

#include "core/features/tray/statusitems/StatusItem.h"
#include "core/features/tray/statusitems/StatusMenuEntry.h"

#include <QList>
#include <QObject>
#include <QPoint>

// Other applications' status icons: the ones registered, in the order they registered, and the
// requests a click on one makes. Requests go to the application and may go unanswered; nothing
// waits for them. Points are in screen pixels.
class StatusItemHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    // Forgets every item.
    virtual void stop() = 0;
    virtual QList<StatusItem> items() const = 0;

    virtual void activate(const QString& id, QPoint at) = 0;
    virtual void secondaryActivate(const QString& id, QPoint at) = 0;
    virtual void scroll(const QString& id, int delta, Qt::Orientation orientation) = 0;
    virtual void contextMenu(const QString& id, QPoint at) = 0;
    // Answered by menuArrived or menuFailed, and again each time the application changes the menu,
    // until releaseMenu has been called as often as requestMenu.
    virtual void requestMenu(const QString& id) = 0;
    virtual void releaseMenu(const QString& id) = 0;
    virtual void menuEntryChosen(const QString& id, int entryId) = 0;
    virtual void submenuOpening(const QString& id, int entryId) = 0;

signals:
    void itemsChanged();
    void menuArrived(const QString& id, const StatusMenuEntry& root);
    void menuFailed(const QString& id);
};
