#pragma once

#include "SettingBinding.h"

#include <QWidget>

class DragAssignment;
class QSlider;

// A row with a slider over a real setting: the label, then the slider between its two end marks.
// A drag reaches the store every so often and at its end; keys and clicks assign at once.
class SettingSlider : public QWidget {
    Q_OBJECT
public:
    struct Range {
        double minimum;
        double maximum;
        double step = 0.0; // 0: continuous
    };
    // What stands at an end of the slider: a text, or a symbol of SymbolIcons.
    struct End {
        static End withText(const QString& text) { return { text, {} }; }
        static End withSymbol(const QString& symbol) { return { {}, symbol }; }

        QString text;
        QString symbol;
    };

    SettingSlider(const QString& label, const SettingBinding& setting, Range range, End minimumEnd = {},
        End maximumEnd = {}, QWidget* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    double valueAt(int position) const;
    int positionOf(double value) const;

private:
    QWidget* endMark(const End& end);
    void showValue(double value);
    void moved(int position);

    SettingBinding m_setting;
    Range m_range;
    int m_steps;
    QSlider* m_slider;
    DragAssignment* m_drag;
};
