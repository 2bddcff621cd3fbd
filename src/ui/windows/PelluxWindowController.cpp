/*
 * Builds and places one bar window on one screen. It creates the taskbar view model when app
 * discovery is present, sizes the window from preferences and the screen's free area, marks it as
 * a dock and reserves its edge with a strut. It then fills the window with a backdrop and the
 * taskbar view in one grid cell. Preference observers re-place the bar when its height or position
 * changes and restyle tint, palette, opacity and blur. Tray items come from a list of kinds, each
 * with a visibility test and a factory, refreshed when its service or preference changes.
 */
#include "PelluxWindowController.h"

#include "BarBackdrop.h"
#include "PanelPalette.h"
#include "PelluxWindow.h"
#include "ScreenPixels.h"
#include "StartMenuController.h"
#include "VisibleFrame.h"
#include "core/features/recent/RecentDocumentsService.h"
#include "core/features/showdesktop/ShowDesktopService.h"
#include "core/features/taskbar/LayoutCalculator.h"
#include "core/features/taskbar/TaskbarIcons.h"
#include "core/features/taskbar/TaskbarViewModel.h"
#include "core/features/tray/battery/BatteryService.h"
#include "core/features/tray/inputsource/InputSourceService.h"
#include "core/features/tray/statusitems/StatusItemsService.h"
#include "core/features/tray/volume/VolumeService.h"
#include "core/features/tray/wifi/WiFiService.h"
#include "core/features/updates/UpdaterService.h"
#include "core/features/windows/WindowsService.h"
#include "core/models/BarFrame.h"
#include "core/models/BlurRadius.h"
#include "core/models/PanelAppearance.h"
#include "core/ports/PanelWindowing.h"
#include "core/services/Observe.h"
#include "core/services/PreferencesStore.h"
#include "core/services/WindowActivationService.h"
#include "ui/views/flyout/FlyoutEnvironment.h"
#include "ui/views/taskbar/TaskbarView.h"
#include "ui/views/tray/BatteryView.h"
#include "ui/views/tray/ClockView.h"
#include "ui/views/tray/InputSourceView.h"
#include "ui/views/tray/StatusItemsView.h"
#include "ui/views/tray/TrayItems.h"
#include "ui/views/tray/UpdateIndicatorView.h"
#include "ui/views/tray/VolumeView.h"
#include "ui/views/tray/WiFiView.h"

#include <QGridLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

AppStripView::Previews previewActions(const BarServices::Windows& services)
{
    // Previews need both services; with either missing, the empty struct leaves the bar without
    // previews.
    WindowsService* windows = services.windows;
    WindowActivationService* activation = services.activation;
    if (!windows || !activation)
        return {};
    return {
        .windowsOf = [windows](const QString& bundleID) { return windows->windowsOf(bundleID); },
        .thumbnail = [windows](WindowId id, QObject* context,
                         std::function<void(const QImage&)> done) { windows->thumbnail(id, context, std::move(done)); },
        .selectWindow = [activation](const WindowInfo& window) { activation->select(window); },
        .windowCommand
        = [activation](WindowCommand command, const WindowInfo& window) { activation->perform(command, window); },
        .thumbnailsShown = [windows](bool shown) { windows->setThumbnailsShown(shown); },
    };
}

AppIconView::IconRequest iconRequest(const TaskbarIcons* icons)
{
    // An empty function means no icon requests.
    if (!icons)
        return {};
    return [icons](const TaskbarItem& item, int pixels, QObject* context, std::function<void(const QImage&)> done) {
        icons->requestIcon(item, pixels, context, std::move(done));
    };
}

// The menu lists eight folders at most.
std::function<QList<RecentDocument>(const QString&)> recentDocumentsOf(const RecentDocumentsService* recent)
{
    if (!recent)
        return {};
    return [recent](const QString& bundleID) { return recent->recentDocuments(bundleID, 8); };
}

} // namespace

