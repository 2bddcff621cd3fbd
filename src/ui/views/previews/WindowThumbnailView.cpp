/*
 * Draws one window's card and turns pointer input into signals. The background is a rounded shape
 * whose fill and outline brighten as m_hoverAmount rises, and HoverAnimation drives that value
 * while each paint reads it. Images arrive from the Thumbnail callback, which answers later for
 * each request; an answer replaces m_image only when it is non-null and differs from the current
 * one. Clicks become tapped or commandRequested, and a right click opens a menu of commands that
 * menuShown hands to the owner.
 */
#include "WindowThumbnailView.h"

#include "ui/views/common/HoverAnimation.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/windows/PanelPalette.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

// Card geometry in pixels: 8 + 260 + 8 = 276 across, and 8 + 163 + 6 + 16 + 8 = 201 down, which
// matches cardSize.
constexpr int padding = 8;
constexpr int spacing = 6;
constexpr int titleHeight = 16;
constexpr int markSpacing = 4;
constexpr int captionPixelSize = 11;
constexpr int placeholderSymbolSize = 40;

// Linear blend of two values: amount 0 gives from, 1 gives to, and mix(0.07, 0.14, 0.5) gives
// 0.105.
double mix(double from, double to, double amount)
{
    return from + (to - from) * amount;
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A normal window gets an empty name, which paintTitle reads as "no mark" and gives no space.
QString markSymbol(WindowInfo::State state)
{
    switch (state) {
    case WindowInfo::State::Minimized:
        return QStringLiteral("minus.circle");
    case WindowInfo::State::Elsewhere:
        return QStringLiteral("rectangle.on.rectangle");
    case WindowInfo::State::Normal:
        break;
    }
    return {};
}

} // namespace

WindowThumbnailView::WindowThumbnailView(
    const WindowInfo& window, WindowPreviewConfig::Thumbnail thumbnail, bool square, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
    , m_thumbnail(std::move(thumbnail))
    , m_square(square)
    , m_animation(new HoverAnimation(this, [this](double amount) {
        m_hoverAmount = amount;
        update();
    }))
{
    // The size is fixed at cardSize, the same value sizeHint reports, so layouts never stretch or
    // shrink a card.
    setFixedSize(cardSize);
    setAttribute(Qt::WA_Hover);
    // The first request is made here, so the card shows the placeholder until the callback
    // answers.
    requestThumbnail();
}

void WindowThumbnailView::setWindow(const WindowInfo& window)
{
    // An unchanged window neither asks for a new thumbnail nor repaints.
    if (window == m_window)
        return;
    m_window = window;
    requestThumbnail();
    update();
}

QString WindowThumbnailView::displayTitle() const
{
    // An untitled window shows an em dash rather than an empty caption.
    return m_window.title.isEmpty() ? QStringLiteral("—") : m_window.title;
}

void WindowThumbnailView::refreshThumbnail()
{
    if (m_window.state == WindowInfo::State::Normal)
        requestThumbnail();
}

// A missing image keeps the last one: minimized and off-desktop windows cannot be captured.
void WindowThumbnailView::requestThumbnail()
{
    if (!m_thumbnail)
        return;
    // The card itself is the context of the request, and an answer with the same cacheKey as the
    // shown image skips the repaint.
    m_thumbnail(m_window.windowID, this, [this](const QImage& image) {
        if (image.isNull() || image.cacheKey() == m_image.cacheKey())
            return;
        m_image = image;
        update();
    });
}

void WindowThumbnailView::setHovered(bool hovered)
{
    // Repeated enter or leave events with no change do not restart the animation.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_animation->animateTo(m_hoverAmount, hovered ? 1.0 : 0.0);
}

void WindowThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QColor primary = palette().color(QPalette::WindowText);
    // The half-pixel inset puts the 1-pixel outline on whole pixels, so it is not split across two
    // and cut at the widget's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = rounded(card, m_square ? 0 : 8);
    // As hover goes from 0 to 1, the fill alpha rises from 0.07 to 0.14 and the outline alpha from
    // 0.12 to 0.25.
    painter.fillPath(shape, withAlpha(primary, mix(0.07, 0.14, m_hoverAmount)));
    painter.strokePath(shape, QPen(withAlpha(primary, mix(0.12, 0.25, m_hoverAmount)), 1));
    const QRectF area(padding, padding, thumbnailSize.width(), thumbnailSize.height());
    paintThumbnail(painter, area);
    // The title row starts 6 below the thumbnail: y = 8 + 163 + 6 = 177, 16 high.
    paintTitle(painter, QRectF(padding, area.bottom() + spacing, thumbnailSize.width(), titleHeight));
}

