#pragma once

#include <QWidget>

class HotkeyStoring;
class QKeySequenceEdit;
class QLabel;

// A row that shows and records the shortcut of one global hotkey: the label, a mark while another
// program holds the shortcut, and the recorder. A recording takes one key with its modifiers; the
// clear button leaves the hotkey without a shortcut.
class HotkeyRecorder : public QWidget {
    Q_OBJECT
public:
    HotkeyRecorder(const QString& label, const QString& name, HotkeyStoring& hotkeys, QWidget* parent = nullptr);

    QKeySequenceEdit* editor() const { return m_editor; }
    // Shown while another program holds the shortcut.
    QLabel* heldMark() const { return m_held; }

private:
    void showStored();
    void recorded(const QKeySequence& sequence);

    QString m_name;
    HotkeyStoring& m_hotkeys;
    QKeySequenceEdit* m_editor;
    QLabel* m_held;
};
