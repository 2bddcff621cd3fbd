#include "TaskbarView.h"

#include "ShowDesktopStrip.h"
#include "StartButton.h"
#include "core/features/taskbar/TaskbarViewModel.h"
#include "core/services/PreferencesStore.h"
#include "ui/views/tray/TrayView.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QMimeData>

#include <algorithm>

namespace {

// The gap between neighbouring controls along the bar.
constexpr int rowSpacing = 4;
// Keeps the Start button off the tray when it sits just before it.
constexpr int beforeTrayGap = 6;
// On a side bar without the Start button at the top, the first button would touch the screen's
// corner; at the bottom the tray would.
constexpr int verticalRowLead = 15;
constexpr int verticalTrayTail = 18;
// Until the Start button and the tray are measured: their usual lengths without and with a label.
constexpr double guessedReserved = 52;
constexpr double guessedReservedWithLabel = 120;
// A show-desktop strip and the gap before it.
constexpr double showDesktopLength = 14;
// Slack, so that the last button never touches the flexible gap.
constexpr double lengthSlack = 12;

QBoxLayout::Direction axis(bool vertical)
{
    return vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
}

int lengthOf(const QSize& size, bool vertical)
{
    return vertical ? size.height() : size.width();
}

// Room around the Start button's symbol along the bar: more at the far end, where it stands alone.
QMargins startButtonInsets(MenuButtonPlacement placement, bool vertical)
{
    switch (placement) {
    case MenuButtonPlacement::Start:
        return vertical ? QMargins(0, 18, 0, 18) : QMargins(12, 0, 12, 0);
    case MenuButtonPlacement::BeforeTray:
        return vertical ? QMargins(0, 16, 0, 16) : QMargins(12, 0, 12, 0);
    case MenuButtonPlacement::AfterTray:
        break;
    }
    return vertical ? QMargins(0, 18, 0, 18) : QMargins(16, 0, 16, 0);
}

} // namespace

TaskbarView::TaskbarView(
    TaskbarViewModel& model, AppActionsService& apps, PreferencesStore& preferences, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_preferences(preferences)
    , m_actions(std::move(actions))
    , m_outer(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_apps(new AppStripView(model, apps, preferences, m_actions.apps))
    , m_tray(new TrayView(false))
{
    setAcceptDrops(true);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    // The bar's size is the window's; what the buttons would like must never push it wider.
    m_outer->setSizeConstraint(QLayout::SetNoConstraint);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    arrange();
    // The tray's new length is known once its layout has placed the items.
    connect(m_tray, &TrayView::itemsChanged, this,
        [this] { QMetaObject::invokeMethod(this, &TaskbarView::updateLength, Qt::QueuedConnection); });

    const auto rearrange = [this] {
        arrange();
        m_apps->applyEnvironment();
    };
    const auto previews = [this] { m_apps->updatePreviewConfigs(); };
    // Queued: a rearrangement must not delete the widget whose action made the change under its feet.
    const auto onChange = [this](auto changed, auto reaction) {
        m_preferences.afterStored(changed, this, reaction, Qt::QueuedConnection);
    };
    onChange(&PreferencesStore::positionChanged, rearrange);
    onChange(&PreferencesStore::activeIndicatorChanged, rearrange);
    onChange(&PreferencesStore::highlightStyleChanged, rearrange);
    onChange(&PreferencesStore::iconPaddingChanged, rearrange);
    onChange(&PreferencesStore::showRunningIndicatorsChanged, rearrange);
    onChange(&PreferencesStore::showAppLabelsChanged, rearrange);
    onChange(&PreferencesStore::menuButtonPlacementChanged, [this] { arrange(); });
    onChange(&PreferencesStore::startButtonLabelChanged, [this] { arrange(); });
    onChange(&PreferencesStore::showDesktopEnabledChanged, [this] { arrange(); });
    // Open flyouts take a new look at once.
    const auto restyle = [this] { m_apps->applyEnvironment(); };
    onChange(&PreferencesStore::panelTintHexChanged, restyle);
    onChange(&PreferencesStore::themeChanged, restyle);
    onChange(&PreferencesStore::transparencyEnabledChanged, restyle);
    onChange(&PreferencesStore::panelOpacityChanged, restyle);
    onChange(&PreferencesStore::panelBlurRadiusChanged, restyle);
    onChange(&PreferencesStore::menuWindowStyleChanged, restyle);
    onChange(&PreferencesStore::windowPreviewsEnabledChanged, previews);
    onChange(&PreferencesStore::windowPreviewsMultipleOnlyChanged, previews);
}

StartButton* TaskbarView::startButton() const
{
    return m_startButton;
}

ShowDesktopStrip* TaskbarView::showDesktopStrip() const
{
    return m_showDesktop;
}

StartButton* TaskbarView::makeStartButton(MenuButtonPlacement placement, bool vertical)
{
    auto* button = new StartButton(
        m_preferences.startButtonLabel(), startButtonInsets(placement, vertical), BarEnvironment::of(m_preferences));
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (m_actions.startButtonTapped)
            m_actions.startButtonTapped();
    });
    return button;
}

