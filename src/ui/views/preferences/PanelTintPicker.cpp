/*
 * Holds a tint as hex text and shows it on three gradient sliders as hue, saturation and
 * brightness. A slider edit reads the components of the held tint, replaces one of them, turns
 * them back into hex with the fixed alpha, redraws the sliders and emits hexEdited. setHex takes a
 * tint from outside and only redraws. Each redraw rebuilds the saturation and brightness gradients
 * from the current hue and brightness, so each bar shows what moving that slider would give.
 */
#include "PanelTintPicker.h"

#include "GradientSlider.h"
#include "core/models/ColorHex.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double knob = 14.0;
// The components shown for a tint that does not parse, such as the empty tint of the None button.
constexpr PanelTintPicker::Hsb noTint { 0.6, 0.8, 0.9 };
// Every picked tint lets the panel through alike: 0x59 is about 35 % cover.
const QString pickedAlpha = QStringLiteral("59");

QColor hsb(double hue, double saturation, double brightness)
{
    return QColor::fromHsvF(float(hue), float(saturation), float(brightness));
}

const QList<QColor>& hueGradient()
{
    // Built once: seven stops at hues 0, 1/6 … 5/6 and 1.0, all at full saturation and brightness,
    // so the bar runs from red round to red again.
    static const QList<QColor> colors = [] {
        QList<QColor> list;
        for (int sixth = 0; sixth <= 6; ++sixth)
            list.append(hsb(sixth == 6 ? 1.0 : sixth / 6.0, 1.0, 1.0));
        return list;
    }();
    return colors;
}

} // namespace

PanelTintPicker::PanelTintPicker(QWidget* parent)
    : QWidget(parent)
    , m_hue(new GradientSlider(knob, this))
    , m_saturation(new GradientSlider(knob, this))
    , m_brightness(new GradientSlider(knob, this))
{
    m_hue->setGradient(hueGradient());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (GradientSlider* slider : { m_hue, m_saturation, m_brightness }) {
        layout->addWidget(slider);
        connect(slider, &GradientSlider::released, this, &PanelTintPicker::released);
    }
    // Each slider changes its own component of the tint held now; the other two stay.
    const auto edits = [this](GradientSlider* slider, double Hsb::*component) {
        connect(slider, &GradientSlider::valueEdited, this, [this, component](double value) {
            // The components are read back from the hex, not from the other sliders. So a grey or
            // black tint, which keeps no hue, reads as hue 0, and the hue slider jumps to 0 after
            // such an edit.
            Hsb next = components(m_hex);
            next.*component = value;
            write(next);
        });
    };
    edits(m_hue, &Hsb::hue);
    edits(m_saturation, &Hsb::saturation);
    edits(m_brightness, &Hsb::brightness);
    // m_hex starts empty, so the sliders first show noTint.
    showComponents();
}

PanelTintPicker::Hsb PanelTintPicker::components(const QString& hex)
{
    const std::optional<QColor> color = ColorHex::parse(hex);
    if (!color)
        return noTint;
    float hue = 0, saturation = 0, brightness = 0;
    color->toRgb().getHsvF(&hue, &saturation, &brightness);
    // A grey has no hue; Qt says -1.
    return { std::max(0.0, double(hue)), saturation, brightness };
}

QString PanelTintPicker::tintOf(const Hsb& components)
{
    // Only the first six digits of the opaque colour's RRGGBBAA text are kept; whatever alpha
    // hexRGBA wrote is replaced by pickedAlpha.
    const QString opaque = ColorHex::hexRGBA(hsb(components.hue, components.saturation, components.brightness));
    return opaque.left(6) + pickedAlpha;
}

void PanelTintPicker::setHex(const QString& hex)
{
    // Equal text does nothing, so a stored value that echoes the picker's own edit does not redraw
    // the sliders.
    if (hex == m_hex)
        return;
    m_hex = hex;
    showComponents();
}

bool PanelTintPicker::isDragging() const
{
    // True while any of the three sliders is held; PanelTintBlock checks it before pushing a
    // stored tint back in.
    return m_hue->isDragging() || m_saturation->isDragging() || m_brightness->isDragging();
}

void PanelTintPicker::write(Hsb components)
{
    // m_hex changes before the emit, so a listener that reads hex() gets the new tint.
    m_hex = tintOf(components);
    showComponents();
    emit hexEdited(m_hex);
}

void PanelTintPicker::showComponents()
{
    const Hsb now = components(m_hex);
    m_hue->setValue(now.hue);
    m_saturation->setValue(now.saturation);
    // The saturation bar runs from grey to full colour at the current hue and brightness.
    m_saturation->setGradient({ hsb(now.hue, 0.0, now.brightness), hsb(now.hue, 1.0, now.brightness) });
    m_brightness->setValue(now.brightness);
    // The brightness bar runs from black to the current hue and saturation at full brightness.
    m_brightness->setGradient({ Qt::black, hsb(now.hue, now.saturation, 1.0) });
}
