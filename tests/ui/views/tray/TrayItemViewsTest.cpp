/*
 * Tests the clock, battery and input-source tray views over their real services fed by fakes.
 * TrayItemViewTest pins the default locale to en_US for English names and restores the system
 * locale on teardown. It also provides a bar and a flyout source built from fake windowing, a fake
 * click watch and the current bar position. place() puts each view in the bar at x 600 and waits
 * until the bar is shown. The views must follow their services' changes and the bar's position and
 * highlight style.
 */
#include "core/features/tray/battery/BatteryService.h"
#include "core/features/tray/clock/ClockService.h"
#include "core/features/tray/inputsource/InputSourceService.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeDatePatternSource.h"
#include "fakes/FakeGlobalClickWatch.h"
#include "fakes/FakeKeyboardLayouts.h"
#include "fakes/FakePanelWindowing.h"
#include "fakes/FakePowerSource.h"
#include "fakes/FakeUserDefaults.h"
#include "ui/views/tray/BatteryView.h"
#include "ui/views/tray/ClockView.h"
#include "ui/views/tray/InputSourceView.h"
#include "ui/views/tray/MonthGridView.h"
#include "ui/views/tray/MonthlyCalendarView.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QDateTime utc(const char* iso)
{
    // setTimeZone keeps the parsed date and time fields, so the string's wall-clock time is read
    // as UTC.
    QDateTime moment = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    moment.setTimeZone(QTimeZone::utc());
    return moment;
}

// A bar of the test's own holding one tray item, with settings and flyouts as a bar gives them.
class TrayItemViewTest : public ::testing::Test {
protected:
    TrayItemViewTest()
    {
        // Set before any view is built so weekday and month names come out as "Tue", "Mar" and
        // "Sun".
        QLocale::setDefault(QLocale("en_US"));
        bar.setGeometry(0, 552, 800, 48);
    }
    ~TrayItemViewTest() override { QLocale::setDefault(QLocale::system()); }

    TrayItemView::FlyoutSource flyouts()
    {
        // The lambda runs each time a flyout opens, so it reads the bar position at that moment,
        // not at construction.
        return [this] {
            FlyoutEnvironment environment;
            environment.windowing = &windowing;
            environment.clickWatch = &clickWatch;
            environment.position = prefs.position();
            return environment;
        };
    }

    template <typename View> View* place(View* view)
    {
        // The bar becomes the parent, so it owns and deletes each placed view.
        view->setParent(&bar);
        view->setGeometry(QRect(QPoint(600, 0), QSize(view->sizeHint().width(), 48)));
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
        return view;
    }

    FakeUserDefaults defaults;
    PreferencesStore prefs { defaults };
    FakePanelWindowing windowing;
    FakeGlobalClickWatch clickWatch;
    QWidget bar;
};

// English patterns, as the helper finds them for en_US.
class ClockViewTest : public TrayItemViewTest {
protected:
    ClockViewTest()
    {
        // The answer is given before start, so the date is known at once; the tests expect "Tue,
        // Mar 5" on a horizontal bar, "Mar 5" on a vertical one and a calendar title like "March
        // 2024".
        patterns.answer = QStringList { "EEE, MMM d", "MMM d", "LLLL y" };
        clock.start();
    }

    // The time is 50 ms before 14:08, so the clock's next tick soon crosses the minute.
    QDateTime now = utc("2024-03-05T14:07:59.950");
    FakeDatePatternSource patterns;
    // The clock reads the member `now` through `this` on every call; `now` and `patterns` are
    // declared first, so both exist when it is constructed.
    ClockService clock { ClockFormat {}, [this] { return now; }, {}, &patterns };
};

TEST_F(ClockViewTest, ShowsTimeAndDateAndFollowsTheTicks)
{
    ClockView* view = place(new ClockView(clock, prefs, flyouts()));
    EXPECT_EQ(view->timeText(), "14:07");
    EXPECT_EQ(view->dateText(), "Tue, Mar 5");

    now = utc("2024-03-05T14:08:00.010");
    // qWaitFor processes events until the next tick shows the new minute, failing after 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->timeText() == "14:08"; }, 2'000));
    // The clock is stopped before the fixture tears down.
    clock.stop();
}

