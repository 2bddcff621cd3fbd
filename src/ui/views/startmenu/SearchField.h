#pragma once

#include <QLineEdit>

// The menu's single-line search field. The arrow keys, Return and Escape are the menu's own and
// never edit the text.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int fontPixelSize = 13;

    explicit SearchField(QWidget* parent = nullptr);

signals:
    void moveUp();
    void moveDown();
    void submitted();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
