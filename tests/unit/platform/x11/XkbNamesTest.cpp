/*
 * Checks how the XKB rules-names property is split into rules, model, layouts, variants and
 * options, and how a layout catalog loaded from test data gives each layout or variant its short
 * indicator. Short, truncated or path-like input must give partial or empty results rather than
 * fail.
 */
#include "platform/x11/XkbLayoutCatalog.h"
#include "platform/x11/XkbRulesNames.h"

#include <gtest/gtest.h>

namespace {

// The property's bytes, NULs included.
template <size_t N> QByteArray property(const char (&value)[N])
{
    // N - 1 drops only the literal's closing NUL, so the NULs that separate the fields stay in the
    // bytes.
    return QByteArray(value, N - 1);
}

TEST(XkbRulesNamesTest, OneLayoutWithItsVariantPerGroup)
{
    const XkbRulesNames names
        = XkbRulesNames::parse(property("evdev\0pc105\0us,de,fr\0intl,,\0grp:alt_shift_toggle\0"));
    EXPECT_EQ(names.rules, "evdev");
    EXPECT_EQ(names.model, "pc105");
    // Layouts and variants are paired by position, so "us" takes "intl"; an empty variant leaves
    // its layout bare.
    EXPECT_EQ(names.layoutIds(), (QStringList { "us(intl)", "de", "fr" }));
    EXPECT_EQ(names.options, "grp:alt_shift_toggle");
}

TEST(XkbRulesNamesTest, ShortOrMangledValuesNameOnlyWhatTheyHold)
{
    EXPECT_TRUE(XkbRulesNames::parse({}).layoutIds().isEmpty());
    // With only two fields there is no layouts field, so there are no ids.
    EXPECT_TRUE(XkbRulesNames::parse(property("evdev\0pc105")).layoutIds().isEmpty());
    // A layouts field with no variants field after it still gives its layout.
    EXPECT_EQ(XkbRulesNames::parse(property("evdev\0pc105\0us")).layoutIds(), QStringList { "us" });
    // XKB has four groups at most.
    EXPECT_EQ(XkbRulesNames::parse(property("evdev\0\0a,b,c,d,e\0\0")).layoutIds().size(), 4);
}

TEST(XkbLayoutCatalogTest, IndicatorsOfLayoutsAndVariants)
{
    // Loads the registry for the evdev rules from the xkb folder of the test data.
    const XkbLayoutCatalog catalog = XkbLayoutCatalog::load(PELLUX_TEST_DATA "/xkb", "evdev");
    const struct {
        const char* id;
        const char* indicator;
    } cases[] = {
        { "us", "en" },
        { "us(intl)", "en" }, // a variant without its own takes its layout's
        { "us(chr)", "chr" },
        { "de", "de" },
        { "de(nodeadkeys)", "de" },
        { "custom", "" },
        { "fr", "" },
        { "pc105", "" }, // models and options are no layouts
        { "grp", "" },
    };
    // An id that names nothing, such as a model or an option prefix, must give an empty indicator
    // rather than fail.
    for (const auto& c : cases)
        EXPECT_EQ(catalog.indicator(c.id), c.indicator) << c.id;
}

TEST(XkbLayoutCatalogTest, BadRegistriesGiveWhatTheyHeldOrNothing)
{
    EXPECT_TRUE(XkbLayoutCatalog::load(PELLUX_TEST_DATA "/xkb", "missing").isEmpty());
    // A rules name from the root window is never a path.
    EXPECT_TRUE(XkbLayoutCatalog::load(PELLUX_TEST_DATA "/xkb/sub", "../evdev").isEmpty());
    // The XML breaks off inside the second layout; the first, which is already complete, must
    // still be found.
    const XkbLayoutCatalog truncated = XkbLayoutCatalog::parse("<xkbConfigRegistry><layoutList><layout><configItem>"
                                                               "<name>de</name><shortDescription>de</shortDescription>"
                                                               "</configItem><layout><configItem><name>f");
    EXPECT_EQ(truncated.indicator("de"), "de");
}

} // namespace
