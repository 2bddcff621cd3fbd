/*
 * A dock-toggle double that logs each hide, restore and sync call as a text entry; hide and
 * restore also flip hidden, which isDockHidden reports.
 */
#pragma once

#include "core/features/dock/DockToggleServiceProtocol.h"

#include <QStringList>

// Records what was asked of it, in order ("hide", "restore", "sync left").
class FakeDockToggle : public DockToggleServiceProtocol {
public:
    bool isDockHidden() const override { return hidden; }
    void hideDock() override
    {
        calls.append(QStringLiteral("hide"));
        hidden = true;
    }
    void restoreDock() override
    {
        calls.append(QStringLiteral("restore"));
        hidden = false;
    }
    // Syncing is only recorded; hidden keeps its value.
    void syncDock(const QString& orientation) override { calls.append(QStringLiteral("sync ") + orientation); }
    bool canHideDock() const override { return known; }
    QString desktopName() const override { return desktop; }

    bool hidden = false;
    bool known = true;
    QString desktop = QStringLiteral("XFCE");
    QStringList calls;
};
