#pragma once

#include "core/models/InstalledApp.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QPoint>

#include <optional>

class AppIcons;
class AppRowDelegate;

// What both of the menu's application lists share: rows painted by AppRowDelegate and built only
// as they scroll into sight, a wash under the pointer, a click that opens, and a row dragged out
// as its model's drag data. The list never takes the keyboard focus from the search field and
// draws no background of its own, so the menu's backdrop shows through.
class AppRowsView : public QListView {
    Q_OBJECT
public:
    static constexpr int padding = 6;

    AppRowsView(AppIcons& icons, int gap, QWidget* parent = nullptr);

    // The application shown in a row; none for the grouped list's headers.
    static std::optional<InstalledApp> appOf(const QModelIndex& index);

signals:
    void appClicked(const InstalledApp& app);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void startRowDrag(const QModelIndex& index);

    AppRowDelegate* m_delegate;
    QPersistentModelIndex m_pressed;
    QPoint m_pressPosition;
};
