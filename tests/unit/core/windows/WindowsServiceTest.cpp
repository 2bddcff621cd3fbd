/*
 * Tests WindowsService through fakes for the window system, process inspection, window enumeration
 * and capture. The clock is the fixture's now, which moves only when a test changes it. Listing an
 * application's windows may start a scan on a one-thread WorkerPool, and its verdicts apply only
 * from a later listing. Tests therefore list, wait for the enumeration call count, drain the pool
 * and the event loop, then list again. The Thumbnails fixtures cover the 2 s capture cache, the
 * fallback to the last image, receiver lifetime, redirection counting, and skipping captures of
 * watched windows that did not change.
 */
#include "core/features/windows/WindowsService.h"
#include "core/services/RunningAppsService.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeProcessInspector.h"
#include "fakes/FakeWindowCapture.h"
#include "fakes/FakeWindowEnumerating.h"
#include "fakes/FakeWindowSystem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

using State = WindowInfo::State;

const QString term = QStringLiteral("wmclass:Term");

enum class Place { OnScreen, Minimized, OtherDesktop };

// Every window gets pid 10 and the Term class that term names. Place sets viewable, minimized and
// onCurrentDesktop, giving the facts WindowInfo maps to Normal, Minimized or Elsewhere.
ClientWindow termWindow(quint32 id, Place place = Place::OnScreen, const QString& title = QStringLiteral("shell"))
{
    ClientWindow w;
    w.id = WindowId { id };
    w.pid = 10;
    w.wmInstance = QStringLiteral("term");
    w.wmClass = QStringLiteral("Term");
    w.title = title;
    w.frame = QRect(0, 0, 640, 480);
    w.viewable = place == Place::OnScreen;
    w.minimized = place == Place::Minimized;
    w.onCurrentDesktop = place != Place::OtherDesktop;
    return w;
}

// Polls for up to 5 s while handling events. The final check is returned, so a timeout yields
// false.
bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5'000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

QList<quint32> ids(const QList<WindowInfo>& windows)
{
    QList<quint32> result;
    for (const WindowInfo& w : windows)
        result.append(w.windowID.value);
    return result;
}

class WindowsServiceTest : public ::testing::Test {
protected:
    // Members are built in their declaration order below, not in this list's order. The service
    // comes last, after everything it is given.
    WindowsServiceTest()
        : apps(windows, processes, 999)
        , enumeration(std::make_shared<FakeWindowEnumerating>())
        , service(windows, apps, capture, enumeration, workers, [this] { return now; })
    {
        apps.start();
    }

