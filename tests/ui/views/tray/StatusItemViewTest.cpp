/*
 * Tests the tray's status item widgets over a real StatusItemsService fed by FakeStatusItemHost,
 * which records each request as a string. The host can also answer or fail menu layouts on the
 * test's command. Items set on the host reach StatusItemsView, which keeps one StatusItemView per
 * item ID. Clicks and the wheel become host requests. A right click asks for a layout; an answer
 * builds or updates a QMenu, and a failure or an empty layout sends Release and drops it.
 */
#include "ui/views/tray/StatusItemView.h"
#include "core/features/tray/statusitems/StatusItemsService.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeStatusItemHost.h"
#include "fakes/FakeUserDefaults.h"
#include "ui/views/tray/StatusItemsView.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

StatusItem item(const char* id, bool hasMenu = true)
{
    StatusItem item;
    item.id = id;
    item.title = id;
    item.hasMenu = hasMenu;
    // The icon is solid magenta so the overlay test can tell icon pixels from the green overlay.
    item.icon = QImage(22, 22, QImage::Format_ARGB32_Premultiplied);
    item.icon.fill(Qt::magenta);
    return item;
}

StatusMenuEntry entry(int id, const char* label, QList<StatusMenuEntry> children = {})
{
    StatusMenuEntry entry;
    entry.id = id;
    entry.label = label;
    // isSubmenu is read from `children` before the move, after which the parameter is moved-from.
    entry.isSubmenu = !children.isEmpty();
    entry.children = std::move(children);
    return entry;
}

// A bar of the test's own holding the status icons, as the tray gives them.
class StatusItemViewTest : public ::testing::Test {
protected:
    StatusItemViewTest()
    {
        // The bar spans y 552 to 600, 48 pixels thick.
        bar.setGeometry(0, 552, 800, 48);
        service.start();
    }

    StatusItemsView* showItems(const QList<StatusItem>& items)
    {
        host.setItems(items);
        // Parented to the bar, which owns and deletes it; the flyout source gives a default
        // environment.
        auto* view = new StatusItemsView(
            service, prefs, [] { return FlyoutEnvironment(); }, &bar);
        view->setGeometry(QRect(QPoint(500, 0), QSize(view->sizeHint().width(), 48)));
        bar.show();
        // Waiting for exposure makes grabs and synthetic clicks act on a shown window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
        return view;
    }

    FakeUserDefaults defaults;
    PreferencesStore prefs { defaults };
    FakeStatusItemHost host;
    StatusItemsService service { host, prefs };
    QWidget bar;
};

TEST_F(StatusItemViewTest, ShowsItemsInOrderAndKeepsTheirWidgets)
{
    StatusItemsView* view = showItems({ item(":1.1/a"), item(":1.2/b") });
    ASSERT_EQ(view->itemViews().size(), 2);
    StatusItemView* second = view->itemViews()[1];
    EXPECT_EQ(second->item().id, ":1.2/b");

    // The first item leaves and a new one arrives, so the kept widget for ":1.2/b" must move to
    // index 0, found by its ID and updated in place.
    StatusItem changed = item(":1.2/b");
    changed.title = "renamed";
    host.setItems({ changed, item(":1.3/c") });
    ASSERT_EQ(view->itemViews().size(), 2);
    EXPECT_EQ(view->itemViews()[0], second);
    EXPECT_EQ(second->item().title, "renamed");
    EXPECT_EQ(second->state()["title"].toString(), "renamed");
}

TEST_F(StatusItemViewTest, AnOverlayCoversTheLowerRightQuarterOfTheIcon)
{
    StatusItem marked = item(":1.1/a");
    marked.overlayIcon = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    marked.overlayIcon.fill(Qt::green);
    StatusItemsView* view = showItems({ marked });
    ASSERT_EQ(view->itemViews().size(), 1);
    StatusItemView* shown = view->itemViews().first();
    const QImage drawn = shown->grab().toImage();
    // A green pixel only at (+4, +4) proves the overlay sits in the lower-right quarter and leaves
    // the other quarters magenta.
    const QPoint centre = drawn.rect().center();
    // A few pixels from the centre towards each corner of the icon.
    EXPECT_EQ(QColor(drawn.pixel(centre + QPoint(4, 4))), QColor(Qt::green));
    EXPECT_EQ(QColor(drawn.pixel(centre + QPoint(-4, -4))), QColor(Qt::magenta));
    EXPECT_EQ(QColor(drawn.pixel(centre + QPoint(-4, 4))), QColor(Qt::magenta));
    EXPECT_TRUE(shown->state()["hasOverlay"].toBool());
}

