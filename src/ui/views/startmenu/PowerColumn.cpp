/*
 * Builds the side column: seven HoveringIconButton cells wired to the caller's actions, with a
 * MenuShortcutsView between them, all placed by hand in place(). followStyle reads menuWindowStyle
 * at construction and again whenever it is stored, passes the style to the cells and the
 * shortcuts, and re-lays out the column. maker wraps the column as a StartMenuColumnMaker whose
 * power actions go to the power service and then close the menu.
 */
#include "PowerColumn.h"

#include "HoveringIconButton.h"
#include "MenuShortcutsView.h"
#include "ShortcutLooks.h"
#include "core/ports/PowerServiceProtocol.h"
#include "core/services/PreferencesStore.h"
#include "core/services/WorkerPool.h"

namespace {

constexpr int columnPadding = 10;
constexpr int spacing = 4;
constexpr int shortcutsPadding = 8;
// The first two cells in addCell order stack from the top, and every later cell stacks from the
// bottom, so the order of the addCell calls fixes each cell's place.
constexpr int topCells = 2;
// Each cell takes its height less the overlap above and below.
constexpr int cellStep = HoveringIconButton::cellSide - 2 * PowerColumn::cellOverlap;

// Wraps a possibly empty std::function so that clicking a cell without an action does nothing
// instead of throwing std::bad_function_call.
std::function<void()> calling(const std::function<void()>& action)
{
    return [action] {
        if (action)
            action();
    };
}

} // namespace

PowerColumn::PowerColumn(PreferencesStore& preferences, Looks looks, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_looks(new ShortcutLooks(looks.describer, *looks.workers, this))
    , m_shortcuts(new MenuShortcutsView(preferences, *m_looks, actions.openShortcut, this))
{
    // Makes one click handler per power action, each holding the same possibly empty perform
    // function.
    const auto perform = [perform = actions.perform](PowerAction action) {
        return [perform, action] {
            if (perform)
                perform(action);
        };
    };
    addCell(QStringLiteral("gearshape"), tr("Settings"), calling(actions.openSettings));
    addCell(QStringLiteral("rectangle.arrowtriangle.2.inward"), tr("Fit windows"), calling(actions.fitWindows));
    addCell(QStringLiteral("lock.fill"), tr("Lock Screen"), perform(PowerAction::LockScreen));
    addCell(QStringLiteral("moon.fill"), tr("Sleep"), perform(PowerAction::Sleep));
    addCell(QStringLiteral("rectangle.portrait.and.arrow.right"), tr("Log Out"), perform(PowerAction::LogOut));
    addCell(QStringLiteral("arrow.clockwise"), tr("Restart"), perform(PowerAction::Restart));
    addCell(QStringLiteral("power"), tr("Shut Down"), perform(PowerAction::ShutDown));
    // Runs after every cell exists, so all of them receive the style and a place.
    followStyle();
    preferences.afterStored(&PreferencesStore::menuWindowStyleChanged, this, [this] { followStyle(); });
}

StartMenuColumnMaker PowerColumn::maker(PreferencesStore& preferences, std::shared_ptr<PowerServiceProtocol> power,
    std::shared_ptr<const FileDescribing> describer, std::shared_ptr<WorkerPool> workers)
{
    // preferences is captured by reference and must outlive the maker. With a null power service,
    // a power action still closes the menu.
    return [&preferences, power, describer, workers](const StartMenuColumnActions& menu) -> QWidget* {
        Actions actions {
            .openSettings = menu.openSettings,
            .fitWindows = menu.fitWindows,
            .openShortcut = menu.openShortcut,
            .perform =
                [power, close = menu.close](PowerAction action) {
                    if (power)
                        power->perform(action);
                    if (close)
                        close();
                },
        };
        return new PowerColumn(preferences, { describer, workers.get() }, std::move(actions));
    };
}

HoveringIconButton* PowerColumn::addCell(const QString& symbol, const QString& title, std::function<void()> action)
{
    auto* cell = new HoveringIconButton(symbol, title, this);
    connect(cell, &QAbstractButton::clicked, this, std::move(action));
    m_cells.append(cell);
    return cell;
}

void PowerColumn::followStyle()
{
    m_windowsStyle = m_preferences.menuWindowStyle() == HighlightStyle::Windows;
    for (HoveringIconButton* cell : m_cells)
        cell->setWindowsStyle(m_windowsStyle);
    m_shortcuts->setWindowsStyle(m_windowsStyle);
    place();
}

void PowerColumn::resizeEvent(QResizeEvent* event)
{
    place();
    QWidget::resizeEvent(event);
}

// A stack, spacing 4, padded 10 at the top and bottom; the shortcuts take what the cells leave.
void PowerColumn::place()
{
    // In the windows style the cells span the full width at x 0; in the mac style they are 50 wide
    // and centred, so a 70-wide column gives x 10.
    const int cellWidth = m_windowsStyle ? width() : HoveringIconButton::cellSide;
    const int cellX = (width() - cellWidth) / 2;
    const auto put = [&](HoveringIconButton* cell, int slotTop) {
        cell->setGeometry(cellX, slotTop - cellOverlap, cellWidth, HoveringIconButton::cellSide);
    };
    // For a height of 600, the top cells' slots start at 10 and 54, placed at y 5 and 49, which
    // leaves top at 98. From the bottom, the slots start at 550, 506, 462, 418 and 374, which
    // leaves bottom at 370. The shortcuts then get y 106 and a height of 256.
    int top = columnPadding;
    for (int i = 0; i < topCells; ++i) {
        put(m_cells[i], top);
        top += cellStep + spacing;
    }
    int bottom = height() - columnPadding;
    for (qsizetype i = m_cells.size() - 1; i >= topCells; --i) {
        bottom -= cellStep;
        put(m_cells[i], bottom);
        bottom -= spacing;
    }
    const int shortcutsTop = top + shortcutsPadding;
    const int shortcutsBottom = bottom - shortcutsPadding;
    // The height is clamped at zero when the column is too short for its cells.
    m_shortcuts->setGeometry(0, shortcutsTop, width(), qMax(0, shortcutsBottom - shortcutsTop));
    // Later cells are drawn over the overlap of earlier ones; the shortcuts never cover a cell.
    m_shortcuts->lower();
}
