#include "StartMenuController.h"

#include "PelluxWindow.h"
#include "StartMenuWindow.h"
#include "VisibleFrame.h"
#include "core/features/startmenu/StartMenuViewModel.h"
#include "core/features/windowfitting/WindowFittingService.h"
#include "core/models/FlyoutStyle.h"
#include "core/ports/AppLauncher.h"
#include "core/ports/GlobalClickWatch.h"
#include "core/ports/PanelWindowing.h"
#include "core/services/AppActionsService.h"
#include "core/services/IconCacheService.h"
#include "core/services/PreferencesStore.h"
#include "ui/views/startmenu/AppIcons.h"
#include "ui/views/startmenu/StartMenuView.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

namespace {

StartMenuViewModel::Opener opener(AppActionsService* actions)
{
    return [actions](const InstalledApp& app) {
        if (actions)
            actions->activateOrLaunch(app.bundleID);
    };
}

AppIcons::Request iconRequest(const IconCacheService* icons)
{
    if (!icons)
        return {};
    return [icons](const InstalledApp& app, QObject* context, std::function<void(const QImage&)> done) {
        icons->requestIcon(app.bundleID, app.url, app.icon, context, std::move(done));
    };
}

bool isPress(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

StartMenuController::StartMenuController(const Services& services, Parts parts, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_parts(std::move(parts))
    , m_viewModel(std::make_unique<StartMenuViewModel>(*services.discovery, opener(services.actions)))
{
}

// The window and its view go before the model they show.
StartMenuController::~StartMenuController()
{
    removeMonitors();
    m_window.reset();
}

StartMenuView* StartMenuController::view() const
{
    return m_view;
}

void StartMenuController::toggle(QScreen* screen)
{
    if (isOpen()) {
        close();
        return;
    }
    if (m_sinceResign.isValid() && m_sinceResign.elapsed() < reopenGuardMs)
        return;
    show(screen);
}

void StartMenuController::toggleOnMainScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().first();
    if (screen || isOpen())
        toggle(screen);
}

void StartMenuController::prewarm()
{
    if (m_window)
        return;
    makeWindow();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        place(screen);
    // Shown once where nothing appears, the content is polished and laid out; rendered once, its
    // fonts, symbols and first rows' icons are ready before the first opening.
    m_window->setAttribute(Qt::WA_DontShowOnScreen, true);
    m_window->show();
    m_window->content()->grab();
    m_window->hide();
    m_window->setAttribute(Qt::WA_DontShowOnScreen, false);
    m_window->winId();
}

void StartMenuController::close()
{
    removeMonitors();
    if (!isOpen())
        return;
    // Hiding takes the focus away, which is no loss of focus to answer.
    m_closing = true;
    m_window->hide();
    m_closing = false;
}

bool StartMenuController::isOpen() const
{
    return m_window && m_window->isVisible();
}

QRect StartMenuController::frame() const
{
    return isOpen() ? m_window->menuFrame() : QRect();
}

void StartMenuController::fitWindows()
{
    if (m_services.windowFitting)
        m_services.windowFitting->fitAllWindowsToFreeSpace();
    close();
}

// A desktop entry starts its application, as a launcher on the desktop does; anything else opens
// with the desktop's default application.
void StartMenuController::openShortcut(const QUrl& url)
{
    if (AppLauncher* launcher = m_services.launcher) {
        const QString path = url.toLocalFile();
        if (!path.endsWith(QLatin1String(".desktop")) || !launcher->launch(path))
            launcher->open(url);
    }
    close();
}

void StartMenuController::show(QScreen* screen)
{
    if (!screen)
        return;
    m_viewModel->prepareForDisplay();
    if (!m_window)
        makeWindow();
    applyAppearance();
    place(screen);
    // Hiding withdraws the window, and the window manager forgets its desktop and states then.
    if (m_services.windowing)
        m_services.windowing->makePopup(m_window->winId());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_view->takeKeys();
    // Not before the next turn, so the press that opened the menu is never taken for one outside.
    const quint64 opening = ++m_openings;
    QTimer::singleShot(0, this, [this, opening] {
        if (isOpen() && opening == m_openings)
            installMonitors();
    });
}

void StartMenuController::makeWindow()
{
    PanelWindowing* windowing = m_services.windowing;
    m_icons = new AppIcons(iconRequest(m_services.icons), this);
    m_window = std::make_unique<StartMenuWindow>(windowing && windowing->isCompositing());
    connect(m_window.get(), &FlyoutPanel::deactivated, this, [this] {
        if (isOpen() && !m_closing)
            resign();
    });
    // The shadow around the menu lets the pointer through to what lies beneath.
    connect(m_window.get(), &FlyoutPanel::inputRegionChanged, this, [this](const QRect& region) {
        if (m_services.windowing && m_window)
            m_services.windowing->setInputRegion(m_window->winId(), region);
    });
    const StartMenuColumnActions columnActions {
        .openSettings = {},
        .close = {},
        .fitWindows = [this] { fitWindows(); },
        .openShortcut = [this](const QUrl& url) { openShortcut(url); },
    };
    auto* view = new StartMenuView(*m_viewModel, *m_services.preferences, *m_icons,
        { .makeColumn = m_parts.makeColumn,
            .columnActions = columnActions,
            .makeSettingsView = m_parts.makeSettingsView });
    connect(view, &StartMenuView::closeRequested, this, &StartMenuController::close);
    m_window->setContent(view);
    m_view = view;
    applyAppearance();
    observeSettings();
}

// Every reaction runs once the store holds the new value, and reads all it needs from there.
void StartMenuController::observeSettings()
{
    PreferencesStore* prefs = m_services.preferences;
    const auto appearance = [this] { applyAppearance(); };
    prefs->afterStored(&PreferencesStore::panelOpacityChanged, m_window.get(), appearance);
    prefs->afterStored(&PreferencesStore::panelBlurRadiusChanged, m_window.get(), appearance);
    prefs->afterStored(&PreferencesStore::panelTintHexChanged, m_window.get(), appearance);
    prefs->afterStored(&PreferencesStore::themeChanged, m_window.get(), appearance);
    prefs->afterStored(&PreferencesStore::transparencyEnabledChanged, m_window.get(), appearance);
    prefs->afterStored(&PreferencesStore::menuWindowStyleChanged, m_window.get(), appearance);
    prefs->afterStored(&PreferencesStore::menuHeightModeChanged, m_window.get(), [this] {
        if (isOpen() && m_screen)
            place(m_screen);
    });
}

void StartMenuController::applyAppearance()
{
    if (!m_window)
        return;
    const FlyoutStyle style = FlyoutStyle::fromPreferences(*m_services.preferences);
    m_window->applyStyle(style);
    if (m_services.windowing)
        m_services.windowing->setBlur(m_window->winId(), style.windowBlurRadius());
}

void StartMenuController::place(QScreen* screen)
{
    m_screen = screen;
    m_window->setScreen(screen);
    const MenuFrameInput input = menuFrameInput(screen);
    m_window->setMenuFrame(menuFrame(input), menuArea(input));
}

MenuFrameInput StartMenuController::menuFrameInput(QScreen* screen) const
{
    const PreferencesStore& prefs = *m_services.preferences;
    const QRect visible = m_services.windowing ? visibleFrameOf(*screen, *m_services.windowing) : screen->geometry();
    return {
        .screen = screen->geometry(),
        .visibleFrame = visible,
        .position = prefs.position(),
        .barHeight = prefs.barHeight(),
        .placement = prefs.menuButtonPlacement(),
        .heightMode = prefs.menuHeightMode(),
    };
}

void StartMenuController::installMonitors()
{
    removeMonitors();
    m_monitoring = true;
    qApp->installEventFilter(this);
    if (GlobalClickWatch* watch = m_services.clickWatch) {
        m_clickConnection = connect(watch, &GlobalClickWatch::pressed, this, &StartMenuController::handleGlobalPress);
        watch->start();
    }
}

void StartMenuController::removeMonitors()
{
    if (!m_monitoring)
        return;
    m_monitoring = false;
    qApp->removeEventFilter(this);
    disconnect(m_clickConnection);
    if (m_services.clickWatch)
        m_services.clickWatch->stop();
}

void StartMenuController::resign()
{
    m_sinceResign.start();
    close();
}

bool StartMenuController::eventFilter(QObject* watched, QEvent* event)
{
    // A press on any bar closes the menu; the press goes on to the bar all the same.
    if (isPress(event) && watched->isWidgetType() && isOpen()
        && qobject_cast<PelluxWindow*>(static_cast<QWidget*>(watched)->window()))
        resign();
    return false;
}

// Raw presses include those on Pellux's own windows, which the local monitor or the menu itself
// handle; the window server says whose window is under the pointer.
void StartMenuController::handleGlobalPress()
{
    if (isOpen() && !QApplication::topLevelAt(QCursor::pos()))
        resign();
}
