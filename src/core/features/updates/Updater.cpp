/*
 * Runs one update session at a time as a phase machine: idle, checking, offering, downloading,
 * installing. A check starts from the single-shot schedule or from the user, fetches the feed
 * through the transport and parses it with the source's verifier. A newer release is reported to
 * the delegate and may be offered in the window; an install reply downloads the package, checks
 * its digest and signature and hands it to the installer. Transport and installer signals are
 * ignored unless the phase expects them, and every phase change goes through setPhase, which
 * re-evaluates configuration and check availability.
 */
#include "Updater.h"

#include "UpdateFeed.h"
#include "UpdateUserDriver.h"
#include "UpdaterDelegate.h"
#include "core/ports/PackageInstalling.h"
#include "core/ports/UpdateSignatureVerifying.h"
#include "core/ports/UpdateTransport.h"
#include "core/services/PreferencesStore.h"

#include <QFile>

namespace {

QString damagedPackageMessage()
{
    return QStringLiteral("The downloaded update is damaged or not signed with Pellux's key. Nothing was installed.");
}

QString noFeedMessage()
{
    return QStringLiteral("This Pellux has no update feed. Updates come from your package manager.");
}

// Only an http or https address with a host counts, so a relative or file address in the setting
// leaves the updater unconfigured.
bool isFeedAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty();
}

} // namespace

Updater::Updater(Services services, Source source, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_source(std::move(source))
{
    // The timer is single-shot and re-armed with the daily interval just before each background
    // check, so the first check waits firstCheckDelayMs and later ones follow every
    // checkIntervalMs.
    m_schedule.setSingleShot(true);
    connect(&m_schedule, &QTimer::timeout, this, [this] {
        m_schedule.start(checkIntervalMs);
        checkInBackground();
    });
    UpdateTransport& transport = m_services.transport;
    connect(&transport, &UpdateTransport::feedFetched, this, &Updater::onFeedFetched);
    // Transport answers are dropped outside the phase that asked for them, so a failure arriving
    // after cancel or stop does not end a later session.
    connect(&transport, &UpdateTransport::feedFailed, this, [this](const QString& message) {
        if (m_phase == Phase::checking)
            fail(message);
    });
    connect(&transport, &UpdateTransport::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (m_phase == Phase::downloading && m_driver)
            m_driver->showDownloading(received, total);
    });
    connect(&transport, &UpdateTransport::packageDownloaded, this, &Updater::onPackageDownloaded);
    connect(&transport, &UpdateTransport::packageFailed, this, [this](const QString& message) {
        if (m_phase == Phase::downloading)
            fail(message);
    });
    connect(&m_services.installer, &PackageInstalling::finished, this, &Updater::onInstalled);
    // Editing the feed setting can configure or unconfigure the updater at run time;
    // followConfiguration starts or stops the schedule to match.
    m_services.preferences.afterStored(
        &PreferencesStore::updateFeedURLChanged, this, [this] { followConfiguration(); });
    // Sets m_configured and m_canCheck from the real state; m_started is still false, so no check
    // is scheduled before start().
    followConfiguration();
}

Updater::~Updater() = default;

void Updater::start()
{
    m_started = true;
    // When not yet configured, followConfiguration starts the schedule later, once the setting
    // makes it usable, because m_started is now true.
    if (isConfigured() && !m_schedule.isActive())
        m_schedule.start(firstCheckDelayMs);
}

void Updater::stop()
{
    m_started = false;
    m_schedule.stop();
    if (m_phase == Phase::checking || m_phase == Phase::downloading)
        m_services.transport.cancel();
    // An install in progress keeps its phase, so onInstalled still accepts its result.
    if (m_phase != Phase::installing)
        setPhase(Phase::idle);
}

QUrl Updater::feedUrl() const
{
    const QString chosen = m_services.preferences.updateFeedURL().trimmed();
    // A non-empty setting overrides the build's address even when it is invalid; isConfigured then
    // reports false instead of falling back.
    return chosen.isEmpty() ? m_source.feedUrl : QUrl(chosen);
}

