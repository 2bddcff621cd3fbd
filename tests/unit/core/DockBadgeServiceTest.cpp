#include "core/services/DockBadgeService.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/RunningAppsService.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeApplicationSource.h"
#include "fakes/FakeLauncherEntrySource.h"
#include "fakes/FakeProcessInspector.h"
#include "fakes/FakeWindowSystem.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A started service whose frame ends at the next pass of the event loop, and its source.
struct Harness {
    // The service starts at once. The 0 ms frame means pending changes are published the next time
    // the event loop runs, which is what endFrame does.
    Harness() { service.start(); }
    void endFrame() { QCoreApplication::processEvents(); }

    FakeLauncherEntrySource source;
    // Declared after source, so source already exists when the service is built from it and
    // outlives the service on destruction.
    DockBadgeService service { source, 0ms };
};

// One thing that happens on the bus: an update, or (with no uri) the sender leaving.
struct Step {
    QString sender;
    QString appUri;
    QVariantMap properties;
};

Step update(const QString& sender, const QString& app, const QVariantMap& properties)
{
    return { sender, "application://" + app + ".desktop", properties };
}

Step leave(const QString& sender)
{
    // A default QString is null, which run reads as the sender leaving.
    return { sender, {}, {} };
}

void run(FakeLauncherEntrySource& source, const QList<Step>& steps)
{
    for (const Step& step : steps) {
        // The check is isNull rather than isEmpty, so a step whose uri is "" but not null, as in
        // the other-forms case, is still sent as an update.
        if (step.appUri.isNull())
            source.leave(step.sender);
        else
            source.send(step.sender, step.appUri, step.properties);
    }
}

// "chat=4 mail=12": readable in a table and in a failure message.
std::string describe(const QMap<QString, QString>& badges)
{
    QStringList parts;
    // QMap walks its keys in sorted order, so the text is stable, e.g. "chat=2 mail=5".
    for (auto it = badges.begin(); it != badges.end(); ++it)
        parts.append(it.key() + "=" + it.value());
    return parts.join(' ').toStdString();
}

// A count of 5 that is already visible: the smallest single update that shows a badge.
const QVariantMap shown5 { { "count", qint64(5) }, { "count-visible", true } };

struct Case {
    const char* name;
    QList<Step> steps;
    const char* badges;
};

// A badge needs a positive count and count-visible true, and the two may come in different
// updates. A value of the wrong type is dropped on its own while the rest of its update still
// applies, and keys are case-sensitive. When two senders set one key, the later setting wins: in
// the later-key case, :1.2's count 8 holds although :1.1 spoke after it, because :1.1 only set
// urgent.
const Case cases[] = {
    { "a visible count is the badge", { update(":1.1", "mail", shown5) }, "mail=5" },
    { "a count never made visible shows nothing", { update(":1.1", "mail", { { "count", qint64(5) } }) }, "" },
    { "visibility alone shows nothing", { update(":1.1", "mail", { { "count-visible", true } }) }, "" },
    { "updates are merged key by key",
        { update(":1.1", "mail", { { "count", qint64(5) } }), update(":1.1", "mail", { { "count-visible", true } }),
            update(":1.1", "mail", { { "progress", 0.5 } }) },
        "mail=5" },
    { "a new count replaces the old one",
        { update(":1.1", "mail", shown5), update(":1.1", "mail", { { "count", 12 } }) }, "mail=12" },
    { "hiding the count removes the badge",
        { update(":1.1", "mail", shown5), update(":1.1", "mail", { { "count-visible", false } }) }, "" },
    { "showing it again brings the kept count back",
        { update(":1.1", "mail", shown5), update(":1.1", "mail", { { "count-visible", false } }),
            update(":1.1", "mail", { { "count-visible", true } }) },
        "mail=5" },
    { "a visible count of zero shows nothing",
        { update(":1.1", "mail", shown5), update(":1.1", "mail", { { "count", qint64(0) } }) }, "" },
    { "a negative count shows nothing", { update(":1.1", "mail", { { "count", -3 }, { "count-visible", true } }) },
        "" },
    { "values of the wrong type leave the earlier ones",
        { update(":1.1", "mail", shown5), update(":1.1", "mail", { { "count", "9" } }),
            update(":1.1", "mail", { { "count", true } }), update(":1.1", "mail", { { "count", QVariant() } }),
            update(":1.1", "mail", { { "count-visible", 0 } }),
            update(":1.1", "mail", { { "count-visible", "false" } }) },
        "mail=5" },
    { "a wrong value does not spoil the good ones sent with it",
        { update(":1.1", "mail", { { "count", qint64(7) }, { "count-visible", "yes" }, { "urgent", true } }),
            update(":1.1", "mail", { { "count-visible", true } }) },
        "mail=7" },
    { "unknown keys are ignored", { update(":1.1", "mail", { { "Count", qint64(3) }, { "count-visible", true } }) },
        "" },
    { "uris of other forms are ignored",
        { { ":1.1", "application://mail", shown5 }, { ":1.1", "file:///usr/share/applications/mail.desktop", shown5 },
            { ":1.1", "mail.desktop", shown5 }, { ":1.1", "application://.desktop", shown5 }, { ":1.1", "", shown5 } },
        "" },
    { "each application has its own badge",
        { update(":1.1", "mail", shown5), update(":1.2", "chat", { { "count", 2 }, { "count-visible", true } }) },
        "chat=2 mail=5" },
    { "a sender leaving drops only what it set",
        { update(":1.1", "mail", shown5), update(":1.2", "chat", { { "count", 2 }, { "count-visible", true } }),
            leave(":1.1") },
        "chat=2" },
    { "an unknown sender leaving changes nothing", { update(":1.1", "mail", shown5), leave(":1.9") }, "mail=5" },
    { "of two senders of one application the later wins",
        { update(":1.1", "mail", shown5), update(":1.2", "mail", { { "count", 8 } }) }, "mail=8" },
    { "the later sender leaving shows the earlier one's values again",
        { update(":1.1", "mail", shown5), update(":1.2", "mail", { { "count", 8 } }), leave(":1.2") }, "mail=5" },
    { "the earlier sender leaving keeps the later one's values",
        { update(":1.1", "mail", { { "count", qint64(5) } }),
            update(":1.2", "mail", { { "count", 8 }, { "count-visible", true } }), leave(":1.1") },
        "mail=8" },
    { "a later key wins even when its sender spoke earlier last",
        { update(":1.1", "mail", shown5), update(":1.2", "mail", { { "count", 8 } }),
            update(":1.1", "mail", { { "urgent", true } }) },
        "mail=8" },
    { "a restarted application replaces its old badge",
        { update(":1.1", "mail", shown5), leave(":1.1"),
            update(":1.3", "mail", { { "count", 1 }, { "count-visible", true } }) },
        "mail=1" },
};

