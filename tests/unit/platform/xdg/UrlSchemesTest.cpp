/*
 * Checks which URLs UrlSchemes::mayOpen accepts, given handlers read from temporary files: file
 * and web URLs pass in any letter case of the scheme, other schemes only when a handler is
 * registered for them, and the empty URL is refused.
 */
#include "platform/xdg/UrlSchemes.h"
#include "platform/xdg/DefaultApplications.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes the parent folders first, since QFile::open does not create them; a failed ASSERT_TRUE
// here ends only this helper, and the test then fails at its checks.
void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(UrlSchemes, OnlyWebFileAndRegisteredSchemesAreOpened)
{
    QTemporaryDir dir;
    // mailto comes from the defaults section and irc from the added associations, so both sections
    // count as registrations.
    write(dir.filePath("config/mimeapps.list"),
        "[Default Applications]\nx-scheme-handler/mailto=thunderbird.desktop\n"
        "[Added Associations]\nx-scheme-handler/irc=hexchat.desktop;\n");
    // zoommtg is in neither list, only in this cache beside the second list path, yet its case
    // expects it to open.
    write(dir.filePath("data/applications/mimeinfo.cache"), "[MIME Cache]\nx-scheme-handler/zoommtg=Zoom.desktop;\n");
    const DefaultApplications handlers(
        { dir.filePath("config/mimeapps.list"), dir.filePath("data/applications/mimeapps.list") });

    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        { "file:///tmp/notes.txt", true },
        { "https://example.org/a?b", true },
        { "HTTP://example.org/", true },
        { "mailto:me@example.org", true },
        { "irc://libera.chat/#debian", true },
        { "zoommtg://zoom.us/join?confno=1", true },
        { "javascript://alert(1)", false },
        { "data://text/html,<b>x</b>", false },
        { "smb://server/share", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlSchemes::mayOpen(QUrl(QString::fromLatin1(c.url)), handlers), c.opened);
    }
}

} // namespace
