#pragma once

#include "ui/views/shortcuts/ShortcutsEditorView.h"

#include <QObject>

#include <memory>

class PanelWindowing;
class PreferencesStore;

// The "Pellux Shortcuts" window: one ordinary window, made at the first presentation, showing the
// editor of one application at a time. Closing only hides it; the next presentation reuses it
// where it was, with a fresh editor (unsaved input in the old one is dropped).
class ShortcutsEditorController : public QObject {
    Q_OBJECT
public:
    static constexpr char title[] = "Pellux Shortcuts";
    static constexpr QSize size { 540, 360 };

    ShortcutsEditorController(PreferencesStore& preferences, PanelWindowing* windowing,
        ShortcutsEditorView::ChooseFile chooseFile = {}, QObject* parent = nullptr);
    ~ShortcutsEditorController() override;

    void present(const QString& bundleID, const QString& appName);
    QWidget* window() const { return m_window.get(); }
    ShortcutsEditorView* editor() const { return m_editor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeWindow();

    PreferencesStore& m_preferences;
    PanelWindowing* m_windowing;
    ShortcutsEditorView::ChooseFile m_chooseFile;
    std::unique_ptr<QWidget> m_window;
    ShortcutsEditorView* m_editor = nullptr;
};
