#pragma once

#include "SettingBinding.h"

#include <QList>
#include <QWidget>

class DragAssignment;
class PanelTintPicker;
class QPushButton;
class TintSwatch;

// The panel tint of the Appearance section: "Panel color" with a "None" button, the hue,
// saturation and brightness sliders, and a row of offered tints.
class PanelTintBlock : public QWidget {
    Q_OBJECT
public:
    static const QStringList& swatchTints();

    PanelTintBlock(const SettingBinding& tint, QWidget* parent = nullptr);

    QPushButton* noneButton() const { return m_none; }
    PanelTintPicker* picker() const { return m_picker; }
    const QList<TintSwatch*>& swatches() const { return m_swatches; }

private:
    void showTint(const QString& tint);

    SettingBinding m_tint;
    QPushButton* m_none;
    PanelTintPicker* m_picker;
    QList<TintSwatch*> m_swatches;
    DragAssignment* m_drag;
};
