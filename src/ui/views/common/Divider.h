#pragma once

#include <QWidget>

// A one-pixel line in the separator colour (the text colour, faint), across the full width of a
// vertical stack or the full height of a horizontal one.
class Divider : public QWidget {
    Q_OBJECT
public:
    explicit Divider(Qt::Orientation orientation, QWidget* parent = nullptr);

    static QColor colour(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
};
