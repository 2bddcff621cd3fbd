/*
 * Tests DBusLauncherEntrySource on a private bus per test. Other connections send Update signals
 * on the launcher entry interface. The source's updated and senderGone signals are recorded as
 * text in events, with the property maps kept in received. The tests cover which signals pass,
 * which keys are kept and unwrapped, and gone notices and their order. They also check that the
 * name is owned only while started, that a flood beyond the connection's limit is survived, and
 * that updates are gathered when feeding DockBadgeService. Finally they check the warnings when
 * the name or the bus is unavailable.
 */
#include "platform/dbus/DBusLauncherEntrySource.h"
#include "core/services/DockBadgeService.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString launcherInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
const QString launcherName = QStringLiteral("com.canonical.Unity");

// Runs a nested event loop rather than sleeping, so queued bus deliveries are handled meanwhile.
void spin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The 5 s default suits single messages; the flood tests pass 60 000 ms.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        spin(10);
    return done();
}

QDBusMessage updateSignal(const QString& path, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createSignal(path, launcherInterface, QStringLiteral("Update"));
    message.setArguments(arguments);
    return message;
}

QDBusMessage countUpdate(const QString& appUri, qint64 count)
{
    return updateSignal("/app", { appUri, QVariantMap { { "count", count }, { "count-visible", true } } });
}

class DBusLauncherEntrySourceTest : public PrivateBusTest {
protected:
    void SetUp() override
    {
        PrivateBusTest::SetUp();
        // If the base SetUp skipped the test, nothing here is set up.
        if (IsSkipped())
            return;
        m_sourceBus = connect("source");
        m_source = std::make_unique<DBusLauncherEntrySource>(m_sourceBus);
        // Using the source as context disconnects these handlers once the source is reset in
        // TearDown.
        QObject::connect(m_source.get(), &LauncherEntrySource::updated, m_source.get(),
            [this](const QString& sender, const QString& appUri, const QVariantMap& properties) {
                events.append("updated " + sender + " " + appUri);
                received.append(properties);
            });
        QObject::connect(m_source.get(), &LauncherEntrySource::senderGone, m_source.get(),
            [this](const QString& sender) { events.append("gone " + sender); });
    }

    void TearDown() override
    {
        // The source is destroyed before the base TearDown handles the bus.
        m_source.reset();
        PrivateBusTest::TearDown();
    }

    QDBusConnection connect(const QString& role) { return bus().connect(role); }
    void leave(QDBusConnection& connection) { bus().disconnect(connection); }
    QString owner(const QString& name) { return bus().owner(name); }

    // The source asks for the launcher name after subscribing, on the same connection: once it owns
    // the name, the bus also has its subscription.
    void startSource()
    {
        m_source->start();
        ASSERT_TRUE(waitUntil([&] { return !owner(launcherName).isEmpty(); })) << "the source never owned its name";
    }

    QStringList events;
    QList<QVariantMap> received;
    QDBusConnection m_sourceBus { QString() };
    std::unique_ptr<DBusLauncherEntrySource> m_source;
};

TEST_F(DBusLauncherEntrySourceTest, DeliversUpdatesFromAnySenderAndPathWithPlainValues)
{
    startSource();
    QDBusConnection app = connect("app");
    const QVariantMap properties {
        { "count", qint64(5) },
        { "count-visible", true },
        { "progress", 0.5 },
        { "quicklist", "/com/example/menu" },
    };
    // The three updates come from different object paths, and all are expected to be heard.
    app.send(updateSignal("/app/pellux/test", { "application://mail.desktop", properties }));
    const QVariantMap urgent { { "urgent", true } };
    app.send(updateSignal("/com/example/chat/launcher", { "application://chat.desktop", urgent }));
    const QVariantMap doublyWrapped { { "count",
        QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(qint64(3)))))) } };
    app.send(updateSignal("/app", { "application://wrapped.desktop", doublyWrapped }));

    ASSERT_TRUE(waitUntil([&] { return events.size() >= 3; })) << events.join(", ").toStdString();
    const QString sender = app.baseService();
    EXPECT_EQ(events,
        QStringList(
            { "updated " + sender + " application://mail.desktop", "updated " + sender + " application://chat.desktop",
                "updated " + sender + " application://wrapped.desktop" }));
    const QVariantMap& mail = received.at(0);
    // The value is handed on as a plain qint64, not as a QDBusVariant.
    EXPECT_EQ(mail.value("count").typeId(), QMetaType::LongLong);
    EXPECT_EQ(mail.value("count").toLongLong(), 5);
    EXPECT_EQ(mail.value("count-visible"), QVariant(true));
    EXPECT_EQ(mail.value("progress"), QVariant(0.5));
    EXPECT_FALSE(mail.contains("quicklist")) << "only the keys Pellux reads";
    EXPECT_EQ(received.at(1), urgent);
    EXPECT_EQ(received.at(2), (QVariantMap { { "count", qint64(3) } }));
}

