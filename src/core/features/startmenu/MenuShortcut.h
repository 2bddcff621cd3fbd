#pragma once

#include <QUrl>

// A file, folder or application the user dropped onto the Start menu's column.
struct MenuShortcut {
    QUrl url;

    QString id() const { return url.toLocalFile(); }
    bool operator==(const MenuShortcut&) const = default;
};
