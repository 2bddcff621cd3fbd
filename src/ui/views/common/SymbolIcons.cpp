/*
 * Turns symbol names into tinted pixmaps. A symbol maps to an icon theme name where the table has
 * one and the theme provides it; otherwise a bundled SVG resource of the same name is used. The
 * chosen icon is rendered at physical pixel size and filled with the requested colour through its
 * own alpha. The result goes into one bounded cache keyed by symbol, size, colour and ratio, which
 * a Qt post routine empties. Resources are registered on the first render.
 */
#include "SymbolIcons.h"

#include <QCache>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QPainter>

// Resources in a static library are registered by hand.
static void registerSymbolResources()
{
    // The static initialiser runs the registration once, on the first call, however many renders
    // follow.
    static const bool registered = [] {
        Q_INIT_RESOURCE(symbols);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// Bars ask for a handful of symbols in a few sizes and colours; this holds them all with room.
constexpr int cacheCapacity = 64;

// Views ask for their symbols on every paint; each is rendered once and drawn from here after,
// instead of adding a new icon's pixmaps to Qt's pixmap cache every time.
QCache<QString, QPixmap>& renderedSymbols()
{
    // Each insert uses QCache's default cost of 1, so at most 64 pixmaps are kept and the least
    // recently used ones are evicted first.
    static QCache<QString, QPixmap> cache(cacheCapacity);
    // Pixmaps must go before the application does, not among the static objects after it.
    static const bool clearedAtExit = [] {
        // Post routines run from the application object's destructor, so the cached pixmaps are
        // freed while the GUI side still exists.
        qAddPostRoutine([] { renderedSymbols().clear(); });
        return true;
    }();
    Q_UNUSED(clearedAtExit);
    return cache;
}

QString cacheKey(const QString& symbol, const QSize& size, const QColor& color, qreal devicePixelRatio)
{
    // Every argument that changes the pixels is part of the key, so the same symbol at ratio 1 and
    // at ratio 2 gets two entries; the colour goes in as its 64-bit RGBA in hex, so alpha counts
    // too.
    return QStringLiteral("%1|%2x%3|%4|%5")
        .arg(symbol)
        .arg(size.width())
        .arg(size.height())
        .arg(quint64(color.rgba64()), 16, 16)
        .arg(devicePixelRatio);
}

QPixmap render(const QString& symbol, const QSize& size, const QColor& color, qreal devicePixelRatio)
{
    registerSymbolResources();
    // Physical pixels: a 16x16 request at ratio 2 renders at 32x32.
    const QSize pixels = size * devicePixelRatio;
    QIcon icon;
    // The theme icon comes first, and only when a name is mapped and the current theme actually
    // has it.
    if (const QString name = SymbolIcons::themeName(symbol); !name.isEmpty() && QIcon::hasThemeIcon(name))
        icon = QIcon::fromTheme(name);
    const QString bundled = QStringLiteral(":/symbols/%1.svg").arg(symbol);
    if (icon.isNull() && QFile::exists(bundled))
        icon = QIcon(bundled);
    // With neither source an empty pixmap is returned, and pixmap() caches that too, so a missing
    // symbol is not looked up again for the same key.
    if (icon.isNull())
        return {};
    QPixmap tinted = icon.pixmap(pixels);
    // QIcon can hand back a pixmap smaller than the one asked for; it is scaled up keeping its
    // aspect ratio.
    if (tinted.size() != pixels)
        tinted = tinted.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&tinted);
    // SourceIn keeps the icon's alpha and replaces its colours, so even a multi-coloured theme
    // icon becomes a one-colour silhouette.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    painter.end();
    // Marks the pixmap as high-DPI, so painters draw it at the logical size that was asked for.
    tinted.setDevicePixelRatio(devicePixelRatio);
    return tinted;
}

} // namespace

