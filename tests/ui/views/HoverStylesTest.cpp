/*
 * Tests two hover effects that attach to a widget. HoverHighlight's fill opacity eases toward a
 * hovered or a pressed level, and its geometry follows its parent. HoverScale's scale eases up
 * while hovered, and its opacity changes at once on press. Helpers send synthetic enter and leave
 * events, and eases() polls a value until it meets a target.
 */
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/HoverScale.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void enter(QWidget* w)
{
    // The same point serves as local, scene and global position, so the event looks like the
    // pointer entering at (5, 5).
    QEnterEvent event(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), w->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(w, &event);
}

void leave(QWidget* w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}

bool eases(const std::function<double()>& value, double target)
{
    // qFuzzyCompare cannot match values near zero, so both sides are shifted by 1.0, which lets a
    // target of 0.0 work too.
    return QTest::qWaitFor([&] { return qFuzzyCompare(value() + 1.0, target + 1.0); }, 1000);
}

TEST(HoverHighlight, WashesWhileHoveredDarkerWhilePressedAndFollowsItsTarget)
{
    QWidget row;
    row.resize(200, 30);
    auto* highlight = new HoverHighlight(&row);
    row.show();
    const auto opacity = [highlight] { return highlight->fillOpacity(); };

    enter(&row);
    // Just after entering, the opacity is still below the hovered level: it eases toward it rather
    // than jumping.
    EXPECT_LT(highlight->fillOpacity(), HoverHighlight::hoveredOpacity);
    EXPECT_TRUE(eases(opacity, HoverHighlight::hoveredOpacity));
    QTest::mousePress(&row, Qt::LeftButton);
    EXPECT_TRUE(eases(opacity, HoverHighlight::pressedOpacity));
    QTest::mouseRelease(&row, Qt::LeftButton);
    leave(&row);
    EXPECT_TRUE(eases(opacity, 0.0));

    row.resize(300, 40);
    // The highlight keeps to its parent's whole rect after the row is resized.
    EXPECT_EQ(highlight->geometry(), QRect(0, 0, 300, 40));
}

TEST(HoverHighlight, IgnoresPressesWhenAskedTo)
{
    QWidget row;
    // With presses ignored, a press leaves the fill at the hovered level. The row is never shown
    // here, so only the sent events drive it.
    auto* highlight = new HoverHighlight(&row, HoverHighlight::Press::Ignored);
    enter(&row);
    QTest::mousePress(&row, Qt::LeftButton);
    EXPECT_TRUE(eases([highlight] { return highlight->fillOpacity(); }, HoverHighlight::hoveredOpacity));
}

TEST(HoverScale, GrowsWhileHoveredAndDimsWhilePressed)
{
    QWidget button;
    auto* scale = new HoverScale(&button);
    enter(&button);
    EXPECT_TRUE(eases([scale] { return scale->scale(); }, 1.15));
    QTest::mousePress(&button, Qt::LeftButton);
    // The press dims the opacity at once, so it is compared without waiting, unlike the eased
    // scale.
    EXPECT_DOUBLE_EQ(scale->opacity(), 0.6);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(scale->opacity(), 1.0);
    leave(&button);
    EXPECT_TRUE(eases([scale] { return scale->scale(); }, 1.0));
}

} // namespace
