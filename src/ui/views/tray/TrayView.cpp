/*
 * Lays out the tray's item widgets in a box layout that runs along the bar. setItems takes a new
 * list whole. Old items leave the layout and those not handed back are deleted later. Then the new
 * list is added in order and shown, and itemsChanged follows.
 */
#include "TrayView.h"

#include <QBoxLayout>

namespace {

constexpr int itemSpacing = 12;

} // namespace

TrayView::TrayView(bool vertical, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(itemSpacing);
    setVertical(vertical);
}

void TrayView::setVertical(bool vertical)
{
    m_layout->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    setSizePolicy(
        vertical ? QSizePolicy::Preferred : QSizePolicy::Fixed, vertical ? QSizePolicy::Fixed : QSizePolicy::Preferred);
}

void TrayView::setItems(const QList<QWidget*>& items)
{
    for (const QPointer<QWidget>& old : std::as_const(m_items)) {
        if (!old)
            continue;
        m_layout->removeWidget(old);
        // Deleted from the event loop, so a widget still handling an event is not destroyed under
        // it.
        if (!items.contains(old.data()))
            old->deleteLater();
    }
    // Every list entry is rebuilt from the new items, so widgets that died since the last call
    // drop out.
    m_items.clear();
    for (QWidget* item : items) {
        m_layout->addWidget(item);
        item->show();
        m_items.append(item);
    }
    emit itemsChanged();
}

QList<QWidget*> TrayView::items() const
{
    // Only live widgets are returned, which is the list TrayItems compares against before calling
    // setItems.
    QList<QWidget*> alive;
    for (const QPointer<QWidget>& item : m_items)
        if (item)
            alive.append(item);
    return alive;
}