PelluxWindowController::PelluxWindowController(QScreen* screen, const BarServices& services, QObject* parent)
    : QObject(parent)
    , m_screen(screen)
    , m_services(services)
{
    PreferencesStore* prefs = m_services.preferences;
    const BarServices::Apps& apps = m_services.apps;
    m_layoutCalculator = std::make_unique<LayoutCalculator>();
    // Running, badges and preferences are dereferenced along with discovery, so they must be set
    // whenever discovery is.
    if (apps.discovery) {
        m_viewModel = std::make_unique<TaskbarViewModel>(
            TaskbarViewModel::Services { *apps.discovery, *apps.running, *apps.badges, *prefs, *m_layoutCalculator },
            apps.fileManagerID);
    }
    // Also stores the screen's free area in m_visibleFrame, which flyouts and screenBox() read
    // later.
    const QRect frame = computeFrame(prefs->barHeight(), prefs->position());
    // A translucent window only when a compositing manager can show through it.
    m_window = std::make_unique<PelluxWindow>(windowing()->isCompositing());
    m_window->setScreen(screen);
    m_window->setGeometry(frame);
    // The fixed size is applied after the geometry, so the window stays exactly the computed
    // frame.
    m_window->lockSize(frame.size());
    // The dock properties must be on the native window before it is first mapped.
    windowing()->makeDock(m_window->winId());
    // The strut is set right after makeDock; content and observers follow once the window exists.
    applyStrut(frame, prefs->position());
    configureContent();
    observePreferences();
}

// The window and its view go before the model they show.
PelluxWindowController::~PelluxWindowController()
{
    m_window.reset();
}

TaskbarView* PelluxWindowController::view() const
{
    return m_view;
}

// Hiding withdraws the window, and the window manager forgets its desktop and states then: a bar
// shown again without them would live on one desktop only.
void PelluxWindowController::showWindow()
{
    if (!m_window || m_window->isVisible())
        return;
    windowing()->makeDock(m_window->winId());
    applyStrut(frame(), m_services.preferences->position());
    m_window->show();
}

void PelluxWindowController::orderOut()
{
    if (m_window)
        m_window->hide();
}

void PelluxWindowController::close()
{
    if (m_window)
        m_window->close();
}

QRect PelluxWindowController::frame() const
{
    // An empty rect before the window exists.
    return m_window ? m_window->geometry() : QRect();
}

ScreenBox PelluxWindowController::screenBox() const
{
    if (!m_screen)
        return {};
    // Every rectangle is converted to native pixels for the screen, along with the screen's device
    // pixel ratio.
    return { ScreenPixels::toNative(m_screen->geometry(), m_screen), ScreenPixels::toNative(m_visibleFrame, m_screen),
        ScreenPixels::toNative(frame(), m_screen), m_services.preferences->position(), m_screen->devicePixelRatio() };
}

bool PelluxWindowController::isShown() const
{
    return m_window && m_window->isVisible();
}

void PelluxWindowController::reposition()
{
    if (!m_window || !m_screen)
        return;
    const double height = m_services.preferences->barHeight();
    const BarPosition position = m_services.preferences->position();
    const QRect frame = computeFrame(height, position);
    // The fixed size set earlier is cleared first; otherwise it would clamp the new geometry to
    // the old size.
    m_window->setMinimumSize(0, 0);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_window->setGeometry(frame);
    m_window->lockSize(frame.size());
    applyStrut(frame, position);
    applyBlur();
}

void PelluxWindowController::refreshFrame()
{
    const PreferencesStore* prefs = m_services.preferences;
    // computeFrame runs even when nothing changed, so m_visibleFrame is refreshed either way.
    if (m_screen && computeFrame(prefs->barHeight(), prefs->position()) != frame())
        reposition();
}

void PelluxWindowController::applyBlur(std::optional<double> radius)
{
    if (!m_window)
        return;
    const PreferencesStore* prefs = m_services.preferences;
    // An explicit radius wins; otherwise it is the preference radius, or 0 when transparency is
    // off.
    const double value = radius.value_or(prefs->transparencyEnabled() ? prefs->panelBlurRadius() : 0.0);
    windowing()->setBlur(m_window->winId(), blurRadiusForWindow(value));
}

void PelluxWindowController::updateTint(const QString& hex, std::optional<bool> transparent)
{
    // Without an explicit flag, the stored transparency preference is used.
    if (m_backdrop)
        m_backdrop->setTint(hex, transparent.value_or(m_services.preferences->transparencyEnabled()));
}

// Reading other panels' struts asks the window system about every window, so the result is kept
// for everything else that needs the free area until the next placement.
QRect PelluxWindowController::computeFrame(double height, BarPosition position)
{
    m_visibleFrame = visibleFrameOfScreen();
    // Dereferences m_screen; the constructor calls this unconditionally, so a bar needs a screen.
    return ::frameForBar(m_screen->geometry(), m_visibleFrame, position, height);
}

QRect PelluxWindowController::visibleFrameOfScreen() const
{
    return visibleFrameOf(*m_screen, *windowing());
}

void PelluxWindowController::applyStrut(const QRect& frame, BarPosition position)
{
    const QSize root = windowing()->screenSize();
    // With no known root size, no strut is set.
    if (root.isEmpty())
        return;
    // The strut is worked out in native pixels against every screen's geometry.
    const auto strut = strutForBar(ScreenPixels::toNative(frame, m_screen), position,
        ScreenPixels::toNative(m_screen->geometry(), m_screen), root, ScreenPixels::nativeScreenGeometries());
    windowing()->setStrut(m_window->winId(), strut);
}

