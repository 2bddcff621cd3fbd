/*
 * Checks AppVersion::parse and its comparison operators. Numeric parts compare as numbers, a
 * pre-release sorts below its release, and pre-release identifiers compare one by one. Texts that
 * differ only in a "v" prefix, surrounding spaces, build metadata or trailing zero parts compare
 * equal, and malformed texts parse to an empty result.
 */
#include "core/features/updates/AppVersion.h"

#include <gtest/gtest.h>

namespace {

struct OrderCase {
    const char* lower;
    const char* higher;
};

const OrderCase orderCases[] = {
    { "1.0.0", "1.0.1" },
    { "1.9", "1.10" },
    { "2.1", "10.0" },
    { "1.0.0-alpha", "1.0.0" },
    { "1.0.0-alpha", "1.0.0-alpha.1" },
    { "1.0.0-alpha.1", "1.0.0-alpha.beta" },
    { "1.0.0-alpha.beta", "1.0.0-beta" },
    { "1.0.0-beta.2", "1.0.0-beta.11" },
    { "1.0.0-beta.11", "1.0.0-rc.1" },
    { "1.0.0-rc.1", "1.0.0" },
    { "0.9.9", "1.0.0-alpha" },
    { "1.4", "1.4.0.1" },
};

TEST(AppVersion, OrdersReleasesAndPreReleases)
{
    for (const OrderCase& c : orderCases) {
        const auto lower = AppVersion::parse(QString::fromLatin1(c.lower));
        const auto higher = AppVersion::parse(QString::fromLatin1(c.higher));
        ASSERT_TRUE(lower && higher) << c.lower << " " << c.higher;
        // Both < and > are checked, so each operator is tested on its own.
        EXPECT_TRUE(*lower < *higher) << c.lower << " < " << c.higher;
        EXPECT_TRUE(*higher > *lower) << c.higher << " > " << c.lower;
    }
}

TEST(AppVersion, EqualVersionsDifferOnlyInWriting)
{
    const QStringList sameAs120 = { "1.2.0", "1.2", "v1.2.0", " 1.2.0 ", "1.2.0+build.7", "1.2.0.0" };
    for (const QString& text : sameAs120) {
        const auto version = AppVersion::parse(text);
        ASSERT_TRUE(version) << text.toStdString();
        EXPECT_TRUE(*version == *AppVersion::parse(u"1.2.0")) << text.toStdString();
    }
}

TEST(AppVersion, RefusesWhatIsNoVersion)
{
    // Rejected: empty parts or identifiers, letters in a number, a leading minus, an underscore,
    // an 80-character pre-release and a 23-digit number.
    const QStringList invalid = { "", "v", "1..2", "1.x", "-1.0", "1.0-", "1.0-beta..1", "1.0-beta_1", "latest",
        "1.0.0-" + QString(80, u'a'), "99999999999999999999999.0" };
    for (const QString& text : invalid)
        EXPECT_FALSE(AppVersion::parse(text)) << text.toStdString();
}

} // namespace
