#pragma once

#include "AppRowsView.h"

class AppListModel;

// The flat list of search results, best match first, with the keyboard highlight kept in the
// middle of the view; "No apps found" when nothing matches.
class AppListView : public AppRowsView {
    Q_OBJECT
public:
    explicit AppListView(AppIcons& icons, QWidget* parent = nullptr);

    void setApps(const QList<InstalledApp>& apps);
    void setSelectionIndex(int index);
    int selectionIndex() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void centreOnSelection();

    AppListModel* m_model;
};
