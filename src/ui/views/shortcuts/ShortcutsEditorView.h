#pragma once

#include "core/models/PinnedShortcut.h"

#include <QWidget>

#include <functional>
#include <optional>

class PreferencesStore;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// One application's shortcuts: a row per shortcut (name, target, remove), an entry row to add
// one, and "Done". The list is read from the settings when the view is made; edits typed into a
// row are stored by the next "Add", remove or "Done".
class ShortcutsEditorView : public QWidget {
    Q_OBJECT
public:
    // Asks the user for one file; nothing when cancelled.
    using ChooseFile = std::function<std::optional<QString>(QWidget* parent)>;

    ShortcutsEditorView(PreferencesStore& preferences, QString bundleID, const QString& appName,
        std::function<void()> onClose, ChooseFile chooseFile = {}, QWidget* parent = nullptr);

    // The file dialog of the desktop, through Qt's native dialog.
    static std::optional<QString> chooseWithFileDialog(QWidget* parent);

    bool canAdd() const;
    void add();
    void choose();
    void done();
    void remove(const QString& id);
    QList<PinnedShortcut> shortcuts() const { return m_shortcuts; }

private:
    void persist();
    void rebuildRows();
    QWidget* makeRow(const PinnedShortcut& shortcut);
    QWidget* makeEntryRow();
    void updateAddButton();

    PreferencesStore& m_preferences;
    QString m_bundleID;
    std::function<void()> m_onClose;
    ChooseFile m_chooseFile;
    QList<PinnedShortcut> m_shortcuts;
    QStackedWidget* m_listOrEmpty = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLineEdit* m_newName = nullptr;
    QLineEdit* m_newTarget = nullptr;
    QPushButton* m_addButton = nullptr;
};
