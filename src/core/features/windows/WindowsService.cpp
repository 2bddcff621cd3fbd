/*
 * Answers preview window lists and thumbnails. A list comes from the window system, is filtered
 * through WindowInfo, and loses elsewhere windows an earlier background scan judged closed; a scan
 * starts only when some candidate lacks a current verdict, and its result serves later calls.
 * Thumbnails come from the cache, from a capture whose image is shared among all waiters for that
 * window, or from the last known image when the throttle refuses a capture or a watched window has
 * not changed.
 */
#include "WindowsService.h"

#include "core/features/windows/ClosedWindows.h"
#include "core/features/windows/VisibleWindow.h"
#include "core/ports/WindowCapture.h"
#include "core/ports/WindowEnumerating.h"
#include "core/ports/WindowSystem.h"
#include "core/services/Background.h"
#include "core/services/RunningAppsService.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

WindowsService::Clock steadyClock()
{
    QElapsedTimer timer;
    timer.start();
    // The timer is copied into the lambda, so the clock counts from when this function ran.
    return [timer] { return timer.elapsed(); };
}

} // namespace

WindowsService::WindowsService(const WindowSystem& windows, const RunningAppsService& apps, WindowCapture& capture,
    std::shared_ptr<const WindowEnumerating> enumeration, WorkerPool& workers, Clock clock, QObject* parent)
    : QObject(parent)
    , m_windows(windows)
    , m_apps(apps)
    , m_capture(capture)
    , m_enumeration(std::move(enumeration))
    , m_workers(workers)
    , m_clock(clock ? std::move(clock) : steadyClock())
{
    // Capture results and change reports arrive as signals, so images reach the waiters only
    // through `onCaptured`.
    connect(&m_capture, &WindowCapture::captured, this, &WindowsService::onCaptured);
    connect(&m_capture, &WindowCapture::contentsChanged, this, &WindowsService::onContentsChanged);
}

QList<WindowInfo> WindowsService::windowsOf(const QString& bundleID)
{
    return listed(bundleID, m_apps.windowsOf(bundleID));
}

QList<WindowInfo> WindowsService::windowsOfPid(qint32 pid)
{
    QList<WindowId> owned;
    for (WindowId id : m_windows.clientWindows()) {
        const auto window = m_windows.window(id);
        if (window && window->pid == pid && VisibleWindow::isApplicationWindow(*window, 0))
            owned.append(id);
    }
    // Each pid gets its own scan key, e.g. pid 42 scans as "pid:42", so its scan stays apart from
    // a bundle id's in m_scanning.
    return listed(QStringLiteral("pid:%1").arg(pid), owned);
}

QList<WindowInfo> WindowsService::listed(const QString& scanKey, const QList<WindowId>& owned)
{
    QList<WindowInfo> windows;
    for (WindowId id : owned)
        if (const auto client = m_windows.window(id))
            if (const auto info = WindowInfo::fromClient(*client, m_apps.screenScales().scaleOf(client->frame)))
                windows.append(*info);
    std::sort(windows.begin(), windows.end(),
        [](const WindowInfo& a, const WindowInfo& b) { return a.windowID < b.windowID; });

    const qint64 now = m_clock();
    const QList<WindowId> all = m_windows.clientWindows();
    // Verdicts for windows gone from the client list are dropped, and those of windows now on
    // screen are forgotten, so a window that later goes elsewhere is checked afresh.
    m_verdicts.keepOnly(QSet<WindowId>(all.begin(), all.end()));
    QSet<WindowId> onScreen;
    for (const WindowInfo& window : std::as_const(windows))
        if (window.state == WindowInfo::State::Normal)
            onScreen.insert(window.windowID);
    m_verdicts.forget(onScreen);

    const QSet<WindowId> candidates = ClosedWindows::candidates(windows);
    // One missing or stale verdict starts a scan of every candidate together with the known
    // windows.
    if (std::any_of(candidates.begin(), candidates.end(), [&](WindowId id) { return m_verdicts.needsCheck(id, now); }))
        scanForClosedWindows(scanKey, candidates, ClosedWindows::known(windows));
    return ClosedWindows::visible(windows, m_verdicts.closed());
}

