#include "ui/views/common/SymbolIcons.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Painting asks for its symbols on every paint; a new icon each time once filled Qt's pixmap
// cache with copies of the same picture.
TEST(SymbolIcons, TheSameRequestGetsTheSamePixmapBack)
{
    const QString symbol = QStringLiteral("app.dashed");
    const QPixmap first = SymbolIcons::pixmap(symbol, { 24, 24 }, Qt::red, 1.0);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(24, 24));
    EXPECT_EQ(SymbolIcons::pixmap(symbol, { 24, 24 }, Qt::red, 1.0).cacheKey(), first.cacheKey());

    const struct {
        const char* name;
        QPixmap other;
    } others[] = {
        { "another symbol", SymbolIcons::pixmap(QStringLiteral("macwindow"), { 24, 24 }, Qt::red, 1.0) },
        { "another size", SymbolIcons::pixmap(symbol, { 32, 32 }, Qt::red, 1.0) },
        { "another colour", SymbolIcons::pixmap(symbol, { 24, 24 }, Qt::blue, 1.0) },
        { "another ratio", SymbolIcons::pixmap(symbol, { 24, 24 }, Qt::red, 2.0) },
    };
    for (const auto& o : others)
        EXPECT_NE(o.other.cacheKey(), first.cacheKey()) << o.name;
}

TEST(SymbolIcons, KeepsOnlyTheMostRecentSymbols)
{
    const QString symbol = QStringLiteral("chevron.up");
    const qint64 first = SymbolIcons::pixmap(symbol, { 16, 16 }, Qt::black, 1.0).cacheKey();
    for (int size = 100; size < 300; ++size)
        SymbolIcons::pixmap(symbol, { size, size }, Qt::black, 1.0);
    EXPECT_NE(SymbolIcons::pixmap(symbol, { 16, 16 }, Qt::black, 1.0).cacheKey(), first)
        << "200 other requests left the first one cached: the cache has no bound";
}

// Pixels Pellux's own drawing of `symbol` covers at 32 x 32; -1 when it ships none.
int opaquePixelsOfOwnDrawing(const char* symbol)
{
    SymbolIcons::pixmap(QStringLiteral("app.dashed"), { 8, 8 }, Qt::black);
    const QImage drawn = QIcon(QStringLiteral(":/symbols/%1.svg").arg(symbol)).pixmap(32, 32).toImage();
    if (drawn.isNull())
        return -1;
    int opaque = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            opaque += qAlpha(drawn.pixel(x, y)) > 128;
    return opaque;
}

// A theme without battery levels (most but Adwaita's family) still shows the tray: Pellux ships a
// drawing of its own for every symbol the tray asks for.
TEST(SymbolIcons, PelluxDrawsEveryTraySymbolItself)
{
    for (const char* symbol : { "battery.0", "battery.25", "battery.50", "battery.75", "battery.100", "bolt.fill",
             "circle.fill", "chevron.left", "chevron.right" })
        EXPECT_GT(opaquePixelsOfOwnDrawing(symbol), 20) << symbol;
}

// The Start menu's column too, on any theme.
TEST(SymbolIcons, PelluxDrawsEveryColumnSymbolItself)
{
    for (const char* symbol : { "gearshape", "rectangle.arrowtriangle.2.inward", "lock.fill", "moon.fill",
             "rectangle.portrait.and.arrow.right", "arrow.clockwise", "power", "plus" })
        EXPECT_GT(opaquePixelsOfOwnDrawing(symbol), 20) << symbol;
}

} // namespace
