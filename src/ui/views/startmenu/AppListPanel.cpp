/*
 * Builds the menu's search panel as a column of three widgets: the search field block, a divider
 * and a stacked area holding the grouped list and the results list, ordered by the stored
 * search-field position. Field edits and keys go to StartMenuViewModel as query changes, selection
 * moves and opens. The model's query, results, selection and app signals come back into refresh,
 * which picks the list to show and feeds the results list. Every open, by Return or by a click, is
 * followed by closeRequested. paintEvent only draws a faint rounded wash behind the field.
 */
#include "AppListPanel.h"

#include "AppIcons.h"
#include "AppListView.h"
#include "AppRowDelegate.h"
#include "GroupedAppListView.h"
#include "SearchField.h"
#include "core/features/startmenu/StartMenuViewModel.h"
#include "core/services/PreferencesStore.h"
#include "ui/views/common/Divider.h"
#include "ui/windows/PanelPalette.h"

#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The field sits 8 + 8 points from the sides and 8 + 6 from top and bottom; the wash behind it
// leaves out the outer 8.
constexpr QMargins fieldInset(8, 6, 8, 6);
// Added to fieldInset for the field's layout margins but not to the wash in paintEvent, so the
// wash stops 8 points inside the block's edges.
constexpr int blockMargin = 8;
constexpr double fieldWashOpacity = 0.08;

} // namespace

AppListPanel::AppListPanel(StartMenuViewModel& model, PreferencesStore& preferences, AppIcons& icons, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_field(new SearchField)
    , m_fieldBlock(new QWidget)
    , m_divider(new Divider(Qt::Horizontal))
    , m_lists(new QWidget)
    , m_stack(new QStackedLayout(m_lists))
    , m_column(new QVBoxLayout(this))
    , m_results(new AppListView(icons))
    , m_grouped(new GroupedAppListView(icons, preferences))
{
    auto* fieldLayout = new QVBoxLayout(m_fieldBlock);
    // With fieldInset (8, 6, 8, 6) plus 8 on every side, the margins come to 16, 14, 16, 14.
    fieldLayout->setContentsMargins(fieldInset + QMargins(blockMargin, blockMargin, blockMargin, blockMargin));
    fieldLayout->addWidget(m_field);
    // The grouped list goes in first, so it is the stack's current page until refresh switches to
    // the results.
    m_stack->addWidget(m_grouped);
    m_stack->addWidget(m_results);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Applied now and again each time the stored position changes; arrange only reorders the same
    // three widgets.
    arrange(preferences.searchFieldPosition());
    preferences.afterStored(&PreferencesStore::searchFieldPositionChanged, this,
        [this, &preferences] { arrange(preferences.searchFieldPosition()); });

    connect(m_field, &QLineEdit::textEdited, &m_model, &StartMenuViewModel::setQuery);
    // The model moves the highlight; the new index comes back through selectionIndexChanged to the
    // results list.
    connect(m_field, &SearchField::moveUp, this, [this] { m_model.moveSelection(-1); });
    connect(m_field, &SearchField::moveDown, this, [this] { m_model.moveSelection(1); });
    connect(m_field, &SearchField::submitted, this, [this] {
        m_model.openSelected();
        emit closeRequested();
    });
    // Escape only asks to close; the query is left as it is.
    connect(m_field, &SearchField::cancelled, this, &AppListPanel::closeRequested);
    connect(m_results, &AppRowsView::appClicked, this, &AppListPanel::openAndClose);
    connect(m_grouped, &AppRowsView::appClicked, this, &AppListPanel::openAndClose);
    // Editing a folder name takes the focus from the field, so it is handed back here once the
    // rename ends.
    connect(m_grouped, &GroupedAppListView::folderEditingEnded, m_field, [this] { m_field->setFocus(); });

    connect(&m_model, &StartMenuViewModel::queryChanged, this, [this](const QString& query) {
        // Setting the text only when it differs keeps a query the user just typed from being
        // written back into the field under the cursor.
        if (m_field->text() != query)
            m_field->setText(query);
        refresh();
    });
    connect(&m_model, &StartMenuViewModel::resultsChanged, this, &AppListPanel::refresh);
    connect(&m_model, &StartMenuViewModel::selectionIndexChanged, m_results, &AppListView::setSelectionIndex);
    // A changed application list is also a chance to load icons that failed before, and the
    // grouped list is rebuilt from it.
    connect(&m_model, &StartMenuViewModel::appsChanged, this, [this, &icons] {
        icons.retryMissing();
        m_grouped->setApps(m_model.apps());
    });
    // No model signal has fired yet, so the lists, the field and the shown page are synced once by
    // hand.
    m_grouped->setApps(m_model.apps());
    m_field->setText(m_model.query());
    refresh();
}

bool AppListPanel::showsResults() const
{
    return m_stack->currentWidget() == m_results;
}

void AppListPanel::arrange(SearchFieldPosition position)
{
    // takeAt only detaches the layout items; the three widgets stay children of the panel and are
    // added back in the new order.
    while (m_column->count() > 0)
        m_column->takeAt(0);
    const QList<QWidget*> order = position == SearchFieldPosition::Top
        ? QList<QWidget*> { m_fieldBlock, m_divider, m_lists }
        : QList<QWidget*> { m_lists, m_divider, m_fieldBlock };
    for (QWidget* widget : order)
        m_column->addWidget(widget, widget == m_lists ? 1 : 0);
}

// A query typed, even of spaces, shows the results; the flat list is given new rows only when they
// differ from those it shows.
void AppListPanel::refresh()
{
    const bool searching = !m_model.query().isEmpty();
    m_stack->setCurrentWidget(searching ? static_cast<QWidget*>(m_results) : m_grouped);
    if (searching && m_shownResults != m_model.results()) {
        m_shownResults = m_model.results();
        // The index is set before the rows so the centring in setApps scrolls to the new highlight
        // rather than the old one.
        m_results->setSelectionIndex(m_model.selectionIndex());
        m_results->setApps(m_shownResults);
    }
    // Applied on every refresh, so the highlight follows the model even when the rows did not
    // change.
    m_results->setSelectionIndex(m_model.selectionIndex());
}

void AppListPanel::openAndClose(const InstalledApp& app)
{
    m_model.open(app);
    emit closeRequested();
}

void AppListPanel::paintEvent(QPaintEvent*)
{
    // The field's geometry is in block coordinates, so it is moved by the block's position and
    // grown by fieldInset. Example: a block at (0, 0) puts the field at (16, 14), and the wash
    // starts at (8, 8).
    const QRect wash = m_field->geometry().translated(m_fieldBlock->pos()).marginsAdded(fieldInset);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(wash), AppRowDelegate::cornerRadius, AppRowDelegate::cornerRadius);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wash is the text colour at 8% opacity, so it follows light and dark palettes.
    painter.fillPath(shape, withAlpha(palette().color(QPalette::WindowText), fieldWashOpacity));
}