TEST(DockBadgeService, BadgesFollowTheUpdatesOfEachSender)
{
    for (const Case& c : cases) {
        // Each case gets a fresh harness, so no state carries over between rows.
        Harness h;
        run(h.source, c.steps);
        // Ends the frame so the 0 ms publication has happened before badges is read.
        h.endFrame();
        EXPECT_EQ(describe(h.service.badges()), c.badges) << c.name;
    }
}

TEST(DockBadgeService, CountIsReadFromAnyNumberType)
{
    // Integer and floating types all count, and 6.6 rounds to 7. quint64's maximum lies beyond
    // qint64's range and shows nothing, as do NaN, infinity and 1e300, while qint64's maximum
    // shows in full.
    const struct {
        QVariant count;
        const char* badges;
    } counts[] = {
        { qint64(7), "mail=7" },
        { int(7), "mail=7" },
        { uint(7), "mail=7" },
        { quint64(7), "mail=7" },
        { QVariant::fromValue<short>(7), "mail=7" },
        { QVariant::fromValue<uchar>(7), "mail=7" },
        { 7.0, "mail=7" },
        { 6.6, "mail=7" },
        { 7.0f, "mail=7" },
        { std::numeric_limits<qint64>::max(), "mail=9223372036854775807" },
        { std::numeric_limits<quint64>::max(), "" },
        { std::nan(""), "" },
        { std::numeric_limits<double>::infinity(), "" },
        { 1e300, "" },
    };
    for (const auto& c : counts) {
        Harness h;
        h.source.send(":1.1", "application://mail.desktop", { { "count", c.count }, { "count-visible", true } });
        h.endFrame();
        // The type name and value in the message tell which row failed.
        EXPECT_EQ(describe(h.service.badges()), c.badges)
            << c.count.typeName() << " " << c.count.toString().toStdString();
    }
}