TEST_F(DBusLauncherEntrySourceTest, IgnoresUpdatesOfAnotherShape)
{
    startSource();
    QDBusConnection app = connect("app");
    // The first three signals are malformed: one lacks properties, one has a list instead of a
    // map, and one has a number instead of a string. Only the fourth is well formed.
    app.send(updateSignal("/app", { "application://a.desktop" }));
    app.send(updateSignal("/app", { "application://b.desktop", QVariantList { "count", 5 } }));
    app.send(updateSignal("/app", { 42, QVariantMap { { "count", qint64(1) } } }));
    app.send(countUpdate("application://good.desktop", 1));

    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    // The extra wait gives any wrongly accepted signal time to show up.
    spin(100);
    EXPECT_EQ(events, QStringList({ "updated " + app.baseService() + " application://good.desktop" }));
}

TEST_F(DBusLauncherEntrySourceTest, TellsOnceWhenASenderLeaves)
{
    startSource();
    QDBusConnection staying = connect("staying");
    QDBusConnection leaving = connect("leaving");
    const QString leaver = leaving.baseService();
    const QString stayer = staying.baseService();
    leaving.send(countUpdate("application://mail.desktop", 1));
    staying.send(countUpdate("application://chat.desktop", 2));
    ASSERT_TRUE(waitUntil([&] {
        return events.contains("updated " + leaver + " application://mail.desktop")
            && events.contains("updated " + stayer + " application://chat.desktop");
    })) << events.join(", ").toStdString();
    // No gone notice while both senders are connected.
    EXPECT_FALSE(events.join(',').contains("gone"));

    leave(leaving);
    ASSERT_TRUE(waitUntil([&] { return events.last().startsWith("gone"); })) << events.join(", ").toStdString();
    // The wait lets any duplicate gone notice arrive before counting.
    spin(100);
    EXPECT_EQ(events.filter("gone"), QStringList({ "gone " + leaver }));
}

TEST_F(DBusLauncherEntrySourceTest, ASenderThatLeavesRightAfterItsUpdateIsToldGoneLast)
{
    startSource();
    QDBusConnection app = connect("brief");
    const QString sender = app.baseService();
    app.send(countUpdate("application://mail.desktop", 1));
    leave(app);

    ASSERT_TRUE(waitUntil([&] { return events.contains("gone " + sender); })) << events.join(", ").toStdString();
    spin(100);
    // The update may be handed on or, gathered in the same frame as the leaving, dropped.
    EXPECT_EQ(events.last(), "gone " + sender);
    EXPECT_EQ(events.filter("gone").size(), 1);
}

TEST_F(DBusLauncherEntrySourceTest, HearsAndOwnsTheLauncherNameOnlyWhileStarted)
{
    QDBusConnection app = connect("app");
    const auto sendAndSettle = [&](const QString& uri) {
        app.send(countUpdate(uri, 1));
        // The source's own connection answers only after the bus delivered what came before.
        m_sourceBus.interface()->serviceOwner(launcherName);
        spin(100);
    };

    startSource();
    EXPECT_EQ(owner(launcherName), m_sourceBus.baseService());
    sendAndSettle("application://one.desktop");
    EXPECT_TRUE(waitUntil([&] { return events.size() == 1; }));

    // After stop, neither the update sent nor the app's leaving may produce an event.
    m_source->stop();
    EXPECT_TRUE(waitUntil([&] { return owner(launcherName).isEmpty(); })) << "the name is released on stop";
    sendAndSettle("application://two.desktop");
    leave(app);
    spin(200);
    EXPECT_EQ(events.size(), 1) << "after stop: " << events.join(", ").toStdString();

    // A new connection, so the sender after the restart differs from the earlier one.
    app = connect("app-again");
    startSource();
    sendAndSettle("application://three.desktop");
    EXPECT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events.value(1), "updated " + app.baseService() + " application://three.desktop");
}

