#pragma once

#include <QList>
#include <QRect>

// The device pixel ratio of each monitor, by its frame in root pixels: what turns a window's
// pixels into the points the window rules are stated in.
class ScreenScales {
public:
    struct Monitor {
        QRect frame;
        double scale = 1.0;

        bool operator==(const Monitor&) const = default;
    };

    ScreenScales() = default;
    explicit ScreenScales(QList<Monitor> monitors);

    // The ratio of the monitor that holds the centre of `frame`; the first monitor's when none
    // does; 1 without monitors.
    double scaleOf(const QRect& frame) const;

    bool operator==(const ScreenScales&) const = default;

private:
    QList<Monitor> m_monitors;
};
