#pragma once

#include "StartMenuColumn.h"
#include "core/models/PowerAction.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class FileDescribing;
class HoveringIconButton;
class MenuShortcutsView;
class PowerServiceProtocol;
class PreferencesStore;
class ShortcutLooks;
class WorkerPool;

// The narrow column at the side of the Start menu: "Settings" and "Fit windows" at the top, the
// user's shortcuts in the middle, and the five power actions at the bottom. The cells follow the
// menu's window style: square full-width rows in the windows style, rounded cells in the mac style.
class PowerColumn : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openSettings;
        std::function<void()> fitWindows;
        std::function<void(const QUrl&)> openShortcut;
        std::function<void(PowerAction)> perform;
    };
    // What the column needs to show shortcuts; the pool must outlive the column.
    struct Looks {
        std::shared_ptr<const FileDescribing> describer;
        WorkerPool* workers = nullptr;
    };

    // Cells overlap their neighbours by this much above and below.
    static constexpr int cellOverlap = 5;

    PowerColumn(PreferencesStore& preferences, Looks looks, Actions actions, QWidget* parent = nullptr);

    // The menu's column: a power action goes to `power`, and the menu closes after it.
    static StartMenuColumnMaker maker(PreferencesStore& preferences, std::shared_ptr<PowerServiceProtocol> power,
        std::shared_ptr<const FileDescribing> describer, std::shared_ptr<WorkerPool> workers);

    // Settings, fit windows, lock, sleep, log out, restart, shut down: top to bottom.
    QList<HoveringIconButton*> cells() const { return m_cells; }
    MenuShortcutsView* shortcuts() const { return m_shortcuts; }
    bool isWindowsStyle() const { return m_windowsStyle; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    HoveringIconButton* addCell(const QString& symbol, const QString& title, std::function<void()> action);
    void followStyle();
    void place();

    PreferencesStore& m_preferences;
    ShortcutLooks* m_looks;
    QList<HoveringIconButton*> m_cells;
    MenuShortcutsView* m_shortcuts;
    bool m_windowsStyle = false;
};
