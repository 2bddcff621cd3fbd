/*
 * Maps a real setting onto an integer QSlider with m_steps positions, and back again. Stored
 * values come in through showValue, which moves the knob with signals blocked and leaves it alone
 * during a drag. User moves go to moved: while the knob is held, the value is handed to the drag
 * assignment, which is finished on release; a key or click assigns straight away.
 */
#include "SettingSlider.h"

#include "DragAssignment.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/windows/PanelPalette.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// Fine enough that a continuous slider moves by less than a pixel per step.
constexpr int continuousSteps = 1000;
constexpr int symbolSide = 14;
// The sliders of a section line up behind labels of different lengths, as do their end marks.
constexpr int labelWidth = 96;
constexpr int endMarkWidth = 20;

} // namespace

SettingSlider::SettingSlider(
    const QString& label, const SettingBinding& setting, Range range, End minimumEnd, End maximumEnd, QWidget* parent)
    : QWidget(parent)
    , m_setting(setting)
    , m_range(range)
    , m_steps(range.step > 0 ? int(std::lround((range.maximum - range.minimum) / range.step)) : continuousSteps)
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_drag(new DragAssignment([setting](const QVariant& value) { setting.assign(value); }, this))
{
    m_slider->setObjectName(QLatin1String(setting.key()));
    m_slider->setRange(0, m_steps);
    // Page Up/Down moves a tenth of the range, at least one position: 20 positions give 2, and 5
    // give 1.
    m_slider->setPageStep(std::max(1, m_steps / 10));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* name = new PlainTextLabel(label, this);
    name->setMinimumWidth(labelWidth);
    layout->addWidget(name);
    if (QWidget* mark = endMark(minimumEnd))
        layout->addWidget(mark);
    layout->addWidget(m_slider, 1);
    if (QWidget* mark = endMark(maximumEnd))
        layout->addWidget(mark);

    setting.follow(this, [this](const QVariant& value) { showValue(value.toDouble()); });
    connect(m_slider, &QSlider::valueChanged, this, &SettingSlider::moved);
    connect(m_slider, &QSlider::sliderReleased, m_drag, &DragAssignment::finish);
}

double SettingSlider::valueAt(int position) const
{
    // For example, with 0 to 1 in 20 steps, position 7 gives 0.35.
    return m_range.minimum + (m_range.maximum - m_range.minimum) * position / m_steps;
}

int SettingSlider::positionOf(double value) const
{
    const double fraction = (value - m_range.minimum) / (m_range.maximum - m_range.minimum);
    // Values outside the range clamp to an end. With 0 to 1 in 20 steps, 0.35 gives 7 and 1.4
    // gives 20.
    return int(std::lround(std::clamp(fraction, 0.0, 1.0) * m_steps));
}

QWidget* SettingSlider::endMark(const End& end)
{
    // An End with neither text nor symbol adds no mark, so the slider meets the label or the row's
    // edge directly.
    if (end.text.isEmpty() && end.symbol.isEmpty())
        return nullptr;
    auto* mark = new PlainTextLabel(end.text, this);
    if (!end.symbol.isEmpty())
        mark->setPixmap(SymbolIcons::pixmap(
            end.symbol, QSize(symbolSide, symbolSide), secondaryText(palette()), devicePixelRatioF()));
    mark->setMinimumWidth(endMarkWidth);
    mark->setAlignment(Qt::AlignCenter);
    return mark;
}

// The knob stays with the pointer while it drags: values stored meanwhile are its own, a moment old.
void SettingSlider::showValue(double value)
{
    if (m_drag->isDragging())
        return;
    // Blocking valueChanged keeps moved from running, so a stored value is not assigned again.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(positionOf(value));
}

void SettingSlider::moved(int position)
{
    const double value = valueAt(position);
    // isSliderDown is true only while the knob is held, so keyboard steps and track clicks take
    // the else branch.
    if (m_slider->isSliderDown())
        m_drag->drag(value);
    else
        m_setting.assign(value);
}
