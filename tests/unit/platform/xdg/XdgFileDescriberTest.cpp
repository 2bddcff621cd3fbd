/*
 * Tests the name and icon XdgFileDescriber gives a dropped path, using fakes that map icon names
 * to files and files to PNG bytes. Each icon is a solid colour, so one pixel's colour tells which
 * icon a path got. An invalid QColor stands for no icon.
 */
#include "platform/xdg/XdgFileDescriber.h"
#include "fakes/FakeBundleFiles.h"
#include "fakes/FakeIconLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray pngOf(QColor color)
{
    // A 4 by 4 image of one colour, so pixel (0, 0) alone identifies it.
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class XdgFileDescriberTest : public ::testing::Test {
protected:
    XdgFileDescriberTest()
    {
        // One colour per icon, to tell which one a file got.
        const QList<std::pair<QString, QColor>> icons { { "text-plain", Qt::red }, { "folder", Qt::green },
            { "accessories-text-editor", Qt::blue }, { "x-office-document", Qt::yellow } };
        for (const auto& [name, color] : icons) {
            files->setIconFile(name, "/icons/" + name + ".png");
            loader->setPng("/icons/" + name + ".png", pngOf(color));
        }
    }

    QColor iconColor(const QString& path) const
    {
        const QImage icon = describer.describe(path).icon;
        // A null image maps to an invalid QColor, which the cases use for no icon.
        return icon.isNull() ? QColor() : icon.pixelColor(0, 0);
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeBundleFiles> files = std::make_shared<FakeBundleFiles>();
    std::shared_ptr<FakeIconLoader> loader = std::make_shared<FakeIconLoader>();
    XdgFileDescriber describer { files, loader };
};

TEST_F(XdgFileDescriberTest, NamesAndIconsAsAFileManagerShowsThem)
{
    write(dir.filePath("notes.txt"), "hello");
    QDir(dir.path()).mkdir("Music");
    write(dir.filePath("editor.desktop"),
        "[Desktop Entry]\nType=Application\nName=Text Editor\nIcon=accessories-text-editor\nExec=editor\n");
    write(dir.filePath("broken.desktop"), "not a desktop entry\n\0junk");
    write(dir.filePath("nameless.desktop"), "[Desktop Entry]\nType=Application\nName=  \nExec=x\n");
    // A text file gets its type's icon, a folder its name without the trailing slash, and a
    // readable desktop entry its own Name and Icon. A broken entry, or one with a blank Name,
    // falls back to its file name and gets no icon, since no desktop-file type icon is set up
    // here. A deleted .odt is still typed by its name, and / keeps / as its name.
    const struct {
        const char* name;
        QString path;
        QString shown;
        QColor icon;
    } cases[] = {
        { "a text file: its file name and its type's icon", dir.filePath("notes.txt"), "notes.txt", Qt::red },
        { "a folder, with or without its slash", dir.filePath("Music") + "/", "Music", Qt::green },
        { "a desktop entry: its own name and icon", dir.filePath("editor.desktop"), "Text Editor", Qt::blue },
        { "a broken desktop entry: its file name", dir.filePath("broken.desktop"), "broken.desktop", QColor() },
        { "a desktop entry with a blank name", dir.filePath("nameless.desktop"), "nameless.desktop", QColor() },
        // Deleted since it was dropped: the button stays, named by the path, typed by its name.
        { "a deleted document", dir.filePath("gone.odt"), "gone.odt", Qt::yellow },
        { "the root folder", "/", "/", Qt::green },
    };
    for (const auto& c : cases) {
        const FileDescription description = describer.describe(c.path);
        EXPECT_EQ(description.name, c.shown) << c.name;
        EXPECT_EQ(iconColor(c.path), c.icon) << c.name;
    }
}

TEST_F(XdgFileDescriberTest, ADesktopEntryWhoseIconIsMissingFallsBackToItsTypesIcon)
{
    // The desktop-file type icon is set up only in this test, so magenta can come only from the
    // fallback for Icon=no-such-icon, while Name is still used.
    files->setIconFile("application-x-desktop", "/icons/desktop.png");
    loader->setPng("/icons/desktop.png", pngOf(Qt::magenta));
    write(dir.filePath("app.desktop"), "[Desktop Entry]\nType=Application\nName=App\nIcon=no-such-icon\nExec=x\n");
    EXPECT_EQ(describer.describe(dir.filePath("app.desktop")).name, "App");
    EXPECT_EQ(iconColor(dir.filePath("app.desktop")), QColor(Qt::magenta));
}

} // namespace
