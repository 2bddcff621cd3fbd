/*
 * Tests PulseVolume's conversions between a pa_cvolume and a single level, where PA_VOLUME_NORM is
 * 1.0. level() averages the channels. scaledTo() sets the channels to a new average while keeping
 * the ratios between them.
 */
#include "platform/pulse/PulseVolume.h"

#include <gtest/gtest.h>

namespace {

pa_cvolume channels(std::initializer_list<pa_volume_t> values)
{
    pa_cvolume volume {};
    // The channel count comes from the list; entries past it stay zero from the value
    // initialisation.
    volume.channels = static_cast<uint8_t>(values.size());
    int i = 0;
    for (pa_volume_t value : values)
        volume.values[i++] = value;
    return volume;
}

constexpr pa_volume_t norm = PA_VOLUME_NORM;

TEST(PulseVolume, TheLevelIsTheChannelsAverage)
{
    EXPECT_DOUBLE_EQ(PulseVolume::level(channels({ norm / 2, norm / 2 })), 0.5);
    EXPECT_DOUBLE_EQ(PulseVolume::level(channels({ norm / 4, norm * 3 / 4 })), 0.5);
    EXPECT_DOUBLE_EQ(PulseVolume::level(channels({ norm * 3 / 2 })), 1.5) << "amplified stays amplified here";
    EXPECT_DOUBLE_EQ(PulseVolume::level(channels({})), 0.0);
    pa_cvolume malformed = channels({ norm });
    // A channel count past PA_CHANNELS_MAX gives a level of 0 and makes scaledTo() leave the
    // values untouched.
    malformed.channels = PA_CHANNELS_MAX + 1;
    EXPECT_DOUBLE_EQ(PulseVolume::level(malformed), 0.0);
    EXPECT_EQ(PulseVolume::scaledTo(malformed, 0.5).values[0], norm) << "left as it was";
}

TEST(PulseVolume, ANewLevelKeepsTheBalanceBetweenChannels)
{
    const struct {
        const char* name;
        pa_cvolume before;
        double level;
        pa_cvolume after;
    } cases[] = {
        { "balanced", channels({ norm / 2, norm / 2 }), 0.25, channels({ norm / 4, norm / 4 }) },
        { "left louder", channels({ norm * 3 / 4, norm / 4 }), 0.25, channels({ norm * 3 / 8, norm / 8 }) },
        { "from nothing every channel gets the level", channels({ 0, 0 }), 0.5, channels({ norm / 2, norm / 2 }) },
        { "to nothing", channels({ norm, norm / 2 }), 0.0, channels({ 0, 0 }) },
        { "above full is full", channels({ norm / 2 }), 1.4, channels({ norm }) },
        { "many channels", channels({ norm, norm / 2, 0, norm / 2 }), 1.0, channels({ norm * 2, norm, 0, norm }) },
    };
    for (const auto& c : cases) {
        const pa_cvolume after = PulseVolume::scaledTo(c.before, c.level);
        ASSERT_EQ(after.channels, c.after.channels) << c.name;
        for (int i = 0; i < after.channels; ++i)
            EXPECT_NEAR(after.values[i], c.after.values[i], 1) << c.name << " channel " << i;
    }
}

} // namespace
