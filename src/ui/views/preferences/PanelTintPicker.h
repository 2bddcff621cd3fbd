#pragma once

#include <QWidget>

class GradientSlider;

// Hue, saturation and brightness sliders over a panel tint (eight hexadecimal digits RRGGBBAA).
// The sliders always show the components of the tint they hold; moving one writes a new tint
// with that component changed and an alpha of 0x59, so a picked colour always shows the panel
// through it the same way.
class PanelTintPicker : public QWidget {
    Q_OBJECT
public:
    struct Hsb {
        double hue;
        double saturation;
        double brightness;

        bool operator==(const Hsb&) const = default;
    };

    explicit PanelTintPicker(QWidget* parent = nullptr);

    // A tint that is no colour gives hue 0.6, saturation 0.8, brightness 0.9.
    static Hsb components(const QString& hex);
    static QString tintOf(const Hsb& components);

    QString hex() const { return m_hex; }
    void setHex(const QString& hex);
    bool isDragging() const;
    GradientSlider* hueSlider() const { return m_hue; }
    GradientSlider* saturationSlider() const { return m_saturation; }
    GradientSlider* brightnessSlider() const { return m_brightness; }

signals:
    // The user moved a slider to this tint.
    void hexEdited(const QString& hex);
    // The user let go of a slider.
    void released();

private:
    void showComponents();
    void write(Hsb components);

    QString m_hex;
    GradientSlider* m_hue;
    GradientSlider* m_saturation;
    GradientSlider* m_brightness;
};
