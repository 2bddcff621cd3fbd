#pragma once

#include <QWidget>

class HotkeyStoring;
class QKeySequenceEdit;
class QLabel;
class QToolButton;

// A row that shows and records the shortcut of one global hotkey: the label, a mark while another
// program holds the shortcut, the recorder and a button that leaves the hotkey without one. A
// recording takes one key with its modifiers; Escape, or leaving before a key, keeps the shortcut.
class HotkeyRecorder : public QWidget {
    Q_OBJECT
public:
    HotkeyRecorder(const QString& label, const QString& name, HotkeyStoring& hotkeys, QWidget* parent = nullptr);
    ~HotkeyRecorder() override;

    QKeySequenceEdit* editor() const { return m_editor; }
    QToolButton* clearButton() const { return m_clear; }
    // Shown while another program holds the shortcut.
    QLabel* heldMark() const { return m_held; }

private:
    void showStored();
    void store(const QKeySequence& sequence);

    QString m_name;
    HotkeyStoring& m_hotkeys;
    QKeySequenceEdit* m_editor;
    QToolButton* m_clear;
    QLabel* m_held;
};
