#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The title of the grouped list's last section, "Apps", with the button that makes a new folder.
class AppsSectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit AppsSectionHeader(QWidget* parent = nullptr);

    QToolButton* newFolderButton() const { return m_newFolder; }

signals:
    void newFolderRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void followPalette();

    QLabel* m_title;
    QToolButton* m_newFolder;
};
