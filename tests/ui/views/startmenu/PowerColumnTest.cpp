/*
 * Tests PowerColumn: seven action cells around a MenuShortcutsView, in the mac and windows styles.
 * make() builds the preferences from fake defaults with the given style. It then builds the column
 * with a fake file describer and a one-thread worker pool, and wires its actions to record into
 * `events` and `performed`. Shortcut paths set through the preferences reach the buttons on the
 * next loop turn. Their names and icons arrive later from the workers, so tests wait for them.
 * Drops of local files add shortcuts and store them at once.
 */
#include "ui/views/startmenu/PowerColumn.h"
#include "core/models/PreferenceKeys.h"
#include "core/services/PreferencesStore.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeFileDescriber.h"
#include "fakes/FakePowerService.h"
#include "fakes/FakeUserDefaults.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/startmenu/HoveringIconButton.h"
#include "ui/views/startmenu/MenuShortcutsView.h"
#include "ui/views/startmenu/ShortcutButton.h"

#include <QDragEnterEvent>
#include <QEnterEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace K = PreferenceKeys;

// The lower cells are placed from the bottom, so their expected tops are written relative to this
// height.
constexpr int columnHeight = 480;

// The caller owns the returned object; drop() takes it over.
QMimeData* uriList(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

class PowerColumnTest : public ::testing::Test {
protected:
    // The column holds a reference to the preferences, so it is destroyed before the preferences
    // are replaced.
    void make(const char* style = "mac")
    {
        column.reset();
        defaults.values.insert(K::menuWindowStyle, style);
        prefs = std::make_unique<PreferencesStore>(defaults);
        column = std::make_unique<PowerColumn>(*prefs, PowerColumn::Looks { describer, &workers },
            PowerColumn::Actions {
                .openSettings = [this] { events.append("settings"); },
                .fitWindows = [this] { events.append("fit"); },
                .openShortcut = [this](const QUrl& url) { events.append("open " + url.toLocalFile()); },
                .perform = [this](PowerAction action) { performed.append(action); },
            });
        column->resize(52, columnHeight);
        column->show();
        QCoreApplication::processEvents();
    }

    MenuShortcutsView* shortcuts() const { return column->shortcuts(); }

    // Stored paths reach the buttons on the next turn of the loop.
    void store(const QStringList& paths)
    {
        prefs->setMenuShortcutPaths(paths);
        QCoreApplication::processEvents();
    }

    QStringList titles() const
    {
        QStringList result;
        for (const HoveringIconButton* cell : column->cells())
            result.append(cell->title());
        return result;
    }

    // Returns false without sending a drop when the enter is refused. It records whether the view
    // showed itself targeted between enter and drop.
    bool drop(QMimeData* data)
    {
        std::unique_ptr<QMimeData> owned(data);
        const QPoint at = shortcuts()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(shortcuts(), &enter);
        if (!enter.isAccepted())
            return false;
        targetedDuringDrag = shortcuts()->isTargeted();
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(shortcuts(), &dropped);
        QCoreApplication::processEvents();
        return dropped.isAccepted();
    }

    // The fake describer names files "Look of …", so this becomes true once every button has its
    // answer. It is also true with no buttons.
    bool looksArrived() const
    {
        for (const ShortcutButton* button : shortcuts()->buttons())
            if (!button->name().startsWith(QLatin1String("Look of ")))
                return false;
        return true;
    }

    FakeUserDefaults defaults;
    std::unique_ptr<PreferencesStore> prefs;
    std::shared_ptr<FakeFileDescriber> describer = std::make_shared<FakeFileDescriber>();
    WorkerPool workers { 1 };
    std::unique_ptr<PowerColumn> column;
    QStringList events;
    QList<PowerAction> performed;
    bool targetedDuringDrag = false;
};

// The mac style insets each cell by 1 to 50 wide. The windows style uses the full 52 and square
// highlights. Corners are 8 in both.
TEST_F(PowerColumnTest, HoldsTheSevenCellsAroundTheShortcutsInBothStyles)
{
    const struct {
        const char* style;
        int cellX;
        int cellWidth;
        bool square;
    } cases[] = { { "mac", 1, 50, false }, { "windows", 0, 52, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        make(c.style);
        EXPECT_EQ(titles(),
            QStringList({ "Settings", "Fit windows", "Lock Screen", "Sleep", "Log Out", "Restart", "Shut Down" }));
        const QList<HoveringIconButton*> cells = column->cells();
        const QStringList symbols { "gearshape", "rectangle.arrowtriangle.2.inward", "lock.fill", "moon.fill",
            "rectangle.portrait.and.arrow.right", "arrow.clockwise", "power" };
        // Padded 10, spacing 4, each 50-high cell overlapping its neighbours by 5.
        const QList<int> tops { 5, 49, columnHeight - 231, columnHeight - 187, columnHeight - 143, columnHeight - 99,
            columnHeight - 55 };
        for (int i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->symbol(), symbols[i]);
            EXPECT_EQ(cells[i]->geometry(), QRect(c.cellX, tops[i], c.cellWidth, 50)) << titles()[i].toStdString();
            EXPECT_EQ(cells[i]->highlight()->isSquare(), c.square);
            EXPECT_EQ(cells[i]->highlight()->cornerRadius(), 8.0);
        }
        // The shortcuts take the rest, 8 away from the cells on either side.
        EXPECT_EQ(shortcuts()->geometry(), QRect(0, 106, 52, columnHeight - 344));
        EXPECT_EQ(column->isWindowsStyle(), std::string(c.style) == "windows");
    }
}

// The first two cells go to their own callbacks; the five power cells reach perform in column
// order.
TEST_F(PowerColumnTest, EachCellCarriesOutItsActionInOrder)
{
    make();
    for (HoveringIconButton* cell : column->cells())
        QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_EQ(events, QStringList({ "settings", "fit" }));
    EXPECT_EQ(performed,
        QList<PowerAction>({ PowerAction::LockScreen, PowerAction::Sleep, PowerAction::LogOut, PowerAction::Restart,
            PowerAction::ShutDown }));
}

// Sleep is performed before the menu is closed, so close sees one performed action. Settings only
// opens settings and does not close the menu.
TEST_F(PowerColumnTest, TheMenusColumnPerformsThePowerActionAndThenClosesTheMenu)
{
    defaults.values.insert(K::menuWindowStyle, "mac");
    prefs = std::make_unique<PreferencesStore>(defaults);
    auto power = std::make_shared<FakePowerService>();
    auto pool = std::make_shared<WorkerPool>(1);
    QStringList menu;
    const StartMenuColumnMaker maker = PowerColumn::maker(*prefs, power, describer, pool);
    std::unique_ptr<QWidget> made(maker({
        .openSettings = [&] { menu.append("settings"); },
        .close = [&] { menu.append("close after " + QString::number(power->performed.size())); },
        .fitWindows = {},
        .openShortcut = {},
    }));
    auto* madeColumn = qobject_cast<PowerColumn*>(made.get());
    ASSERT_NE(madeColumn, nullptr);
    QTest::mouseClick(madeColumn->cells()[3], Qt::LeftButton);
    EXPECT_EQ(power->performed, QList<PowerAction> { PowerAction::Sleep });
    QTest::mouseClick(madeColumn->cells()[0], Qt::LeftButton);
    EXPECT_EQ(menu, QStringList({ "close after 1", "settings" }));
}

// Switching the style while shown lays out again. Under windows, cells and shortcut buttons span
// the full 52 with square highlights. Back under mac, buttons are 36 by 36, centred and rounded.
TEST_F(PowerColumnTest, TheStyleFollowsTheSettingWhileShown)
{
    make("mac");
    store({ "/home/u/notes.txt" });
    prefs->setMenuWindowStyle(HighlightStyle::Windows);
    QCoreApplication::processEvents();
    EXPECT_TRUE(column->isWindowsStyle());
    EXPECT_EQ(column->cells()[0]->geometry(), QRect(0, 5, 52, 50));
    EXPECT_TRUE(column->cells()[6]->highlight()->isSquare());
    ShortcutButton* button = shortcuts()->buttons().constFirst();
    EXPECT_EQ(button->width(), 52);
    EXPECT_TRUE(button->highlight()->isSquare());

    prefs->setMenuWindowStyle(HighlightStyle::Mac);
    QCoreApplication::processEvents();
    EXPECT_EQ(column->cells()[0]->geometry(), QRect(1, 5, 50, 50));
    EXPECT_EQ(button->size(), QSize(36, 36));
    EXPECT_EQ(button->x(), (shortcuts()->width() - 36) / 2) << "centred";
    EXPECT_FALSE(button->highlight()->isSquare());
}

// The wash fades in and out over time rather than at once, so both states are awaited for up to a
// second.
TEST_F(PowerColumnTest, APointerOverACellWashesIt)
{
    make();
    HoveringIconButton* cell = column->cells()[4];
    QEnterEvent enter(QPointF(5, 5), cell->mapToGlobal(QPointF(5, 5)), cell->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(cell, &enter);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return qFuzzyCompare(cell->highlight()->fillOpacity(), HoverHighlight::hoveredOpacity); }, 1000));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(cell, &leave);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cell->highlight()->fillOpacity() == 0.0; }, 1000));
}

