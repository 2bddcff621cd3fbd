/*
 * Converts between a per-channel pa_cvolume and one fraction of PA_VOLUME_NORM, going through the
 * channels' mean both ways.
 */
#include "PulseVolume.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace PulseVolume {

namespace {

// The channels' mean, rounded down, as libpulse takes it; a malformed count is silence.
pa_volume_t average(const pa_cvolume& volume)
{
    // A count above PA_CHANNELS_MAX would otherwise read past values[].
    if (volume.channels == 0 || volume.channels > PA_CHANNELS_MAX)
        return PA_VOLUME_MUTED;
    // Sixty-four bits: the sum of up to PA_CHANNELS_MAX 32-bit volumes cannot wrap.
    std::uint64_t sum = 0;
    for (unsigned channel = 0; channel < volume.channels; ++channel)
        sum += volume.values[channel];
    return pa_volume_t(sum / volume.channels);
}

} // namespace

double level(const pa_cvolume& volume)
{
    if (volume.channels == 0)
        return 0.0;
    return double(average(volume)) / PA_VOLUME_NORM;
}

pa_cvolume scaledTo(const pa_cvolume& volume, double level)
{
    const double target = std::clamp(level, 0.0, 1.0) * PA_VOLUME_NORM;
    pa_cvolume scaled = volume;
    const pa_volume_t mean = average(volume);
    // A count above the maximum comes back unchanged; a count of 0 skips the loop and comes back
    // unchanged too.
    if (volume.channels > PA_CHANNELS_MAX)
        return scaled;
    for (unsigned channel = 0; channel < volume.channels; ++channel) {
        // Example: channels 40000 and 20000 (mean 30000) scaled to 0.5, a target of 32768, become
        // 43691 and 21845, keeping the 2:1 balance.
        const double value = mean == 0 ? target : double(volume.values[channel]) * target / mean;
        scaled.values[channel] = static_cast<pa_volume_t>(std::lround(value));
    }
    return scaled;
}

} // namespace PulseVolume