    // The finished scan's answer reaches the service through the event loop.
    void settle()
    {
        // Waiting for an idle pool first makes sure the scan's answer has been posted before the
        // events are handled.
        ASSERT_TRUE(workers.waitForIdle(std::chrono::seconds(5)));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Lists the windows, then lets a scan the listing started finish.
    QList<quint32> listAndSettle(int expectedScans)
    {
        const QList<quint32> result = ids(service.windowsOf(term));
        // expectedScans counts every enumeration call since the fixture was built, not just this
        // listing's.
        EXPECT_TRUE(waitUntil([&] { return enumeration->calls() == expectedScans; }));
        settle();
        return result;
    }

    FakeWindowSystem windows;
    FakeProcessInspector processes;
    RunningAppsService apps;
    FakeWindowCapture capture;
    std::shared_ptr<FakeWindowEnumerating> enumeration;
    // Milliseconds; it starts at 100 000 and advances only by hand.
    qint64 now = 100'000;
    // One worker, so scans run strictly one at a time.
    WorkerPool workers { 1 };
    WindowsService service;
};

TEST_F(WindowsServiceTest, ListsTheApplicationsWindowsByIdWithTheirStates)
{
    windows.add(termWindow(9, Place::OtherDesktop));
    windows.add(termWindow(4, Place::Minimized));
    windows.add(termWindow(6));
    // Window 7 is untitled and Elsewhere, and window 8 is 99 px wide, so both are left out. Window
    // 2 has another class.
    windows.add(termWindow(7, Place::OtherDesktop, QString()));
    ClientWindow tiny = termWindow(8);
    tiny.frame = QRect(0, 0, 99, 400);
    windows.add(tiny);
    ClientWindow other = termWindow(2);
    other.wmClass = QStringLiteral("Other");
    windows.add(other);

    const QList<WindowInfo> listed = service.windowsOf(term);
    // Windows were added 9, 4, 6, yet they come back ordered by id.
    ASSERT_EQ(ids(listed), (QList<quint32> { 4, 6, 9 }));
    EXPECT_EQ(listed[0].state, State::Minimized);
    EXPECT_EQ(listed[1], (WindowInfo { WindowId { 6 }, "shell", 10, QRect(0, 0, 640, 480), State::Normal }));
    EXPECT_EQ(listed[2].state, State::Elsewhere);
    // Listing by pid ignores the class, so window 2 is included.
    EXPECT_EQ(ids(service.windowsOfPid(10)), (QList<quint32> { 2, 4, 6, 9 }));
    EXPECT_TRUE(service.windowsOfPid(11).isEmpty());
}

TEST_F(WindowsServiceTest, HidesAnElsewhereWindowTheServerNoLongerHas)
{
    windows.add(termWindow(3));
    windows.add(termWindow(10, Place::OtherDesktop));
    windows.add(termWindow(11, Place::OtherDesktop));
    // Window 11 is missing from the server's windows, and window 3, the only known one, is found,
    // so the scan is conclusive.
    enumeration->setExisting(QSet<WindowId> { WindowId { 3 }, WindowId { 10 } });

    EXPECT_EQ(listAndSettle(1), (QList<quint32> { 3, 10, 11 })) << "the scan answers at a later call";
    // The fresh verdicts need no new scan, so the count stays at 1 while 11 is hidden.
    EXPECT_EQ(listAndSettle(1), (QList<quint32> { 3, 10 }));
    now += 20'000;
    EXPECT_EQ(listAndSettle(2), (QList<quint32> { 3, 10 })) << "10 is checked again; 11 stays closed meanwhile";

    windows.update(termWindow(11));
    // The count stays at 2: 10's verdict is fresh, and 11 is no longer an Elsewhere candidate.
    EXPECT_EQ(listAndSettle(2), (QList<quint32> { 3, 10, 11 })) << "shown on screen, its verdict is forgotten";
}

TEST_F(WindowsServiceTest, AnEnumerationThatMissesAKnownWindowJudgesNothing)
{
    windows.add(termWindow(3, Place::Minimized));
    windows.add(termWindow(10, Place::OtherDesktop));
    windows.add(termWindow(11, Place::OtherDesktop));
    // Known window 3 is minimized but not found, which makes this scan inconclusive.
    enumeration->setExisting(QSet<WindowId> { WindowId { 10 } });

    EXPECT_EQ(listAndSettle(1), (QList<quint32> { 3, 10, 11 }));
    now += 14'999;
    EXPECT_EQ(listAndSettle(1), (QList<quint32> { 3, 10, 11 })) << "marked open, not checked again for 15 s";
    // This brings the total to 15 000 ms since the verdict, which ends its lifetime and triggers
    // scan 2.
    now += 1;
    enumeration->setExisting(QSet<WindowId> { WindowId { 3 }, WindowId { 10 } });
    EXPECT_EQ(listAndSettle(2), (QList<quint32> { 3, 10, 11 }));
    // Scan 2 found every known window and not 11, so 11 disappears at this next listing.
    EXPECT_EQ(listAndSettle(2), (QList<quint32> { 3, 10 }));
}

TEST_F(WindowsServiceTest, ScansOfOneApplicationNeverOverlap)
{
    windows.add(termWindow(10, Place::OtherDesktop));
    enumeration->setExisting(QSet<WindowId> {});
    // The second call comes while the first scan is pending and starts none. The count then stays
    // 1 because the verdict is fresh.
    service.windowsOf(term);
    service.windowsOf(term);
    ASSERT_TRUE(waitUntil([&] { return enumeration->calls() >= 1; }));
    settle();
    EXPECT_TRUE(service.windowsOf(term).isEmpty());
    EXPECT_EQ(enumeration->calls(), 1);
}

TEST_F(WindowsServiceTest, AVerdictGoesWithTheWindowFromTheList)
{
    windows.add(termWindow(10, Place::OtherDesktop));
    enumeration->setExisting(QSet<WindowId> {});
    listAndSettle(1);
    windows.remove(WindowId { 10 });
    // Listing while 10 is absent drops its closed verdict. The re-added window therefore shows and
    // is scanned again.
    service.windowsOf(term);
    windows.add(termWindow(10, Place::OtherDesktop));
    EXPECT_EQ(listAndSettle(2), QList<quint32> { 10 }) << "a reused id starts without a verdict";
}

class Thumbnails : public WindowsServiceTest {
protected:
    void request(WindowId id, QObject* context = nullptr)
    {
        // Deliveries go to received. The context defaults to the fixture's receiver, which lives
        // as long as the test.
        service.thumbnail(id, context ? context : &receiver, [this](const QImage& image) { received.append(image); });
    }