// With no shortcuts, the placeholder is shown, centred, with its tooltip. Three files are added in
// drop order and written to the defaults during the drop. Dropping the same file again adds
// nothing but is still accepted. A mixed drop keeps only its local file. Plain text and web-only
// drops are refused, leaving four paths.
TEST_F(PowerColumnTest, DroppedFilesAreAddedInOrderOnceAndStoredAtOnce)
{
    make();
    EXPECT_TRUE(shortcuts()->placeholder()->isVisible());
    EXPECT_EQ(shortcuts()->placeholder()->toolTip(), "Drop an app or file here to add a shortcut");
    EXPECT_EQ(shortcuts()->placeholder()->geometry().center(), shortcuts()->rect().center());

    EXPECT_TRUE(drop(uriList({ QUrl::fromLocalFile("/home/u/c.txt"), QUrl::fromLocalFile("/home/u/a.pdf"),
        QUrl::fromLocalFile("/usr/share/applications/org.example.Editor.desktop") })));
    EXPECT_TRUE(targetedDuringDrag);
    EXPECT_FALSE(shortcuts()->isTargeted());
    const QStringList three { "/home/u/c.txt", "/home/u/a.pdf", "/usr/share/applications/org.example.Editor.desktop" };
    EXPECT_EQ(prefs->menuShortcutPaths(), three);
    EXPECT_EQ(defaults.values.value(K::menuShortcutPaths).toStringList(), three) << "stored at once";
    EXPECT_EQ(shortcuts()->buttons().size(), 3);
    EXPECT_FALSE(shortcuts()->placeholder()->isVisible());

    EXPECT_TRUE(drop(uriList({ QUrl::fromLocalFile("/home/u/a.pdf") })));
    EXPECT_EQ(prefs->menuShortcutPaths(), three) << "the same file twice";

    // Only the local files of a mixed drop; nothing at all from a drop without any.
    EXPECT_TRUE(drop(uriList({ QUrl("https://example.org/page"), QUrl::fromLocalFile("/home/u/Music") })));
    EXPECT_EQ(prefs->menuShortcutPaths().last(), "/home/u/Music");
    auto* text = new QMimeData;
    text->setText("/home/u/not-a-url");
    EXPECT_FALSE(drop(text));
    EXPECT_FALSE(drop(uriList({ QUrl("https://example.org/other") })));
    EXPECT_EQ(prefs->menuShortcutPaths().size(), 4);
}