bool Updater::isConfigured() const
{
    return m_source.verifier && isFeedAddress(feedUrl());
}

bool Updater::canCheckForUpdates() const
{
    // Reads the cached m_configured so it agrees with the last configuredChanged; a check is
    // allowed while an offer is shown so the user can refresh it.
    return m_configured && (m_phase == Phase::idle || m_phase == Phase::offering);
}

void Updater::checkForUpdates()
{
    if (!isConfigured()) {
        if (m_driver)
            m_driver->showFailure(noFeedMessage());
        return;
    }
    // A download or install is under way: the request is ignored and the window keeps showing that
    // work.
    if (m_phase == Phase::downloading || m_phase == Phase::installing)
        return;
    // Also set when joining a running background check, so its result or failure is then shown in
    // the window.
    m_userInitiated = true;
    if (m_driver)
        m_driver->showChecking();
    // A background check already on its way now answers the user.
    if (m_phase != Phase::checking)
        fetch();
}

void Updater::checkInBackground()
{
    // Scheduled checks start only from idle, so an offer waiting in the window is never replaced
    // by one.
    if (!isConfigured() || m_phase != Phase::idle)
        return;
    m_userInitiated = false;
    fetch();
}

void Updater::fetch()
{
    // The phase is set before the request, so a transport that answers at once is not dropped as
    // unexpected.
    setPhase(Phase::checking);
    m_services.transport.fetchFeed(feedUrl());
}

void Updater::onFeedFetched(const QByteArray& body)
{
    if (m_phase != Phase::checking)
        return;
    // The verifier is dereferenced unchecked because the checking phase is entered only after
    // isConfigured, which requires one.
    const auto parsed = UpdateFeed::parse(body, *m_source.verifier, feedUrl());
    if (const auto* failure = std::get_if<UpdateFeed::Failure>(&parsed)) {
        fail(failure->message);
        return;
    }
    const UpdateItem& item = std::get<UpdateItem>(parsed);
    // The skip test compares display strings, so "2.1" and "2.1.0" are different releases here.
    const bool skipped = item.displayVersion == m_services.preferences.updateSkippedVersion();
    // The user asking sees a skipped release again; the schedule does not.
    if (!isNewer(item) || (skipped && !m_userInitiated)) {
        setPhase(Phase::idle);
        if (m_delegate)
            m_delegate->didNotFindUpdate();
        if (m_userInitiated && m_driver)
            m_driver->showUpToDate(m_source.currentVersion);
        return;
    }
    offer(item);
}

void Updater::offer(const UpdateItem& item)
{
    // Kept for reply, download and the installed message; it is never cleared, only replaced by
    // the next offer.
    m_offered = item;
    if (m_delegate)
        m_delegate->didFindValidUpdate(item);
    // With the delegate shown here (reminders supported, shouldShowScheduledUpdate always false),
    // every scheduled find is gentle: the phase returns to idle, the window stays shut and reply
    // ignores answers until a user check offers the release again.
    const bool gentle = !m_userInitiated && m_delegate && m_delegate->supportsGentleScheduledUpdateReminders()
        && !m_delegate->shouldShowScheduledUpdate(item, false);
    if (m_delegate && !m_userInitiated)
        m_delegate->willHandleShowingUpdate(!gentle, item);
    if (gentle) {
        setPhase(Phase::idle);
        return;
    }
    setPhase(Phase::offering);
    if (m_driver)
        m_driver->showUpdateFound(item, m_source.currentVersion);
}

void Updater::fail(const QString& message)
{
    setPhase(Phase::idle);
    // Scheduled failures go nowhere; only a session the user started or joined shows the message.
    if (m_userInitiated && m_driver)
        m_driver->showFailure(message);
}

