#pragma once

#include "core/models/AppFolder.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

// The header of a folder in the grouped list: an open or closed chevron, the folder symbol and the
// name. A click opens or closes the folder; its context menu renames it (in place) or deletes it.
class FolderHeader : public QWidget {
    Q_OBJECT
public:
    explicit FolderHeader(const AppFolder& folder, QWidget* parent = nullptr);

    QString folderID() const { return m_folder.id; }
    bool isEditing() const { return m_editing; }
    // The name field takes the keyboard focus, holding the current name.
    void startEditing();
    QLineEdit* nameField() const { return m_nameField; }

signals:
    void toggleRequested();
    void deleteRequested();
    // On Return, "Done" or the field losing the focus; the draft as typed, and whether the field
    // still had the keys (not so when the focus went elsewhere).
    void renameCommitted(const QString& draft, bool hadFocus);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void commit();
    void placeEditor();
    QRect nameRect() const;

    AppFolder m_folder;
    bool m_editing = false;
    bool m_hovered = false;
    QLineEdit* m_nameField;
    QToolButton* m_doneButton;
};
