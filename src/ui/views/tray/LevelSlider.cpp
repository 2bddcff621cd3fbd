#include "LevelSlider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

LevelSlider::LevelSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(0, steps);
    setSingleStep(steps / 50);
    setPageStep(steps / 10);
    // Every change but showLevel's comes from the user: a click, a drag, the keys or the wheel.
    connect(this, &QSlider::valueChanged, this, [this] { emit levelMoved(level()); });
}

void LevelSlider::showLevel(double level)
{
    if (isSliderDown())
        return;
    const QSignalBlocker quiet(this);
    setValue(static_cast<int>(std::lround(level * steps)));
}

void LevelSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setValue(valueAt(event->position().toPoint().x()));
    // The handle is under the pointer now, so the press picks it up for a drag.
    QSlider::mousePressEvent(event);
}

int LevelSlider::valueAt(int x) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = groove.width() - handle.width();
    return QStyle::sliderValueFromPosition(minimum(), maximum(), x - groove.x() - handle.width() / 2, span);
}
