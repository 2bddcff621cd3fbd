/*
 * Drives UpdaterService through UpdaterHarness, which connects a fake transport, installer, window
 * and preferences to a service that believes it runs version 2.0. Tests call the Updater
 * (checkInBackground, checkForUpdates, reply, cancel) and play the transport's part by emitting
 * its signals, then read what the service publishes and the steps the fake window recorded in
 * shown. Background checks stay silent and only move the update indicator, while user checks
 * report each step to the window. A downloaded package reaches the installer only if it matches
 * the digest and package signature from the feed.
 */
#include "core/features/updates/UpdaterService.h"
#include "UpdateFeedFixture.h"
#include "core/features/updates/UpdateFeed.h"
#include "core/features/updates/UpdaterDelegate.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakePackageInstaller.h"
#include "fakes/FakeUpdateTransport.h"
#include "fakes/FakeUpdateUserDriver.h"
#include "fakes/FakeUserDefaults.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace UpdateFeedFixture;

const QUrl buildFeed(QStringLiteral("https://updates.example.org/feed.json"));

// The service over fake transport, installer and window, as it runs at version 2.0.
struct UpdaterHarness {
    // By default the harness uses the fake verifier and buildFeed; tests pass nullptr or another
    // address to build unconfigured services.
    explicit UpdaterHarness(
        std::shared_ptr<const UpdateSignatureVerifying> verifier = std::make_shared<FakeSignatureVerifier>(),
        QUrl feed = buildFeed)
        : preferences(defaults)
        , service(Updater::Services { transport, installer, preferences },
              Updater::Source { std::move(feed), std::move(verifier), QStringLiteral("2.0") })
    {
        // The fake window is set as the user driver, so every step shown to the user is appended
        // to window.shown.
        service.updater().setUserDriver(&window);
    }

