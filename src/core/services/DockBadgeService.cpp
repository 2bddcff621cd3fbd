/*
 * Launcher-entry updates are turned into published badge maps. applyUpdate keeps only known keys
 * whose values have the right type, stores them as the sender's layer and marks the application
 * changed. markChanged starts a single-shot frame timer only when idle, so publish runs once per
 * frame over the changed set and emits a map only when replace reports a difference. Applications
 * neither installed nor running are kept in an age order, held in two indexes kept in step, and
 * the oldest beyond maxUnknownApps lose their badges.
 */
#include "DockBadgeService.h"

#include "core/ports/LauncherEntrySource.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/RunningAppsService.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// 2^63: the first double beyond the range of qint64.
constexpr double int64Limit = 9223372036854775808.0;

// Integral types and reals rounded to the nearest integer are accepted; strings and bools give
// nothing even when convertible, and so does any value outside qint64.
std::optional<qint64> integerOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const quint64 unsignedValue = value.toULongLong();
        // A value above qint64's maximum, such as 2^63, would turn negative when cast, so it is
        // refused.
        return unsignedValue <= quint64(std::numeric_limits<qint64>::max()) ? std::optional(qint64(unsignedValue))
                                                                            : std::nullopt;
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        // 2.5 rounds to 3. The upper bound is exclusive because 2^63 overflows qint64, while -2^63
        // is exactly its minimum.
        const double real = std::round(value.toDouble());
        return std::isfinite(real) && real >= -int64Limit && real < int64Limit ? std::optional(qint64(real))
                                                                               : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> countOf(const QVariant& value)
{
    const std::optional<qint64> count = integerOf(value);
    return count ? std::optional<QVariant>(*count) : std::nullopt;
}

std::optional<QVariant> flagOf(const QVariant& value)
{
    // Only a real bool counts; an integer 1 or the string "true" is refused.
    return value.typeId() == QMetaType::Bool ? std::optional(value) : std::nullopt;
}

// Any number, kept within 0...1 so a bar never draws past its ends.
std::optional<QVariant> progressOf(const QVariant& value)
{
    const bool isReal = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    // Integral types pass through integerOf and are then read as doubles, so a progress of 3 is
    // stored as 1.0 and -2 as 0.0.
    if (!isReal && !integerOf(value))
        return std::nullopt;
    const double progress = value.toDouble();
    // NaN would come out of std::clamp unchanged, so non-finite values are refused before
    // clamping.
    return std::isfinite(progress) ? std::optional<QVariant>(std::clamp(progress, 0.0, 1.0)) : std::nullopt;
}

// The accepted form of a known key's value; nothing for an unknown key or a value of the wrong type.
std::optional<QVariant> normalized(const QString& key, const QVariant& value)
{
    using Reader = std::optional<QVariant> (*)(const QVariant&);
    // Built once on first use; a key missing from the table yields a null Reader, so unknown keys
    // are dropped.
    static const QHash<QString, Reader> readers = {
        { LauncherEntryKeys::count, countOf },
        { LauncherEntryKeys::countVisible, flagOf },
        { LauncherEntryKeys::progress, progressOf },
        { LauncherEntryKeys::progressVisible, flagOf },
        { LauncherEntryKeys::urgent, flagOf },
    };
    const Reader reader = readers.value(key);
    return reader ? reader(value) : std::nullopt;
}

// Sets or removes `key` in `map`; whether the map changed.
template <typename Value> bool replace(QMap<QString, Value>& map, const QString& key, const std::optional<Value>& value)
{
    const auto current = map.constFind(key);
    const bool present = current != map.cend();
    // Nothing changes when the new value equals the stored one or when an absent key is removed;
    // storing 5 over 5 returns false.
    if (value ? present && *current == *value : !present)
        return false;
    if (value)
        map.insert(key, *value);
    else
        map.remove(key);
    return true;
}

} // namespace

