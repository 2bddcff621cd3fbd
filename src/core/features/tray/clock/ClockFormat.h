#pragma once

// How the clock writes the time on its first line.
struct ClockFormat {
    bool use24Hour = true;
    bool showSeconds = false;
    // Weekday, month and day before the time.
    bool showDate = false;

    bool operator==(const ClockFormat&) const = default;
};
