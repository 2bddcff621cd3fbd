/*
 * Builds the Start menu's content as one horizontal row: the column, a divider, and a stacked main
 * panel holding the application list and the settings. A one-point line is laid by hand over the
 * row's edge. After each stored change, the preferences store reorders the row to follow the
 * actions side and moves the edge line to follow the bar position. The column gets the view's own
 * openSettings and close actions, and switching panels hands the keyboard to whichever one now
 * shows.
 */
#include "StartMenuView.h"

#include "AppListPanel.h"
#include "SearchField.h"
#include "core/features/startmenu/MenuFrame.h"
#include "core/services/PreferencesStore.h"
#include "ui/views/common/Divider.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStackedLayout>

namespace {

QWidget* makeColumn(StartMenuView::Parts& parts, StartMenuView* view)
{
    QWidget* column = nullptr;
    if (parts.makeColumn) {
        // The caller's actions are copied and only openSettings and close are overwritten, so
        // fitWindows and openShortcut pass through as given.
        StartMenuColumnActions actions = parts.columnActions;
        actions.openSettings = [view] { view->setShowingSettings(true); };
        actions.close = [view] { emit view->closeRequested(); };
        column = parts.makeColumn(actions);
    }
    // A maker that is absent or returns null still leaves an empty widget of the fixed width, so
    // the row keeps its shape.
    if (!column)
        column = new QWidget;
    column->setFixedWidth(StartMenuView::columnWidth);
    return column;
}

} // namespace

StartMenuView::StartMenuView(
    StartMenuViewModel& model, PreferencesStore& preferences, AppIcons& icons, Parts parts, QWidget* parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_column(makeColumn(parts, this))
    , m_divider(new Divider(Qt::Vertical))
    , m_main(new QWidget)
    , m_mainStack(new QStackedLayout(m_main))
    , m_list(new AppListPanel(model, preferences, icons))
    , m_settings(new SettingsPanel(std::move(parts.makeSettingsView)))
    , m_row(new QHBoxLayout(this))
    , m_barEdge(new Divider(Qt::Vertical, this))
{
    setFixedWidth(menuWidth);
    m_mainStack->addWidget(m_list);
    m_mainStack->addWidget(m_settings);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    arrange(preferences.menuActionsSide());
    placeBarEdgeLine();

    connect(m_list, &AppListPanel::closeRequested, this, &StartMenuView::closeRequested);
    connect(m_settings, &SettingsPanel::backRequested, this, [this] { setShowingSettings(false); });
    preferences.afterStored(
        &PreferencesStore::menuActionsSideChanged, this, [this] { arrange(m_preferences.menuActionsSide()); });
    preferences.afterStored(&PreferencesStore::positionChanged, this, [this] { placeBarEdgeLine(); });
}

void StartMenuView::setShowingSettings(bool showing)
{
    m_mainStack->setCurrentWidget(showing ? static_cast<QWidget*>(m_settings) : m_list);
    takeKeys();
}

// The search field, or, while the settings show, the view itself, so Escape still closes the menu.
void StartMenuView::takeKeys()
{
    if (isShowingSettings())
        setFocus(Qt::OtherFocusReason);
    else
        m_list->searchField()->setFocus(Qt::OtherFocusReason);
}

bool StartMenuView::isShowingSettings() const
{
    return m_mainStack->currentWidget() == m_settings;
}

QWidget* StartMenuView::barEdgeLine() const
{
    return m_barEdge;
}

void StartMenuView::arrange(MenuActionsSide side)
{
    // takeAt only detaches the layout items; the widgets stay children of the view and are added
    // again in the new order.
    while (m_row->count() > 0)
        m_row->takeAt(0);
    const QList<QWidget*> order = side == MenuActionsSide::Left ? QList<QWidget*> { m_column, m_divider, m_main }
                                                                : QList<QWidget*> { m_main, m_divider, m_column };
    for (QWidget* widget : order)
        m_row->addWidget(widget, widget == m_main ? 1 : 0);
}

void StartMenuView::placeBarEdgeLine()
{
    const BarPosition position = m_preferences.position();
    m_barEdge->setVisible(isVertical(position));
    // For a Left bar the line sits at x 0, otherwise at width minus 1; for example, a 400-wide
    // view puts it at x 399. It lies outside the row layout and is raised, so the row's widgets
    // never cover it.
    m_barEdge->setGeometry(position == BarPosition::Left ? 0 : width() - 1, 0, 1, height());
    m_barEdge->raise();
}

void StartMenuView::resizeEvent(QResizeEvent* event)
{
    // The line is not managed by a layout, so each resize must move it to the new right edge and
    // height.
    placeBarEdgeLine();
    QWidget::resizeEvent(event);
}

// Escape from wherever the keys are (a folder's name field, the settings) closes the menu too.
void StartMenuView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
