/*
 * Maps a level and mute state to a speaker with none to three waves, and gives a plain speaker
 * while no server answers.
 */
#include "VolumeIcon.h"

namespace VolumeIcon {

QString symbol(double volume, bool isMuted)
{
    // A level of zero shows the slashed speaker even when not muted.
    if (isMuted || volume <= 0.0)
        return QStringLiteral("speaker.slash.fill");
    if (volume < 0.34)
        return QStringLiteral("speaker.wave.1.fill");
    if (volume < 0.67)
        return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

QString unavailableSymbol()
{
    return QStringLiteral("speaker.fill");
}

} // namespace VolumeIcon
