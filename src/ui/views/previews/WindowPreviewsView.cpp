/*
 * Shows one app's windows as a strip of thumbnail cards under an optional headline, or a note when
 * the app has no windows. config.windows supplies the list at start and on every refresh tick.
 * PreviewWindows::reconcile merges the new list with the shown one, a miss count per window and
 * the windows being closed; setWindows rebuilds only when the result differs. Cards report taps,
 * commands and opened menus back to this view. A close removes its window at once and is recorded
 * for reconcile. Hover changes go to the callback and stay true while a card's menu is open.
 */
#include "WindowPreviewsView.h"

#include "WindowThumbnailView.h"
#include "core/features/windows/PreviewWindows.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/common/SeeThroughScrollArea.h"
#include "ui/windows/PanelPalette.h"

#include <QBoxLayout>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int cardGap = 10;
constexpr int stripPadding = 10;
// More windows than this make the strip scroll rather than grow.
constexpr int maxVisibleCards = 3;
constexpr int headlinePixelSize = 13;
constexpr int standardPadding = 16;
constexpr int emptyNoteWidth = 220;

// Later, since the widget may be the card whose click is closing its window.
void discard(QWidget* widget)
{
    // A null widget is allowed and ignored.
    if (!widget)
        return;
    widget->hide();
    // Clearing the parent takes the widget out of this view at once; deleteLater frees it only
    // after the current event, which may still be running in it.
    widget->setParent(nullptr);
    widget->deleteLater();
}

QLabel* makeHeadline(const QString& name)
{
    auto* label = new PlainTextLabel(name);
    QFont font = label->font();
    font.setPixelSize(headlinePixelSize);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setContentsMargins(18, 10, 18, 0);
    return label;
}

} // namespace

WindowPreviewsView::WindowPreviewsView(WindowPreviewConfig config, BarPosition position, bool square, int maxLength,
    std::function<void(bool)> onHoverChanged, QWidget* parent)
    : QWidget(parent)
    , m_config(std::move(config))
    , m_position(position)
    , m_square(square)
    , m_maxLength(maxLength)
    , m_onHoverChanged(std::move(onHoverChanged))
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // SetFixedSize makes the view take its layout's size hint, so it grows and shrinks with the
    // headline and body.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    if (!m_config.appName.isEmpty())
        m_layout->addWidget(makeHeadline(m_config.appName), 0, Qt::AlignLeft);
    // Tied to this view's life, so previews that go with their button are never left counted.
    if (m_config.thumbnailsShown)
        m_config.thumbnailsShown(true);
    if (m_config.windows)
        m_windows = m_config.windows();
    syncBody();
    m_refreshTick.setInterval(refreshIntervalMs);
    connect(&m_refreshTick, &QTimer::timeout, this, &WindowPreviewsView::refresh);
    m_refreshTick.start();
}

WindowPreviewsView::~WindowPreviewsView()
{
    if (m_config.thumbnailsShown)
        m_config.thumbnailsShown(false);
}

int WindowPreviewsView::stripLength(int windowCount, int cardLength)
{
    const int shown = std::clamp(windowCount, 1, maxVisibleCards);
    return shown * cardLength + (shown - 1) * cardGap + 2 * stripPadding;
}

void WindowPreviewsView::run(WindowCommand command, const WindowInfo& window)
{
    if (command == WindowCommand::Close) {
        QList<WindowInfo> remaining = m_windows;
        // The card disappears before the command is passed on; windows are matched by id.
        remaining.removeIf([&window](const WindowInfo& w) { return w.windowID == window.windowID; });
        m_misses.remove(window.windowID);
        // The closed window's miss count is dropped and it is marked as closing with
        // PreviewWindows::closingRefreshes for reconcile to count down.
        m_closing.insert(window.windowID, PreviewWindows::closingRefreshes);
        setWindows(remaining);
    }
    // Every command, Close included, is then passed to onCommand if one is set.
    if (m_config.onCommand)
        m_config.onCommand(command, window);
}

void WindowPreviewsView::refresh()
{
    if (!m_config.windows)
        return;
    // The three results replace the shown list, misses and closing marks together, so they stay in
    // step for the next tick.
    const PreviewWindows::Result result = PreviewWindows::reconcile(m_windows, m_config.windows(), m_misses, m_closing);
    m_misses = result.misses;
    m_closing = result.closing;
    setWindows(result.windows);
    // Runs after setWindows, so newly made cards refresh on the same tick.
    for (WindowThumbnailView* card : std::as_const(m_cards))
        card->refreshThumbnail();
}

bool WindowPreviewsView::eventFilter(QObject* watched, QEvent* event)
{
    // Only wheel events on the strip's viewport are taken, and only when the bar is horizontal; a
    // vertical strip already scrolls with the wheel.
    if (event->type() != QEvent::Wheel || !m_strip || watched != m_strip->viewport() || isVertical(m_position))
        return QWidget::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    QScrollBar* bar = m_strip->horizontalScrollBar();
    // A sideways scroll gives x, which wins; a plain wheel gives only y. Turning the wheel down
    // gives a negative y, which moves the strip to the right.
    const int delta = wheel->angleDelta().x() != 0 ? wheel->angleDelta().x() : wheel->angleDelta().y();
    bar->setValue(bar->value() - delta);
    // Returning true consumes the event so the scroll area does not also handle it.
    return true;
}

void WindowPreviewsView::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

// A card's menu takes the pointer when it opens (and, with a slow start, the window server may
// report that as the pointer leaving): the previews stay while it is open.
void WindowPreviewsView::leaveEvent(QEvent*)
{
    if (!m_openMenu)
        setHovered(false);
}