DockBadgeService::DockBadgeService(LauncherEntrySource& source, std::chrono::milliseconds frame, QObject* parent)
    : QObject(parent)
    , m_source(source)
{
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setInterval(frame);
    connect(&m_frameTimer, &QTimer::timeout, this, &DockBadgeService::publish);
}

void DockBadgeService::start()
{
    // Connecting twice would deliver each update twice, so a second start does nothing.
    if (m_started)
        return;
    m_started = true;
    connect(&m_source, &LauncherEntrySource::updated, this, &DockBadgeService::applyUpdate);
    connect(&m_source, &LauncherEntrySource::senderGone, this, &DockBadgeService::dropSender);
    m_source.start();
}

void DockBadgeService::stop()
{
    if (!m_started)
        return;
    m_started = false;
    // Disconnecting before stopping the source keeps any signal emitted while stopping from
    // reaching layers about to be cleared.
    disconnect(&m_source, nullptr, this, nullptr);
    m_source.stop();
    // Every application with a badge is marked changed so the publish below removes each from both
    // maps.
    for (const QString& bundleID : m_layers.apps())
        m_changed.insert(bundleID);
    m_layers.clear();
    m_unknownByAge.clear();
    m_unknownAge.clear();
    m_frameTimer.stop();
    publish();
}

void DockBadgeService::setKnownApps(const QSet<QString>& installed, const QSet<QString>& running)
{
    m_installedApps = installed;
    m_runningApps = running;
    // An application that became known leaves the age order; one no longer known enters it as
    // newest, while one already there keeps its age.
    for (const QString& bundleID : m_layers.apps()) {
        if (isKnown(bundleID))
            forgetUnknown(bundleID);
        else if (!m_unknownAge.contains(bundleID))
            touchUnknown(bundleID);
    }
    // Applications turning unknown can exceed the cap: with 70 unknown after the running set
    // shrinks, the 6 oldest are dropped.
    dropOldestUnknownBeyondCap();
}

void DockBadgeService::followKnownApps(const AppDiscoveryService& discovery, const RunningAppsService& running)
{
    // Windows come and go far more often than applications are installed: only the running ones
    // are collected again then.
    const auto runningIDs = [running = QPointer(&running)] {
        QSet<QString> ids;
        for (const RunningApp& app : running ? running->runningApps() : QList<RunningApp>())
            ids.insert(app.bundleID);
        return ids;
    };
    const auto installedIDs = [discovery = QPointer(&discovery)] {
        QSet<QString> ids;
        for (const InstalledApp& app : discovery ? discovery->apps() : QList<InstalledApp>())
            ids.insert(app.bundleID);
        return ids;
    };
    connect(&discovery, &AppDiscoveryService::appsChanged, this,
        [this, installedIDs, runningIDs] { setKnownApps(installedIDs(), runningIDs()); });
    connect(&running, &RunningAppsService::runningAppsChanged, this,
        [this, runningIDs] { setKnownApps(m_installedApps, runningIDs()); });
    setKnownApps(installedIDs(), runningIDs());
}

bool DockBadgeService::isKnown(const QString& bundleID) const
{
    return m_installedApps.contains(bundleID) || m_runningApps.contains(bundleID);
}

QString DockBadgeService::bundleIDFromUri(const QString& appUri)
{
    static const QString scheme = QStringLiteral("application://");
    static const QString suffix = QStringLiteral(".desktop");
    if (appUri.size() > LauncherEntrySource::maxAppUriLength || !appUri.startsWith(scheme) || !appUri.endsWith(suffix))
        return {};
    const QString id = appUri.sliced(scheme.size(), appUri.size() - scheme.size() - suffix.size());
    // Desktop file ids never hold a slash; such a uri names something else.
    return id.contains(QLatin1Char('/')) ? QString() : id;
}