// A duplicate stored path still gets its own button, so four paths give four buttons. A file that
// does not exist keeps its button and name. A file the describer gives no icon has none. Remove
// drops every entry of that path, and an empty list brings back the placeholder.
TEST_F(PowerColumnTest, ShortcutsShowTheirLooksOpenAndGoAwayWithRemove)
{
    make();
    // The process id makes a file name expected not to exist.
    const QString gone = "/tmp/pellux-test-deleted-" + QString::number(QCoreApplication::applicationPid()) + ".txt";
    store({ "/home/u/report.pdf", gone, "/home/u/noicon.bin", "/home/u/report.pdf" });
    const QList<ShortcutButton*> buttons = shortcuts()->buttons();
    ASSERT_EQ(buttons.size(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return looksArrived(); }, 5000));
    EXPECT_EQ(buttons[0]->name(), "Look of report.pdf");
    EXPECT_TRUE(buttons[0]->hasIcon());
    EXPECT_EQ(buttons[1]->name(), "Look of " + gone.section('/', -1)) << "a deleted file keeps its button";
    EXPECT_FALSE(buttons[2]->hasIcon());
    for (const ShortcutButton* button : buttons) {
        EXPECT_EQ(button->size(), QSize(36, 36));
        EXPECT_EQ(button->highlight()->cornerRadius(), 8.0);
    }

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(events, QStringList { "open " + gone });

    emit buttons[0]->removeRequested();
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs->menuShortcutPaths(), QStringList({ gone, "/home/u/noicon.bin" })) << "every entry of that path";
    EXPECT_EQ(shortcuts()->buttons().size(), 2);

    store({});
    EXPECT_TRUE(shortcuts()->buttons().isEmpty());
    EXPECT_TRUE(shortcuts()->placeholder()->isVisible());
}

// A file may be named like markup; its tooltip shows the name as it is.
TEST_F(PowerColumnTest, AShortcutsNameIsNeverTakenForMarkup)
{
    // The raw name is kept in the name, while the tooltip carries it escaped, so no tag in it is
    // rendered.
    make();
    store({ "/home/u/<img src=x><b>bold.txt" });
    ShortcutButton* button = shortcuts()->buttons().constFirst();
    ASSERT_TRUE(QTest::qWaitFor([&] { return looksArrived(); }, 5000));
    EXPECT_EQ(button->name(), "Look of <img src=x><b>bold.txt");
    EXPECT_TRUE(button->toolTip().contains("Look of &lt;img src=x&gt;&lt;b&gt;bold.txt"))
        << button->toolTip().toStdString();
}

// Forty shortcuts leave the shortcuts view and the lower cells where they were.
TEST_F(PowerColumnTest, ManyShortcutsScrollInsteadOfCoveringTheCells)
{
    make();
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many.append("/home/u/file" + QString::number(i));
    store(many);
    EXPECT_EQ(shortcuts()->buttons().size(), 40);
    EXPECT_EQ(shortcuts()->geometry(), QRect(0, 106, 52, columnHeight - 344));
    EXPECT_EQ(column->cells()[2]->geometry().top(), columnHeight - 231);
}

} // namespace
