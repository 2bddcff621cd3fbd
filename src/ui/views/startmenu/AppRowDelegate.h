#pragma once

#include <QStyledItemDelegate>

class AppIcons;

// Paints an application row of the menu's lists: the icon (the placeholder symbol until it has
// loaded) and the name on one line, on a rounded wash that shows the keyboard highlight in the
// accent colour or the pointer in the text colour. Rows that are not applications (the grouped
// list's headers, which are widgets of their own) only take their room.
class AppRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Role {
        AppRole = Qt::UserRole + 1, // InstalledApp
        SelectedRole, // bool: the keyboard highlight
        IndentRole, // int: points from the leading edge
    };

    static constexpr int rowHeight = 38;
    static constexpr double cornerRadius = 6.0;

    // `gap`: the points between two rows.
    AppRowDelegate(AppIcons& icons, int gap, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    AppIcons& m_icons;
    int m_gap;
};
