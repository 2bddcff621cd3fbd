/*
 * Waits for a window to be really on screen once, then runs a callback if its context object still
 * exists. The watcher is parented to the window, so it is destroyed with the window if that never
 * shows, and it deletes itself after firing.
 */
#include "FirstExpose.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace {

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
        // Expose events also come when a window becomes hidden; isExposed() keeps only the ones
        // that put it on screen.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // m_context is a QPointer, which reads null once the context object is destroyed, so
            // the callback is then skipped.
            if (m_context)
                m_then();
            deleteLater();
        }
        // Returning false leaves the event to the window as usual.
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_then;
};

} // namespace

void whenFirstExposed(QWindow* window, QObject* context, std::function<void()> then)
{
    new ExposeWatch(window, context, std::move(then));
}