void Updater::reply(UpdateChoice choice)
{
    // Answers outside an offer, such as a late click after stop, are ignored.
    if (m_phase != Phase::offering || !m_offered)
        return;
    if (m_delegate)
        m_delegate->userDidMakeChoice(choice);
    switch (choice) {
    case UpdateChoice::install:
        // download sets its own phase, so the idle-and-dismiss tail below is skipped.
        download();
        return;
    case UpdateChoice::skip:
        // Stored as the feed wrote it, the same string onFeedFetched compares.
        m_services.preferences.setUpdateSkippedVersion(m_offered->displayVersion);
        break;
    case UpdateChoice::dismiss:
        break;
    }
    setPhase(Phase::idle);
    if (m_driver)
        m_driver->dismiss();
}

void Updater::cancel()
{
    switch (m_phase) {
    case Phase::offering:
        // Goes through reply, so the delegate hears a dismiss and the window is closed.
        reply(UpdateChoice::dismiss);
        return;
    case Phase::checking:
        // A background check the user happened to watch goes on quietly.
        m_userInitiated = false;
        return;
    case Phase::downloading:
        // Cancelled first; a package that still arrives finds the phase idle and is deleted by
        // onPackageDownloaded.
        m_services.transport.cancel();
        setPhase(Phase::idle);
        return;
    case Phase::idle:
    // An install cannot be withdrawn once handed to the installer.
    case Phase::installing:
        return;
    }
}

void Updater::download()
{
    // Everything the user sees from now on answers their click.
    m_userInitiated = true;
    setPhase(Phase::downloading);
    // Progress starts at zero of the size the feed declared, which is also passed to the
    // transport.
    if (m_driver)
        m_driver->showDownloading(0, m_offered->packageSize);
    m_services.transport.downloadPackage(m_offered->packageUrl, m_offered->packageSize);
}

void Updater::onPackageDownloaded(const QString& path, const QByteArray& sha256)
{
    if (m_phase != Phase::downloading || !m_offered) {
        // A file arriving when no download is expected is deleted rather than left on disk.
        QFile::remove(path);
        return;
    }
    // The transport's digest must equal the one the signed feed named, and the feed key must
    // verify the package signature over that digest; either failure deletes the file and, since
    // download set m_userInitiated, is shown.
    if (sha256 != m_offered->packageSha256 || !m_source.verifier->verify(sha256, m_offered->packageSignature)) {
        QFile::remove(path);
        fail(damagedPackageMessage());
        return;
    }
    // Phase set before install, so an installer that finishes at once is still heard.
    setPhase(Phase::installing);
    if (m_driver)
        m_driver->showInstalling();
    m_services.installer.install(path);
}

void Updater::onInstalled(bool ok, const QString& message)
{
    if (m_phase != Phase::installing)
        return;
    // Idle before the window is told, so checking is possible again when the result appears.
    setPhase(Phase::idle);
    if (!m_driver)
        return;
    if (ok)
        m_driver->showInstalled(m_offered ? m_offered->displayVersion : QString());
    else
        m_driver->showFailure(message);
}

bool Updater::isNewer(const UpdateItem& item) const
{
    // An unparsable current version makes no release count as newer, so nothing is offered.
    const auto current = AppVersion::parse(m_source.currentVersion);
    return current && item.version > *current;
}

void Updater::setPhase(Phase phase)
{
    m_phase = phase;
    // Every phase change recomputes canCheckForUpdates, so its signal follows moves into and out
    // of idle and offering.
    followConfiguration();
}

void Updater::followConfiguration()
{
    const bool configured = isConfigured();
    // Reacts only to transitions: losing configuration stops the schedule without touching a
    // running transfer; gaining it after start() schedules a check in firstCheckDelayMs.
    if (configured != m_configured) {
        m_configured = configured;
        if (!configured)
            m_schedule.stop();
        else if (m_started && !m_schedule.isActive())
            m_schedule.start(firstCheckDelayMs);
        emit configuredChanged(configured);
    }
    // Evaluated after m_configured is updated, since canCheckForUpdates reads it.
    const bool canCheck = canCheckForUpdates();
    if (canCheck != m_canCheck) {
        m_canCheck = canCheck;
        emit canCheckForUpdatesChanged(canCheck);
    }
}