void DockBadgeService::applyUpdate(const QString& sender, const QString& appUri, const QVariantMap& properties)
{
    const QString bundleID = bundleIDFromUri(appUri);
    if (bundleID.isEmpty())
        return;
    QVariantMap accepted;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (const std::optional<QVariant> value = normalized(it.key(), it.value()))
            accepted.insert(it.key(), *value);
    }
    // An update with no usable key is dropped whole, so it neither creates a layer nor renews an
    // unknown application's age.
    if (accepted.isEmpty())
        return;
    m_layers.set(sender, bundleID, accepted);
    if (!isKnown(bundleID)) {
        touchUnknown(bundleID);
        dropOldestUnknownBeyondCap();
    }
    markChanged(bundleID);
}

void DockBadgeService::dropSender(const QString& sender)
{
    for (const QString& bundleID : m_layers.removeSender(sender)) {
        // The application lost its last layer, so it also leaves the age order instead of counting
        // toward the cap.
        if (!m_layers.contains(bundleID))
            forgetUnknown(bundleID);
        markChanged(bundleID);
    }
}

void DockBadgeService::touchUnknown(const QString& bundleID)
{
    // Removing the old age first keeps the two indexes one-to-one; a stale age would stay in
    // m_unknownByAge and count toward the cap.
    forgetUnknown(bundleID);
    m_unknownAge.insert(bundleID, m_nextAge);
    m_unknownByAge.insert(m_nextAge++, bundleID);
}

void DockBadgeService::forgetUnknown(const QString& bundleID)
{
    if (const auto age = m_unknownAge.constFind(bundleID); age != m_unknownAge.cend()) {
        m_unknownByAge.remove(*age);
        m_unknownAge.erase(age);
    }
}

void DockBadgeService::dropOldestUnknownBeyondCap()
{
    while (m_unknownByAge.size() > maxUnknownApps) {
        const QString oldest = m_unknownByAge.take(m_unknownByAge.firstKey());
        m_unknownAge.remove(oldest);
        // Marked changed with no layers left, the evicted application is removed from both maps at
        // the next publish.
        m_layers.removeApp(oldest);
        markChanged(oldest);
    }
}

void DockBadgeService::markChanged(const QString& bundleID)
{
    m_changed.insert(bundleID);
    // A running timer is left alone, so a steady stream of updates cannot postpone publication
    // past one frame.
    if (!m_frameTimer.isActive())
        m_frameTimer.start();
}

DockBadge DockBadgeService::merged(const QString& bundleID) const
{
    const QVariantMap values = m_layers.values(bundleID);
    DockBadge badge;
    if (const auto count = values.constFind(LauncherEntryKeys::count); count != values.cend())
        badge.count = count->toLongLong();
    if (const auto progress = values.constFind(LauncherEntryKeys::progress); progress != values.cend())
        badge.progress = progress->toDouble();
    // Absent flags read as false, since an invalid QVariant converts to false.
    badge.countVisible = values.value(LauncherEntryKeys::countVisible).toBool();
    badge.progressVisible = values.value(LauncherEntryKeys::progressVisible).toBool();
    badge.urgent = values.value(LauncherEntryKeys::urgent).toBool();
    return badge;
}

void DockBadgeService::publish()
{
    bool textsChanged = false;
    bool detailsChanged = false;
    for (const QString& bundleID : std::as_const(m_changed)) {
        const std::optional<DockBadge> badge
            = m_layers.contains(bundleID) ? std::optional(merged(bundleID)) : std::nullopt;
        detailsChanged |= replace(m_badgeDetails, bundleID, badge);
        const QString text = badge ? badge->badgeText() : QString();
        // A badge with empty text leaves the text map but stays in the details map.
        textsChanged |= replace(m_badges, bundleID, text.isEmpty() ? std::nullopt : std::optional(text));
    }
    m_changed.clear();
    if (detailsChanged)
        emit badgeDetailsChanged(m_badgeDetails);
    if (textsChanged)
        emit badgesChanged(m_badges);
}