void PelluxWindowController::configureContent()
{
    const PreferencesStore* prefs = m_services.preferences;
    auto* layout = new QGridLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The backdrop goes into cell 0,0 before the view, so the view is laid over it; the backdrop
    // passes clicks through.
    m_backdrop = new BarBackdrop(windowing()->isCompositing());
    m_backdrop->setOpacity(prefs->effectivePanelOpacity());
    layout->addWidget(m_backdrop, 0, 0);
    // Without a model or app actions there is no view and no tray; the bar shows only its
    // backdrop, and view() returns null.
    if (m_viewModel && m_services.apps.actions) {
        TaskbarView::Actions actions {
            .startButtonTapped = [this] { startButtonTapped(); },
            .showDesktop = {},
            .apps = {
                .requestIcon = iconRequest(m_services.apps.icons),
                .recentDocuments = recentDocumentsOf(m_services.apps.recentDocuments),
                .flyoutEnvironment = [this] { return flyoutEnvironment(); },
                .previews = previewActions(m_services.windows),
            },
        };
        // Set only when the service exists; otherwise showDesktop stays empty.
        if (ShowDesktopService* showDesktop = m_services.windows.showDesktop)
            actions.showDesktop = [showDesktop] { showDesktop->toggle(); };
        m_view = new TaskbarView(*m_viewModel, *m_services.apps.actions, *m_services.preferences, std::move(actions));
        layout->addWidget(m_view, 0, 0);
        // Built only here, so tray refreshes do nothing on a bar without a view.
        m_trayItems = new TrayItems(*m_view->tray(), trayKinds(), this);
    }
    updateTint(prefs->panelTintHex());
    applyContentAppearance(prefs->panelTintHex(), prefs->theme());
    // Blur is first applied from the event loop, after construction has returned.
    QTimer::singleShot(0, this, [this] { applyBlur(); });
}

void PelluxWindowController::startButtonTapped()
{
    // The menu is toggled for this bar's screen; with no controller, the Start button does
    // nothing.
    if (StartMenuController* menu = m_services.startMenu.controller)
        menu->toggle(m_screen);
}

void PelluxWindowController::observePreferences()
{
    PreferencesStore* prefs = m_services.preferences;
    prefs->afterStored(&PreferencesStore::barHeightChanged, this, [this] { reposition(); });
    prefs->afterStored(&PreferencesStore::positionChanged, this, [this] { reposition(); });
    observe(prefs, &PreferencesStore::panelTintHex, &PreferencesStore::panelTintHexChanged, this,
        [this, prefs](const QString& hex) {
            updateTint(hex);
            applyContentAppearance(hex, prefs->theme());
        });
    observe(prefs, &PreferencesStore::theme, &PreferencesStore::themeChanged, this,
        [this, prefs](AppTheme theme) { applyContentAppearance(prefs->panelTintHex(), theme); });
    observe(prefs, &PreferencesStore::panelOpacity, &PreferencesStore::panelOpacityChanged, this,
        [this, prefs](double opacity) { setBackdropOpacity(prefs->transparencyEnabled() ? opacity : 1.0); });
    observe(prefs, &PreferencesStore::panelBlurRadius, &PreferencesStore::panelBlurRadiusChanged, this,
        [this, prefs](double radius) { applyBlur(prefs->transparencyEnabled() ? radius : 0.0); });
    observe(prefs, &PreferencesStore::transparencyEnabled, &PreferencesStore::transparencyEnabledChanged, this,
        [this, prefs](bool transparent) {
            // Toggling transparency reapplies opacity, blur and tint together, each from the
            // stored preferences.
            setBackdropOpacity(transparent ? prefs->panelOpacity() : 1.0);
            applyBlur(transparent ? prefs->panelBlurRadius() : 0.0);
            updateTint(prefs->panelTintHex(), transparent);
        });
}

void PelluxWindowController::applyContentAppearance(const QString& tintHex, AppTheme theme)
{
    // The palette is rebuilt from tint and theme; the backdrop's palette change then drops its
    // cached image.
    if (m_window)
        m_window->setPalette(panelPalette(PanelAppearance::resolve(tintHex, theme)));
}