// Takes everything off the bar but keeps the strip and the tray, whose widgets outlive a new
// arrangement.
void TaskbarView::clearRow()
{
    m_apps->setParent(nullptr);
    m_tray->setParent(nullptr);
    delete m_startButton;
    delete m_showDesktop;
    while (QLayoutItem* child = m_outer->takeAt(0)) {
        delete child->widget();
        delete child;
    }
}

void TaskbarView::arrange()
{
    const bool vertical = BarEnvironment::of(m_preferences).isVertical();
    const MenuButtonPlacement placement = m_preferences.menuButtonPlacement();
    clearRow();
    m_outer->setDirection(axis(vertical));

    auto* row = new QWidget;
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_row = new QBoxLayout(axis(vertical), row);
    m_row->setSpacing(rowSpacing);
    const int lead = vertical && placement != MenuButtonPlacement::Start ? verticalRowLead : 0;
    m_row->setContentsMargins(0, lead, 0, 0);
    m_outer->addWidget(row, 1);

    if (placement == MenuButtonPlacement::Start) {
        m_startButton = makeStartButton(placement, vertical);
        m_row->addWidget(m_startButton);
    }
    m_row->addWidget(m_apps, 1);
    m_apps->show();
    if (placement == MenuButtonPlacement::BeforeTray) {
        m_startButton = makeStartButton(placement, vertical);
        m_row->addWidget(m_startButton);
        m_row->addSpacing(beforeTrayGap);
    }
    m_tray->setVertical(vertical);
    m_tray->setContentsMargins(0, 0, 0, vertical ? verticalTrayTail : 0);
    m_row->addWidget(m_tray);
    m_tray->show();
    if (placement == MenuButtonPlacement::AfterTray) {
        m_startButton = makeStartButton(placement, vertical);
        m_row->addWidget(m_startButton);
    }
    if (m_preferences.showDesktopEnabled()) {
        m_showDesktop = new ShowDesktopStrip(vertical);
        connect(m_showDesktop, &QAbstractButton::clicked, this, [this] {
            if (m_actions.showDesktop)
                m_actions.showDesktop();
        });
        m_outer->addWidget(m_showDesktop);
    }
    updateLength();
}

int TaskbarView::reservedLength() const
{
    const bool vertical = BarEnvironment::of(m_preferences).isVertical();
    int reserved = lengthOf(m_tray->sizeHint(), vertical);
    if (m_startButton)
        reserved += lengthOf(m_startButton->sizeHint(), vertical);
    return reserved;
}

double TaskbarView::availableLength(double barLength, int reserved, bool hasLabel, bool showDesktopStrip)
{
    const double taken = reserved > 0 ? reserved : (hasLabel ? guessedReservedWithLabel : guessedReserved);
    const double strip = showDesktopStrip ? showDesktopLength : 0;
    return std::max(0.0, barLength - taken - strip - lengthSlack);
}

void TaskbarView::updateLength()
{
    const bool vertical = BarEnvironment::of(m_preferences).isVertical();
    m_model.setAvailableWidth(availableLength(lengthOf(size(), vertical), reservedLength(),
        !m_preferences.startButtonLabel().isEmpty(), m_preferences.showDesktopEnabled()));
}

void TaskbarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateLength();
}

void TaskbarView::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_apps->acceptsDrop(*event->mimeData()))
        event->acceptProposedAction();
}

// A desktop entry dropped anywhere on the bar pins its application.
void TaskbarView::dropEvent(QDropEvent* event)
{
    if (m_apps->pinDropped(*event->mimeData()))
        event->acceptProposedAction();
}
