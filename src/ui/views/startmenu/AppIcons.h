#pragma once

#include "core/models/InstalledApp.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSet>

#include <functional>

// The icons of the menu's rows, asked for in the background the first time a row is painted and
// kept for the most recently painted rows, so thousands of applications cost only what is shown.
// A row shows the placeholder until its icon has arrived, and keeps it when there is none.
class AppIcons : public QObject {
    Q_OBJECT
public:
    // Answers later on `context`'s thread with the icon, or a null image when there is none.
    using Request = std::function<void(const InstalledApp& app, QObject* context, std::function<void(const QImage&)>)>;

    static constexpr int side = 28;

    explicit AppIcons(Request request, QObject* parent = nullptr);

    // The icon at `side` points for this ratio; null until it has been loaded.
    QPixmap icon(const InstalledApp& app, qreal devicePixelRatio);
    // After the installed applications changed: icons that were missing are asked for again.
    void retryMissing();

signals:
    void loaded(const QString& bundleID);

private:
    static QString key(const QString& bundleID, qreal devicePixelRatio);

    Request m_request;
    QCache<QString, QPixmap> m_icons;
    QSet<QString> m_pending;
    QSet<QString> m_missing;
};
