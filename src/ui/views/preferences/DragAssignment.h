#pragma once

#include <QObject>
#include <QVariant>

#include <functional>

class CoalescingTimer;

// A value dragged through many steps (a slider) reaches the store every so often while the drag
// lasts and once more, at once, when it ends: each assignment writes the settings file to disk, so
// one per step of the pointer would stall the drag, while the bars still follow it closely enough.
class DragAssignment : public QObject {
    Q_OBJECT
public:
    explicit DragAssignment(std::function<void(const QVariant&)> assign, QObject* parent = nullptr);

    void drag(const QVariant& value);
    // Assigns the last dragged value unless it has been assigned already.
    void finish();
    bool isDragging() const { return m_dragging; }

private:
    void assignPending();

    std::function<void(const QVariant&)> m_assign;
    CoalescingTimer* m_timer;
    QVariant m_pending;
    bool m_dragging = false;
};
