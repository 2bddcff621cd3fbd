/*
 * Tests the window previews flyout against a scripted window list. The fixture builds a
 * WindowPreviewsView whose config callbacks read the fixture's `source` list and record
 * selections, commands, thumbnail requests and hover changes in fixture fields. Each test then
 * edits `source`, calls refresh or sends input events, and checks the cards, the strip's size,
 * menus and pictures. Thumbnails are answered through a queued call, so they land only on a later
 * event-loop turn; that is why several tests wait before checking images.
 */
#include "ui/views/previews/WindowPreviewsView.h"
#include "ui/views/previews/WindowThumbnailView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using State = WindowInfo::State;

// Every field but id, title and state is fixed, so cases differ only where a test needs them to.
WindowInfo window(quint32 id, const QString& title = QStringLiteral("shell"), State state = State::Normal)
{
    return { WindowId { id }, title, 10, QRect(0, 0, 640, 480), state };
}

// Keeps card order, so comparing against a list checks order as well as which windows have cards.
QList<quint32> ids(const QList<WindowThumbnailView*>& cards)
{
    QList<quint32> result;
    for (const WindowThumbnailView* card : cards)
        result.append(card->window().windowID.value);
    return result;
}

// A previews flyout over a scripted window list that records what the cards ask for.
class WindowPreviewsViewTest : public ::testing::Test {
protected:
    // The callbacks capture `this`, so the fixture's lists must outlive the view. `windows`
    // returns `source` as it is at each call, which lets a test change `source` and then call
    // refresh. A maxLength of 0 means no limit: the next test expects the same 868 for 0 and for
    // 2000.
    std::unique_ptr<WindowPreviewsView> makeView(BarPosition position = BarPosition::Bottom, int maxLength = 0)
    {
        WindowPreviewConfig config;
        config.appName = QStringLiteral("Terminal");
        config.windows = [this] { return source; };
        config.onSelect = [this](const WindowInfo& w) { selected.append(w.windowID.value); };
        config.onCommand = [this](WindowCommand c, const WindowInfo& w) { commands.append({ c, w.windowID.value }); };
        // Records the id first, so `asked` shows a request even before its answer lands. An id
        // without an entry in `images` is answered with the null image that QHash::value returns.
        config.thumbnail = [this](WindowId id, QObject* context, std::function<void(const QImage&)> done) {
            asked.append(id.value);
            // The queued connection delivers the picture on a later event-loop turn, so a fresh
            // card starts without an image.
            QMetaObject::invokeMethod(
                context, [done, image = images.value(id.value)] { done(image); }, Qt::QueuedConnection);
        };
        auto view = std::make_unique<WindowPreviewsView>(
            config, position, false, maxLength, [this](bool inside) { hovers.append(inside); });
        view->show();
        return view;
    }

    // Returns null when the view holds no scroll area, as with an empty window list.
    static QScrollArea* strip(const WindowPreviewsView& view) { return view.findChild<QScrollArea*>(); }

    QList<WindowInfo> source;
    QHash<quint32, QImage> images;
    QList<quint32> asked;
    QList<quint32> selected;
    QList<std::pair<WindowCommand, quint32>> commands;
    QList<bool> hovers;
};

// Each case is count, card length and expected strip length. The values fit n*card + 10*(n+1) with
// n clamped to 1..3. For example, 5 x 276 is treated as 3 cards: 828 + 40 = 868. Zero counts as
// one: 276 + 20 = 296.
TEST(WindowPreviewsViewStrip, ShowsUpToThreeCardsAndScrollsForMore)
{
    const QList<std::tuple<int, int, int>> cases {
        { 0, 276, 296 },
        { 1, 276, 296 },
        { 2, 276, 582 },
        { 3, 276, 868 },
        { 5, 276, 868 },
        { 1, 201, 221 },
        { 4, 201, 643 },
    };
    for (const auto& [count, card, expected] : cases)
        EXPECT_EQ(WindowPreviewsView::stripLength(count, card), expected) << count << " x " << card;
}