TEST_F(TrayItemViewTest, TheClocksDateWaitsForTheLocalesPatterns)
{
    FakeDatePatternSource patterns;
    // The patterns are never answered up front, so the date waits for find and only the time is
    // shown at first.
    ClockService clock { ClockFormat {}, [] { return utc("2024-03-05T14:07:09.000"); }, {}, &patterns };
    clock.start();
    ClockView* view = place(new ClockView(clock, prefs, flyouts()));
    EXPECT_EQ(view->timeText(), "14:07");
    EXPECT_EQ(view->dateText(), "");
    const int timeOnlyWidth = view->sizeHint().width();
    patterns.find({ "EEE, MMM d", "MMM d", "LLLL y" });
    EXPECT_EQ(view->dateText(), "Tue, Mar 5");
    // Once the date appears, the view asks for more width than with the time alone.
    EXPECT_GT(view->sizeHint().width(), timeOnlyWidth);
}

TEST_F(ClockViewTest, AVerticalBarDropsTheWeekdayAndNarrowsThePadding)
{
    ClockView* view = place(new ClockView(clock, prefs, flyouts()));
    const int horizontalWidth = view->sizeHint().width();
    // A left bar is vertical: the date drops the weekday, the hint narrows and the view expands
    // across the bar's thickness.
    prefs.setPosition(BarPosition::Left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->dateText() == "Mar 5"; }, 1'000));
    EXPECT_LT(view->sizeHint().width(), horizontalWidth);
    EXPECT_EQ(view->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding) << "it fills the bar's thickness";
}

TEST_F(ClockViewTest, TheCalendarOpensOnTodaysMonthAndPages)
{
    ClockView* view = place(new ClockView(clock, prefs, flyouts()));
    QTest::mouseClick(view, Qt::LeftButton);
    ASSERT_TRUE(view->isCalendarShown());
    MonthlyCalendarView* calendar = view->calendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->title(), "March 2024");
    EXPECT_EQ(calendar->grid()->weekdaySymbols().first(), "Sun");

    calendar->nextButton()->click();
    EXPECT_EQ(calendar->title(), "April 2024");
    // Four steps back from April pass March, February and January to December 2023.
    for (int i = 0; i < 4; ++i)
        calendar->previousButton()->click();
    EXPECT_EQ(calendar->title(), "December 2023");
    calendar->todayButton()->click();
    EXPECT_EQ(calendar->title(), "March 2024");

    // A second click on the clock closes the calendar.
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_FALSE(view->isCalendarShown());
    // Every opening starts again on today's month.
    QTest::mouseClick(view, Qt::LeftButton);
    ASSERT_TRUE(view->calendar());
    EXPECT_EQ(view->calendar()->title(), "March 2024");
}

TEST_F(ClockViewTest, TodayIsDrawnOnTheAccentColour)
{
    ClockView* view = place(new ClockView(clock, prefs, flyouts()));
    QTest::mouseClick(view, Qt::LeftButton);
    MonthGridView* grid = view->calendar()->grid();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid->window()));
    const QList<QDate> days = view->calendar()->page().days();
    // The page's days can start before the first of the month, so today is found by its date, not
    // by day number.
    const int today = days.indexOf(QDate(2024, 3, 5));
    ASSERT_GE(today, 0);
    const QImage image = grid->grab().toImage();
    const QRect cell = grid->cellRect(today);
    // Left of the number, inside the circle.
    const QPoint inside(cell.center().x() - 8, cell.center().y());
    // The grab is in device pixels, so logical points are scaled by the device pixel ratio before
    // reading.
    EXPECT_EQ(
        image.pixelColor(inside * image.devicePixelRatio()).rgb(), grid->palette().color(QPalette::Highlight).rgb());
    // The next day's cell, at the same offset, must not be in the accent colour.
    const QRect other = grid->cellRect(today + 1);
    EXPECT_NE(image.pixelColor(QPoint(other.center().x() - 8, other.center().y()) * image.devicePixelRatio()).rgb(),
        grid->palette().color(QPalette::Highlight).rgb());
}

class BatteryViewTest : public TrayItemViewTest {
protected:
    FakePowerSource source;
    BatteryService battery { source };
};

