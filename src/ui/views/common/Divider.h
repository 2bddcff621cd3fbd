#pragma once

#include <QWidget>

// A thin line between parts of a flyout, in a faint shade of the text colour, so it reads on a
// light panel and a dark one alike.
class Divider : public QWidget {
    Q_OBJECT
public:
    explicit Divider(QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 0, 1 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