    Updater& updater() { return service.updater(); }
    // The published values follow the delegate from the event loop.
    void settle() { QCoreApplication::processEvents(); }
    void answerFeed(const QByteArray& body)
    {
        // Emitting feedFetched plays the server's answer to the pending feed request; settle()
        // then lets the published values catch up.
        emit transport.feedFetched(body);
        settle();
    }
    void findInBackground(const QString& version)
    {
        updater().checkInBackground();
        answerFeed(signedFeed(payload(version)));
    }
    void offerToUser(const QString& version = QStringLiteral("2.1"))
    {
        updater().checkForUpdates();
        answerFeed(signedFeed(payload(version)));
    }
    // The package as the transport would store it, with the digest of what it wrote.
    QString downloaded(const QByteArray& bytes)
    {
        // The package is written inside the temporary folder, so each harness gets its own copy.
        const QString path = folder.filePath(QStringLiteral("pellux_2.1_amd64.deb"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The digest is computed from the bytes actually written, so a damaged package reports a
        // digest that differs from the feed's.
        emit transport.packageDownloaded(path, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        settle();
        return path;
    }

    // Order matters here: preferences is built from defaults, and service from transport,
    // installer and preferences, so each of them must be declared before the member that uses it.
    FakeUserDefaults defaults;
    PreferencesStore preferences;
    FakeUpdateTransport transport;
    FakePackageInstaller installer;
    FakeUpdateUserDriver window;
    UpdaterService service;
    QTemporaryDir folder;
};

// A background find makes exactly one request to the build's feed and raises the indicator without
// showing anything.
TEST(UpdaterService, ScheduledFindOnlyRaisesTheIndicator)
{
    UpdaterHarness h;
    h.findInBackground(QStringLiteral("2.1"));
    EXPECT_EQ(h.transport.feedRequests, QList<QUrl> { buildFeed });
    EXPECT_TRUE(h.service.isUpdateAvailable());
    EXPECT_EQ(h.service.availableVersion(), "2.1");
    EXPECT_TRUE(h.window.shown.isEmpty());
}

TEST(UpdaterService, UserCheckOpensTheWindowWithTheUpdate)
{
    UpdaterHarness h;
    h.offerToUser();
    EXPECT_EQ(h.window.shown, QStringList({ "checking", "found 2.1" }));
    EXPECT_TRUE(h.service.isUpdateAvailable());
}

TEST(UpdaterService, OlderOrEqualReleasesAreNoUpdate)
{
    // Each version is equal to or older than 2.0, including a 2.0 pre-release. A background find
    // of 2.1 raises the indicator first, so the user check also proves that finding nothing lowers
    // it.
    for (const QString version : { "2.0", "2.0.0", "1.9.9", "2.0.0-rc.1" }) {
        UpdaterHarness h;
        h.findInBackground(QStringLiteral("2.1"));
        // A check that finds nothing hides the indicator.
        h.offerToUser(version);
        EXPECT_FALSE(h.service.isUpdateAvailable()) << version.toStdString();
        EXPECT_EQ(h.window.shown.last(), "upToDate") << version.toStdString();
    }
}

// Two failures are tried: the transport failing and a feed signed by another key. In the
// background neither shows anything or raises the indicator. When the user asks, each failure is
// shown with its message, and checking stays possible afterwards.
TEST(UpdaterService, ScheduledFailuresAreSilentUserFailuresAreTold)
{
    UpdaterHarness h;
    h.updater().checkInBackground();
    emit h.transport.feedFailed(QStringLiteral("Pellux could not reach the update server."));
    h.updater().checkInBackground();
    h.answerFeed(signedFeed(payload(), FakeSignatureVerifier("intruder")));
    EXPECT_TRUE(h.window.shown.isEmpty());
    EXPECT_FALSE(h.service.isUpdateAvailable());

    h.updater().checkForUpdates();
    emit h.transport.feedFailed(QStringLiteral("Pellux could not reach the update server."));
    h.updater().checkForUpdates();
    h.answerFeed(signedFeed(payload(), FakeSignatureVerifier("intruder")));
    EXPECT_EQ(h.window.shown,
        QStringList({ "checking", "failure: Pellux could not reach the update server.", "checking",
            "failure: " + UpdateFeed::badSignatureMessage() }));
    EXPECT_TRUE(h.updater().canCheckForUpdates());
}

// Dismiss leaves the indicator up; skip clears it and stores the skipped version in preferences. A
// later background find of that version stays quiet, but a user check still offers it, and a newer
// 2.2 raises the indicator as usual.
TEST(UpdaterService, DismissKeepsTheIndicatorSkipRemovesItAndIsRemembered)
{
    UpdaterHarness h;
    h.offerToUser();
    h.updater().reply(UpdateChoice::dismiss);
    h.settle();
    EXPECT_TRUE(h.service.isUpdateAvailable());
    EXPECT_EQ(h.window.shown.last(), "dismissed");

    h.offerToUser();
    h.updater().reply(UpdateChoice::skip);
    h.settle();
    EXPECT_FALSE(h.service.isUpdateAvailable());
    EXPECT_EQ(h.preferences.updateSkippedVersion(), "2.1");

    // The schedule leaves a skipped release alone; the user asking sees it again, and a newer one
    // is offered as ever.
    h.findInBackground(QStringLiteral("2.1"));
    EXPECT_FALSE(h.service.isUpdateAvailable());
    h.offerToUser();
    EXPECT_EQ(h.window.shown.last(), "found 2.1");
    h.updater().reply(UpdateChoice::dismiss);
    h.findInBackground(QStringLiteral("2.2"));
    EXPECT_TRUE(h.service.isUpdateAvailable());
    EXPECT_EQ(h.service.availableVersion(), "2.2");
}

// The second identical find leaves the value unchanged, so isUpdateAvailableChanged fires only
// once.
TEST(UpdaterService, TwoFindsInARowPublishOneChange)
{
    UpdaterHarness h;
    QSignalSpy changes(&h.service, &UpdaterService::isUpdateAvailableChanged);
    h.findInBackground(QStringLiteral("2.1"));
    h.findInBackground(QStringLiteral("2.1"));
    EXPECT_EQ(changes.count(), 1);
}

// Choosing install lowers the indicator and requests the package at the feed's relative address
// resolved against the build feed, with the size from the feed. Checking is blocked until the
// installer reports success.
TEST(UpdaterService, InstallHandsTheCheckedPackageToTheInstaller)
{
    UpdaterHarness h;
    h.offerToUser();
    h.updater().reply(UpdateChoice::install);
    h.settle();
    EXPECT_FALSE(h.service.isUpdateAvailable());
    ASSERT_EQ(h.transport.packageRequests.size(), 1);
    EXPECT_EQ(h.transport.packageRequests[0].first, QUrl("https://updates.example.org/pellux_2.1_amd64.deb"));
    EXPECT_EQ(h.transport.packageRequests[0].second, packageBytes.size());
    EXPECT_FALSE(h.updater().canCheckForUpdates());

    const QString path = h.downloaded(packageBytes);
    EXPECT_EQ(h.installer.installed, QStringList { path });
    emit h.installer.finished(true, {});
    // mid(2) skips the "checking" and "found 2.1" steps of the offer.
    EXPECT_EQ(h.window.shown.mid(2), QStringList({ "downloading", "installing", "installed 2.1" }));
    EXPECT_TRUE(h.updater().canCheckForUpdates());
}

// One extra byte or entirely different bytes fail the digest check: nothing is installed, the
// downloaded file is deleted, and a failure is shown.
TEST(UpdaterService, ADamagedPackageIsNeverInstalled)
{
    for (const QByteArray& bytes : { packageBytes + "!", QByteArray("something else entirely") }) {
        UpdaterHarness h;
        h.offerToUser();
        h.updater().reply(UpdateChoice::install);
        const QString path = h.downloaded(bytes);
        EXPECT_TRUE(h.installer.installed.isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(h.window.shown.last().startsWith("failure: ")) << h.window.shown.last().toStdString();
    }
}

// The package signature is made with another key over the correct digest, so the download passes
// the digest check and only the signature check can refuse it.
TEST(UpdaterService, APackageSignedWithAnotherKeyIsNeverInstalled)
{
    UpdaterHarness h;
    QJsonObject fields = payload();
    QJsonObject package = fields.value("package").toObject();
    package.insert("signature",
        QString::fromLatin1(FakeSignatureVerifier("intruder")
                                .sign(QCryptographicHash::hash(packageBytes, QCryptographicHash::Sha256))
                                .toBase64()));
    fields.insert("package", package);
    h.updater().checkForUpdates();
    h.answerFeed(signedFeed(fields));
    h.updater().reply(UpdateChoice::install);
    h.downloaded(packageBytes);
    EXPECT_TRUE(h.installer.installed.isEmpty());
}

// cancel() during the download tells the transport once; a package that still arrives afterwards
// is deleted rather than installed.
TEST(UpdaterService, ClosingTheWindowDuringADownloadStopsIt)
{
    UpdaterHarness h;
    h.offerToUser();
    h.updater().reply(UpdateChoice::install);
    h.updater().cancel();
    EXPECT_EQ(h.transport.cancels, 1);
    const QString path = h.downloaded(packageBytes);
    EXPECT_TRUE(h.installer.installed.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// The feed address from preferences replaces the build's feed, even when it is a plain http
// address.
TEST(UpdaterService, TheFeedSettingOverridesTheBuildsFeed)
{
    UpdaterHarness h;
    h.preferences.setUpdateFeedURL(QStringLiteral("http://127.0.0.1:8000/feed.json"));
    h.updater().checkInBackground();
    EXPECT_EQ(h.transport.feedRequests, QList<QUrl> { QUrl("http://127.0.0.1:8000/feed.json") });
}

// Without a feed, without a key, or with a feed that is not a web address, the service reports
// itself unconfigured and makes no request. A feed from the setting does not make up for a missing
// key.
TEST(UpdaterService, WithoutAFeedOrAKeyNothingIsChecked)
{
    struct Case {
        const char* name;
        std::shared_ptr<const UpdateSignatureVerifying> verifier;
        QUrl feed;
        QString setting;
    };
    const Case cases[] = {
        { "no feed", std::make_shared<FakeSignatureVerifier>(), QUrl(), QString() },
        { "no key", nullptr, buildFeed, QString() },
        { "no key, feed from the setting", nullptr, QUrl(), QStringLiteral("https://elsewhere.example/feed") },
        { "a feed that is no web address", std::make_shared<FakeSignatureVerifier>(), QUrl("file:///tmp/feed.json"),
            QString() },
    };
    for (const Case& c : cases) {
        UpdaterHarness h(c.verifier, c.feed);
        // The setting is stored before start(), so the service sees it from its first check.
        h.preferences.setUpdateFeedURL(c.setting);
        h.updater().start();
        h.updater().checkInBackground();
        EXPECT_FALSE(h.service.isConfigured()) << c.name;
        EXPECT_FALSE(h.service.canCheckForUpdates()) << c.name;
        EXPECT_TRUE(h.transport.feedRequests.isEmpty()) << c.name;
    }
}

// Each delegate callback maps to one indicator event, and only didFindValidUpdate reports the
// version. willHandleShowingUpdate adds foundUpdate only when passed true. The delegate accepts
// gentle reminders and does not ask for a scheduled update to be shown.
TEST(UpdaterDelegate, TurnsNotificationsIntoEvents)
{
    UpdaterDelegate delegate;
    QList<UpdateIndicator::Event> events;
    QStringList versions;
    delegate.onEvent = [&](UpdateIndicator::Event event) { events.append(event); };
    delegate.onFoundVersion = [&](const QString& version) { versions.append(version); };
    UpdateItem item;
    item.displayVersion = QStringLiteral("2.1");
    delegate.didFindValidUpdate(item);
    delegate.didNotFindUpdate();
    delegate.userDidMakeChoice(UpdateChoice::skip);
    delegate.userDidMakeChoice(UpdateChoice::install);
    delegate.userDidMakeChoice(UpdateChoice::dismiss);
    delegate.willHandleShowingUpdate(false, item);
    delegate.willHandleShowingUpdate(true, item);
    using E = UpdateIndicator::Event;
    EXPECT_EQ(
        events, QList<E>({ E::foundUpdate, E::noUpdate, E::skipped, E::installing, E::dismissed, E::foundUpdate }));
    EXPECT_EQ(versions, QStringList { "2.1" });
    EXPECT_TRUE(delegate.supportsGentleScheduledUpdateReminders());
    EXPECT_FALSE(delegate.shouldShowScheduledUpdate(item, true));
}

} // namespace