TEST_F(BatteryViewTest, ShowsThePercentageAndTellsWhenCharging)
{
    // 57 percent, not charging, shows symbol "battery.50".
    source.state = BatteryState { 57, false };
    battery.start();
    BatteryView* view = place(new BatteryView(battery, prefs));
    EXPECT_EQ(view->percentText(), "57%");
    EXPECT_EQ(view->toolTip(), "Battery");
    EXPECT_EQ(view->state().value("symbol").toString(), "battery.50");

    source.state = BatteryState { 58, true };
    // announceChange makes the service read the fake's new state, and the view must show 58% and
    // the charging tooltip.
    source.announceChange();
    EXPECT_EQ(view->percentText(), "58%");
    EXPECT_EQ(view->toolTip(), QString::fromUtf8("Battery — Charging"));
    EXPECT_TRUE(view->state().value("charging").toBool());
}

// The wash behind a hovered item: rounded in the mac style, so the very corner stays clear; square
// in the windows style.
TEST_F(BatteryViewTest, HoverHighlightFollowsTheBarsStyle)
{
    source.state = BatteryState { 57, false };
    battery.start();
    BatteryView* view = place(new BatteryView(battery, prefs));
    // Reads the top-left pixel, the very corner that a rounded highlight leaves clear.
    const auto corner = [view] { return view->grab().toImage().pixelColor(0, 0); };
    const QColor resting = corner();
    for (const HighlightStyle style : { HighlightStyle::Mac, HighlightStyle::Windows }) {
        prefs.setHighlightStyle(style);
        // Enter and leave are sent directly, and each wait lets the view repaint before the corner
        // is read.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(view, &enter);
        QTest::qWait(250);
        if (style == HighlightStyle::Mac)
            EXPECT_EQ(corner(), resting);
        else
            EXPECT_NE(corner(), resting);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(view, &leave);
        QTest::qWait(250);
    }
}

class InputSourceViewTest : public TrayItemViewTest {
protected:
    InputSourceViewTest()
    {
        // "us" has language "en" yet shows as "EN", so the label comes from the language list, not
        // the layout ID.
        layouts.offered = { { "us", "English (US)", { "en" } }, { "de", "German", { "de" } },
            { "gb", "Ampersand & Co", { "en" } } };
        layouts.currentLayout = layouts.offered.first();
    }

    FakeKeyboardLayouts layouts;
    InputSourceService inputSource { layouts };
};

TEST_F(InputSourceViewTest, ShowsADashUntilALayoutIsKnown)
{
    InputSourceView* view = place(new InputSourceView(inputSource, prefs, flyouts()));
    // Before the service starts no layout is known, and the label is an em dash.
    EXPECT_EQ(view->label(), QString::fromUtf8("—"));
    inputSource.start();
    EXPECT_EQ(view->label(), "EN");
}

TEST_F(InputSourceViewTest, TheMenuListsTheLayoutsByNameAndSwitches)
{
    inputSource.start();
    InputSourceView* view = place(new InputSourceView(inputSource, prefs, flyouts()));
    QTest::mouseClick(view, Qt::LeftButton);
    QMenu* menu = view->menu();
    ASSERT_TRUE(menu);
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles.append(action->text());
    // A single & marks a mnemonic in action text, so "Ampersand & Co" must appear escaped as "&&".
    EXPECT_EQ(titles, (QStringList { "English (US)", "German", "Ampersand && Co" }));
    // Above a bottom bar.
    EXPECT_LE(menu->geometry().bottom(), bar.geometry().top());

    // Choosing the second action selects "de" on the layouts and relabels the view "DE".
    menu->actions().at(1)->trigger();
    EXPECT_EQ(layouts.selected, QStringList { "de" });
    EXPECT_EQ(view->label(), "DE");
}

TEST_F(InputSourceViewTest, TheTwoLettersAreATargetAsLongAsAnIconOnAVerticalBar)
{
    prefs.setPosition(BarPosition::Left);
    inputSource.start();
    // Not placed in the bar; only the size hint is checked, at least iconItemLength in both
    // directions.
    const InputSourceView view(inputSource, prefs, flyouts());
    EXPECT_GE(view.sizeHint().height(), TrayItemView::iconItemLength);
    EXPECT_GE(view.sizeHint().width(), TrayItemView::iconItemLength);
}

} // namespace