namespace SymbolIcons {

// A symbol missing from the table returns an empty string, which leaves the bundled drawing as the
// only source.
QString themeName(const QString& symbol)
{
    static const QHash<QString, QString> names {
        { QStringLiteral("square.grid.2x2"), QStringLiteral("view-app-grid-symbolic") },
        { QStringLiteral("accessibility"), QStringLiteral("preferences-desktop-accessibility-symbolic") },
        { QStringLiteral("macwindow"), QStringLiteral("focus-windows-symbolic") },
        { QStringLiteral("chevron.up"), QStringLiteral("pan-up-symbolic") },
        { QStringLiteral("chevron.down"), QStringLiteral("pan-down-symbolic") },
        { QStringLiteral("chevron.left"), QStringLiteral("pan-start-symbolic") },
        { QStringLiteral("chevron.right"), QStringLiteral("pan-end-symbolic") },
        { QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning-symbolic") },
        { QStringLiteral("battery.0"), QStringLiteral("battery-level-0-symbolic") },
        { QStringLiteral("battery.25"), QStringLiteral("battery-level-20-symbolic") },
        { QStringLiteral("battery.50"), QStringLiteral("battery-level-50-symbolic") },
        { QStringLiteral("battery.75"), QStringLiteral("battery-level-80-symbolic") },
        { QStringLiteral("battery.100"), QStringLiteral("battery-level-100-symbolic") },
        { QStringLiteral("circle.fill"), QStringLiteral("media-record-symbolic") },
        { QStringLiteral("speaker.slash.fill"), QStringLiteral("audio-volume-muted-symbolic") },
        { QStringLiteral("speaker.wave.1.fill"), QStringLiteral("audio-volume-low-symbolic") },
        { QStringLiteral("speaker.wave.2.fill"), QStringLiteral("audio-volume-medium-symbolic") },
        { QStringLiteral("speaker.wave.3.fill"), QStringLiteral("audio-volume-high-symbolic") },
        { QStringLiteral("wifi.slash"), QStringLiteral("network-wireless-disabled-symbolic") },
        { QStringLiteral("wifi.exclamationmark"), QStringLiteral("network-wireless-offline-symbolic") },
        { QStringLiteral("wifi.signal.weak"), QStringLiteral("network-wireless-signal-weak-symbolic") },
        { QStringLiteral("wifi.signal.ok"), QStringLiteral("network-wireless-signal-ok-symbolic") },
        { QStringLiteral("wifi.signal.good"), QStringLiteral("network-wireless-signal-good-symbolic") },
        { QStringLiteral("wifi.signal.excellent"), QStringLiteral("network-wireless-signal-excellent-symbolic") },
        { QStringLiteral("arrow.clockwise"), QStringLiteral("view-refresh-symbolic") },
        { QStringLiteral("arrow.down.circle.fill"), QStringLiteral("software-update-available-symbolic") },
        { QStringLiteral("checkmark"), QStringLiteral("object-select-symbolic") },
        { QStringLiteral("checkmark.circle.fill"), QStringLiteral("emblem-ok-symbolic") },
        { QStringLiteral("lock.fill"), QStringLiteral("changes-prevent-symbolic") },
        { QStringLiteral("folder"), QStringLiteral("folder-symbolic") },
        { QStringLiteral("folder.badge.plus"), QStringLiteral("folder-new-symbolic") },
        { QStringLiteral("gearshape"), QStringLiteral("emblem-system-symbolic") },
        { QStringLiteral("moon.fill"), QStringLiteral("weather-clear-night-symbolic") },
        { QStringLiteral("rectangle.portrait.and.arrow.right"), QStringLiteral("system-log-out-symbolic") },
        { QStringLiteral("power"), QStringLiteral("system-shutdown-symbolic") },
        { QStringLiteral("plus"), QStringLiteral("list-add-symbolic") },
        { QStringLiteral("trash"), QStringLiteral("user-trash-symbolic") },
    };
    return names.value(symbol);
}

QPixmap pixmap(const QString& symbol, const QSize& size, const QColor& color, qreal devicePixelRatio)
{
    // A hit returns a copy of the cached pixmap. A miss renders, hands a heap copy to the cache
    // (which owns it) and returns the local one.
    const QString key = cacheKey(symbol, size, color, devicePixelRatio);
    QCache<QString, QPixmap>& cache = renderedSymbols();
    if (const QPixmap* rendered = cache.object(key))
        return *rendered;
    const QPixmap rendered = render(symbol, size, color, devicePixelRatio);
    cache.insert(key, new QPixmap(rendered));
    return rendered;
}

} // namespace SymbolIcons
