#pragma once

#include "AppIconView.h"
#include "BarEnvironment.h"
#include "core/features/recent/RecentDocument.h"
#include "ui/views/flyout/FlyoutEnvironment.h"
#include "ui/views/previews/WindowPreviewConfig.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppActionsService;
class OverflowButton;
class PreferencesStore;
class QBoxLayout;
class QMimeData;
class TaskbarViewModel;

// The application buttons of one bar in bar order, the overflow chevron after the last one that
// fits, and the free room after them. Buttons are kept per application, so one that stays keeps its
// widget and icon. Dragging a button onto another reorders the pinned ones; a desktop entry dropped
// from a file manager is pinned.
class AppStripView : public QWidget {
    Q_OBJECT
public:
    // The window previews; none without `windowsOf`.
    struct Previews {
        std::function<QList<WindowInfo>(const QString& bundleID)> windowsOf;
        WindowPreviewConfig::Thumbnail thumbnail;
        std::function<void(const WindowInfo&)> selectWindow;
        std::function<void(WindowCommand, const WindowInfo&)> windowCommand;
        std::function<void(bool)> thumbnailsShown;
    };
    struct Actions {
        AppIconView::IconRequest requestIcon;
        // An application's recent project folders for its menu; none without it.
        std::function<QList<RecentDocument>(const QString& bundleID)> recentDocuments;
        std::function<FlyoutEnvironment()> flyoutEnvironment;
        Previews previews;
    };

    AppStripView(TaskbarViewModel& model, AppActionsService& apps, PreferencesStore& preferences, Actions actions,
        QWidget* parent = nullptr);

    // In bar order.
    QList<AppIconView*> appButtons() const { return m_order; }
    // Present while some applications do not fit.
    OverflowButton* overflowButton() const;
    // What a button shows in its previews; none when previews are off or the item does not run.
    std::optional<WindowPreviewConfig> previewConfig(const TaskbarItem& item) const;

    // The bar's settings changed: orientation, padding, highlight and indicator styles, flyout style.
    void applyEnvironment();
    void updatePreviewConfigs();
    bool acceptsDrop(const QMimeData& mime) const;
    // Pins the applications of the desktop entries among the dropped files; true when there was one.
    bool pinDropped(const QMimeData& mime);

signals:
    void menuShown(QWidget* menu);

private:
    void syncButtons();
    void reorderButtons(const QList<TaskbarItem>& visible);
    void placeOverflowButton(int index);
    AppIconView* makeButton(const TaskbarItem& item);
    void showMenu(const TaskbarItem& item, const QPoint& globalPosition);
    void handleReorderDrop(const QString& dragged, const TaskbarItem& onto);
    FlyoutEnvironment flyoutEnvironment() const;
    BarEnvironment environment() const;

    TaskbarViewModel& m_model;
    AppActionsService& m_apps;
    PreferencesStore& m_preferences;
    Actions m_actions;
    QBoxLayout* m_row;
    OverflowButton* m_overflow;
    QHash<QString, AppIconView*> m_buttons;
    QList<AppIconView*> m_order;
    std::optional<QString> m_draggingItem;
};