void WindowPreviewsView::setHovered(bool inside)
{
    if (m_onHoverChanged)
        m_onHoverChanged(inside);
}

void WindowPreviewsView::holdWhileOpen(QMenu* menu)
{
    m_openMenu = menu;
    setHovered(true);
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_openMenu.clear();
        // Any leave while the menu was open was ignored, so hover is worked out again from where
        // the pointer is now.
        setHovered(rect().contains(mapFromGlobal(QCursor::pos())));
    });
}

void WindowPreviewsView::setWindows(const QList<WindowInfo>& windows)
{
    // An equal list does nothing, so a quiet refresh leaves every widget as it is.
    if (windows == m_windows)
        return;
    m_windows = windows;
    syncBody();
}

// The strip and the empty note replace each other only when the list empties or fills.
void WindowPreviewsView::syncBody()
{
    const bool wantsStrip = !m_windows.isEmpty();
    // The body is built the first time and rebuilt only when the list switches between empty and
    // non-empty.
    if (!m_body || wantsStrip != (m_strip != nullptr)) {
        discard(m_body);
        // Discarding the strip also takes its content, card row and cards, so all of those
        // pointers are cleared here.
        m_strip = nullptr;
        m_cardRow = nullptr;
        m_cards.clear();
        m_body = wantsStrip ? makeStrip() : makeEmptyNote();
        m_layout->addWidget(m_body, 0, Qt::AlignLeft);
    }
    if (m_strip)
        syncCards();
}

// Cards are kept per window, so a card that stays keeps its image.
void WindowPreviewsView::syncCards()
{
    QHash<WindowId, WindowThumbnailView*> previous;
    for (WindowThumbnailView* card : std::as_const(m_cards)) {
        previous.insert(card->window().windowID, card);
        // Cards leave the layout without being deleted, then are added back in the new list's
        // order.
        m_cardRow->removeWidget(card);
    }
    m_cards.clear();
    for (const WindowInfo& window : std::as_const(m_windows)) {
        // take removes each card that is reused, so whatever is left in previous belongs to
        // windows that are gone.
        WindowThumbnailView* card = previous.take(window.windowID);
        if (card)
            card->setWindow(window);
        else
            card = makeCard(window);
        m_cardRow->addWidget(card);
        m_cards.append(card);
    }
    for (WindowThumbnailView* gone : std::as_const(previous))
        discard(gone);
    sizeStrip();
}

// Three cards at most, and no more than the screen holds; beyond that the strip scrolls, and the bar
// that says so takes room across the strip.
void WindowPreviewsView::sizeStrip()
{
    const QSize card = WindowThumbnailView::cardSize;
    const int count = int(m_windows.size());
    const bool vertical = isVertical(m_position);
    const int wanted = stripLength(count, vertical ? card.height() : card.width());
    const int length = m_maxLength > 0 ? std::min(wanted, m_maxLength) : wanted;
    const int content
        = count * (vertical ? card.height() : card.width()) + std::max(0, count - 1) * cardGap + 2 * stripPadding;
    const QScrollBar* bar = vertical ? m_strip->verticalScrollBar() : m_strip->horizontalScrollBar();
    // content is the length of all cards. Five 200-pixel cards give 5 × 200 + 4 × 10 + 20 = 1060,
    // which exceeds a 640 strip, so the scroll bar's thickness (its size hint's height) is added
    // across.
    const int scrollBar = content > length ? bar->sizeHint().height() : 0;
    // The strip's depth across the bar is one card plus padding on both sides.
    const int across = (vertical ? card.width() : card.height()) + 2 * stripPadding;
    if (vertical)
        m_strip->setFixedSize(across + scrollBar, length);
    else
        m_strip->setFixedSize(length, across + scrollBar);
}

QWidget* WindowPreviewsView::makeStrip()
{
    const bool vertical = isVertical(m_position);
    m_strip = new QScrollArea;
    // Only the scroll bar that runs along the bar may appear.
    m_strip->setHorizontalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_strip->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_strip->setWidgetResizable(true);
    // A wheel turned over a strip along the bar moves it along.
    m_strip->viewport()->installEventFilter(this);
    auto* content = new QWidget;
    m_cardRow = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, content);
    m_cardRow->setContentsMargins(stripPadding, stripPadding, stripPadding, stripPadding);
    m_cardRow->setSpacing(cardGap);
    // Centred, so a few cards sit in the middle of the strip.
    m_cardRow->setAlignment(Qt::AlignCenter);
    setSeeThroughContent(*m_strip, content);
    return m_strip;
}

QWidget* WindowPreviewsView::makeEmptyNote()
{
    auto* note = new QLabel(tr("No open windows"));
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, secondaryText(palette));
    note->setPalette(palette);
    note->setContentsMargins(standardPadding, standardPadding, standardPadding, standardPadding);
    note->setFixedWidth(emptyNoteWidth);
    return note;
}

WindowThumbnailView* WindowPreviewsView::makeCard(const WindowInfo& window)
{
    auto* card = new WindowThumbnailView(window, m_config.thumbnail, m_square);
    // A tapped card is passed to onSelect only when one is set.
    connect(card, &WindowThumbnailView::tapped, this, [this](const WindowInfo& tapped) {
        if (m_config.onSelect)
            m_config.onSelect(tapped);
    });
    connect(card, &WindowThumbnailView::commandRequested, this, &WindowPreviewsView::run);
    // A card's menu holds the hover on until the menu hides.
    connect(card, &WindowThumbnailView::menuShown, this, &WindowPreviewsView::holdWhileOpen);
    return card;
}
