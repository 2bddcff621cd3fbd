#include "TrayItemButton.h"

#include "core/services/PreferencesStore.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/HoverScale.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/views/flyout/FlyoutBinding.h"

#include <QPainter>

namespace {

constexpr double dimmedOpacity = 0.45;

} // namespace

TrayItemButton::TrayItemButton(Context context, QWidget* parent)
    : QAbstractButton(parent)
    , m_context(std::move(context))
    , m_highlight(new HoverHighlight(this))
    , m_scale(new HoverScale(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_binding = new FlyoutBinding(
        this, m_context.flyoutEnvironment(), FlyoutOptions { .takesKey = true }, [this]() -> std::unique_ptr<QWidget> {
            std::unique_ptr<QWidget> content = makeFlyout();
            m_content = content.get();
            return content;
        });
    connect(this, &QAbstractButton::clicked, this, [this] { setFlyoutShown(!isFlyoutShown()); });

    PreferencesStore* prefs = m_context.preferences;
    // Queued: the bar's controller places the bar (and with it the flyouts' screen area) first.
    const auto follow = [this, prefs](auto changed) {
        prefs->afterStored(
            changed, this, [this] { applyEnvironment(); }, Qt::QueuedConnection);
    };
    follow(&PreferencesStore::positionChanged);
    follow(&PreferencesStore::highlightStyleChanged);
    follow(&PreferencesStore::panelTintHexChanged);
    follow(&PreferencesStore::themeChanged);
    follow(&PreferencesStore::transparencyEnabledChanged);
    follow(&PreferencesStore::panelOpacityChanged);
    follow(&PreferencesStore::panelBlurRadiusChanged);
    follow(&PreferencesStore::menuWindowStyleChanged);
    applyEnvironment();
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
    return { itemLength, itemLength };
}

void TrayItemButton::applyEnvironment()
{
    m_environment = BarEnvironment::of(*m_context.preferences);
    const bool vertical = m_environment.isVertical();
    // Its length is its own; across the bar it takes all there is, so a click at the screen's
    // edge still hits it.
    setSizePolicy(
        vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed, vertical ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    m_highlight->setSquare(m_environment.highlightStyle != HighlightStyle::Mac);
    m_binding->setEnvironment(m_context.flyoutEnvironment());
    updateGeometry();
    update();
}

void TrayItemButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    m_scale->apply(painter, bounds);
    if (isDimmed())
        painter.setOpacity(painter.opacity() * dimmedOpacity);
    const QRect area(QPoint(0, 0), QSize(symbolSize, symbolSize));
    const QRect placed = area.translated(rect().center() - area.center());
    painter.drawPixmap(placed,
        SymbolIcons::pixmap(
            symbol(), { symbolSize, symbolSize }, palette().color(QPalette::WindowText), devicePixelRatioF()));
}

// An item that leaves the bar takes its flyout along.
void TrayItemButton::hideEvent(QHideEvent* event)
{
    m_binding->setPresented(false);
    QAbstractButton::hideEvent(event);
}
