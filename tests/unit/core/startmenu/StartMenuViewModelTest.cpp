/*
 * Drives StartMenuViewModel through a real AppDiscoveryService that reads a FakeApplicationSource
 * on a one-thread WorkerPool. The fixture fills the source, waits for the first scan, and only
 * then builds the model, whose open callback records bundle IDs in opened. The tests type queries,
 * change the installed apps and rescan, move and clamp the highlight, open the highlighted row,
 * and reset the model for a new opening.
 */
#include "core/features/startmenu/StartMenuViewModel.h"

#include "core/services/AppDiscoveryService.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeApplicationSource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

InstalledApp app(const QString& id, const QString& name)
{
    InstalledApp a;
    a.bundleID = id;
    a.name = name;
    return a;
}

QStringList idsOf(const QList<InstalledApp>& apps)
{
    QStringList ids;
    for (const InstalledApp& a : apps)
        ids.append(a.bundleID);
    return ids;
}

// Members are initialised in declaration order, so source and workers exist before discovery is
// built from them.
class StartMenuViewModelTest : public ::testing::Test {
protected:
    // The model is made after the first scan has finished, so it starts with the scanned apps.
    StartMenuViewModelTest()
    {
        source->apps = { app("keynotes", "Keynotes"), app("quick", "Quick Notes"), app("pad", "Note Pad"),
            app("term", "Terminal") };
        scan();
        model = std::make_unique<StartMenuViewModel>(
            discovery, [this](const InstalledApp& opened) { this->opened.append(opened.bundleID); });
    }

    // The first call starts discovery and later calls rescan. The spy exists before either call,
    // so a signal sent from the worker cannot be missed, and the wait allows up to five seconds.
    void scan()
    {
        QSignalSpy changed(&discovery, &AppDiscoveryService::appsChanged);
        if (!started) {
            discovery.start();
            started = true;
        } else {
            discovery.rescan();
        }
        ASSERT_TRUE(changed.wait(5000));
    }

    std::shared_ptr<FakeApplicationSource> source = std::make_shared<FakeApplicationSource>();
    WorkerPool workers { 1 };
    AppDiscoveryService discovery { source, workers };
    bool started = false;
    std::unique_ptr<StartMenuViewModel> model;
    // Bundle IDs handed to the open callback, in call order.
    QStringList opened;
};

TEST_F(StartMenuViewModelTest, TypingRanksTheInstalledApplications)
{
    EXPECT_EQ(idsOf(model->results()), idsOf(discovery.apps()));
    model->setQuery(QStringLiteral("note"));
    // "pad" ranks 0, "quick" 1 and "keynotes" 2, and "Terminal" drops out.
    EXPECT_EQ(idsOf(model->results()), (QStringList { "pad", "quick", "keynotes" }));
    model->setQuery(QStringLiteral("zzz"));
    EXPECT_TRUE(model->results().isEmpty());
}

TEST_F(StartMenuViewModelTest, FollowsEveryChangeOfTheInstalledApplications)
{
    model->setQuery(QStringLiteral("note"));
    QSignalSpy appsChanged(model.get(), &StartMenuViewModel::appsChanged);
    source->apps.append(app("notes2", "Notes 2"));
    scan();
    EXPECT_EQ(appsChanged.count(), 1);
    // "Notes 2" also ranks 0 and sorts after "Note Pad" by name.
    EXPECT_EQ(idsOf(model->results()), (QStringList { "pad", "notes2", "quick", "keynotes" }));
    source->apps.removeIf([](const InstalledApp& a) { return a.bundleID == "pad"; });
    scan();
    EXPECT_EQ(idsOf(model->results()), (QStringList { "notes2", "quick", "keynotes" }));
}

TEST_F(StartMenuViewModelTest, TheHighlightStopsAtTheEndsAndKeepsItsIndexWhileInRange)
{
    model->setQuery(QStringLiteral("note"));
    // "note" gives three rows, so the index stops at 2 going down and at 0 going up.
    model->moveSelection(1);
    EXPECT_EQ(model->selectionIndex(), 1);
    model->moveSelection(1);
    model->moveSelection(1);
    EXPECT_EQ(model->selectionIndex(), 2);
    model->moveSelection(-5);
    EXPECT_EQ(model->selectionIndex(), 0);
    model->moveSelection(-1);
    EXPECT_EQ(model->selectionIndex(), 0);

    model->moveSelection(1);
    // "notes" leaves two rows, "Quick Notes" and "Keynotes", so index 1 is still in range and
    // kept. "note pad" leaves one row and forces 0.
    model->setQuery(QStringLiteral("notes"));
    EXPECT_EQ(model->selectionIndex(), 1);
    model->setQuery(QStringLiteral("note pad"));
    EXPECT_EQ(model->selectionIndex(), 0);
    model->moveSelection(INT_MAX);
    EXPECT_EQ(model->selectionIndex(), 0);
}

TEST_F(StartMenuViewModelTest, ReturnOpensTheHighlightedResultAndNothingWithoutResults)
{
    model->setQuery(QStringLiteral("note"));
    // From row 0, a move of 2 lands on "keynotes".
    model->moveSelection(2);
    model->openSelected();
    EXPECT_EQ(opened, QStringList { "keynotes" });
    model->setQuery(QStringLiteral("zzz"));
    // With no results the callback is not called.
    model->openSelected();
    EXPECT_EQ(opened, QStringList { "keynotes" });
}

TEST_F(StartMenuViewModelTest, EachOpeningStartsFromAnEmptyQueryOnTheFirstRow)
{
    model->setQuery(QStringLiteral("note"));
    model->moveSelection(2);
    // The spy is made after the moves, so it counts only the reset's signals.
    QSignalSpy results(model.get(), &StartMenuViewModel::resultsChanged);
    model->prepareForDisplay();
    EXPECT_EQ(model->query(), QString());
    EXPECT_EQ(model->selectionIndex(), 0);
    EXPECT_EQ(idsOf(model->results()), idsOf(discovery.apps()));
    EXPECT_EQ(results.count(), 1);
    // Reopening with nothing typed publishes nothing new.
    model->prepareForDisplay();
    EXPECT_EQ(results.count(), 1);
    model->openSelected();
    // After the reset, the first row is the first discovered app.
    EXPECT_EQ(opened, QStringList { discovery.apps().first().bundleID });
}

} // namespace
