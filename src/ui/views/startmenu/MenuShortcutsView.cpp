/*
 * Shows the user's shortcut paths as a stack of ShortcutButtons in a scroll area whose scroll bars
 * are hidden, and rebuilds that stack from the preferences each time menuShortcutPaths is stored.
 * Dropped local files are merged in through MenuShortcuts::adding, and a button's remove request
 * goes through MenuShortcuts::removing. In both cases only the stored setting changes, and the
 * queued rebuild then redraws the stack. While an accepted drag is over the view, the whole view
 * is washed with the highlight colour. A DropPlaceholder floats centred above the scroll area and
 * is visible only while the list is empty.
 */
#include "MenuShortcutsView.h"

#include "ShortcutButton.h"
#include "ShortcutLooks.h"
#include "core/features/startmenu/MenuShortcuts.h"
#include "core/services/PreferencesStore.h"
#include "ui/views/common/SeeThroughScrollArea.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/windows/PanelPalette.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int stackSpacing = 4;
constexpr int stackPadding = 4;
constexpr double cornerRadius = 8.0;
// Alpha of the highlight wash painted behind the content while an accepted drag is over the view.
constexpr double targetedOpacity = 0.18;
constexpr int placeholderSide = 36;
constexpr int plusSide = 12;

// Keeps only URLs that name a local file with a non-empty path; for a web link and a file URL
// dragged together, only the file URL survives. Null data or data without URLs gives an empty
// list, which dragEnterEvent and dropEvent treat as a refusal.
QList<QUrl> localFiles(const QMimeData* data)
{
    QList<QUrl> files;
    if (data && data->hasUrls()) {
        for (const QUrl& url : data->urls())
            if (url.isLocalFile() && !url.toLocalFile().isEmpty())
                files.append(url);
    }
    return files;
}

