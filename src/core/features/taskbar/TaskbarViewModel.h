#pragma once

#include "LayoutOutput.h"
#include "TaskbarItem.h"
#include "core/models/InstalledApp.h"
#include "core/models/RunningApp.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class AppDiscoveryService;
class DockBadgeService;
class LayoutCalculating;
class PreferencesStore;
class RunningAppsService;

// The model behind one bar: pinned, installed and running applications and their badges merged into
// the bar's items, and how large their icons are and how many overflow.
class TaskbarViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<TaskbarItem> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(LayoutOutput layout READ layout NOTIFY layoutChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
public:
    // Everything outlives the model.
    struct Services {
        AppDiscoveryService& discovery;
        RunningAppsService& runningApps;
        DockBadgeService& badges;
        PreferencesStore& preferences;
        const LayoutCalculating& layoutCalculator;
    };

    // `fileManagerID` is the bundle id of the desktop's file manager, listed only when pinned or
    // when the setting asks for it; empty hides nothing.
    TaskbarViewModel(const Services& services, const QString& fileManagerID, QObject* parent = nullptr);

    QList<TaskbarItem> items() const { return m_items; }
    LayoutOutput layout() const { return m_layout; }
    double availableWidth() const { return m_availableWidth; }
    // Set by the bar view; the length of the bar left for application icons.
    void setAvailableWidth(double width);

    QString fileManagerID() const { return m_fileManagerID; }
    QList<TaskbarItem> visibleItems() const;
    QList<TaskbarItem> overflowItems() const;

    // Pinned applications in pinned order, then the other running applications in running order;
    // each application once, the ids in `hiddenUnlessPinned` only when pinned. Installed entries are
    // looked up one by one, so the cost follows the bar's items, not the number installed.
    using InstalledLookup = std::function<std::optional<InstalledApp>(const QString& bundleID)>;
    static QList<TaskbarItem> makeItems(const QStringList& pinned, const InstalledLookup& installed,
        const QList<RunningApp>& running, const QMap<QString, QString>& badges,
        const QSet<QString>& hiddenUnlessPinned);

signals:
    void itemsChanged(const QList<TaskbarItem>& items);
    void layoutChanged(const LayoutOutput& layout);
    void availableWidthChanged(double width);

private:
    void subscribe();
    void rebuildItemsFromServices();
    void recomputeLayout();
    LayoutOutput calculateLayout() const;

    Services m_services;
    QString m_fileManagerID;
    QList<TaskbarItem> m_items;
    LayoutOutput m_layout;
    double m_availableWidth = 0.0;
};
