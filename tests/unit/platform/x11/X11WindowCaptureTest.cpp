/*
 * Tests X11WindowCapture on a private X server, using windows whose only content is a background
 * colour painted by the server. Each capture is asked for with requestCapture and awaited through
 * the captured signal, which carries the window id and the image. The capture gets the display
 * name as well as the test connection. Tests also feed it events through the hub to check
 * content-change reports, and test composite redirection from the test connection. Others run
 * under a compositing manager and race MIT-SHM replies against large captures. Windows from
 * createWindow are listed in created and destroyed in TearDown, after the capture and hub are
 * gone.
 */
#include "platform/x11/X11WindowCapture.h"
#include "XvfbServer.h"
#include "platform/x11/X11EventHub.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/composite.h>
#include <xcb/shm.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

// The depth and visual id that a window and its colormap are created with.
struct Visual {
    quint8 depth;
    xcb_visualid_t id;
};

std::optional<Visual> visualOfDepth(xcb_screen_t* screen, quint8 depth)
{
    // The root depth simply uses the root visual; any other depth takes the first TrueColor visual
    // listed for it, and nullopt means the server offers none, for example no 32-bit visual.
    if (depth == screen->root_depth)
        return Visual { depth, screen->root_visual };
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        if (d.data->depth == depth)
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                    return Visual { depth, v.data->visual_id };
    return std::nullopt;
}

class X11WindowCaptureTest : public XvfbTest {
protected:
    void SetUp() override
    {
        XvfbTest::SetUp();
        if (!c)
            return;
        // The first screen of the connection.
        screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        events = std::make_unique<X11EventHub>(*XcbConnection::fromConnection(c));
        capture = std::make_unique<X11WindowCapture>(
            *XcbConnection::fromConnection(c), *events, XvfbTest::display().toLatin1());
    }

    void TearDown() override
    {
        capture.reset();
        events.reset();
        // Destroyed after the capture and hub are gone; sync then waits until the server has
        // carried out the destroys.
        for (xcb_window_t window : created)
            xcb_destroy_window(c, window);
        if (c)
            sync();
    }

