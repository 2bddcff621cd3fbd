#pragma once

#include "ui/views/common/SymbolButton.h"

// A cell of the Start menu's column: a symbol with its title as the tooltip and the hover wash
// behind it, 50 points high; square and full width in the windows menu style, a rounded 50 x 50
// cell in the mac style.
class HoveringIconButton : public SymbolButton {
    Q_OBJECT
public:
    static constexpr int cellSide = 50;
    static constexpr int symbolSide = 18;

    HoveringIconButton(const QString& symbol, const QString& title, QWidget* parent = nullptr);

    QString title() const { return toolTip(); }
    void setWindowsStyle(bool windowsStyle);
};