TEST(DockBadgeService, BundleIdIsTheDesktopFileIdOfTheUri)
{
    const QString longestID(LauncherEntrySource::maxAppUriLength - QString("application://.desktop").size(), 'a');
    const QString longestUri = "application://" + longestID + ".desktop";
    EXPECT_EQ(DockBadgeService::bundleIDFromUri(longestUri), longestID);
    EXPECT_EQ(DockBadgeService::bundleIDFromUri("application://a" + longestID + ".desktop"), "")
        << "one character longer names no application";

    // Only the final ".desktop" is stripped, so "org.telegram.desktop.desktop" keeps one. A
    // missing suffix, an empty id, a slash in the id, a capitalised scheme or no scheme at all all
    // give "".
    const struct {
        const char* uri;
        const char* bundleID;
    } uris[] = {
        { "application://org.gnome.Evolution.desktop", "org.gnome.Evolution" },
        { "application://org.telegram.desktop.desktop", "org.telegram.desktop" },
        { "application://kde-kmail2.desktop", "kde-kmail2" },
        { "application://mail", "" },
        { "application://.desktop", "" },
        { "application://apps/mail.desktop", "" },
        { "Application://mail.desktop", "" },
        { "mail.desktop", "" },
        { "", "" },
    };
    for (const auto& c : uris)
        EXPECT_EQ(DockBadgeService::bundleIDFromUri(c.uri), c.bundleID) << c.uri;
}

TEST(DockBadgeService, DetailsCarryProgressAndUrgency)
{
    Harness h;
    h.source.send(":1.1", "application://build.desktop", { { "progress", 0.25 }, { "progress-visible", true } });
    // A count without count-visible goes into the details but not into the badges.
    h.source.send(":1.1", "application://chat.desktop", { { "urgent", true }, { "count", 3 } });
    // Progress is clamped to 0..1, so 1.5 becomes 1.0 and -2 becomes 0.0. Neither a NaN nor a text
    // progress is accepted, so nan gets no entry at all.
    h.source.send(":1.1", "application://far.desktop", { { "progress", 1.5 } });
    h.source.send(":1.1", "application://below.desktop", { { "progress", -2 } });
    h.source.send(":1.1", "application://nan.desktop", { { "progress", std::nan("") }, { "progress", "half" } });
    h.endFrame();

    DockBadgeMap expected;
    // The designated initializers set only the named fields, and the rest keep their defaults.
    expected["build"] = { .progress = 0.25, .progressVisible = true };
    expected["chat"] = { .count = 3, .urgent = true };
    expected["far"] = { .progress = 1.0 };
    expected["below"] = { .progress = 0.0 };
    EXPECT_EQ(h.service.badgeDetails(), expected);
    // No update made a count visible, so there are no badges even though chat has a count.
    EXPECT_TRUE(h.service.badges().isEmpty());
}

TEST(DockBadgeService, PublishesOnlyRealChanges)
{
    Harness h;
    int badgeNotes = 0;
    int detailNotes = 0;
    QMap<QString, QString> lastBadges;
    // Counts each badgesChanged and keeps the map it carried, so the published content can be
    // checked as well as the number of signals.
    QObject::connect(
        &h.service, &DockBadgeService::badgesChanged, &h.service, [&](const QMap<QString, QString>& badges) {
            ++badgeNotes;
            lastBadges = badges;
        });
    QObject::connect(&h.service, &DockBadgeService::badgeDetailsChanged, &h.service, [&] { ++detailNotes; });

    // Ends the frame, then compares the running totals of both signals.
    const auto expectNotes = [&](int badges, int details, const char* after) {
        h.endFrame();
        EXPECT_EQ(badgeNotes, badges) << after;
        EXPECT_EQ(detailNotes, details) << after;
    };
    h.source.send(":1.1", "application://mail.desktop", shown5);
    expectNotes(1, 1, "first badge");
    EXPECT_EQ(describe(lastBadges), "mail=5");
    h.source.send(":1.1", "application://mail.desktop", shown5);
    expectNotes(1, 1, "the same update again");
    h.source.send(":1.2", "application://mail.desktop", shown5);
    // The same values again, even from another sender, change nothing published, so no signal
    // fires.
    expectNotes(1, 1, "the same values from another sender");
    h.source.send(":1.1", "application://mail.desktop", { { "progress", 0.5 } });
    // Progress touches only the details, so only badgeDetailsChanged fires.
    expectNotes(1, 2, "progress only");
    h.source.send(":1.1", "application://mail.desktop", { { "bogus", 1 }, { "count", "x" } });
    // An update with only an unknown key and a mistyped count changes nothing.
    expectNotes(1, 2, "nothing usable");
    h.source.send(":1.1", "application://mail", shown5);
    expectNotes(1, 2, "an ignored uri");
    h.source.leave(":1.7");
    expectNotes(1, 2, "an unknown sender leaving");
    h.source.send(":1.1", "application://mail.desktop", { { "count", 0 } });
    h.source.send(":1.2", "application://mail.desktop", { { "count", 0 } });
    // Both zero counts arrive within one frame, so together they bring one signal of each kind,
    // and the badge map they publish is empty.
    expectNotes(2, 3, "count cleared");
    EXPECT_EQ(describe(lastBadges), "");
}

