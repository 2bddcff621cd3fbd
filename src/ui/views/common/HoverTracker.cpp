/*
 * Watches a widget's events to keep two flags, hovered and pressed, and emits changed only when
 * one of them changes. It never consumes an event, so the widget handles every event as usual.
 */
#include "HoverTracker.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

HoverTracker::HoverTracker(QWidget* target)
    : QObject(target)
{
    target->installEventFilter(this);
}

bool HoverTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parent())
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        set(true, m_pressed);
        break;
    case QEvent::Leave:
        set(false, m_pressed);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Only the left button counts, and a double click counts as a press.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            set(m_hovered, true);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            set(m_hovered, false);
        break;
    // Hiding clears both flags so a widget shown again does not start hovered or pressed.
    case QEvent::Hide:
        set(false, false);
        break;
    default:
        break;
    }
    return false;
}

void HoverTracker::set(bool hovered, bool pressed)
{
    // Repeated events with no change, such as a second Enter, emit nothing.
    if (hovered == m_hovered && pressed == m_pressed)
        return;
    m_hovered = hovered;
    m_pressed = pressed;
    emit changed();
}