void WindowThumbnailView::paintThumbnail(QPainter& painter, const QRectF& area) const
{
    const QPainterPath clip = rounded(area, m_square ? 0 : 4);
    const QColor primary = palette().color(QPalette::WindowText);
    // With no image yet, a faint fill and a 40-pixel window symbol centred in the area stand in
    // for it.
    if (m_image.isNull()) {
        painter.fillPath(clip, withAlpha(primary, 0.06));
        const QSize symbol(placeholderSymbolSize, placeholderSymbolSize);
        QRect target(QPoint(), symbol);
        target.moveCenter(area.center().toPoint());
        painter.drawPixmap(target,
            SymbolIcons::pixmap(QStringLiteral("macwindow"), symbol, secondaryText(palette()), devicePixelRatioF()));
        return;
    }
    // Aspect fit: a 1920x1080 image becomes 260x146.25 in the 260x163 area, and centring leaves
    // about 8.4 above and below.
    QSizeF fitted = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(area.center());
    // save and restore confine the rounded clip to the image, so the title drawn next is not
    // clipped.
    painter.save();
    painter.setClipPath(clip);
    painter.drawImage(target, m_image);
    painter.restore();
}

void WindowThumbnailView::paintTitle(QPainter& painter, const QRectF& row) const
{
    QFont font = this->font();
    font.setPixelSize(captionPixelSize);
    const QFontMetricsF metrics(font);
    const QColor primary = palette().color(QPalette::WindowText);
    const QString symbol = markSymbol(m_window.state);
    // The mark is as tall as a text line, and 4 more pixels separate it from the title.
    const double markSize = symbol.isEmpty() ? 0 : metrics.height();
    const double markSpace = symbol.isEmpty() ? 0 : markSize + markSpacing;
    // The mark's space is taken off before eliding, so the mark and the text together fit the row.
    const QString text = metrics.elidedText(displayTitle(), Qt::ElideRight, row.width() - markSpace);
    const double width = markSpace + metrics.horizontalAdvance(text);
    // The mark and the text are centred as one unit, and x is the left edge of that unit.
    double x = row.center().x() - width / 2;
    if (!symbol.isEmpty()) {
        const QSize size(qRound(markSize), qRound(markSize));
        const QPointF topLeft(x, row.center().y() - markSize / 2);
        painter.drawPixmap(topLeft, SymbolIcons::pixmap(symbol, size, secondaryText(palette()), devicePixelRatioF()));
        x += markSpace;
    }
    painter.setFont(font);
    painter.setPen(primary);
    // The text box runs from x to the row's right edge with left alignment, so the unit centred
    // above stays centred.
    painter.drawText(QRectF(x, row.top(), row.right() - x, row.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void WindowThumbnailView::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void WindowThumbnailView::leaveEvent(QEvent*)
{
    setHovered(false);
}

// Acting on release, as a button does, so the press may still be moved off to cancel.
void WindowThumbnailView::mousePressEvent(QMouseEvent* event)
{
    // Accepting the left and middle presses is what lets this card receive their release; other
    // buttons pass on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton);
}

void WindowThumbnailView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the card cancels the click.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::LeftButton)
        emit tapped(m_window);
    else if (event->button() == Qt::MiddleButton)
        emit commandRequested(WindowCommand::Close, m_window);
}

void WindowThumbnailView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is a child of the card and deletes itself once closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The first entry switches between Restore and Minimize depending on the window's current
    // state.
    const bool minimized = m_window.state == WindowInfo::State::Minimized;
    addCommand(*menu, minimized ? tr("Restore") : tr("Minimize"),
        minimized ? WindowCommand::Restore : WindowCommand::Minimize);
    addCommand(*menu, tr("Maximize"), WindowCommand::Maximize);
    addCommand(*menu, tr("Close"), WindowCommand::Close);
    menu->popup(event->globalPos());
    // The owner gets the menu once it is already showing; WindowPreviewsView counts an open card
    // menu as the pointer being inside the flyout.
    emit menuShown(menu);
}

void WindowThumbnailView::addCommand(QMenu& menu, const QString& text, WindowCommand command)
{
    // The action reads m_window when it fires, so it uses whatever window setWindow last gave the
    // card, even while the menu is open.
    connect(
        menu.addAction(text), &QAction::triggered, this, [this, command] { emit commandRequested(command, m_window); });
}
