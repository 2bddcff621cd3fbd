/*
 * Tests the parsing rules behind tray status items: raw ARGB pixmaps, the status text, tooltips
 * and menu layouts. Pixmaps are built by filled, which writes each pixel's four bytes most
 * significant first, so a valid buffer is exactly width times height times four bytes.
 * StatusItemPixmap::best picks among such pixmaps; invalid ones are skipped there and give a null
 * image. Menu layouts are trees of StatusMenuLayout nodes carrying loosely typed property maps.
 * fromLayout turns them into StatusMenuEntry trees, dropping hidden nodes, ignoring properties of
 * the wrong type and capping depth and size.
 */
#include "core/features/tray/statusitems/StatusItem.h"
#include "core/features/tray/statusitems/StatusItemPixmap.h"
#include "core/features/tray/statusitems/StatusMenuEntry.h"
#include "core/features/tray/statusitems/StatusToolTip.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Writes one ARGB value per pixel, alpha byte first, giving 4 * width * height bytes; a 2x2 pixmap
// has 16.
StatusItemPixmap filled(int width, int height, quint32 argb = 0x80ff4020)
{
    QByteArray data;
    for (int i = 0; i < width * height; ++i)
        for (int shift : { 24, 16, 8, 0 })
            data.append(char((argb >> shift) & 0xff));
    return { width, height, data };
}

TEST(StatusItemPixmapTest, ChoosesTheSmallestSizeCoveringTheIconElseTheLargest)
{
    struct Case {
        const char* name;
        QList<QSize> sizes;
        int wanted;
        QSize chosen;
    };
    const Case cases[] = {
        { "exact", { { 16, 16 }, { 40, 40 }, { 64, 64 } }, 40, { 40, 40 } },
        { "next larger", { { 64, 64 }, { 16, 16 }, { 48, 48 } }, 40, { 48, 48 } },
        { "only smaller ones", { { 16, 16 }, { 24, 24 } }, 40, { 24, 24 } },
        { "non-square by its shorter side", { { 64, 32 }, { 48, 48 } }, 40, { 48, 48 } },
        { "none", {}, 40, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<StatusItemPixmap> pixmaps;
        for (QSize size : c.sizes)
            pixmaps.append(filled(size.width(), size.height()));
        const std::optional<StatusItemPixmap> best = StatusItemPixmap::best(pixmaps, c.wanted);
        ASSERT_EQ(best.has_value(), c.chosen.isValid());
        if (best) {
            EXPECT_EQ(QSize(best->width, best->height), c.chosen);
        }
    }
}

TEST(StatusItemPixmapTest, BadSizesAreNeverChosenNorDecoded)
{
    StatusItemPixmap shortData = filled(16, 16);
    shortData.data.chop(1);
    StatusItemPixmap longData = filled(16, 16);
    longData.data.append('x');
    // About 10 MB of pixels: past the cap however honest its length.
    const StatusItemPixmap huge = filled(1620, 1620);
    const StatusItemPixmap bad[]
        = { shortData, longData, huge, { 0, 16, {} }, { -4, -4, QByteArray(64, 0) }, { 1 << 16, 1 << 16, {} } };
    for (const StatusItemPixmap& pixmap : bad) {
        SCOPED_TRACE(pixmap.width);
        EXPECT_FALSE(pixmap.isValid());
        EXPECT_TRUE(pixmap.toImage().isNull());
    }
    // Of these only the 22x22 pixmap is valid and none covers 40, so the largest valid one wins
    // even though the huge one is bigger.
    const std::optional<StatusItemPixmap> best = StatusItemPixmap::best({ huge, shortData, filled(22, 22) }, 40);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->width, 22);
}

TEST(StatusItemPixmapTest, PixelsAreReadInNetworkByteOrder)
{
    const QImage image = filled(2, 1, 0xff102030).toImage();
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(1, 0), 0xff102030u);
    // Half-transparent pixels keep their colour once premultiplied.
    const QColor half = filled(1, 1, 0x80ff0000).toImage().pixelColor(0, 0);
    EXPECT_EQ(half.alpha(), 0x80);
    EXPECT_EQ(half.red(), 0xff);
}

TEST(StatusItemTest, StatusTextsAndTheIconShown)
{
    EXPECT_EQ(StatusItem::statusFromText("Passive"), StatusItemStatus::Passive);
    EXPECT_EQ(StatusItem::statusFromText("NeedsAttention"), StatusItemStatus::NeedsAttention);
    EXPECT_EQ(StatusItem::statusFromText("Active"), StatusItemStatus::Active);
    // Matching is case-sensitive: lowercase and empty texts fall back to Active.
    EXPECT_EQ(StatusItem::statusFromText("passive"), StatusItemStatus::Active);
    EXPECT_EQ(StatusItem::statusFromText(QString()), StatusItemStatus::Active);

    StatusItem item;
    item.icon = filled(2, 2, 0xff000000).toImage();
    item.attentionIcon = filled(2, 2, 0xffff0000).toImage();
    EXPECT_EQ(item.shownIcon(), item.icon);
    item.status = StatusItemStatus::NeedsAttention;
    EXPECT_EQ(item.shownIcon(), item.attentionIcon);
    // Without an attention icon the normal one stays.
    item.attentionIcon = QImage();
    EXPECT_EQ(item.shownIcon(), item.icon);
}

