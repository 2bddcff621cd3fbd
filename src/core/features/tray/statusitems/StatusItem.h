#pragma once

#include <QImage>
#include <QString>

// What an application's status icon asks of the tray: shown normally, kept out of sight, or shown
// with its attention icon.
enum class StatusItemStatus { Active, Passive, NeedsAttention };

// One application's status icon as the tray shows it; the icons are already resolved.
struct StatusItem {
    // The bus name and object path that registered it ("service/path"); unique while it lives.
    QString id;
    QString title;
    StatusItemStatus status = StatusItemStatus::Active;
    QString toolTip;
    QImage icon;
    // Drawn instead of `icon` while the item needs attention; may be null.
    QImage attentionIcon;
    // A small sign drawn over the corner of whichever icon is shown (unread mail, a paused sync);
    // may be null.
    QImage overlayIcon;
    // The item offers a menu of its own for its right click.
    bool hasMenu = false;
    // The item is only a menu: every click opens it.
    bool itemIsMenu = false;

    bool operator==(const StatusItem&) const = default;

    // The icon to draw now.
    QImage shownIcon() const;

    // The protocol's status text; anything unknown counts as active, so an item is never lost.
    static StatusItemStatus statusFromText(const QString& text);
    static QString statusText(StatusItemStatus status);
};
