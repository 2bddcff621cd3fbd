/*
 * Serves row icons from a cache keyed by bundle ID and pixel ratio; on a miss it asks m_request
 * once, holding the key in m_pending until the answer and in m_missing when none came, so a key is
 * not asked for again until retryMissing.
 */
#include "AppIcons.h"

namespace {

// Several screens of rows: scrolling back up finds its icons still there.
constexpr int keptIcons = 400;

} // namespace

AppIcons::AppIcons(Request request, QObject* parent)
    : QObject(parent)
    , m_request(std::move(request))
    , m_icons(keptIcons)
{
}

// Each ratio gets its own entry: ratio 1.5 gives a key ending in "@1.5".
QString AppIcons::key(const QString& bundleID, qreal devicePixelRatio)
{
    return bundleID + u'@' + QString::number(devicePixelRatio);
}

QPixmap AppIcons::icon(const InstalledApp& app, qreal devicePixelRatio)
{
    const QString k = key(app.bundleID, devicePixelRatio);
    if (const QPixmap* found = m_icons.object(k))
        return *found;
    // With no request function, a request in flight or a known miss, the row gets a null pixmap
    // and nothing is asked.
    if (!m_request || m_pending.contains(k) || m_missing.contains(k))
        return {};
    m_pending.insert(k);
    m_request(app, this, [this, k, bundleID = app.bundleID, devicePixelRatio](const QImage& image) {
        m_pending.remove(k);
        if (image.isNull()) {
            m_missing.insert(k);
            return;
        }
        // side 28 at ratio 2 gives a 56-pixel square, which the pixmap then reports as 28 points.
        const int pixels = qRound(side * devicePixelRatio);
        QPixmap pixmap
            = QPixmap::fromImage(image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(devicePixelRatio);
        // The cache owns the pixmap, and at the default cost of 1 it holds up to 400 icons.
        m_icons.insert(k, new QPixmap(pixmap));
        emit loaded(bundleID);
    });
    return {};
}

void AppIcons::retryMissing()
{
    m_missing.clear();
}