// A bottom bar lays the three cards across (868 by 201 + 20). A left bar stacks them (276 + 20 by
// 643). The list order 3, 1, 2 is kept as given, not sorted.
TEST_F(WindowPreviewsViewTest, OneCardPerWindowInListOrderWithTheStripSizedForTheBar)
{
    source = { window(3, QStringLiteral("build")), window(1, QString()), window(2) };
    const QList<std::tuple<BarPosition, QSize>> cases {
        { BarPosition::Bottom, QSize(868, 221) },
        { BarPosition::Left, QSize(296, 643) },
    };
    for (const auto& [position, stripSize] : cases) {
        auto view = makeView(position);
        EXPECT_EQ(ids(view->cards()), (QList<quint32> { 3, 1, 2 }));
        EXPECT_EQ(view->cards().at(0)->displayTitle(), QStringLiteral("build"));
        // An empty title is shown as a dash.
        EXPECT_EQ(view->cards().at(1)->displayTitle(), QStringLiteral("—"));
        ASSERT_TRUE(strip(*view));
        EXPECT_EQ(strip(*view)->size(), stripSize);
        EXPECT_EQ(view->cards().at(0)->size(), QSize(276, 201));
    }
}

// On a small screen three cards would run off it.
TEST_F(WindowPreviewsViewTest, TheStripNeverRunsOffTheScreenAndThenShowsItScrolls)
{
    source = { window(1), window(2), window(3) };
    // Each case is bar position, max length, expected size and whether it scrolls. A limit of 600
    // cuts the natural 868 down and scrolls. A limit of 2000 leaves it alone. On a left bar, 400
    // cuts the natural 643.
    const QList<std::tuple<BarPosition, int, QSize, bool>> cases {
        { BarPosition::Bottom, 0, QSize(868, 221), false },
        { BarPosition::Bottom, 2000, QSize(868, 221), false },
        { BarPosition::Bottom, 600, QSize(600, 221), true },
        { BarPosition::Left, 400, QSize(296, 400), true },
    };
    for (const auto& [position, maxLength, expected, scrolls] : cases) {
        auto view = makeView(position, maxLength);
        QScrollArea* area = strip(*view);
        ASSERT_TRUE(area);
        const QScrollBar* bar = isVertical(position) ? area->verticalScrollBar() : area->horizontalScrollBar();
        // When the strip scrolls, the area is expected to grow across the bar by the value taken
        // from the bar's size hint.
        const int barThickness = scrolls ? bar->sizeHint().height() : 0;
        const QSize withBar
            = isVertical(position) ? expected + QSize(barThickness, 0) : expected + QSize(0, barThickness);
        EXPECT_EQ(area->size(), withBar) << maxLength;
        // Pending events run before the bar's visibility is read, so the check sees the settled
        // state.
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->isVisible(), scrolls) << maxLength;
    }
}

// With no windows there is a label, no cards and no scroll area. A refresh after a window appears
// builds the card.
TEST_F(WindowPreviewsViewTest, AnEmptyListSaysSoAndFillsOnceAWindowAppears)
{
    auto view = makeView();
    QStringList texts;
    for (QLabel* label : view->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("No open windows"))) << texts.join(',').toStdString();
    EXPECT_TRUE(view->cards().isEmpty());
    EXPECT_FALSE(strip(*view));

    source = { window(4) };
    view->refresh();
    EXPECT_EQ(ids(view->cards()), QList<quint32> { 4 });
}

// A left click only selects. A middle click sends Close and drops the card at once, without
// waiting for a refresh.
TEST_F(WindowPreviewsViewTest, AClickSelectsTheCardsWindowAndAMiddleClickClosesItAtOnce)
{
    source = { window(1), window(2) };
    auto view = makeView();
    QTest::mouseClick(view->cards().at(1), Qt::LeftButton);
    EXPECT_EQ(selected, QList<quint32> { 2 });
    EXPECT_TRUE(commands.isEmpty());

    QTest::mouseClick(view->cards().at(0), Qt::MiddleButton);
    EXPECT_EQ(commands, (QList<std::pair<WindowCommand, quint32>> { { WindowCommand::Close, 1 } }));
    EXPECT_EQ(ids(view->cards()), QList<quint32> { 2 });
    // Once really gone it must not linger as a missed window either.
    source = { window(2) };
    // After the window really leaves the list, refresh must not bring back its card as a lingering
    // window. The earlier selection stays as it was.
    view->refresh();
    EXPECT_EQ(ids(view->cards()), QList<quint32> { 2 });
    EXPECT_EQ(selected, QList<quint32> { 2 });
}