// The dashed cell with a "plus" that invites the first drop.
class DropPlaceholder : public QWidget {
public:
    // Its parent is the view, not the scroll content, so rebuild's deletion of buttons never
    // reaches it.
    explicit DropPlaceholder(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(placeholderSide, placeholderSide);
        setToolTip(MenuShortcutsView::tr("Drop an app or file here to add a shortcut"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn inside the edge: the one-point line is inset by half its width.
        QPen dashes(withAlpha(palette().color(QPalette::WindowText), 0.25), 1.0);
        dashes.setDashPattern({ 3.0, 3.0 });
        painter.setPen(dashes);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
        // Centres the plus icon: in a 36-point cell the 12-point square, whose integer centre is
        // (5, 5), moves by (12, 12) and covers points 12 to 23.
        const QRect plus(QPoint(0, 0), QSize(plusSide, plusSide));
        painter.drawPixmap(plus.translated(rect().center() - plus.center()),
            SymbolIcons::pixmap(QStringLiteral("plus"), plus.size(),
                withAlpha(palette().color(QPalette::WindowText), 0.4), devicePixelRatioF()));
    }
};

} // namespace

MenuShortcutsView::MenuShortcutsView(
    PreferencesStore& preferences, ShortcutLooks& looks, Opener onOpen, QWidget* parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_looks(looks)
    , m_onOpen(std::move(onOpen))
    , m_scroll(new QScrollArea(this))
    , m_content(new QWidget)
    , m_stack(new QVBoxLayout(m_content))
    , m_placeholder(new DropPlaceholder(this))
{
    setAcceptDrops(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the viewport's width, which lets windows-style buttons with no maximum
    // width fill the row.
    m_scroll->setWidgetResizable(true);
    m_stack->setContentsMargins(0, stackPadding, 0, stackPadding);
    m_stack->setSpacing(stackSpacing);
    setSeeThroughContent(*m_scroll, m_content);
    // Built before the connection below, so the stack exists at once rather than after the first
    // store.
    rebuild();
    // Queued: a removal must not delete the button whose menu asked for it under its feet.
    preferences.afterStored(
        &PreferencesStore::menuShortcutPathsChanged, this, [this] { rebuild(); }, Qt::QueuedConnection);
}

// Direct children only: the stretch is a layout item, not a widget, so the list holds exactly the
// shortcut buttons.
QList<ShortcutButton*> MenuShortcutsView::buttons() const
{
    return m_content->findChildren<ShortcutButton*>(Qt::FindDirectChildrenOnly);
}

// The style is kept so that rebuild can give it to freshly made buttons. In the windows style a
// button is unaligned with no width limit and spans the row; in the mac style it is centred and
// fixed at cellSide wide.
void MenuShortcutsView::setWindowsStyle(bool windowsStyle)
{
    m_windowsStyle = windowsStyle;
    for (ShortcutButton* button : buttons()) {
        button->setWindowsStyle(windowsStyle);
        m_stack->setAlignment(button, windowsStyle ? Qt::Alignment() : Qt::AlignHCenter);
        button->setMinimumWidth(windowsStyle ? 0 : ShortcutButton::cellSide);
        button->setMaximumWidth(windowsStyle ? QWIDGETSIZE_MAX : ShortcutButton::cellSide);
    }
}

// Throws away every button and every remaining layout item, the old stretch included, so repeated
// rebuilds never pile up stretches. It then makes one button per stored path in stored order, with
// one trailing stretch that keeps them at the top.
void MenuShortcutsView::rebuild()
{
    for (ShortcutButton* button : buttons())
        delete button;
    while (QLayoutItem* item = m_stack->takeAt(0))
        delete item;
    const QStringList paths = m_preferences.menuShortcutPaths();
    for (const QString& path : paths) {
        auto* button = new ShortcutButton(MenuShortcut { QUrl::fromLocalFile(path) }, m_looks, m_content);
        button->setFixedHeight(ShortcutButton::cellSide);
        // The URL is captured when the button is made; an empty opener turns the click into
        // nothing.
        connect(button, &QAbstractButton::clicked, this, [this, url = button->shortcut().url] {
            if (m_onOpen)
                m_onOpen(url);
        });
        // Removal is keyed by the stored path string, the same string the setting holds.
        connect(button, &ShortcutButton::removeRequested, this, [this, path] { remove(path); });
        m_stack->addWidget(button);
    }
    m_stack->addStretch(1);
    setWindowsStyle(m_windowsStyle);
    m_placeholder->setVisible(paths.isEmpty());
}

// Only writes the setting; the buttons change when the queued rebuild runs.
void MenuShortcutsView::remove(const QString& path)
{
    m_preferences.setMenuShortcutPaths(MenuShortcuts::removing(m_preferences.menuShortcutPaths(), path));
}

void MenuShortcutsView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag carrying no local file is refused, so no wash appears and no drop follows.
    if (localFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void MenuShortcutsView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void MenuShortcutsView::dropEvent(QDropEvent* event)
{
    // The wash is cleared here as well, because a drop is not followed by a leave event.
    setTargeted(false);
    const QList<QUrl> files = localFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The new list is stored; the button for each added file appears through the rebuild that
    // follows.
    m_preferences.setMenuShortcutPaths(MenuShortcuts::adding(m_preferences.menuShortcutPaths(), files));
}

void MenuShortcutsView::setTargeted(bool targeted)
{
    // Skips the repaint when the state does not change.
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    update();
}

void MenuShortcutsView::paintEvent(QPaintEvent*)
{
    // Untargeted, the view paints nothing and stays see-through; the scroll area and placeholder,
    // being children, paint over the wash.
    if (!m_targeted)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, withAlpha(palette().color(QPalette::Highlight), targetedOpacity));
}

void MenuShortcutsView::resizeEvent(QResizeEvent* event)
{
    // The scroll area is placed by hand rather than by a layout, so it always covers the whole
    // view.
    m_scroll->setGeometry(rect());
    placePlaceholder();
    QWidget::resizeEvent(event);
}

void MenuShortcutsView::placePlaceholder()
{
    const QRect cell(QPoint(0, 0), m_placeholder->size());
    m_placeholder->move(rect().center() - cell.center());
    // Keeps the placeholder above the scroll area, which shares its parent.
    m_placeholder->raise();
}

// Files change while the menu is closed: their names and icons are asked for again.
void MenuShortcutsView::showEvent(QShowEvent* event)
{
    m_looks.refresh(m_preferences.menuShortcutPaths());
    QWidget::showEvent(event);
}
