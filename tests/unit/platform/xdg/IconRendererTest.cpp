/*
 * Drives the icon renderer over files written into a temporary folder and over fixture icons.
 * Every result must be a 64 by 64 square whose content keeps its aspect ratio and is centred
 * between transparent bands. Unreadable or oversized input must give a null image. The last test
 * goes through the loader, which hands back the rendered square as PNG bytes.
 */
#include "platform/xdg/IconRenderer.h"
#include "platform/xdg/XdgIconLoader.h"
#include "support/HostileFiles.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString iconData = QStringLiteral(PELLUX_TEST_DATA "/icons");

class IconRendererTest : public ::testing::Test {
protected:
    // This uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions
    // returning void. A failed save still lets the test go on and fail at the render.
    QString writeImage(const QString& name, QSize size, QColor color)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Each test gets its own fixture object, so files never pass between tests, and the folder
    // goes with the fixture.
    QTemporaryDir m_dir;
};

int alpha(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

TEST_F(IconRendererTest, FitsRasterImagesIntoTheSquareCentred)
{
    // A 32 by 16 picture scales by 2 to 64 by 32, leaving 16 empty rows on each side. The picture
    // fills rows 16 to 47, so rows 15 and 48 are the first ones outside it.
    const QImage wide = IconRenderer::render(writeImage("wide.png", { 32, 16 }, Qt::blue));
    ASSERT_EQ(wide.size(), QSize(64, 64));
    EXPECT_EQ(alpha(wide, 32, 15), 0) << "band above stays transparent";
    EXPECT_EQ(wide.pixelColor(32, 16), QColor(Qt::blue));
    EXPECT_EQ(wide.pixelColor(0, 47), QColor(Qt::blue));
    EXPECT_EQ(alpha(wide, 32, 48), 0) << "band below stays transparent";

    // Larger pictures scale down and fill the square edge to edge.
    const QImage large = IconRenderer::render(writeImage("large.png", { 512, 512 }, Qt::green));
    ASSERT_EQ(large.size(), QSize(64, 64));
    EXPECT_EQ(large.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(large.pixelColor(63, 63), QColor(Qt::green));
}

TEST_F(IconRendererTest, DrawsSvgAtTheSquareKeepingItsShape)
{
    // A 10 by 20 drawing scales to 32 by 64 and fills columns 16 to 47, so the probes at 10 and 53
    // land in the empty bands.
    const QString tall = writeFile("tall.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20">
                                                  <rect width="10" height="20" fill="#ff0000"/></svg>)");
    const QImage image = IconRenderer::render(tall);
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(alpha(image, 10, 32), 0) << "band left of the icon stays transparent";
    EXPECT_EQ(image.pixelColor(32, 0), QColor(Qt::red)) << "a small SVG is scaled up to the full height";
    EXPECT_EQ(image.pixelColor(32, 63), QColor(Qt::red));
    EXPECT_EQ(alpha(image, 53, 32), 0) << "band right of the icon stays transparent";
}

TEST_F(IconRendererTest, ReadsXpm)
{
    const QImage image = IconRenderer::render(iconData + "/pixmaps/legacy.xpm");
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(image.pixelColor(32, 32), QColor(Qt::red));
}

TEST_F(IconRendererTest, UnreadableFilesGiveNullImages)
{
    // Icon= names any file; a FIFO once parked a worker in open() for good.
    ASSERT_TRUE(HostileFiles::makeFifo(m_dir.filePath("fifo.png")));
    ASSERT_TRUE(HostileFiles::makeLinkToFifo(m_dir.filePath("link.svg"), m_dir.filePath("other-fifo")));
    // The 16 * 1024 * 1024 + 1 bytes are one byte past the 16 MiB limit the cases expect. vast.png
    // is over 4096 in width only, so one dimension past the limit is enough.
    ASSERT_TRUE(HostileFiles::writeOversized(m_dir.filePath("huge.svg"), "<svg/>", 16 * 1024 * 1024 + 1));
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        { "missing file", m_dir.filePath("missing.png") },
        { "text named png", writeFile("text.png", "not an image") },
        { "text named svg", writeFile("text.svg", "not an image") },
        { "folder", m_dir.path() },
        { "FIFO", m_dir.filePath("fifo.png") },
        { "link to a FIFO", m_dir.filePath("link.svg") },
        { "file past 16 MiB", m_dir.filePath("huge.svg") },
        { "picture past 4096 x 4096", writeImage("vast.png", { 4097, 4096 }, Qt::red) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(IconRenderer::render(c.path).isNull()) << c.name;
    // The second argument is the target edge; zero gives a null image even for a good file.
    EXPECT_TRUE(IconRenderer::render(writeImage("fine.png", { 4, 4 }, Qt::red), 0).isNull()) << "size zero";
}

TEST_F(IconRendererTest, LoaderHandsBackPngOfTheRenderedIcon)
{
    const XdgIconLoader loader;
    const std::optional<QByteArray> png = loader.loadIcon(iconData + "/usr/Fixture/scalable/apps/vector.svg");
    ASSERT_TRUE(png.has_value());
    const QImage decoded = QImage::fromData(*png, "PNG");
    EXPECT_EQ(decoded.size(), QSize(64, 64));
    EXPECT_EQ(decoded.pixelColor(32, 32), QColor(Qt::red));

    // A file that fails to render gives nullopt rather than empty bytes, and so does pngData of a
    // null image.
    EXPECT_EQ(loader.loadIcon(writeFile("broken.png", "junk")), std::nullopt);
    EXPECT_EQ(IconRenderer::pngData(QImage()), std::nullopt);
}

} // namespace
