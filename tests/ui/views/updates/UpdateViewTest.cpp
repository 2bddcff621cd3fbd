/*
 * Checks which buttons UpdateView offers at each step of an update, and what the installed step's
 * buttons emit. shownButtons lists the visible push buttons by object name, adds a star to the
 * default button, and sorts the list so creation order does not matter. The first test runs every
 * step on one view in turn, so each step must also hide the buttons of the step before it.
 */
#include "ui/views/updates/UpdateView.h"
#include "core/features/updates/UpdateItem.h"

#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

QStringList shownButtons(const UpdateView& view)
{
    QStringList names;
    for (const QPushButton* button : view.findChildren<QPushButton*>())
        if (button->isVisible())
            names.append(button->objectName() + (button->isDefault() ? QStringLiteral("*") : QString()));
    names.sort();
    return names;
}

TEST(UpdateView, EachStepOffersItsOwnAnswers)
{
    UpdateView view;
    view.show();
    UpdateItem item;
    item.displayVersion = QStringLiteral("2.1");
    item.releaseNotes = QStringLiteral("Faster.");
    struct Step {
        const char* name;
        std::function<void()> show;
        QStringList buttons; // '*' marks the one Return presses
    };
    const QList<Step> steps {
        { "checking", [&] { view.showChecking(); }, { "close*" } },
        { "found", [&] { view.showUpdateFound(item, QStringLiteral("2.0")); }, { "install*", "later", "skip" } },
        { "up to date", [&] { view.showUpToDate(QStringLiteral("2.0")); }, { "close*" } },
        { "failure", [&] { view.showFailure(QStringLiteral("Offline.")); }, { "close*" } },
        { "downloading", [&] { view.showDownloading(10, 100); }, { "close*" } },
        { "installing", [&] { view.showInstalling(); }, {} },
        { "installed", [&] { view.showInstalled(QStringLiteral("2.1")); }, { "close", "restart*" } },
    };
    for (const Step& step : steps) {
        // SCOPED_TRACE tags any failure inside the loop with the step's name.
        SCOPED_TRACE(step.name);
        step.show();
        EXPECT_EQ(shownButtons(view), step.buttons);
    }
}

TEST(UpdateView, AnInstalledUpdateRestartsPelluxOrWaitsForTheNextStart)
{
    UpdateView view;
    view.show();
    view.showInstalled(QStringLiteral("2.1"));
    QSignalSpy restart(&view, &UpdateView::restartRequested);
    QSignalSpy close(&view, &UpdateView::closeRequested);

    // Close emits only closeRequested. Restart emits restartRequested, and the state message names
    // the installed version.
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("close")), Qt::LeftButton);
    EXPECT_EQ(close.count(), 1);
    EXPECT_EQ(restart.count(), 0);
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("restart")), Qt::LeftButton);
    EXPECT_EQ(restart.count(), 1);
    EXPECT_TRUE(view.state().value(QStringLiteral("message")).toString().contains(QStringLiteral("2.1")));
}

} // namespace