// Window 1 vanishes from the list but keeps its card through two refreshes and loses it at the
// third. Window 2's card stays the same object and takes the new title.
TEST_F(WindowPreviewsViewTest, AWindowClosedElsewhereStaysForTwoRefreshesAndLeavesAtTheThird)
{
    source = { window(1), window(2) };
    auto view = makeView();
    WindowThumbnailView* kept = view->cards().at(1);
    source = { window(2, QStringLiteral("renamed")) };
    const QList<QList<quint32>> expected { { 1, 2 }, { 1, 2 }, { 2 } };
    for (int refresh = 0; refresh < expected.size(); ++refresh) {
        view->refresh();
        EXPECT_EQ(ids(view->cards()), expected.at(refresh)) << "refresh " << refresh + 1;
    }
    EXPECT_EQ(view->cards().at(0), kept);
    EXPECT_EQ(kept->displayTitle(), QStringLiteral("renamed"));
}

TEST_F(WindowPreviewsViewTest, TheListRefreshesBySelfEverySecond)
{
    source = { window(1) };
    auto view = makeView();
    source = { window(1), window(5) };
    // Waits one interval plus slack so the view's own timer has fired at least once.
    QTest::qWait(WindowPreviewsView::refreshIntervalMs + 300);
    EXPECT_EQ(ids(view->cards()), (QList<quint32> { 1, 5 }));
}