    QImage captureImage(QColor colour)
    {
        QImage image(520, 326, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    }

    QObject receiver;
    QList<QImage> received;
    const WindowId window { 5 };
};

TEST_F(Thumbnails, AThumbnailAskedTwiceWithinTwoSecondsIsCapturedOnce)
{
    request(window);
    // The second request joins the capture in flight: one capture request and two deliveries.
    request(window);
    ASSERT_EQ(capture.requests.size(), 1);
    EXPECT_EQ(capture.requests[0], std::pair(window, QSize(520, 326)));

    capture.finish(window, captureImage(Qt::red));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].deviceIndependentSize(), QSizeF(260, 163));
    EXPECT_EQ(received[1].pixelColor(0, 0), QColor(Qt::red));

    // At 1 999 ms the cached image is still fresh. It is delivered later through the event loop,
    // hence the wait below.
    now += 1'999;
    request(window);
    EXPECT_EQ(capture.requests.size(), 1) << "fresh from the cache";
    EXPECT_TRUE(waitUntil([&] { return received.size() == 3; }));

    // At 2 000 ms the cache is stale and a new capture is requested.
    now += 1;
    request(window);
    EXPECT_EQ(capture.requests.size(), 2);
}

TEST_F(Thumbnails, AWindowThatCannotBeCapturedShowsItsLastImage)
{
    request(window);
    capture.finish(window, captureImage(Qt::blue));
    // 5 000 ms makes the cached image stale.
    now += 5'000;

    request(window);
    ASSERT_EQ(capture.requests.size(), 2);
    capture.finish(window, QImage()); // minimized meanwhile
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[1].pixelColor(0, 0), QColor(Qt::blue));

    now += 1'000;
    request(window);
    EXPECT_EQ(capture.requests.size(), 2) << "the failed capture counts: one per window every 2 s";
    ASSERT_TRUE(waitUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received[2].pixelColor(0, 0), QColor(Qt::blue));

    // Window 77 has no earlier image, so its failed capture delivers a null image.
    request(WindowId { 77 });
    capture.finish(WindowId { 77 }, QImage());
    ASSERT_EQ(received.size(), 4);
    EXPECT_TRUE(received[3].isNull()) << "never captured: nothing to show";
}