// More than libdbus holds unread for a connection (63 MiB), sent while this thread handles
// nothing: a source that frees the messages in another thread than the connection's never hears
// again once the bus resumes.
TEST_F(DBusLauncherEntrySourceTest, KeepsHearingAfterAFloodBeyondWhatTheConnectionHolds)
{
    startSource();
    QDBusConnection flooder = connect("flooder");
    const QString padding(64 * 1024, QLatin1Char('x'));
    // 1100 signals with about 64 KiB of padding each come to roughly 69 MiB, past the 63 MiB
    // above.
    for (qint64 count = 1; count <= 1100; ++count) {
        flooder.send(updateSignal(
            "/app", { "application://mail.desktop", QVariantMap { { "count", count }, { "padding", padding } } }));
    }
    // A round trip on the flooding connection returns once the bus has routed all of it; then the
    // connection's own thread reads on while this one still handles nothing.
    flooder.interface()->serviceOwner(launcherName);
    // Blocks this thread so the source handles nothing while the connection's thread keeps
    // reading.
    QThread::msleep(1000);

    QDBusConnection late = connect("late");
    late.send(countUpdate("application://late.desktop", 1));
    EXPECT_TRUE(waitUntil(
        [&] { return events.contains("updated " + late.baseService() + " application://late.desktop"); }, 60'000))
        << "the source no longer hears its connection";
}

TEST_F(DBusLauncherEntrySourceTest, AFloodReachesTheBadgesGatheredAndEndsOnTheLastValues)
{
    DockBadgeService service(*m_source);
    service.start();
    ASSERT_TRUE(waitUntil([&] { return !owner(launcherName).isEmpty(); }));
    QDBusConnection flooder = connect("flooder");
    constexpr int apps = 20;
    constexpr qint64 updatesPerApp = 1000;
    // Sending on another thread lets this one handle events meanwhile. The counts rise from 1 to
    // 1000 for each of the 20 apps in turn.
    std::unique_ptr<QThread> sending(QThread::create([&] {
        for (qint64 count = 1; count <= updatesPerApp; ++count) {
            for (int app = 0; app < apps; ++app)
                flooder.send(countUpdate(QString("application://app%1.desktop").arg(app), count));
        }
    }));
    sending->start();
    const auto allAtLastCount = [&] {
        const QMap<QString, QString> badges = service.badges();
        return badges.size() == apps
            && std::all_of(badges.begin(), badges.end(), [](const QString& text) { return text == "1000"; });
    };
    EXPECT_TRUE(waitUntil(allAtLastCount, 60'000)) << service.badges().size() << " badges";
    sending->wait();
    const qsizetype deliveries = events.filter("application://app0.desktop").size();
    // Fewer than 500 of app0's 1000 updates may reach the source's signal.
    EXPECT_LT(deliveries, updatesPerApp / 2) << "updates of one application are gathered before they are handed on";
}

// Global because qInstallMessageHandler takes a plain function, which cannot capture.
QStringList badgeWarnings;

void keepBadgeWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Keeps only warnings of the badges category.
    if (type == QtWarningMsg && QByteArray(context.category) == "app.pellux.Pellux.badges")
        badgeWarnings.append(message);
}

TEST_F(DBusLauncherEntrySourceTest, WorksWithoutTheLauncherNameWhenAnotherProgramHasIt)
{
    QDBusConnection other = connect("other-launcher");
    // Another connection owns the name first, so the source's own request fails.
    ASSERT_EQ(other.interface()->registerService(launcherName).value(), QDBusConnectionInterface::ServiceRegistered);
    badgeWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepBadgeWarnings);
    m_source->start();
    const bool warned = waitUntil([] { return !badgeWarnings.isEmpty(); });
    // The previous handler is restored before any assertion runs.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warned) << "failing to own the name is logged";
    EXPECT_EQ(owner(launcherName), other.baseService());

    QDBusConnection app = connect("app");
    app.send(countUpdate("application://mail.desktop", 1));
    // Updates still arrive although the source does not own the name.
    EXPECT_TRUE(waitUntil([&] { return events.size() == 1; }));
}

TEST(DBusLauncherEntrySource, WithoutABusSaysSoAndStaysIdle)
{
    // The named connection was never opened. Exactly one warning is expected across both start and
    // stop.
    DBusLauncherEntrySource source(QDBusConnection(QStringLiteral("no-such-connection")));
    badgeWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepBadgeWarnings);
    source.start();
    source.stop();
    qInstallMessageHandler(previous);
    EXPECT_EQ(badgeWarnings.size(), 1);
}

} // namespace
