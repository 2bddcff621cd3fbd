#pragma once

#include "core/features/tray/statusitems/StatusItemPixmap.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class IconThemeLookup;

// The pictures of status items: a name looked up in the item's own folder first, then in the
// desktop's icon theme; the item's pixels when the name finds nothing. Reads files: only on
// workers, never on the UI thread. Safe for use from several threads.
class StatusItemIcons {
public:
    // Large enough for a crisp icon on a doubled display.
    static constexpr int pixels = 40;

    explicit StatusItemIcons(std::shared_ptr<const IconThemeLookup> theme);

    // A null image when neither gives one.
    QImage icon(const QString& name, const QString& themePath, const QList<StatusItemPixmap>& sizes) const;
    QImage named(const QString& name, const QString& themePath = {}) const;

private:
    std::shared_ptr<const IconThemeLookup> m_theme;
};
