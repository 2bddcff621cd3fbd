/*
 * Tests AppIcons, a cache that turns an application into a pixmap through a source function. The
 * fixture's source records each request and answers on the next event-loop turn. A pixmap lookup
 * returns a null pixmap until the answer arrives and `loaded` fires. Repeated lookups do not ask
 * again, and each device scale gets its own rendering. An application that got no icon is asked
 * for again only after retryMissing.
 */
#include "ui/views/startmenu/AppIcons.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

InstalledApp app(const QString& id)
{
    InstalledApp a;
    a.bundleID = id;
    return a;
}

// Answers each request on the next turn, as the icon cache does from its workers: a red square
// for "red", nothing for any other application.
class AppIconsTest : public ::testing::Test {
protected:
    // The zero-delay timer on `context` means `done` runs only once the loop turns. Only "red"
    // gets a 64x64 red image; every other id gets a null image.
    AppIcons icons { [this](const InstalledApp& a, QObject* context, std::function<void(const QImage&)> done) {
        requested.append(a.bundleID);
        QTimer::singleShot(0, context, [id = a.bundleID, done] {
            QImage image;
            if (id == u"red") {
                image = QImage(64, 64, QImage::Format_ARGB32);
                image.fill(Qt::red);
            }
            done(image);
        });
    } };
    QStringList requested;
};

// Two lookups before the answer both return null, yet `requested` ends with a single "red". The
// stored icon is side by side pixels at scale 1.0.
TEST_F(AppIconsTest, ShowsThePlaceholderUntilTheIconArrivesAndAsksOnce)
{
    QSignalSpy loaded(&icons, &AppIcons::loaded);
    EXPECT_TRUE(icons.icon(app("red"), 1.0).isNull());
    EXPECT_TRUE(icons.icon(app("red"), 1.0).isNull());
    ASSERT_TRUE(loaded.wait(1000));
    EXPECT_EQ(loaded.first().first().toString(), QStringLiteral("red"));
    const QPixmap icon = icons.icon(app("red"), 1.0);
    EXPECT_EQ(icon.size(), QSize(AppIcons::side, AppIcons::side));
    EXPECT_EQ(icon.toImage().pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(requested, QStringList { "red" });
    // A sharper screen gets its own rendering.
    EXPECT_TRUE(icons.icon(app("red"), 2.0).isNull());
    ASSERT_TRUE(loaded.wait(1000));
    EXPECT_EQ(icons.icon(app("red"), 2.0).deviceIndependentSize(), QSizeF(AppIcons::side, AppIcons::side));
}

// The first answer is a null image. Later lookups return null without asking again until
// retryMissing. After that, the lookup records a new request at once, before any answer.
TEST_F(AppIconsTest, AMissingIconIsAskedForAgainOnlyAfterTheApplicationsChanged)
{
    icons.icon(app("none"), 1.0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(icons.icon(app("none"), 1.0).isNull());
    QCoreApplication::processEvents();
    EXPECT_EQ(requested, QStringList { "none" });
    icons.retryMissing();
    icons.icon(app("none"), 1.0);
    EXPECT_EQ(requested, (QStringList { "none", "none" }));
}

// With an empty source function, a lookup still returns a null pixmap.
TEST(AppIconsWithoutSource, NeverAsks)
{
    AppIcons icons { {} };
    EXPECT_TRUE(icons.icon(app("x"), 1.0).isNull());
}

} // namespace
