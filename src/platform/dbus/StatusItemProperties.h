#pragma once

#include "core/features/tray/statusitems/StatusItemPixmap.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The properties of an org.kde.StatusNotifierItem as the item sent them, each of the wrong D-Bus
// type taken as absent.
struct StatusItemProperties {
    QString title;
    QString status;
    QString iconName;
    QString iconThemePath;
    QList<StatusItemPixmap> iconPixmaps;
    QString attentionIconName;
    QList<StatusItemPixmap> attentionPixmaps;
    QString overlayIconName;
    QList<StatusItemPixmap> overlayPixmaps;
    QString toolTipTitle;
    QString toolTipBody;
    // Empty when the item has no menu.
    QString menuPath;
    bool itemIsMenu = false;

    // From the answer to Properties.GetAll.
    static StatusItemProperties read(const QVariantMap& properties);
};