    // A GetInputFocus round trip: once it returns, the server has processed every earlier request
    // on c.
    void sync() const { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

    // A window whose server-painted background is `pixel` in the visual's own format.
    xcb_window_t createWindow(xcb_window_t parent, const Visual& visual, QRect geometry, quint32 pixel, bool map = true)
    {
        const xcb_window_t window = xcb_generate_id(c);
        const xcb_colormap_t colormap = xcb_generate_id(c);
        // X refuses a window whose visual differs from its parent's unless a colormap of that
        // visual and a border pixel are given, so both are always set.
        xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visual.id);
        // The values follow the bit order of the mask: background pixel, border pixel, colormap.
        const quint32 values[] = { pixel, 0, colormap };
        xcb_create_window(c, visual.depth, window, parent, geometry.x(), geometry.y(), geometry.width(),
            geometry.height(), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual.id,
            XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
        if (map)
            xcb_map_window(c, window);
        created.append(window);
        // The window exists, and is mapped if asked, before anyone captures it.
        sync();
        return window;
    }

    QImage captureOf(xcb_window_t window, QSize size = QSize(520, 326))
    {
        // The spy is in place before the request so that a quick answer is not missed.
        QSignalSpy spy(capture.get(), &WindowCapture::captured);
        capture->requestCapture(WindowId { window }, size);
        if (!spy.wait(5'000))
            return QImage(1, 1, QImage::Format_Mono); // not null, so a missing answer fails loudly
        // The first argument names the window the image belongs to.
        EXPECT_EQ(spy.at(0).at(0).value<WindowId>(), WindowId { window });
        return spy.at(0).at(1).value<QImage>();
    }

    bool isRedirected(xcb_window_t window) const
    {
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        // Composite only names a pixmap for a redirected window, so the checked request fails
        // otherwise; on success the pixmap is freed right away.
        xcb_generic_error_t* error = xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, window, pixmap));
        if (!error)
            xcb_free_pixmap(c, pixmap);
        std::free(error);
        return !error;
    }

    xcb_screen_t* screen = nullptr;
    std::unique_ptr<X11EventHub> events;
    std::unique_ptr<X11WindowCapture> capture;
    QList<xcb_window_t> created;
};

struct ColourCase {
    const char* name;
    quint8 depth;
    quint32 pixel;
    QColor expected;
};

TEST_F(X11WindowCaptureTest, CapturesASolidWindowScaledOnTheServer)
{
    const ColourCase cases[] = {
        { "24-bit RGB window", 24, 0x00d02010, QColor(0xd0, 0x20, 0x10) },
        { "32-bit ARGB window", 32, 0xff1060e0, QColor(0x10, 0x60, 0xe0) },
    };
    for (const ColourCase& test : cases) {
        const auto visual = visualOfDepth(screen, test.depth);
        if (!visual) {
            ADD_FAILURE() << test.name << ": the server has no such visual";
            continue;
        }
        // 1280 x 800 scaled into 520 x 326 uses a factor of 520 / 1280 = 0.40625, giving 800 x
        // 0.40625 = 325 rows of content.
        const xcb_window_t window = createWindow(screen->root, *visual, QRect(0, 0, 1280, 800), test.pixel);
        const QImage image = captureOf(window);
        ASSERT_FALSE(image.isNull()) << test.name;
        // The image always has the requested size, whatever the window's shape.
        EXPECT_EQ(image.size(), QSize(520, 326)) << test.name;
        // 1280 x 800 fits as 520 x 325: every corner of it has the window's colour.
        for (const QPoint p : { QPoint(0, 0), QPoint(519, 0), QPoint(0, 324), QPoint(519, 324), QPoint(260, 163) })
            EXPECT_EQ(image.pixelColor(p), test.expected) << test.name << " at " << p.x() << "," << p.y();
        EXPECT_EQ(image.pixelColor(260, 325).alpha(), 0) << test.name << ": the spare row is transparent";
    }
}

TEST_F(X11WindowCaptureTest, ShowsTheWindowWithoutItsFrame)
{
    const Visual rgb { screen->root_depth, screen->root_visual };
    // A blue frame at (100, 50) with the green client as its child at (20, 30); none of the
    // frame's blue may show in the client's capture.
    const xcb_window_t frame = createWindow(screen->root, rgb, QRect(100, 50, 680, 530), 0x000000ff);
    const xcb_window_t client = createWindow(frame, rgb, QRect(20, 30, 640, 480), 0x0000ff00);
    const QImage image = captureOf(client);
    ASSERT_FALSE(image.isNull());
    // 640 x 480 fits as 435 x 326, centred.
    const int left = (520 - 435) / 2;
    EXPECT_EQ(image.pixelColor(left - 2, 163).alpha(), 0);
    // Points one pixel inside the left, right and bottom edges of the scaled content, plus the
    // centre.
    for (const QPoint p : { QPoint(left + 1, 1), QPoint(left + 433, 324), QPoint(260, 163) })
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::green)) << "at " << p.x() << "," << p.y();
}

TEST_F(X11WindowCaptureTest, UncapturableWindowsGiveNullImages)
{
    const Visual rgb { screen->root_depth, screen->root_visual };
    const xcb_window_t unmapped = createWindow(screen->root, rgb, QRect(0, 0, 400, 300), 0x00ffffff, false);
    EXPECT_TRUE(captureOf(unmapped).isNull()) << "unmapped, as minimized windows are";

    const xcb_window_t gone = createWindow(screen->root, rgb, QRect(0, 0, 400, 300), 0x00ffffff);
    // Removed from created so TearDown does not destroy it a second time.
    xcb_destroy_window(c, gone);
    created.removeAll(gone);
    sync();
    EXPECT_TRUE(captureOf(gone).isNull()) << "destroyed";

    const xcb_window_t alive = createWindow(screen->root, rgb, QRect(0, 0, 400, 300), 0x00ff0000);
    // A working capture after the unmapped and destroyed ones.
    EXPECT_EQ(captureOf(alive).pixelColor(260, 163), QColor(Qt::red)) << "errors before left the capture working";
}