TEST_F(StatusItemViewTest, ClicksAndTheWheelGoToTheApplication)
{
    StatusItemView* view = showItems({ item(":1.1/a") })->itemViews().constFirst();
    QTest::mouseClick(view, Qt::LeftButton);
    QTest::mouseClick(view, Qt::MiddleButton);
    // A vertical wheel step of -120, which the host records as "Scroll :1.1/a -120 vertical".
    QWheelEvent wheel(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    ASSERT_EQ(host.requests.size(), 3);
    // Only the prefix of the activation requests is checked, since the text after the ID is not
    // fixed by this test.
    EXPECT_TRUE(host.requests[0].startsWith("Activate :1.1/a "));
    EXPECT_TRUE(host.requests[1].startsWith("SecondaryActivate :1.1/a "));
    EXPECT_EQ(host.requests[2], "Scroll :1.1/a -120 vertical");
}

TEST_F(StatusItemViewTest, ARightClickShowsTheItemsMenuAndSendsTheChoice)
{
    StatusItemView* view = showItems({ item(":1.1/a") })->itemViews().constFirst();
    QTest::mouseClick(view, Qt::RightButton);
    // A right click sends only the layout request; the menu is built when the answer arrives.
    ASSERT_EQ(host.requests, QStringList({ "GetLayout :1.1/a" }));

    StatusMenuEntry separator;
    separator.separator = true;
    // The root entry 0 is not shown itself: its three children become the menu's top-level
    // actions.
    host.answerMenu(":1.1/a", entry(0, "", { entry(1, "&Quit"), separator, entry(5, "More", { entry(6, "Inner") }) }));
    QMenu* menu = view->menu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(view->state()["menuShown"].toBool());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "&Quit");
    EXPECT_TRUE(actions[1]->isSeparator());
    ASSERT_TRUE(actions[2]->menu());
    // Opening the submenu sends AboutToShow with the submenu entry's ID (5); triggering Quit sends
    // Event with ID 1.
    emit actions[2]->menu()->aboutToShow();
    actions[0]->trigger();
    EXPECT_EQ(host.requests.mid(1), QStringList({ "AboutToShow :1.1/a 5", "Event :1.1/a 1" }));
    menu->close();
}

StatusMenuEntry radio(int id, bool checked)
{
    StatusMenuEntry radio = entry(id, "Choice");
    radio.toggle = StatusMenuEntry::Toggle::Radio;
    radio.checked = checked;
    return radio;
}

TEST_F(StatusItemViewTest, EachRunOfRadioEntriesIsAGroupOfItsOwnAlsoAfterAChange)
{
    StatusItemView* view = showItems({ item(":1.1/a") })->itemViews().constFirst();
    QTest::mouseClick(view, Qt::RightButton);
    // Without a separator all three radios form one group, even though two of them arrive checked.
    host.answerMenu(":1.1/a", entry(0, "", { radio(1, true), radio(2, false), radio(3, true) }));
    QMenu* menu = view->menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions()[0]->actionGroup(), menu->actions()[2]->actionGroup());

    // A separator now splits the run: choosing in one group leaves the other as it is.
    StatusMenuEntry separator;
    separator.id = 9;
    separator.separator = true;
    // A second answer updates the menu already open; the separator splits the radios into two
    // groups.
    host.answerMenu(":1.1/a", entry(0, "", { radio(1, true), separator, radio(2, false), radio(3, true) }));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_NE(actions[0]->actionGroup(), actions[2]->actionGroup());
    EXPECT_EQ(actions[2]->actionGroup(), actions[3]->actionGroup());
    // Triggering the second radio unchecks the third in its group, while the first, in its own
    // group, stays checked.
    actions[2]->trigger();
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_TRUE(actions[2]->isChecked());
    EXPECT_FALSE(actions[3]->isChecked());
    menu->close();
}

TEST_F(StatusItemViewTest, WithoutAMenuTheApplicationShowsItsOwn)
{
    StatusItemsView* view = showItems({ item(":1.1/a", false), item(":1.2/b") });
    // An item with no menu sends ContextMenu straight away, without asking for a layout.
    QTest::mouseClick(view->itemViews()[0], Qt::RightButton);
    EXPECT_TRUE(host.requests.value(0).startsWith("ContextMenu :1.1/a "));

    // A menu that cannot be read: the application is asked instead.
    QTest::mouseClick(view->itemViews()[1], Qt::RightButton);
    host.failMenu(":1.2/b");
    // The requests so far are ContextMenu for a, then GetLayout, Release and ContextMenu for b,
    // and no menu is kept.
    EXPECT_EQ(host.requests.mid(1, 2), QStringList({ "GetLayout :1.2/b", "Release :1.2/b" }));
    EXPECT_TRUE(host.requests.value(3).startsWith("ContextMenu :1.2/b "));
    EXPECT_FALSE(view->itemViews()[1]->menu());
}

