/*
 * Runs one flyout panel at a time. show() builds a panel, places it against the anchor and slides
 * and fades it in; on the next event loop turn it starts watching presses and keys. update() swaps
 * in new content or style. close() stops the watching and fades out, and the panel is deleted when
 * the fade ends. A generation counter ties each deferred callback to the show or close that
 * scheduled it, so a late callback from an earlier cycle does nothing.
 */
#include "FlyoutController.h"

#include "FlyoutPanel.h"
#include "core/models/FlyoutPlacement.h"
#include "core/ports/GlobalClickWatch.h"
#include "core/ports/PanelWindowing.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace {

// Durations in milliseconds for the slide-in, a size change while shown, and the closing fade.
constexpr int entranceMs = 150;
constexpr int refitMs = 100;
constexpr int closeFadeMs = 100;

QPropertyAnimation* startAnimation(
    QObject* target, const QByteArray& property, const QVariant& from, const QVariant& to, int durationMs)
{
    // Parented to the target and deleted when it stops, so the controller holds it only through a
    // QPointer that clears itself.
    auto* animation = new QPropertyAnimation(target, property, target);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

void stopAnimation(QPropertyAnimation* animation)
{
    // Stopping also frees it, since it was started with DeleteWhenStopped.
    if (animation)
        animation->stop();
}

} // namespace

FlyoutController::FlyoutController(QObject* parent)
    : QObject(parent)
{
}

FlyoutController::~FlyoutController()
{
    // Monitors go first, so the application filter and click watch are gone before the panel is.
    removeMonitors();
    discardPanel();
}

bool FlyoutController::show(std::unique_ptr<QWidget> content, QWidget* anchor, const FlyoutEnvironment& environment,
    const FlyoutOptions& options)
{
    // Refused while shown, so a second show needs a close first; a refused content is destroyed
    // with its unique_ptr.
    if (m_shown || !anchor || !anchor->isVisible())
        return false;
    // The new generation voids pending callbacks from any earlier close's fade or show's monitor
    // install.
    ++m_generation;
    m_shown = true;
    m_anchor = anchor;
    m_environment = environment;
    m_options = options;
    makePanel(std::move(content), options.takesKey);
    applyStyle(environment.style);

    // targetFrame() gives the content frame on screen and windowFrame() adds the shadow margins;
    // when no frame can be computed an empty rectangle is used.
    const QRect target = m_panel->windowFrame(targetFrame().value_or(QRect()));
    // With reduced motion the panel starts at its target and only fades; otherwise it starts at
    // the entrance frame for the bar's position and slides in.
    const QRect entrance = environment.reduceMotion
        ? target
        : m_panel->windowFrame(FlyoutPlacement::entranceFrame(targetFrame().value_or(QRect()), environment.position));
    m_panel->setGeometry(entrance);
    // Opacity is set to 0 before show(), so the first mapped frame is not seen at full strength.
    m_panel->setWindowOpacity(0.0);
    m_panel->show();
    m_panel->raise();
    if (options.takesKey)
        m_panel->activateWindow();
    animateGeometry(entrance, target, entranceMs);
    animateOpacity(0.0, 1.0, entranceMs);

    // Not before the next turn, so the press that opened the flyout is never taken for one outside.
    const quint64 showing = m_generation;
    QTimer::singleShot(0, this, [this, showing] {
        // The generation check drops this if the flyout was closed, or closed and reopened, before
        // the timer ran.
        if (m_shown && m_generation == showing)
            installMonitors();
    });
    return true;
}

FlyoutPanel* FlyoutController::panel() const
{
    return m_panel;
}

void FlyoutController::update(const FlyoutStyle& style, std::unique_ptr<QWidget> content)
{
    if (!m_shown || !m_panel)
        return;
    if (content) {
        // Ownership passes to the panel, which deletes the old content later; the panel is
        // refitted only if the content's size changed.
        m_panel->setContent(content.release());
        contentLayoutChanged();
    }
    if (style != m_style)
        applyStyle(style);
}