TEST(DockBadgeService, GathersAFloodIntoOnePublicationPerFrame)
{
    FakeLauncherEntrySource source;
    // This service uses the default display frame rather than 0 ms, so the whole flood below is
    // sent before any frame can end.
    DockBadgeService service(source);
    service.start();
    QSignalSpy badgeNotes(&service, &DockBadgeService::badgesChanged);
    QSignalSpy detailNotes(&service, &DockBadgeService::badgeDetailsChanged);

    // 20 senders each update their own application 1000 times, 20000 updates in all.
    for (int count = 1; count <= 1000; ++count) {
        for (int sender = 0; sender < 20; ++sender) {
            source.send(QString(":1.%1").arg(sender), QString("application://app%1.desktop").arg(sender),
                { { "count", count }, { "count-visible", true } });
        }
    }
    // The event loop has not run yet, so nothing can have been published.
    EXPECT_EQ(badgeNotes.count(), 0) << "nothing is published before the frame ends";
    ASSERT_TRUE(QTest::qWaitFor([&] { return badgeNotes.count() > 0; }));
    // The whole flood yields one publication of each kind, carrying only the final counts.
    EXPECT_EQ(badgeNotes.count(), 1);
    EXPECT_EQ(detailNotes.count(), 1);
    const auto badges = badgeNotes.last().first().value<QMap<QString, QString>>();
    EXPECT_EQ(badges.size(), 20);
    EXPECT_EQ(badges.value("app0"), "1000");
    EXPECT_EQ(badges.value("app19"), "1000");

    // Waits 3 * displayFrame.count() ms with no new update to show that an idle period publishes
    // nothing.
    QTest::qWait(int(3 * DockBadgeService::displayFrame.count()));
    EXPECT_EQ(badgeNotes.count(), 1) << "an idle frame publishes nothing";
    source.send(":1.0", "application://app0.desktop", { { "count", 1001 } });
    ASSERT_TRUE(QTest::qWaitFor([&] { return badgeNotes.count() > 1; }));
    EXPECT_EQ(service.badges().value("app0"), "1001");
}

TEST(DockBadgeService, KeepsOnlyTheNewestUnknownAppsButEveryKnownOne)
{
    Harness h;
    const auto unknown = [](int n) { return QString("flood-%1").arg(n); };
    const auto sendBadge = [&](const QString& sender, const QString& app) {
        h.source.send(sender, "application://" + app + ".desktop", shown5);
    };
    // mail and chat are known, so only the flood ids count against maxUnknownApps.
    h.service.setKnownApps({ "mail", "chat" });
    sendBadge(":1.1", "mail");
    for (int n = 0; n < DockBadgeService::maxUnknownApps; ++n)
        sendBadge(":1.2", unknown(n));
    // Sending unknown(0) again makes it newer than the rest of the first batch.
    sendBadge(":1.2", unknown(0));
    // Ten more unknown ids bring the total to maxUnknownApps + 10, so the ten oldest, unknown(1)
    // to unknown(10), are dropped.
    for (int n = DockBadgeService::maxUnknownApps; n < DockBadgeService::maxUnknownApps + 10; ++n)
        sendBadge(":1.2", unknown(n));
    sendBadge(":1.1", "chat");
    h.endFrame();

    QMap<QString, QString> badges = h.service.badges();
    // The maxUnknownApps unknown ids, plus mail and chat.
    EXPECT_EQ(badges.size(), DockBadgeService::maxUnknownApps + 2);
    EXPECT_TRUE(badges.contains("mail") && badges.contains("chat")) << "known apps do not count";
    EXPECT_TRUE(badges.contains(unknown(0))) << "updated again, so among the newest";
    for (int n = 1; n <= 10; ++n)
        EXPECT_FALSE(badges.contains(unknown(n))) << "the oldest go: " << n;
    EXPECT_TRUE(badges.contains(unknown(11)));

    // mail stops being known while unknown(11) becomes known. Together with extra, that makes
    // maxUnknownApps + 1 unknown ids, so the oldest, unknown(12), goes and mail stays.
    h.service.setKnownApps({ "chat", unknown(11) });
    sendBadge(":1.2", "extra");
    h.endFrame();
    badges = h.service.badges();
    EXPECT_TRUE(badges.contains(unknown(11))) << "known now, so kept though the oldest";
    EXPECT_FALSE(badges.contains(unknown(12))) << "the oldest unknown one goes";
    EXPECT_TRUE(badges.contains("mail")) << "no longer known: the newest unknown one but for extra";

    // A sender that leaves takes its applications out of the count.
    h.source.leave(":1.2");
    // After :1.2 leaves, only mail and chat remain. maxUnknownApps late ids plus mail exceed the
    // cap by one, so mail, the oldest unknown id, goes.
    for (int n = 0; n < DockBadgeService::maxUnknownApps; ++n)
        sendBadge(":1.3", QString("late-%1").arg(n));
    h.endFrame();
    badges = h.service.badges();
    EXPECT_EQ(badges.size(), DockBadgeService::maxUnknownApps + 1);
    EXPECT_TRUE(badges.contains("chat") && badges.contains("late-0"));
    EXPECT_FALSE(badges.contains("mail")) << "the oldest unknown one goes";
}