// Normal and Elsewhere windows are offered Minimize; minimized ones are offered Restore. Maximize
// and Close follow in every state.
TEST_F(WindowPreviewsViewTest, TheContextMenuOffersTheCommandsForTheWindowsState)
{
    struct Case {
        State state;
        QStringList entries;
        WindowCommand first;
    };
    const QList<Case> cases {
        { State::Normal, { "Minimize", "Maximize", "Close" }, WindowCommand::Minimize },
        { State::Elsewhere, { "Minimize", "Maximize", "Close" }, WindowCommand::Minimize },
        { State::Minimized, { "Restore", "Maximize", "Close" }, WindowCommand::Restore },
    };
    for (const Case& c : cases) {
        commands.clear();
        source = { window(7, QStringLiteral("doc"), c.state) };
        auto view = makeView();
        WindowThumbnailView* card = view->cards().at(0);
        QStringList entries;
        // The connection is tied to this stack object, so it ends with each pass of the loop.
        QObject context;
        // Runs when the card shows its menu. It records the entries, triggers the first two (each
        // must reach onCommand for window 7), then closes the menu.
        QObject::connect(card, &WindowThumbnailView::menuShown, &context, [&](QMenu* menu) {
            for (QAction* action : menu->actions())
                entries.append(action->text());
            menu->actions().at(0)->trigger();
            menu->actions().at(1)->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), card->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(card, &event);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(
            commands, (QList<std::pair<WindowCommand, quint32>> { { c.first, 7 }, { WindowCommand::Maximize, 7 } }));
    }
}

// Opening a card's menu reports the pointer inside. While the menu is open, a Leave is not
// reported. Closing the menu with the pointer outside reports false. After that, Leave events
// count again.
TEST_F(WindowPreviewsViewTest, ACardsOpenMenuKeepsThePreviewsUntilItClosesWithThePointerElsewhere)
{
    source = { window(7) };
    auto view = makeView();
    QPointer<QMenu> menu;
    QObject::connect(
        view->cards().at(0), &WindowThumbnailView::menuShown, view.get(), [&](QMenu* shown) { menu = shown; });
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(10, 10), view->cards().at(0)->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(view->cards().at(0), &open);
    ASSERT_TRUE(menu);
    EXPECT_EQ(hovers, QList<bool>({ true }));

    // The menu takes the pointer: that is no leaving.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_EQ(hovers, QList<bool>({ true }));

    // Moves the pointer 50 px up and left of the view's corner, so it is outside when the menu
    // closes.
    QCursor::setPos(view->mapToGlobal(QPoint(-50, -50)));
    menu->close();
    EXPECT_EQ(hovers, QList<bool>({ true, false }));
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_EQ(hovers, QList<bool>({ true, false, false })) << "once closed, leaving counts again";
}

// The card has no image until the queued answer arrives. Later the window is minimized and has no
// picture; after a refresh the card still holds the red image.
TEST_F(WindowPreviewsViewTest, AThumbnailArrivesLaterAndAMissingOneKeepsTheLastImage)
{
    QImage red(520, 326, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.insert(1, red);
    source = { window(1) };
    auto view = makeView();
    WindowThumbnailView* card = view->cards().at(0);
    EXPECT_FALSE(card->hasImage());
    EXPECT_TRUE(QTest::qWaitFor([card] { return card->hasImage(); }, 1000));
    EXPECT_EQ(card->grab().toImage().pixelColor(138, 90), QColor(Qt::red));

    images.remove(1);
    source = { window(1, QStringLiteral("shell"), State::Minimized) };
    view->refresh();
    // Gives any queued answer time to land before checking that the old image survived.
    QTest::qWait(50);
    EXPECT_TRUE(card->hasImage());
}

// Once the first picture has arrived, `asked` is cleared so only requests made by the refresh are
// counted. The minimized window 2 is not asked for again, and window 1's new blue picture replaces
// the red one.
TEST_F(WindowPreviewsViewTest, EachRefreshAsksForNewerPicturesOfTheWindowsOnScreen)
{
    QImage red(520, 326, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.insert(1, red);
    source = { window(1), window(2, QStringLiteral("hidden"), State::Minimized) };
    auto view = makeView();
    WindowThumbnailView* card = view->cards().at(0);
    ASSERT_TRUE(QTest::qWaitFor([card] { return card->hasImage(); }, 1000));
    asked.clear();

    QImage blue = red.copy();
    blue.fill(Qt::blue);
    images.insert(1, blue);
    view->refresh();
    EXPECT_EQ(asked, QList<quint32> { 1 }) << "minimized windows cannot be captured";
    EXPECT_TRUE(
        QTest::qWaitFor([card] { return card->grab().toImage().pixelColor(138, 90) == QColor(Qt::blue); }, 1000));
}

// Renders only the children onto a transparent image, leaving out any background. The point (4, 4)
// lies in the 10-pixel padding and stays clear. The point (150, 100) falls on the first card and
// must be painted.
TEST_F(WindowPreviewsViewTest, TheStripLeavesTheBackgroundToTheFlyoutsBackdrop)
{
    source = { window(1), window(2) };
    auto view = makeView();
    QScrollArea* cards = strip(*view);
    QImage image(cards->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    cards->render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(4, 4).alpha(), 0) << "the padding around the cards";
    EXPECT_GT(image.pixelColor(150, 100).alpha(), 0) << "a card";
}

// thumbnailsShown reports true when the view is built and false when it is destroyed. No other
// callback is set.
TEST_F(WindowPreviewsViewTest, SaysThumbnailsAreShownForAsLongAsItLives)
{
    QList<bool> said;
    WindowPreviewConfig config;
    config.windows = [] { return QList<WindowInfo> { window(1) }; };
    config.thumbnailsShown = [&said](bool shown) { said.append(shown); };
    auto view = std::make_unique<WindowPreviewsView>(config, BarPosition::Bottom, false, 0, [](bool) {});
    EXPECT_EQ(said, QList<bool> { true });
    view.reset();
    EXPECT_EQ(said, (QList<bool> { true, false }));
}

} // namespace
