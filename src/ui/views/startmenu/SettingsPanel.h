#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

// The settings of the application inside the menu, under a "Back" header that returns to the
// application list. The settings view is made the first time the panel is shown; without a maker
// the panel shows the header alone.
class SettingsPanel : public QWidget {
    Q_OBJECT
public:
    using ContentMaker = std::function<QWidget*()>;

    explicit SettingsPanel(ContentMaker makeContent, QWidget* parent = nullptr);

    QToolButton* backButton() const { return m_back; }
    QWidget* content() const { return m_content; }

signals:
    void backRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followPalette();

    ContentMaker m_makeContent;
    QToolButton* m_back;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_content;
};
