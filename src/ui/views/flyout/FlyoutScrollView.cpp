/*
 * A scroll area that takes its content's preferred size up to a maximum height and scrolls
 * vertically beyond it. The content is set as the see-through widget. The viewport's event filter
 * answers the content's layout requests with updateGeometry, so the surrounding layout asks
 * sizeHint again whenever the content's preferred size may have changed.
 */
#include "FlyoutScrollView.h"

#include "ui/views/common/PreferredSize.h"
#include "ui/views/common/SeeThroughScrollArea.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

FlyoutScrollView::FlyoutScrollView(int maxHeight, QWidget* content, QWidget* parent)
    : QScrollArea(parent)
    , m_maxHeight(std::max(1, maxHeight))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setSeeThroughContent(*this, content);
    // The content's size hint changes arrive as layout requests on the viewport, its parent.
    viewport()->installEventFilter(this);
}

QSize FlyoutScrollView::sizeHint() const
{
    const QSize content = contentHint();
    // Example: content 300x500 with a maximum of 400 scrolls and gives 300 plus the bar's width by
    // 400; content 300x200 gives 300x200 and no bar width.
    const bool scrolls = content.height() > m_maxHeight;
    const int barWidth = scrolls ? verticalScrollBar()->sizeHint().width() : 0;
    // The lower bound of 1 gives empty or missing content, whose hint is 0x0, a height of 1.
    return { content.width() + barWidth, std::clamp(content.height(), 1, m_maxHeight) };
}

bool FlyoutScrollView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

QSize FlyoutScrollView::contentHint() const
{
    const QWidget* content = widget();
    return content ? preferredSize(*content) : QSize(0, 0);
}