// The tray's items in the tray's order; each kind's service says when to ask again.
QList<TrayItems::Kind> PelluxWindowController::trayKinds()
{
    PreferencesStore& prefs = *m_services.preferences;
    const BarServices::Tray tray = m_services.tray;
    const auto flyouts = [this] { return flyoutEnvironment(); };
    QList<TrayItems::Kind> kinds;
    // Other applications' icons come first, as on other desktops.
    if (StatusItemsService* statusItems = tray.statusItems) {
        connect(statusItems, &StatusItemsService::shownItemsChanged, this, &PelluxWindowController::refreshTray);
        // Every factory holds a reference to the preferences, so they must outlive the tray items.
        kinds.append({ QStringLiteral("statusItems"), [statusItems] { return !statusItems->shownItems().isEmpty(); },
            [&prefs, statusItems, flyouts] { return new StatusItemsView(*statusItems, prefs, flyouts); } });
    }
    if (UpdaterService* updater = tray.updater) {
        connect(updater, &UpdaterService::isUpdateAvailableChanged, this, &PelluxWindowController::refreshTray);
        kinds.append({ QStringLiteral("update"), [updater] { return updater->isUpdateAvailable(); },
            [&prefs, updater, flyouts] { return new UpdateIndicatorView(*updater, prefs, flyouts); } });
    }
    if (InputSourceService* inputSource = tray.inputSource) {
        // Each kind has its service wired before its kind is appended; the tray order is status
        // items, update, input source, Wi-Fi, volume, battery, clock.
        refreshTrayAfter(&PreferencesStore::trayInputSourceEnabledChanged);
        kinds.append({ QStringLiteral("inputSource"), [&prefs] { return prefs.trayInputSourceEnabled(); },
            [&prefs, inputSource, flyouts] { return new InputSourceView(*inputSource, prefs, flyouts); } });
    }
    if (WiFiService* wifi = tray.wifi) {
        refreshTrayAfter(&PreferencesStore::trayWifiEnabledChanged);
        connect(wifi, &WiFiService::availableChanged, this, &PelluxWindowController::refreshTray);
        // Wi-Fi shows only when it is enabled and the service reports it available.
        kinds.append(
            { QStringLiteral("wifi"), [&prefs, wifi] { return prefs.trayWifiEnabled() && wifi->isAvailable(); },
                [&prefs, wifi, flyouts] { return new WiFiView(*wifi, prefs, flyouts); } });
    }
    if (VolumeService* volume = tray.volume) {
        refreshTrayAfter(&PreferencesStore::trayVolumeEnabledChanged);
        kinds.append({ QStringLiteral("volume"), [&prefs] { return prefs.trayVolumeEnabled(); },
            [&prefs, volume, flyouts] { return new VolumeView(*volume, prefs, flyouts); } });
    }
    if (BatteryService* battery = tray.battery) {
        refreshTrayAfter(&PreferencesStore::trayBatteryEnabledChanged);
        connect(battery, &BatteryService::stateChanged, this, &PelluxWindowController::refreshTray);
        // The battery shows only when it is enabled and the service has a state.
        kinds.append({ QStringLiteral("battery"),
            [&prefs, battery] { return prefs.trayBatteryEnabled() && battery->state().has_value(); },
            [&prefs, battery] { return new BatteryView(*battery, prefs); } });
    }
    if (ClockService* clock = tray.clock) {
        refreshTrayAfter(&PreferencesStore::trayClockEnabledChanged);
        kinds.append({ QStringLiteral("clock"), [&prefs] { return prefs.trayClockEnabled(); },
            [&prefs, clock, flyouts] { return new ClockView(*clock, prefs, flyouts); } });
    }
    return kinds;
}

template <typename Signal> void PelluxWindowController::refreshTrayAfter(Signal changed)
{
    // Queued, so the tray refresh runs from the event loop after the store has returned.
    m_services.preferences->afterStored(
        changed, this, [this] { refreshTray(); }, Qt::QueuedConnection);
}

void PelluxWindowController::refreshTray()
{
    // Null on a bar built without a view.
    if (m_trayItems)
        m_trayItems->refresh();
}

FlyoutEnvironment PelluxWindowController::flyoutEnvironment() const
{
    FlyoutEnvironment environment;
    environment.windowing = m_services.panels.windowing;
    environment.clickWatch = m_services.panels.clickWatch;
    environment.position = m_services.preferences->position();
    environment.style = FlyoutStyle::fromPreferences(*m_services.preferences);
    // The free area comes from the last computeFrame, not from a new query.
    if (m_screen)
        environment.screenArea = m_visibleFrame;
    environment.reduceMotion = m_services.panels.reduceMotion;
    return environment;
}

void PelluxWindowController::setBackdropOpacity(double opacity)
{
    if (m_backdrop)
        m_backdrop->setOpacity(opacity);
}
