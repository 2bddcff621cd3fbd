#pragma once

#include <QSlider>

// A horizontal slider over 0 … 1 whose value jumps to where it is clicked, as a level slider
// does, then follows the drag.
class LevelSlider : public QSlider {
    Q_OBJECT
public:
    static constexpr int steps = 1000;

    explicit LevelSlider(QWidget* parent = nullptr);

    double level() const { return double(value()) / steps; }
    // Ignored while the user holds the handle: what they drag wins over what the system echoes.
    void showLevel(double level);

signals:
    void levelMoved(double level);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int valueAt(int x) const;
};
