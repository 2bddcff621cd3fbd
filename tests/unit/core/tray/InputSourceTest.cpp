/*
 * Checks how a keyboard layout becomes an input source and how the service tracks the current one,
 * all against a fake layouts port. The model cases pin the fallback chain for the short label: the
 * first language's primary subtag, else the display name, else the id. When the id is empty there
 * is no source at all. The service tests drive the fake by setting its offered and current layouts
 * and calling announce, then read current and available back.
 */
#include "core/features/tray/inputsource/InputSourceService.h"
#include "core/ports/KeyboardLayouts.h"
#include "fakes/FakeKeyboardLayouts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct ModelCase {
    const char* name;
    KeyboardLayout layout;
    std::optional<InputSource> expected;
};

const ModelCase modelCases[] = {
    { "language first", { "de", "German", { "de" } }, InputSource { "de", "German", "DE" } },
    { "first of several languages", { "ch", "German (Switzerland)", { "de", "fr" } },
        InputSource { "ch", "German (Switzerland)", "DE" } },
    { "script subtag", { "cn", "Chinese", { "zh-Hans" } }, InputSource { "cn", "Chinese", "ZH" } },
    { "no language: the name", { "hex", "Unicode Hex Input", {} }, InputSource { "hex", "Unicode Hex Input", "UN" } },
    { "empty language: the name", { "abc", "ABC", { "" } }, InputSource { "abc", "ABC", "AB" } },
    { "no name: the id", { "us(intl)", "", {} }, InputSource { "us(intl)", "us(intl)", "US" } },
    { "no id", { "", "English (US)", { "en" } }, std::nullopt },
};

TEST(InputSourceTest, ModelFromLayout)
{
    for (const ModelCase& c : modelCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InputSource::from(c.layout), c.expected);
    }
}

TEST(InputSourceTest, AbbreviationCountsWhatPeopleSeeAsOneCharacter)
{
    // The acute accent combines with the e, so two visible characters are kept and uppercased,
    // with the accent staying attached to the E.
    EXPECT_EQ(InputSource::abbreviate("e\u0301n"), "E\u0301N");
    EXPECT_EQ(InputSource::abbreviate("x"), "X");
    EXPECT_EQ(InputSource::abbreviate(""), "");
}

class InputSourceServiceTest : public ::testing::Test {
protected:
    // The service member is built before this body runs, since members initialise in declaration
    // order, so these values are in place only for start and later calls.
    InputSourceServiceTest()
    {
        layouts.offered = { us, de };
        layouts.currentLayout = us;
    }

    const KeyboardLayout us { "us", "English (US)", { "en" } };
    const KeyboardLayout de { "de", "German", { "de" } };
    FakeKeyboardLayouts layouts;
    InputSourceService service { layouts };
};

TEST_F(InputSourceServiceTest, FollowsTheCurrentLayoutWhoeverChangesIt)
{
    QSignalSpy changes(&service, &InputSourceService::changed);
    service.start();
    ASSERT_TRUE(service.current());
    EXPECT_EQ(service.current()->abbreviation, "EN");
    EXPECT_EQ(service.available().size(), 2);

    layouts.currentLayout = de;
    layouts.announce();
    EXPECT_EQ(service.current()->abbreviation, "DE");
    // This announces the same layout a second time; across the start, the change and this repeat,
    // three events yield only two signals.
    layouts.announce();
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(InputSourceServiceTest, SelectsOnlyWhatIsOffered)
{
    service.start();
    service.select("de");
    EXPECT_EQ(service.current()->id, "de");
    // fr is not offered, so the request never reaches the port and the recorded selection stays
    // just de.
    service.select("fr");
    EXPECT_EQ(layouts.selected, QStringList { "de" });
}

TEST_F(InputSourceServiceTest, AnUnknownCurrentLayoutKeepsTheLastOne)
{
    service.start();
    layouts.currentLayout.reset();
    layouts.offered = { us };
    layouts.announce();
    EXPECT_EQ(service.current()->id, "us");
    EXPECT_EQ(service.available().size(), 1);
}

TEST_F(InputSourceServiceTest, WithNothingKnownThereIsNoCurrentSource)
{
    layouts.currentLayout.reset();
    layouts.offered.clear();
    service.start();
    EXPECT_EQ(service.current(), std::nullopt);
    service.stop();
    EXPECT_FALSE(layouts.running);
}

} // namespace
