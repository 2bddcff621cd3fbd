#pragma once

#include "SettingsPanel.h"
#include "StartMenuColumn.h"
#include "core/models/SettingEnums.h"

#include <QWidget>

class AppIcons;
class AppListPanel;
class Divider;
class PreferencesStore;
class QHBoxLayout;
class QStackedLayout;
class StartMenuViewModel;

// The content of the Start menu: the column of actions at the side the settings choose, a divider,
// and the main panel, which shows the application list or, in its place, the settings with a way
// back. A thin line runs along the edge that faces a bar on the left or the right.
class StartMenuView : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 52;

    struct Parts {
        // Without one the column's place stays empty.
        StartMenuColumnMaker makeColumn;
        // Given to the column with the view's own actions added.
        StartMenuColumnActions columnActions;
        SettingsPanel::ContentMaker makeSettingsView;
    };

    StartMenuView(StartMenuViewModel& model, PreferencesStore& preferences, AppIcons& icons, Parts parts,
        QWidget* parent = nullptr);

    AppListPanel* listPanel() const { return m_list; }
    SettingsPanel* settingsPanel() const { return m_settings; }
    QWidget* column() const { return m_column; }
    // Stays as it is while the menu is closed: the menu opens again where it was left.
    void setShowingSettings(bool showing);
    bool isShowingSettings() const;
    // Gives the keyboard to the search field, or to the settings while they show.
    void takeKeys();
    // The line along the edge that faces the bar; hidden for bars at the top or bottom.
    QWidget* barEdgeLine() const;

signals:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(MenuActionsSide side);
    void placeBarEdgeLine();

    PreferencesStore& m_preferences;
    QWidget* m_column;
    Divider* m_divider;
    QWidget* m_main;
    QStackedLayout* m_mainStack;
    AppListPanel* m_list;
    SettingsPanel* m_settings;
    QHBoxLayout* m_row;
    Divider* m_barEdge;
};
