#include "HoveringIconButton.h"

#include "ui/views/common/HoverHighlight.h"

namespace {

constexpr double cellCornerRadius = 8.0;

} // namespace

HoveringIconButton::HoveringIconButton(const QString& symbol, const QString& title, QWidget* parent)
    : SymbolButton(symbol, symbolSide, (cellSide - symbolSide) / 2, parent)
{
    setToolTip(title);
    setAccessibleName(title);
    // The search field keeps the keys while the pointer works the column.
    setFocusPolicy(Qt::NoFocus);
    highlight()->setCornerRadius(cellCornerRadius);
}

void HoveringIconButton::setWindowsStyle(bool windowsStyle)
{
    highlight()->setSquare(windowsStyle);
}
