/*
 * Checks how one icon directory entry decides whether it serves a requested size at a given scale,
 * how far off it is when it doesn't, and how such an entry is read from an index.theme group. Each
 * table row builds a directory through the local helper and compares matchesSize and sizeDistance
 * against fixed expectations. Expected distances are qint64, so products of int fields fit.
 */
#include "platform/xdg/IconDirectory.h"
#include "platform/xdg/IniFile.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Type comes first and threshold, scale and path have defaults, so most rows give only the three
// sizes. The defaults of 2 and 1 are what fromIndex is expected to give a group that sets only
// Size.
IconDirectory directory(IconDirectory::Type type, int size, int minSize, int maxSize, int threshold = 2, int scale = 1,
    const QString& path = QStringLiteral("dir"))
{
    // The aggregate takes path, size, scale, minimum, maximum, threshold and type in that order,
    // unlike the helper's parameters, so reordering either side silently swaps fields.
    return IconDirectory { path, size, scale, minSize, maxSize, threshold, type };
}

TEST(IconDirectory, MatchesAndMeasuresSizesByType)
{
    using Type = IconDirectory::Type;
    struct Case {
        const char* name;
        IconDirectory directory;
        int size;
        int scale;
        bool matches;
        qint64 distance;
    };
    // Distances compare sizes multiplied by their scales. The 32 folder at scale 2 offers 64 and a
    // 32 request at scale 1 wants 32, so the distance is 32. A threshold folder at 48 with
    // threshold 2 serves 46 to 50, and 51 is 51 - MaxSize 48 = 3 away. In the odd MinSize row, 16
    // is below 46, so the distance is MinSize 8 - 16 = -8; the expected 8 shows the result is its
    // magnitude.
    const Case cases[] = {
        { "fixed, same size", directory(Type::Fixed, 48, 48, 48), 48, 1, true, 0 },
        { "fixed, smaller wanted", directory(Type::Fixed, 48, 48, 48), 32, 1, false, 16 },
        { "fixed, larger wanted", directory(Type::Fixed, 48, 48, 48), 64, 1, false, 16 },
        { "fixed, other scale", directory(Type::Fixed, 32, 32, 32, 2, 2), 32, 1, false, 32 },
        { "fixed, same scale", directory(Type::Fixed, 32, 32, 32, 2, 2), 32, 2, true, 0 },
        { "scalable, inside the range", directory(Type::Scalable, 64, 8, 512), 64, 1, true, 0 },
        { "scalable, range ends included", directory(Type::Scalable, 64, 8, 512), 512, 1, true, 0 },
        { "scalable, below the range", directory(Type::Scalable, 64, 24, 512), 16, 1, false, 8 },
        { "scalable, above the range", directory(Type::Scalable, 64, 8, 256), 300, 1, false, 44 },
        { "threshold, inside", directory(Type::Threshold, 48, 48, 48), 50, 1, true, 0 },
        { "threshold, just outside", directory(Type::Threshold, 48, 48, 48), 51, 1, false, 3 },
        { "threshold, below", directory(Type::Threshold, 48, 48, 48), 16, 1, false, 32 },
        { "threshold, wider", directory(Type::Threshold, 48, 48, 48, 10), 40, 1, true, 0 },
        { "threshold, odd MinSize stays positive", directory(Type::Threshold, 48, 8, 48), 16, 1, false, 8 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.directory.matchesSize(c.size, c.scale), c.matches) << c.name;
        EXPECT_EQ(c.directory.sizeDistance(c.size, c.scale), c.distance) << c.name;
    }
}

// A hostile index.theme can set any of these anywhere in int's range; in 32 bits the sums and
// products overflowed (undefined behaviour, and a directory that serves every size read as one that
// serves none).
TEST(IconDirectory, ValuesAtTheEndsOfIntNeitherOverflowNorMislead)
{
    using Type = IconDirectory::Type;
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        IconDirectory directory;
        int size;
        int scale;
        bool matches;
        qint64 distance;
    };
    // Worked numbers: 2 * 2147483647 - 64 = 4294967230 for the fixed row. For the huge scale row,
    // MinSize * Scale is 2147483647 squared, 4611686014132420609, and subtracting 64 gives the
    // expected value. With the most negative threshold no size falls inside, so MinSize 16 - 48
    // gives 32.
    const Case cases[] = {
        { "huge size and threshold cover every size", directory(Type::Threshold, top, top, top, top), 48, 1, true, 0 },
        { "most negative threshold covers nothing", directory(Type::Threshold, 48, 16, 48, bottom), 48, 1, false, 32 },
        { "huge fixed size at scale 2", directory(Type::Fixed, top, top, top, 2, 2), 64, 1, false, 4294967230 },
        { "huge scale", directory(Type::Threshold, top, top, top, 2, top), 64, 1, false, 4611686014132420545 },
        { "scalable from the most negative to the largest int", directory(Type::Scalable, 64, bottom, top, 2, 2), 64, 2,
            true, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.directory.matchesSize(c.size, c.scale), c.matches) << c.name;
        EXPECT_EQ(c.directory.sizeDistance(c.size, c.scale), c.distance) << c.name;
    }
}

TEST(IconDirectory, ReadsItsGroupWithDefaults)
{
    // Group a sets only Size, so it shows the defaults: Threshold type, MinSize and MaxSize equal
    // to Size, threshold 2 and scale 1. A group with no usable Size, and a name with no group,
    // give no directory at all.
    const IniFile index
        = IniFile::fromBytes("[Icon Theme]\nDirectories=a,b,c,d\n"
                             "[a]\nSize=48\n"
                             "[b]\nSize=64\nScale=2\nMinSize=16\nMaxSize=256\nThreshold=4\nType=Scalable\n"
                             "[c]\nType=Fixed\n"
                             "[d]\nSize=big\n");
    using Type = IconDirectory::Type;
    EXPECT_EQ(IconDirectory::fromIndex(index, "a"), directory(Type::Threshold, 48, 48, 48, 2, 1, "a"));
    EXPECT_EQ(IconDirectory::fromIndex(index, "b"), directory(Type::Scalable, 64, 16, 256, 4, 2, "b"));
    EXPECT_EQ(IconDirectory::fromIndex(index, "c"), std::nullopt) << "no Size";
    EXPECT_EQ(IconDirectory::fromIndex(index, "d"), std::nullopt) << "Size not a number";
    EXPECT_EQ(IconDirectory::fromIndex(index, "e"), std::nullopt) << "no group";
}

} // namespace
