#pragma once

#include <QString>
#include <QUrl>

// A remembered project folder of an application, as its menu lists it.
struct RecentDocument {
    QUrl url;
    QString label; // the folder's own name

    bool operator==(const RecentDocument&) const = default;
};
