#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <optional>

// One size of an icon an application sends as pixels: width x height ARGB32 values in network byte
// order, row by row.
struct StatusItemPixmap {
    int width = 0;
    int height = 0;
    QByteArray data;

    // Anything larger is no status icon; refusing it keeps a hostile item from costing memory.
    static constexpr int maxSide = 512;

    bool operator==(const StatusItemPixmap&) const = default;

    // Positive sides within the cap and exactly as many bytes as they need.
    bool isValid() const;

    // The smallest valid size that covers `size` pixels, else the largest valid one; none when
    // no size is valid.
    static std::optional<StatusItemPixmap> best(const QList<StatusItemPixmap>& sizes, int size);
    // A null image unless valid.
    QImage toImage() const;
};
