/*
 * These tests feed sequences of add and senderLeft calls into a LauncherEntryCoalescer, then
 * render what take() hands over as one line of text and compare it with the expected line. A Step
 * with a null app stands for a sender leaving, and run() replays Steps in order. The cases check
 * that values are merged per key, how updates are ordered, which keys are kept, how sender
 * departures are reported and how many applications each sender may have waiting. After every
 * take() the coalescer must be empty.
 */
#include "platform/dbus/LauncherEntryCoalescer.h"
#include "core/ports/LauncherEntrySource.h"

#include <gtest/gtest.h>

namespace {

// An update (with a uri) or, without one, the sender leaving.
struct Step {
    QString sender;
    QString app;
    QVariantMap properties;
};

Step update(const QString& sender, const QString& app, const QVariantMap& properties)
{
    return { sender, app, properties };
}

Step leave(const QString& sender)
{
    // Leaves app as a null QString, which run() reads as a departure; an empty but non-null name
    // would still count as an update.
    return { sender, {}, {} };
}

QString uriOf(const QString& app)
{
    return "application://" + app + ".desktop";
}

void run(LauncherEntryCoalescer& coalescer, const QList<Step>& steps)
{
    for (const Step& step : steps) {
        if (step.app.isNull())
            coalescer.senderLeft(step.sender);
        else
            coalescer.add(step.sender, uriOf(step.app), step.properties);
    }
}

// ":1.1 mail count=2 count-visible=true | gone :1.2"
std::string describe(const LauncherEntryBatch& batch)
{
    QStringList parts;
    for (const LauncherEntryUpdate& update : batch.updates) {
        QString text = update.sender + " " + update.appUri.sliced(14).chopped(8);
        for (auto it = update.properties.begin(); it != update.properties.end(); ++it)
            text += " " + it.key() + "=" + it.value().toString();
        parts.append(text);
    }
    for (const QString& sender : batch.goneSenders)
        parts.append("gone " + sender);
    return parts.join(" | ").toStdString();
}

// count is a qint64 and count-visible a bool, matching the key types that the filtering case below
// keeps.
const QVariantMap shown5 { { "count", qint64(5) }, { "count-visible", true } };

TEST(LauncherEntryCoalescer, HandsOverTheNewestValuesInTheOrderTheyWereSet)
{
    const struct {
        const char* name;
        QList<Step> steps;
        const char* batch;
    } cases[] = {
        { "one update per application with the newest value of each key",
            { update(":1.1", "mail", shown5), update(":1.1", "mail", { { "count", 6 } }),
                update(":1.1", "mail", { { "count", 7 } }) },
            ":1.1 mail count=7 count-visible=true" },
        { "applications in the order of their newest values",
            { update(":1.1", "mail", { { "count", 1 } }), update(":1.1", "chat", { { "count", 2 } }),
                update(":1.1", "mail", { { "count", 3 } }) },
            ":1.1 chat count=2 | :1.1 mail count=3" },
        { "two senders of one application interleave so the last value of each key wins",
            { update(":1.1", "mail", { { "count", 5 }, { "urgent", true } }),
                update(":1.2", "mail", { { "urgent", false } }), update(":1.1", "mail", { { "count", 6 } }) },
            ":1.1 mail urgent=true | :1.2 mail urgent=false | :1.1 mail count=6" },
        { "only the keys Pellux reads, holding numbers or booleans",
            { update(":1.1", "mail",
                { { "count", "5" }, { "quicklist", "/menu" }, { "Count", 3 }, { "urgent", true },
                    { "progress", 0.5 } }) },
            ":1.1 mail progress=0.5 urgent=true" },
        { "an update with nothing usable leaves nothing waiting",
            { update(":1.1", "mail", { { "quicklist", "/menu" } }) }, "" },
        { "a uri too long for any application is dropped",
            { update(":1.1", QString(LauncherEntrySource::maxAppUriLength, 'a'), shown5) }, "" },
        { "a sender leaving takes what it left waiting and is told once",
            { update(":1.1", "mail", shown5), update(":1.2", "chat", shown5), leave(":1.1"), leave(":1.1") },
            ":1.2 chat count=5 count-visible=true | gone :1.1" },
        { "a sender that never sent an update is not told", { leave(":1.9") }, "" },
    };
    // Each case gets a fresh coalescer, so nothing held back from one case can leak into the next.
    for (const auto& c : cases) {
        LauncherEntryCoalescer coalescer;
        run(coalescer, c.steps);
        EXPECT_EQ(describe(coalescer.take()), c.batch) << c.name;
        // take() must hand over everything it holds, both updates and departures.
        EXPECT_TRUE(coalescer.isEmpty()) << c.name;
    }
}

TEST(LauncherEntryCoalescer, ASenderLeavingAfterAHandOverIsToldInTheNextOne)
{
    LauncherEntryCoalescer coalescer;
    coalescer.add(":1.1", uriOf("mail"), shown5);
    // The first take() hands over the update and clears it, but the sender stays known so that its
    // later departure can be reported.
    EXPECT_EQ(describe(coalescer.take()), ":1.1 mail count=5 count-visible=true");
    coalescer.senderLeft(":1.1");
    EXPECT_EQ(describe(coalescer.take()), "gone :1.1");
    // A second departure, after the first was handed over, is not reported again.
    coalescer.senderLeft(":1.1");
    EXPECT_TRUE(coalescer.isEmpty());
}

TEST(LauncherEntryCoalescer, ASenderHasABoundedNumberOfApplicationsWaiting)
{
    LauncherEntryCoalescer coalescer;
    const qsizetype bound = LauncherEntryCoalescer::maxAppsPerSender;
    // Adds 10 applications more than the bound from one sender; only the first `bound` of them
    // should be kept.
    for (qsizetype n = 0; n < bound + 10; ++n)
        coalescer.add(":1.1", uriOf(QString("app%1").arg(n)), shown5);
    // app0 is already waiting, so this update is merged into it rather than being dropped by the
    // bound. Because it is now the newest value, app0 moves to the last of this sender's slots,
    // index bound - 1.
    coalescer.add(":1.1", uriOf("app0"), { { "count", 9 }, { "count-visible", true } });
    coalescer.add(":1.2", uriOf("other"), shown5);

    const LauncherEntryBatch batch = coalescer.take();
    // `bound` updates from :1.1 plus one from :1.2 make bound + 1.
    ASSERT_EQ(batch.updates.size(), bound + 1);
    EXPECT_EQ(batch.updates.last().appUri, uriOf("other")) << "another sender has its own bound";
    EXPECT_EQ(batch.updates.at(bound - 1).appUri, uriOf("app0")) << "a waiting application still takes updates";
    EXPECT_EQ(batch.updates.at(bound - 1).properties.value("count"), 9);
    for (const LauncherEntryUpdate& update : batch.updates)
        EXPECT_NE(update.appUri, uriOf(QString("app%1").arg(bound))) << "beyond the bound";

    // After the hand-over nothing is waiting, so an application that was refused earlier is
    // accepted now.
    coalescer.add(":1.1", uriOf(QString("app%1").arg(bound)), shown5);
    EXPECT_EQ(coalescer.take().updates.size(), 1) << "the bound holds until the next hand-over";
}

} // namespace