TEST_F(X11WindowCaptureTest, RedirectsOnlyWhileThumbnailsAreShown)
{
    // No compositing manager is running yet, so the capture must redirect the window on its own.
    ASSERT_FALSE(capture->isCompositing());
    const Visual rgb { screen->root_depth, screen->root_visual };
    const xcb_window_t window = createWindow(screen->root, rgb, QRect(0, 0, 400, 300), 0x00ff0000);

    // The capture's own connection gives the window back; the server may still be reading that
    // request when it answers ours.
    const auto givenBack = [&] { return QTest::qWaitFor([&] { return !isRedirected(window); }, 5'000); };
    captureOf(window);
    EXPECT_TRUE(givenBack()) << "a single capture gives the window back";

    // While redirection is on, the window stays redirected after a capture.
    capture->setRedirected(true);
    captureOf(window);
    EXPECT_TRUE(isRedirected(window));
    capture->setRedirected(false);
    captureOf(xcb_window_t(0)); // runs after the queued call on the capture thread
    EXPECT_TRUE(givenBack());
}

TEST_F(X11WindowCaptureTest, CapturesUnderACompositingManager)
{
    if (QStandardPaths::findExecutable(QStringLiteral("picom")).isEmpty())
        GTEST_SKIP() << "picom is not installed";
    QProcess picom;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display());
    picom.setProcessEnvironment(environment);
    // The xrender backend with an empty configuration file, so no user settings are read.
    picom.start(QStringLiteral("picom"), { "--backend", "xrender", "--config", "/dev/null" });
    ASSERT_TRUE(picom.waitForStarted(5'000));
    QElapsedTimer waited;
    waited.start();
    // Polls for up to ten seconds; the result is kept and checked only after the process has been
    // stopped, so the compositing manager never outlives a failed assertion.
    while (!capture->isCompositing() && waited.elapsed() < 10'000)
        QThread::msleep(20);
    const bool compositing = capture->isCompositing();

    const Visual rgb { screen->root_depth, screen->root_visual };
    const xcb_window_t window = createWindow(screen->root, rgb, QRect(0, 0, 800, 600), 0x0000ff00);
    QThread::msleep(100); // picom redirects new windows when it sees them mapped
    const QImage image = captureOf(window);
    picom.terminate();
    picom.waitForFinished(5'000);

    ASSERT_TRUE(compositing) << "picom never owned _NET_WM_CM_S0";
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(260, 163), QColor(Qt::green));
}

// The events reach the capture's filter as Qt's event loop would hand them over.
struct Delivered {
    // The windows that contentsChanged reported, in order.
    QList<WindowId> changes;
    // The events with response type 0, which are errors.
    int errors = 0;
};

TEST_F(X11WindowCaptureTest, ReportsOneChangePerWatch)
{
    const Visual rgb { screen->root_depth, screen->root_visual };
    const xcb_window_t watched = createWindow(screen->root, rgb, QRect(0, 0, 300, 200), 0x00ffffff);
    const xcb_window_t other = createWindow(screen->root, rgb, QRect(310, 0, 300, 200), 0x00ffffff);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const quint32 black = 0;
    // A black fill colour, used to paint small boxes onto the windows.
    xcb_create_gc(c, gc, screen->root, XCB_GC_FOREGROUND, &black);
    const auto drawOn = [&](xcb_window_t window) {
        const xcb_rectangle_t box { 10, 10, 50, 50 };
        xcb_poly_fill_rectangle(c, window, gc, 1, &box);
    };
    // Sets up a spy, runs the action and syncs so every resulting event is queued. It then hands
    // each event on the test connection to the hub, counting errors, and collects the windows that
    // were reported.
    const auto deliver = [&](const std::function<void()>& act) {
        QSignalSpy spy(capture.get(), &WindowCapture::contentsChanged);
        act();
        sync();
        Delivered delivered;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            delivered.errors += event->response_type == 0;
            events->dispatch(event);
            std::free(event);
        }
        for (const QList<QVariant>& arguments : std::as_const(spy))
            delivered.changes.append(arguments.at(0).value<WindowId>());
        return delivered;
    };

    ASSERT_TRUE(capture->watchContents(WindowId { watched }));
    // Two paints before delivery still give a single report.
    EXPECT_EQ(deliver([&] {
        drawOn(watched);
        drawOn(watched);
    }).changes,
        QList<WindowId> { WindowId { watched } });
    // A watch ends after its first report, so a further paint goes unreported until the window is
    // watched again.
    EXPECT_TRUE(deliver([&] { drawOn(watched); }).changes.isEmpty()) << "one report per watch";
    EXPECT_TRUE(deliver([&] { drawOn(other); }).changes.isEmpty()) << "not watched";

    capture->watchContents(WindowId { watched });
    EXPECT_EQ(deliver([&] { drawOn(watched); }).changes, QList<WindowId> { WindowId { watched } }) << "watched again";

    // Watching and then stopping leaves nothing watched.
    capture->watchContents(WindowId { watched });
    capture->stopWatchingContents();
    EXPECT_TRUE(deliver([&] { drawOn(watched); }).changes.isEmpty()) << "no longer watched";

    capture->watchContents(WindowId { other });
    // The window is destroyed while watched, then watched and unwatched once more; any error from
    // the capture's requests on the dead window would appear among these events with response type
    // 0.
    const Delivered gone = deliver([&] {
        xcb_destroy_window(c, other);
        created.removeAll(other);
        capture->watchContents(WindowId { other });
        capture->stopWatchingContents();
    });
    EXPECT_EQ(gone.errors, 0) << "a window that died while watched never surfaces as an error";
    xcb_free_gc(c, gc);
}

// Qt asks its connection for shared-memory segments, whose replies carry a descriptor, while captures
// read large images on another thread; libxcb drops a descriptor that comes with the tail of a large
// reply. Every segment must arrive.
TEST_F(X11WindowCaptureTest, CapturesNeverHoldUpTheSharedMemoryRepliesOfTheApplicationsConnection)
{
    // Asks about MIT-SHM on the test connection, the one whose segment replies must not be lost.
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present)
        GTEST_SKIP() << "the server has no MIT-SHM";
    const xcb_window_t window
        = createWindow(screen->root, *visualOfDepth(screen, 24), QRect(0, 0, 1600, 1000), 0x00336699);
    for (int round = 0; round < 100; ++round) {
        capture->requestCapture(WindowId { window }, QSize(1600, 1000));
        const xcb_shm_seg_t segment = xcb_generate_id(c);
        // Each round asks for a segment while a capture is in flight; its reply carries a file
        // descriptor.
        const auto cookie = xcb_shm_create_segment(c, segment, 4096, false);
        xcb_flush(c);
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        const QDeadlineTimer deadline(2'000);
        // Polls against a two-second deadline instead of blocking, so a lost reply fails the round
        // instead of hanging the test.
        while (!xcb_poll_for_reply(c, cookie.sequence, &reply, &error) && !deadline.hasExpired())
            QThread::msleep(1);
        std::free(error);
        ASSERT_TRUE(reply) << "no segment in round " << round;
        auto* created = static_cast<xcb_shm_create_segment_reply_t*>(reply);
        // Closes every descriptor the reply brought, then frees the reply and detaches the
        // segment.
        for (int i = 0; i < created->nfd; ++i)
            close(xcb_shm_create_segment_reply_fds(c, created)[i]);
        std::free(reply);
        xcb_shm_detach(c, segment);
    }
}

} // namespace
