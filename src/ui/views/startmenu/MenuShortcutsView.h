#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class PreferencesStore;
class QScrollArea;
class QVBoxLayout;
class ShortcutButton;
class ShortcutLooks;

// The user's own shortcuts in the Start menu's column: one button per path of the setting
// menuShortcutPaths, scrolling when they do not fit, a dashed "plus" placeholder while there are
// none. Files, folders and desktop entries dropped here are added to the setting; the view keeps
// no copy of the list.
class MenuShortcutsView : public QWidget {
    Q_OBJECT
public:
    using Opener = std::function<void(const QUrl&)>;

    MenuShortcutsView(PreferencesStore& preferences, ShortcutLooks& looks, Opener onOpen, QWidget* parent = nullptr);

    void setWindowsStyle(bool windowsStyle);
    QList<ShortcutButton*> buttons() const;
    QWidget* placeholder() const { return m_placeholder; }
    bool isTargeted() const { return m_targeted; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void remove(const QString& path);
    void setTargeted(bool targeted);
    void placePlaceholder();

    PreferencesStore& m_preferences;
    ShortcutLooks& m_looks;
    Opener m_onOpen;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_stack;
    QWidget* m_placeholder;
    bool m_windowsStyle = false;
    bool m_targeted = false;
};
