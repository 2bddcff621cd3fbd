/*
 * Base for the tray's symbol items whose click opens or closes a flyout through a FlyoutBinding.
 * The binding calls makeFlyout when it needs content, and the button keeps only a weak pointer to
 * that content. The flyout's environment comes from the flyout source, read at construction and
 * again on every bar change.
 */
#include "TrayItemButton.h"

#include "ui/views/common/SymbolIcons.h"
#include "ui/views/flyout/FlyoutBinding.h"

#include <QPainter>

namespace {

constexpr double symbolHoverScale = 1.15;
constexpr double dimmedOpacity = 0.45;

} // namespace

TrayItemButton::TrayItemButton(PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent)
    : TrayItemView(preferences, symbolHoverScale, parent)
    , m_flyouts(std::move(flyouts))
{
    m_binding = new FlyoutBinding(
        this, m_flyouts(), FlyoutOptions { .takesKey = true }, [this]() -> std::unique_ptr<QWidget> {
            std::unique_ptr<QWidget> content = makeFlyout();
            // Noted before ownership passes to the binding; the QPointer clears itself when that
            // content is destroyed.
            m_content = content.get();
            return content;
        });
    connect(this, &QAbstractButton::clicked, this, [this] { setFlyoutShown(!isFlyoutShown()); });
}

TrayItemButton::~TrayItemButton() = default;

bool TrayItemButton::isFlyoutShown() const
{
    return m_binding->isPresented();
}

void TrayItemButton::setFlyoutShown(bool shown)
{
    m_binding->setPresented(shown);
}

QSize TrayItemButton::sizeHint() const
{
    return { iconItemLength, iconItemLength };
}

void TrayItemButton::barChanged()
{
    m_binding->setEnvironment(m_flyouts());
}

void TrayItemButton::paintContent(QPainter& painter)
{
    if (isDimmed())
        painter.setOpacity(painter.opacity() * dimmedOpacity);
    const QRect area(QPoint(0, 0), QSize(symbolSize, symbolSize));
    // In a 24 by 24 item the rect's centre is (11, 11) and the area's is (8, 8), so the symbol
    // moves by (3, 3).
    const QRect placed = area.translated(rect().center() - area.center());
    painter.drawPixmap(placed,
        SymbolIcons::pixmap(
            symbol(), { symbolSize, symbolSize }, palette().color(QPalette::WindowText), devicePixelRatioF()));
}

// An item that leaves the bar takes its flyout along.
void TrayItemButton::hideEvent(QHideEvent* event)
{
    m_binding->setPresented(false);
    TrayItemView::hideEvent(event);
}
