/*
 * Checks that TrayItems creates a widget for each kind whose predicate reports it shown, lists the
 * shown kinds in the order of the kind list, and keeps a kind's widget across refreshes while it
 * stays shown. A kind that stops being shown loses its widget, and the tray's size hint shrinks
 * with fewer items. The fixture's predicates read `shown`, and its factories count the widgets
 * they create in `made`.
 */
#include "ui/views/tray/TrayItems.h"
#include "ui/views/tray/TrayView.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Three kinds whose visibility the test switches, in the tray's order.
class TrayItemsTest : public ::testing::Test {
protected:
    QList<TrayItems::Kind> kinds()
    {
        QList<TrayItems::Kind> list;
        // The lambdas capture `this`, so the fixture must outlive any TrayItems built from this
        // list. The order of this list, not of `shown`, sets the tray order.
        for (const QString name : { "wifi", "volume", "clock" })
            list.append({ name, [this, name] { return shown.contains(name); },
                [this, name] {
                    ++made[name];
                    auto* widget = new QWidget;
                    widget->setFixedSize(30, 20);
                    return widget;
                } });
        return list;
    }

    TrayView view { false };
    QStringList shown { "clock", "wifi" };
    QHash<QString, int> made;
};

TEST_F(TrayItemsTest, ShowsTheKindsThatSaySoInTheTraysOrderAndKeepsTheirWidgets)
{
    TrayItems items(view, kinds());
    // `shown` lists clock before wifi, yet wifi comes first because the kind list puts it first.
    EXPECT_EQ(items.shownNames(), (QStringList { "wifi", "clock" }));
    EXPECT_EQ(view.items().size(), 2);
    QPointer<QWidget> clock = items.widget("clock");

    shown = { "clock", "volume", "wifi" };
    items.refresh();
    EXPECT_EQ(items.shownNames(), (QStringList { "wifi", "volume", "clock" }));
    EXPECT_EQ(items.widget("clock"), clock.data());
    // A count of one proves the clock widget was reused by refresh, not built again.
    EXPECT_EQ(made.value("clock"), 1);

    shown = { "volume" };
    items.refresh();
    EXPECT_EQ(items.shownNames(), QStringList { "volume" });
    // Deletion may be deferred to the event loop, so the test waits up to a second for the pointer
    // to clear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock.isNull(); }, 1000));
}

TEST_F(TrayItemsTest, TheTraysLengthFollowsItsItems)
{
    view.show();
    TrayItems items(view, kinds());
    // Lets the layout settle so sizeHint reflects the current items.
    QCoreApplication::processEvents();
    const int two = view.sizeHint().width();
    shown = { "wifi" };
    items.refresh();
    QCoreApplication::processEvents();
    EXPECT_LT(view.sizeHint().width(), two);
}

} // namespace