// The answer lands at a later call; until then the candidates stay listed.
void WindowsService::scanForClosedWindows(
    const QString& scanKey, const QSet<WindowId>& candidates, const QSet<WindowId>& known)
{
    // At most one scan per key runs at a time; a request while it is pending returns at once.
    if (m_scanning.contains(scanKey))
        return;
    m_scanning.insert(scanKey);
    // The known windows are asked for too, so `ClosedWindows::closed` can tell a complete
    // enumeration from one that missed windows.
    const QSet<WindowId> wanted = QSet<WindowId>(candidates).unite(known);
    runInBackground<std::optional<QSet<WindowId>>>(
        m_workers, this, [enumeration = m_enumeration, wanted] { return enumeration->existingWindows(wanted); },
        [this, scanKey, candidates, known](const std::optional<QSet<WindowId>>& found) {
            m_scanning.remove(scanKey);
            // A failed or incomplete scan yields no closed windows, so every candidate is recorded
            // open until its verdict expires.
            const QSet<WindowId> closed = ClosedWindows::closed(candidates, known, found).value_or(QSet<WindowId>());
            m_verdicts.record(closed, QSet<WindowId>(candidates).subtract(closed), m_clock());
        });
}

void WindowsService::thumbnail(WindowId id, QObject* context, ThumbnailHandler done)
{
    const qint64 now = m_clock();
    // Even a cached image is handed over through the event loop, never inside this call.
    if (const QImage fresh = m_cache.fresh(id, now); !fresh.isNull()) {
        deliverLater(context, std::move(done), fresh);
        return;
    }
    const bool inFlight = m_waiting.contains(id);
    const QImage lastKnown = m_cache.lastKnown(id);
    // The last image may have been evicted meanwhile: then only a capture shows the window.
    const bool unchanged = !inFlight && m_unchanged.contains(id) && !lastKnown.isNull();
    // With no capture pending, an unchanged window or a refused throttle gets the last known
    // image, which may be null; with one pending the caller joins its waiters.
    if (!inFlight && (unchanged || !m_throttle.tryStart(id, now))) {
        deliverLater(context, std::move(done), lastKnown);
        return;
    }
    // Every caller is queued, and only the first for an id starts a capture.
    m_waiting[id].append({ context, std::move(done) });
    if (!inFlight)
        startCapture(id);
}

void WindowsService::setThumbnailsShown(bool shown)
{
    const bool wasShown = m_thumbnailViews > 0;
    // An unmatched false leaves the count at 0; redirection switches only when the count crosses
    // between 0 and 1.
    m_thumbnailViews = std::max(0, m_thumbnailViews + (shown ? 1 : -1));
    const bool isShown = m_thumbnailViews > 0;
    if (isShown == wasShown)
        return;
    m_capture.setRedirected(isShown);
    if (!isShown) {
        m_capture.stopWatchingContents();
        // Without a watch no change can be seen, so no window may stay marked unchanged.
        m_unchanged.clear();
    }
}

// The watch goes first, so a change during the capture is reported and the image not trusted.
void WindowsService::startCapture(WindowId id)
{
    // A watch counts only while views are open; without one the window loses its unchanged mark
    // and its next request captures again.
    if (m_thumbnailViews > 0 && m_capture.watchContents(id))
        m_unchanged.insert(id);
    else
        m_unchanged.remove(id);
    ++m_captureRequests;
    // At scale 2 this asks for 520 x 326 pixels.
    m_capture.requestCapture(id, thumbnailSize * captureScale);
}

void WindowsService::onContentsChanged(WindowId id)
{
    m_unchanged.remove(id);
}

void WindowsService::onCaptured(WindowId id, const QImage& image)
{
    // A capture with no waiter is ignored and not cached.
    if (!m_waiting.contains(id))
        return;
    const QList<Waiter> waiters = m_waiting.take(id);
    QImage result = image;
    // A null capture loses the unchanged mark and falls back on the last known image; a real one
    // is tagged with ratio 2 so it draws at 260 x 163, and goes to both stores.
    if (result.isNull()) {
        m_unchanged.remove(id);
        result = m_cache.lastKnown(id);
    } else {
        result.setDevicePixelRatio(captureScale);
        m_cache.store(id, result, m_clock());
    }
    for (const Waiter& waiter : waiters)
        if (waiter.context)
            waiter.done(result);
}

void WindowsService::deliverLater(QObject* context, ThumbnailHandler done, const QImage& image)
{
    // The queued call runs `done` on a later pass of the context's event loop and is dropped if
    // the context is destroyed first.
    QMetaObject::invokeMethod(
        context, [done = std::move(done), image] { done(image); }, Qt::QueuedConnection);
}