void deleteClosed()
{
    // Runs pending deferred deletions now, so QPointer checks see objects scheduled for deletion
    // as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList texts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->text());
    return texts;
}

TEST_F(StatusItemViewTest, AnOpenMenuFollowsTheApplicationsChangesAndNeverSendsAGoneEntry)
{
    StatusItemView* view = showItems({ item(":1.1/a") })->itemViews().constFirst();
    QTest::mouseClick(view, Qt::RightButton);
    host.answerMenu(":1.1/a", entry(0, "", { entry(1, "Quit"), entry(5, "More", { entry(6, "Inner") }) }));
    // QPointers let the test see whether the menu and submenu are destroyed by later answers.
    QPointer<QMenu> menu = view->menu();
    ASSERT_TRUE(menu);
    QPointer<QAction> quit = menu->actions().value(0);
    QPointer<QMenu> more = menu->actions().value(1)->menu();
    // The submenu is opened so the updates below can be checked against a visible submenu.
    more->popup(QPoint(0, 0));

    // Announced, but nothing changed: the menu and the open submenu stay as they are.
    host.answerMenu(":1.1/a", entry(0, "", { entry(1, "Quit"), entry(5, "More", { entry(6, "Inner") }) }));
    EXPECT_EQ(menu->actions().value(0), quit);
    EXPECT_TRUE(more && more->isVisible());

    // The submenu's entry stays: it stays open and takes its new entries.
    host.answerMenu(":1.1/a", entry(0, "", { entry(1, "Quit"), entry(5, "More", { entry(8, "Inner 2") }) }));
    EXPECT_TRUE(more && more->isVisible());
    EXPECT_EQ(texts(*more), QStringList({ "Inner 2" }));

    // Entries are matched by ID: ID 1 stays and is relabelled, ID 7 is new, and ID 5 is dropped.
    host.answerMenu(":1.1/a", entry(0, "", { entry(7, "Pause"), entry(1, "Quit now") }));
    EXPECT_EQ(view->menu(), menu) << "the same menu, still open";
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(texts(*menu), QStringList({ "Pause", "Quit now" }));
    EXPECT_EQ(menu->actions().value(1), quit) << "an entry that stays is updated in place";
    // The dropped submenu is destroyed at once, without waiting for deferred deletion.
    EXPECT_FALSE(more) << "the submenu the application dropped can no longer be chosen";
    menu->actions().value(0)->trigger();
    EXPECT_EQ(host.requests.last(), "Event :1.1/a 7");

    // Nothing left to show, or nothing to read any more: the menu closes and is let go.
    host.answerMenu(":1.1/a", entry(0, ""));
    EXPECT_FALSE(menu->isVisible());
    deleteClosed();
    EXPECT_FALSE(menu);
    EXPECT_EQ(host.requests.last(), "Release :1.1/a");

    QTest::mouseClick(view, Qt::RightButton);
    host.answerMenu(":1.1/a", entry(0, "", { entry(1, "Quit") }));
    ASSERT_TRUE(view->menu());
    // A failure after a menu was shown drops that menu and releases the item as well.
    host.failMenu(":1.1/a");
    deleteClosed();
    EXPECT_FALSE(view->menu());
    EXPECT_EQ(host.requests.last(), "Release :1.1/a");
}

TEST_F(StatusItemViewTest, AnItemThatLeavesTakesItsOpenMenuAlong)
{
    StatusItemsView* items = showItems({ item(":1.1/a"), item(":1.2/b") });
    QTest::mouseClick(items->itemViews()[0], Qt::RightButton);
    host.answerMenu(":1.1/a", entry(0, "", { entry(1, "Quit"), entry(5, "More", { entry(6, "Inner") }) }));
    QPointer<QMenu> menu = items->itemViews()[0]->menu();
    ASSERT_TRUE(menu);
    // The first item's submenu is left open while the items are removed.
    menu->actions().value(1)->menu()->popup(QPoint(0, 0));
    // The other one leaves while its menu is still being read.
    QTest::mouseClick(items->itemViews()[1], Qt::RightButton);

    // Removing both items releases each of them, including b, whose layout was asked for but never
    // answered.
    host.setItems({});
    deleteClosed();
    EXPECT_FALSE(menu);
    EXPECT_TRUE(items->itemViews().isEmpty());
    EXPECT_TRUE(host.requests.contains("Release :1.1/a"));
    EXPECT_TRUE(host.requests.contains("Release :1.2/b"));
    // Late answers for items gone reach no one.
    host.answerMenu(":1.1/a", entry(0, "", { entry(1, "Quit") }));
    host.answerMenu(":1.2/b", entry(0, "", { entry(1, "Quit") }));
    host.failMenu(":1.1/a");
}

} // namespace
