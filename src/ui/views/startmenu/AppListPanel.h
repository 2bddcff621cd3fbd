#pragma once

#include "core/models/InstalledApp.h"
#include "core/models/SettingEnums.h"

#include <QWidget>

class AppIcons;
class AppListView;
class GroupedAppListView;
class PreferencesStore;
class QStackedLayout;
class QVBoxLayout;
class SearchField;
class StartMenuViewModel;

// The search field and the application list, the field above or below the list as the settings
// say. While nothing is typed the list is the grouped one with the folders; while a query is
// typed, even of spaces only, it is the flat list of results with the keyboard highlight. The
// arrow keys move the highlight in both, Return opens the highlighted result, Escape closes.
class AppListPanel : public QWidget {
    Q_OBJECT
public:
    AppListPanel(StartMenuViewModel& model, PreferencesStore& preferences, AppIcons& icons, QWidget* parent = nullptr);

    SearchField* searchField() const { return m_field; }
    AppListView* resultsList() const { return m_results; }
    GroupedAppListView* groupedList() const { return m_grouped; }
    bool showsResults() const;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void arrange(SearchFieldPosition position);
    void refresh();
    void openAndClose(const InstalledApp& app);

    StartMenuViewModel& m_model;
    SearchField* m_field;
    QWidget* m_fieldBlock;
    QWidget* m_divider;
    QWidget* m_lists;
    QStackedLayout* m_stack;
    QVBoxLayout* m_column;
    AppListView* m_results;
    GroupedAppListView* m_grouped;
    QList<InstalledApp> m_shownResults;
};
