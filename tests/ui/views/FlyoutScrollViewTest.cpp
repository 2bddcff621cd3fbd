/*
 * Checks FlyoutScrollView, which takes a height limit (420 here) and a content widget. Its size
 * hint follows the content's height up to the limit, and its vertical scroll bar shows only beyond
 * it. It paints no background of its own, and inside a parent layout it grows when its content
 * does. Each case builds a fresh view, shows it at its hint and checks what is visible.
 */
#include "ui/views/flyout/FlyoutScrollView.h"

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(FlyoutScrollView, IsAsTallAsItsContentUpToTheLimitAndScrollsOnlyBeyondIt)
{
    const struct {
        int contentHeight;
        int expectedHeight;
        bool scrolls;
    } cases[] = { { 100, 100, false }, { 420, 420, false }, { 800, 420, true }, { 0, 1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentHeight);
        auto* content = new QWidget;
        content->setFixedSize(150, c.contentHeight);
        FlyoutScrollView view(420, content);
        EXPECT_EQ(view.sizeHint().height(), c.expectedHeight);
        view.resize(view.sizeHint());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The scroll bar shows only in the case whose content passes the limit.
        EXPECT_EQ(view.verticalScrollBar()->isVisible(), c.scrolls);
        // The scroll bar takes its own room instead of the content's.
        EXPECT_GE(view.viewport()->width(), 150);
    }
}

TEST(FlyoutScrollView, LeavesTheBackgroundToTheFlyoutsBackdrop)
{
    auto* content = new QWidget;
    content->setFixedSize(150, 100);
    FlyoutScrollView view(420, content);
    view.resize(view.sizeHint());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Rendering only children onto a transparent image leaves the centre clear, unless the view or
    // its viewport paints a fill.
    view.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(75, 50).alpha(), 0) << "a translucent backdrop would look opaque behind the content";
}

TEST(FlyoutScrollView, AsksItsParentForMoreRoomWhenTheContentGrows)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* content = new QWidget;
    content->setFixedSize(150, 100);
    auto* view = new FlyoutScrollView(420, content);
    layout->addWidget(view);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The content grows from 100 to 300, still under the limit, and the view must pass the new
    // height up so the layout enlarges it.
    content->setFixedSize(150, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->height() == 300; }, 1000));
}

} // namespace