TEST(DockBadgeService, KnownAppsAreTheInstalledAndTheRunningOnes)
{
    InstalledApp mail;
    mail.bundleID = "mail";
    WorkerPool workers(1);
    // Installed applications come from the fake source, run on a one-thread pool, and mail is the
    // only one.
    AppDiscoveryService discovery(std::make_shared<FakeApplicationSource>(QList<InstalledApp> { mail }), workers);
    FakeWindowSystem windows;
    FakeProcessInspector processes;
    RunningAppsService running(windows, processes, 1);
    ClientWindow terminal;
    terminal.id = WindowId { 7 };
    terminal.wmClass = "Term";
    terminal.viewable = true;
    terminal.frame = QRect(0, 0, 400, 300);
    // A viewable window of class Term, which the running service is expected to report as
    // "wmclass:Term".
    windows.add(terminal);
    Harness h;
    // Hooked up before either service starts, so their first results already reach the badge
    // service.
    h.service.followKnownApps(discovery, running);
    QSignalSpy scanned(&discovery, &AppDiscoveryService::appsChanged);
    discovery.start();
    // Waits for the scan to publish, so mail is known before any badge arrives.
    ASSERT_TRUE(scanned.wait());
    running.start();
    ASSERT_EQ(running.runningApps().value(0).bundleID, "wmclass:Term");

    for (const QString app : { "mail", "wmclass:Term", "stranger" })
        h.source.send(":1.1", "application://" + app + ".desktop", shown5);
    // The flood ids plus stranger overflow the cap by one, so stranger, the oldest unknown id,
    // goes while the installed and the running id stay.
    for (int n = 0; n < DockBadgeService::maxUnknownApps; ++n)
        h.source.send(":1.2", QString("application://flood-%1.desktop").arg(n), shown5);
    h.endFrame();
    const QMap<QString, QString> badges = h.service.badges();
    EXPECT_TRUE(badges.contains("mail"));
    EXPECT_TRUE(badges.contains("wmclass:Term"));
    EXPECT_FALSE(badges.contains("stranger"));
}

TEST(DockBadgeService, StopForgetsEverythingAndStartListensAgain)
{
    FakeLauncherEntrySource source;
    DockBadgeService service(source, 0ms);
    const auto endFrame = [] { QCoreApplication::processEvents(); };
    source.send(":1.1", "application://mail.desktop", shown5);
    endFrame();
    // Before start, the service does not listen to the source.
    EXPECT_TRUE(service.badges().isEmpty()) << "not listening before start";

    service.start();
    // A second start is harmless, and the source is running.
    service.start();
    EXPECT_TRUE(source.running);
    source.send(":1.1", "application://mail.desktop", shown5);
    endFrame();
    ASSERT_EQ(describe(service.badges()), "mail=5");

    int badgeNotes = 0;
    QObject::connect(&service, &DockBadgeService::badgesChanged, &service, [&] { ++badgeNotes; });
    source.send(":1.1", "application://chat.desktop", shown5);
    // chat is still waiting for the frame. stop publishes once at once, clears badges and details,
    // and stops the source.
    service.stop();
    EXPECT_FALSE(source.running);
    EXPECT_TRUE(service.badges().isEmpty());
    EXPECT_TRUE(service.badgeDetails().isEmpty());
    EXPECT_EQ(badgeNotes, 1) << "at once, with what waited for the frame";
    // After stop, updates go nowhere and no further signal comes.
    source.send(":1.1", "application://mail.desktop", shown5);
    endFrame();
    EXPECT_TRUE(service.badges().isEmpty()) << "not listening after stop";
    EXPECT_EQ(badgeNotes, 1);

    // A new start listens again from scratch.
    service.start();
    source.send(":1.1", "application://chat.desktop", shown5);
    endFrame();
    EXPECT_EQ(describe(service.badges()), "chat=5");
}

} // namespace
