#pragma once

#include <QWidget>

class QVBoxLayout;

// A titled group of settings rows: the title in the headline font above a softly filled box whose
// rows light up under the pointer.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    // Between sections, wherever they stand.
    static constexpr int spacing = 16;

    explicit SettingsSection(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    // Takes `row`; rows stay in the order they are added.
    void addRow(QWidget* row);

private:
    QString m_title;
    QWidget* m_box;
    QVBoxLayout* m_rows;
};