TEST(StatusToolTipTest, MarkupIsDroppedAndTheTextCapped)
{
    EXPECT_EQ(StatusToolTip::plainText("Mail", "<b>3</b> unread<br/>from &lt;Ann&gt; &amp; Bob"),
        "Mail\n3 unread\nfrom <Ann> & Bob");
    EXPECT_EQ(StatusToolTip::plainText("", "body only"), "body only");
    EXPECT_EQ(StatusToolTip::plainText("title only", ""), "title only");
    // A title that is only an image tag leaves nothing, not even a blank line.
    EXPECT_EQ(StatusToolTip::plainText("<img src='/dev/zero'>", ""), "");
    // 10,000 characters go in and exactly maxLength come out.
    EXPECT_EQ(StatusToolTip::plainText(QString(5000, u'x'), QString(5000, u'y')).size(), StatusToolTip::maxLength);
}

StatusMenuLayout node(int id, QVariantMap properties, QList<StatusMenuLayout> children = {})
{
    return { id, std::move(properties), std::move(children) };
}

TEST(StatusMenuEntryTest, ReadsEntriesSeparatorsTogglesAndSubmenus)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_ARGB32).save(&buffer, "PNG");
    const StatusMenuLayout layout = node(0, {},
        {
            node(1, { { "label", "_Open" }, { "icon-data", png } }),
            node(2, { { "type", "separator" } }),
            node(3, { { "label", "Mute" }, { "toggle-type", "checkmark" }, { "toggle-state", 1 } }),
            node(4, { { "label", "Low" }, { "toggle-type", "radio" }, { "toggle-state", 0 } }),
            node(5, { { "label", "Hidden" }, { "visible", false } }),
            node(6, { { "label", "Off" }, { "enabled", false }, { "icon-name", "edit-copy" } }),
            node(7, { { "label", "More" }, { "children-display", "submenu" } }, { node(8, { { "label", "Inner" } }) }),
        });
    const StatusMenuEntry root = StatusMenuEntry::fromLayout(layout);
    // Seven children go in, and the invisible one with id 5 is dropped, which is why index 4 below
    // holds id 6.
    ASSERT_EQ(root.children.size(), 6);
    const StatusMenuEntry& open = root.children[0];
    EXPECT_EQ(open.id, 1);
    // The underscore mnemonic mark becomes Qt's ampersand.
    EXPECT_EQ(open.label, "&Open");
    EXPECT_EQ(open.icon.size(), QSize(8, 8));
    EXPECT_TRUE(root.children[1].separator);
    EXPECT_EQ(root.children[2].toggle, StatusMenuEntry::Toggle::Checkmark);
    EXPECT_TRUE(root.children[2].checked);
    EXPECT_EQ(root.children[3].toggle, StatusMenuEntry::Toggle::Radio);
    EXPECT_FALSE(root.children[3].checked);
    EXPECT_EQ(root.children[4].id, 6);
    EXPECT_FALSE(root.children[4].enabled);
    EXPECT_EQ(root.children[4].iconName, "edit-copy");
    const StatusMenuEntry& more = root.children[5];
    EXPECT_TRUE(more.isSubmenu);
    ASSERT_EQ(more.children.size(), 1);
    EXPECT_EQ(more.children[0].label, "Inner");
}

TEST(StatusMenuEntryTest, PropertiesOfTheWrongTypeCountAsAbsent)
{
    const StatusMenuLayout layout = node(0, {},
        { node(1,
              { { "label", 42 }, { "enabled", "no" }, { "visible", "no" }, { "toggle-type", 1 },
                  { "toggle-state", "1" }, { "icon-data", "not bytes" }, { "type", QVariantList { 1 } } }),
            node(2, { { "label", "Broken picture" }, { "icon-data", QByteArray("\x89PNG garbage") } }) });
    const StatusMenuEntry root = StatusMenuEntry::fromLayout(layout);
    ASSERT_EQ(root.children.size(), 2);
    const StatusMenuEntry& entry = root.children[0];
    EXPECT_EQ(entry.label, "");
    EXPECT_TRUE(entry.enabled);
    EXPECT_FALSE(entry.separator);
    EXPECT_EQ(entry.toggle, StatusMenuEntry::Toggle::None);
    EXPECT_TRUE(entry.icon.isNull());
    EXPECT_TRUE(root.children[1].icon.isNull());
}

TEST(StatusMenuEntryTest, DeepAndHugeMenusAreCapped)
{
    StatusMenuLayout deep = node(50, { { "label", "leaf" } });
    // Builds a chain of 51 nested nodes, levels 0 to 50, each the single child of the one above.
    for (int level = 49; level >= 0; --level)
        deep = node(level, { { "label", QString::number(level) } }, { deep });
    StatusMenuEntry entry = StatusMenuEntry::fromLayout(deep);
    int depth = 0;
    while (!entry.children.isEmpty()) {
        // The first child is copied before assigning, since it lives inside the entry being
        // overwritten.
        entry = StatusMenuEntry(entry.children.constFirst());
        ++depth;
    }
    EXPECT_EQ(depth, StatusMenuEntry::maxDepth);

    StatusMenuLayout wide = node(0, {});
    for (int i = 0; i < 5000; ++i)
        wide.children.append(node(i + 1, { { "label", "x" } }));
    // 5000 children go in and maxEntries - 1 come out.
    EXPECT_EQ(StatusMenuEntry::fromLayout(wide).children.size(), StatusMenuEntry::maxEntries - 1);
}

TEST(StatusMenuEntryTest, MnemonicMarksBecomeQtOnes)
{
    const std::pair<const char*, const char*> cases[] = {
        { "_File", "&File" },
        { "Save __as", "Save _as" },
        { "Tom & Jerry", "Tom && Jerry" },
        { "_&x", "&&x" },
        { "trailing_", "trailing_" },
        { "", "" },
    };
    for (const auto& [label, expected] : cases)
        EXPECT_EQ(StatusMenuEntry::qtLabel(label), expected) << label;
}

} // namespace