TEST_F(Thumbnails, NothingIsDeliveredToAGoneReceiver)
{
    // The request is made before the receiver is deleted, so only the delivery is tested against a
    // dead context, both directly and from the cache.
    auto* shortLived = new QObject;
    request(window, shortLived);
    delete shortLived;
    capture.finish(window, captureImage(Qt::green));
    EXPECT_TRUE(received.isEmpty());

    auto* alsoShortLived = new QObject;
    request(window, alsoShortLived); // answered from the cache, later
    delete alsoShortLived;
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(Thumbnails, RedirectionLastsWhileAnyViewShowsThumbnails)
{
    // Each true counts one view. Two trues need two falses, and a false at zero changes nothing.
    service.setThumbnailsShown(true);
    EXPECT_TRUE(capture.redirected);
    service.setThumbnailsShown(true);
    service.setThumbnailsShown(false);
    EXPECT_TRUE(capture.redirected) << "another view still shows thumbnails";
    service.setThumbnailsShown(false);
    EXPECT_FALSE(capture.redirected);
    service.setThumbnailsShown(false);
    service.setThumbnailsShown(true);
    EXPECT_TRUE(capture.redirected) << "an extra goodbye never leaves the count behind";
}

// While the previews are shown, a window is captured again only after its contents changed.
class WatchedThumbnails : public Thumbnails {
protected:
    // Runs after the constructor, so every watched test starts with redirection on.
    void SetUp() override { service.setThumbnailsShown(true); }

    // Asks once more after the cache went stale, answers a capture if one is asked for, and
    // waits for the thumbnail; true when a capture was asked for.
    bool requestLater(WindowId id, QColor colour = Qt::green)
    {
        // 5 000 ms is past the 2 s freshness, so only the watch can spare a capture.
        now += 5'000;
        const qsizetype before = received.size();
        const qsizetype captures = capture.requests.size();
        request(id);
        const bool captured = capture.requests.size() > captures;
        // A capture is answered only when requested; otherwise the image comes from the cache
        // through the event loop.
        if (captured)
            capture.finish(id, captureImage(colour));
        EXPECT_TRUE(waitUntil([&] { return received.size() == before + 1; }));
        return captured;
    }

    void captureOnce(WindowId id, const QImage& image)
    {
        request(id);
        capture.finish(id, image);
    }
};

TEST_F(WatchedThumbnails, AnUnchangedWindowIsNotCapturedAgain)
{
    captureOnce(window, captureImage(Qt::red));
    EXPECT_TRUE(capture.watched.contains(window));
    EXPECT_FALSE(requestLater(window));
    EXPECT_EQ(received.last().pixelColor(0, 0), QColor(Qt::red));

    capture.change(window);
    EXPECT_TRUE(requestLater(window, Qt::green));
    EXPECT_EQ(received.last().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(requestLater(window)) << "watched again by the new capture";
}

TEST_F(WatchedThumbnails, WindowsAreCapturedAgainWhenTheirChangesCannotBeTrusted)
{
    struct Case {
        const char* name;
        std::function<void(WindowId)> arrange;
    };
    const Case cases[] = {
        { "changed during the capture",
            [this](WindowId id) {
                request(id);
                capture.change(id);
                capture.finish(id, captureImage(Qt::red));
            } },
        { "the capture failed", [this](WindowId id) { captureOnce(id, QImage()); } },
        { "the display server cannot watch",
            [this](WindowId id) {
                capture.canWatch = false;
                captureOnce(id, captureImage(Qt::red));
                // Restored so the following cases watch normally.
                capture.canWatch = true;
            } },
        { "the previews were closed after the capture",
            [this](WindowId id) {
                captureOnce(id, captureImage(Qt::red));
                service.setThumbnailsShown(false);
            } },
    };
    quint32 next = 100;
    for (const Case& test : cases) {
        // Each case gets its own id from 100 up, so the watches and images of earlier cases do not
        // carry over.
        const WindowId id { next++ };
        test.arrange(id);
        EXPECT_TRUE(requestLater(id)) << test.name;
    }
}

TEST_F(WatchedThumbnails, AnUnchangedWindowWhoseLastImageWasDroppedIsCapturedAgain)
{
    // 50 more windows than the cache keeps last images for, so at least 50 images must be dropped.
    const quint32 windows = ThumbnailCache::lastKnownLimit + 50;
    for (quint32 i = 1; i <= windows; ++i)
        captureOnce(WindowId { i }, captureImage(Qt::red));
    int captured = 0;
    for (quint32 i = 1; i <= windows; ++i) {
        captured += requestLater(WindowId { i });
        // A dropped image leads to a new capture, never to an empty thumbnail.
        EXPECT_FALSE(received.last().isNull()) << "window " << i;
    }
    EXPECT_GE(captured, 50) << "the windows whose image made room for others";
}

TEST_F(WatchedThumbnails, ClosingThePreviewsStopsTheWatch)
{
    captureOnce(window, captureImage(Qt::red));
    service.setThumbnailsShown(false);
    EXPECT_TRUE(capture.watched.isEmpty());
}

} // namespace