void FlyoutController::close()
{
    if (!m_shown)
        return;
    m_shown = false;
    removeMonitors();
    // The incremented generation names this close; only its own fade callback may discard the
    // panel.
    const quint64 closing = ++m_generation;
    if (!m_panel)
        return;
    // Fades from the current opacity, so a close during the entrance fade does not jump to full
    // opacity first.
    animateOpacity(m_panel->windowOpacity(), 0.0, closeFadeMs);
    // A closed flyout's content goes with its panel, so nothing it started (timers, captures) runs
    // on unseen. A show during the fade has its own panel and generation: that one stays.
    connect(m_fade, &QAbstractAnimation::finished, this, [this, closing] {
        if (m_generation == closing)
            discardPanel();
    });
}

void FlyoutController::dismiss()
{
    if (!m_shown)
        return;
    close();
    // A copy is called, so the callback can replace or clear m_onDismiss without destroying the
    // function it is running in.
    if (const auto onDismiss = m_onDismiss)
        onDismiss();
}

bool FlyoutController::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, so it sees presses and keys for every object in the process.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // isWidgetType guards the cast; presses delivered to non-widget objects are ignored.
        if (watched->isWidgetType())
            handleLocalPress(static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
        break;
    case QEvent::KeyPress:
        // Escape counts only for a flyout that takes keys and is the active window; returning true
        // keeps it from reaching the content.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_options.takesKey && m_panel
            && m_panel->isActiveWindow()) {
            dismiss();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void FlyoutController::makePanel(std::unique_ptr<QWidget> content, bool takesKey)
{
    // A panel still fading out from an earlier close is thrown away at once.
    discardPanel();
    PanelWindowing* windowing = m_environment.windowing;
    // The panel is translucent, and so can cast its shadow, only when a windowing port exists and
    // reports compositing.
    m_panel = new FlyoutPanel(takesKey, windowing && windowing->isCompositing());
    m_panel->setContent(content.release());
    connect(m_panel, &FlyoutPanel::contentLayoutRequested, this, &FlyoutController::contentLayoutChanged);
    connect(m_panel, &FlyoutPanel::deactivated, this, [this] {
        // Focus loss dismisses only flyouts that take keys; keyless panels are never activated in
        // the first place.
        if (m_shown && m_options.takesKey)
            dismiss();
    });
    // The shadow around the content lets the pointer through to what lies beneath.
    connect(m_panel, &FlyoutPanel::inputRegionChanged, this, [this](const QRect& region) {
        if (m_environment.windowing && m_panel)
            m_environment.windowing->setInputRegion(m_panel->winId(), region);
    });
    // The window type must be on the native window before it is first mapped.
    if (windowing)
        windowing->makePopup(m_panel->winId());
    // The initial size is recorded, so a first layout request that reports the same size does not
    // refit.
    m_contentSize = m_panel->contentSize();
}

void FlyoutController::discardPanel()
{
    if (!m_panel)
        return;
    // Disconnects first, so hiding the panel cannot send deactivated or inputRegionChanged back
    // into this controller.
    m_panel->disconnect(this);
    m_panel->hide();
    // Later: the panel may be delivering the very event that led here.
    m_panel->deleteLater();
    m_panel.clear();
}

void FlyoutController::applyStyle(const FlyoutStyle& style)
{
    m_style = style;
    if (!m_panel)
        return;
    m_panel->applyStyle(style);
    applyBlur();
    // Square flyouts cast no shadow, so the window around the content changes size.
    refit();
}

void FlyoutController::applyBlur()
{
    if (m_environment.windowing && m_panel)
        m_environment.windowing->setBlur(m_panel->winId(), m_style.windowBlurRadius());
}

std::optional<QRect> FlyoutController::targetFrame() const
{
    if (!m_anchor || !m_panel)
        return std::nullopt;
    // The anchor's rectangle in global coordinates and its top-level window's geometry are what
    // FlyoutPlacement places against.
    const QRect anchor(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    const QRect bar = m_anchor->window()->geometry();
    // The cached size is preferred; expandedTo keeps each side at least 1, so (0, 40) becomes (1,
    // 40).
    const QSize size = m_contentSize.isNull() ? m_panel->contentSize() : m_contentSize;
    return FlyoutPlacement::frame(anchor, bar, size.expandedTo(QSize(1, 1)), m_environment.position, screenArea());
}

QRect FlyoutController::screenArea() const
{
    // Falls back from the environment's area to the anchor's screen, then to the anchor's window;
    // targetFrame() has already checked that the anchor exists.
    if (m_environment.screenArea.isValid())
        return m_environment.screenArea;
    if (const QScreen* screen = m_anchor->screen())
        return screen->geometry();
    return m_anchor->window()->geometry();
}

void FlyoutController::contentLayoutChanged()
{
    if (!m_panel)
        return;
    const QSize size = m_panel->contentSize();
    // A null size (0 by 0) is ignored, so content that briefly has no size hint does not shrink
    // the panel to nothing.
    if (size.isNull() || size == m_contentSize)
        return;
    m_contentSize = size;
    // Never from inside the layout pass that reported the change.
    QTimer::singleShot(0, this, [this] { refit(); });
}

void FlyoutController::refit()
{
    if (!m_shown || !m_panel)
        return;
    const auto target = targetFrame();
    // Animates only when the frame really changes, starting from the current geometry, so a refit
    // during the entrance continues from wherever the slide has got to.
    if (target && m_panel->windowFrame(*target) != m_panel->geometry())
        animateGeometry(m_panel->geometry(), m_panel->windowFrame(*target), refitMs);
}

void FlyoutController::installMonitors()
{
    // Clearing first keeps a repeated install from adding the filter or connection twice.
    removeMonitors();
    m_monitoring = true;
    qApp->installEventFilter(this);
    // The click watch is held in a QPointer, so one destroyed elsewhere is skipped on removal.
    m_clickWatch = m_environment.clickWatch;
    if (m_clickWatch) {
        m_clickConnection
            = connect(m_clickWatch, &GlobalClickWatch::pressed, this, &FlyoutController::handleGlobalPress);
        m_clickWatch->start();
    }
}

void FlyoutController::removeMonitors()
{
    if (!m_monitoring)
        return;
    m_monitoring = false;
    qApp->removeEventFilter(this);
    disconnect(m_clickConnection);
    if (m_clickWatch)
        m_clickWatch->stop();
    m_clickWatch.clear();
}

void FlyoutController::handleLocalPress(QWidget* receiver, const QMouseEvent& event)
{
    // Presses inside the panel, or in windows whose parent chain reaches it, never dismiss.
    if (!m_shown || !m_panel || isInsidePanel(receiver))
        return;
    // With dismissOnAnchorClick off, a press on the anchor is left to the anchor.
    if (!m_options.dismissOnAnchorClick && isInsideAnchor(receiver, event))
        return;
    dismiss();
}

void FlyoutController::handleGlobalPress()
{
    // Raw presses include those on Pellux's own windows, which Qt also delivers to the local
    // monitor; the window server says whose window is under the pointer.
    if (QApplication::topLevelAt(QCursor::pos()))
        return;
    dismiss();
}

bool FlyoutController::isInsidePanel(const QWidget* widget) const
{
    // Walks past window boundaries too, so menus opened from the content count as inside.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == m_panel)
            return true;
    return false;
}

bool FlyoutController::isInsideAnchor(const QWidget* receiver, const QMouseEvent& event) const
{
    // The press must land in the anchor's window; its global position is then mapped into anchor
    // coordinates and tested against the anchor's rect.
    return m_anchor && receiver->window() == m_anchor->window()
        && m_anchor->rect().contains(m_anchor->mapFromGlobal(event.globalPosition()).toPoint());
}

void FlyoutController::animateGeometry(const QRect& from, const QRect& to, int durationMs)
{
    // Any running slide stops, freeing itself, before the new one starts from `from`.
    stopAnimation(m_move);
    m_move = startAnimation(m_panel, "geometry", from, to, durationMs);
}

void FlyoutController::animateOpacity(double from, double to, int durationMs)
{
    stopAnimation(m_fade);
    m_fade = startAnimation(m_panel, "windowOpacity", from, to, durationMs);
}
