/*
 * Runs a callback once, at whichever comes first: the first real exposure of any listed window, or
 * the timeout. Each window gets an ExposeWatch child that, on exposure, posts the callback through
 * a zero-delay timer and then deletes itself. The watches and the timer share one flag, so only
 * the first to fire runs the callback.
 */
#include "FirstExpose.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

// Watches one window; its first exposure hands `then` to the event loop, so the window's first
// frame is painted before `then` runs.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow* window, QObject* context, std::function<void()> then)
        : QObject(window)
        , m_context(context)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Expose events also arrive when a window stops being visible; isExposed filters those
        // out.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            if (m_context)
                QTimer::singleShot(0, m_context, m_then);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_then;
};

} // namespace

void afterFirstExposed(const QList<QWindow*>& windows, int latestMs, QObject* context, std::function<void()> then)
{
    // Shared so the flag outlives this call and is seen by every watch and by the timer.
    const auto done = std::make_shared<bool>(false);
    const auto once = [done, then = std::move(then)] {
        if (!std::exchange(*done, true))
            then();
    };
    for (QWindow* window : windows)
        new ExposeWatch(window, context, once);
    QTimer::singleShot(latestMs, context, once);
}
