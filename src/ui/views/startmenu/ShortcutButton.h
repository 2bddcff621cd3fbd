#pragma once

#include "core/features/startmenu/MenuShortcut.h"

#include <QAbstractButton>

class HoverHighlight;
class ShortcutLooks;

// One of the user's shortcuts in the Start menu's column: the file's icon, 26 points, in a cell 36
// high (36 wide in the mac style, the full width in the windows style), its name as the tooltip,
// and "Remove" in its context menu. Until the icon is known, and when there is none, a placeholder
// symbol stands in.
class ShortcutButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int cellSide = 36;
    static constexpr int iconSide = 26;

    ShortcutButton(MenuShortcut shortcut, ShortcutLooks& looks, QWidget* parent = nullptr);

    const MenuShortcut& shortcut() const { return m_shortcut; }
    QString name() const { return m_name; }
    bool hasIcon() const { return !m_icon.isNull(); }
    void setWindowsStyle(bool windowsStyle);
    HoverHighlight* highlight() const { return m_highlight; }

    QSize sizeHint() const override;

signals:
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void takeLook();
    void setName(const QString& name);

    MenuShortcut m_shortcut;
    ShortcutLooks& m_looks;
    QString m_name;
    QImage m_icon;
    HoverHighlight* m_highlight;
};
