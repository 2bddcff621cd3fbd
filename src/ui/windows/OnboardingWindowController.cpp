/*
 * Builds the onboarding window on the first present() and reuses it after that, centring it on the
 * screen under the cursor or, failing that, on the primary screen. Each present() registers the
 * window through PanelWindowing, then shows, raises and activates it. The view's finish callback
 * holds a QPointer, so it does nothing once the controller is gone.
 */
#include "OnboardingWindowController.h"

#include "core/ports/PanelWindowing.h"
#include "ui/views/onboarding/OnboardingView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

OnboardingWindowController::OnboardingWindowController(PermissionsService& permissions,
    DockToggleServiceProtocol& dockToggle, PanelWindowing& windowing, std::function<void()> onFinish, QObject* parent)
    : QObject(parent)
    , m_permissions(permissions)
    , m_dockToggle(dockToggle)
    , m_windowing(windowing)
    , m_onFinish(std::move(onFinish))
{
}

OnboardingWindowController::~OnboardingWindowController() = default;

QWidget* OnboardingWindowController::window() const
{
    return m_window.get();
}

void OnboardingWindowController::present()
{
    if (!m_window) {
        // QPointer makes the callback a no-op if the controller is destroyed before the view
        // finishes.
        m_window = std::make_unique<OnboardingView>(m_permissions, m_dockToggle, [self = QPointer(this)] {
            if (self)
                self->finish();
        });
        m_window->setWindowTitle(QString::fromLatin1(title));
        m_window->setWindowFlags(
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame(QPoint(), OnboardingView::size);
            frame.moveCenter(screen->availableGeometry().center());
            m_window->setScreen(screen);
            m_window->setGeometry(frame);
        }
    }
    // Done on every present(), before show, with the native id created by winId().
    m_windowing.makeOwnWindow(m_window->winId());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// The window goes once the button's click has returned; the finish handler may drop this controller.
void OnboardingWindowController::finish()
{
    m_window->hide();
    // release() ends ownership, so the deferred delete is the only one; m_window is then null, and
    // a later present() builds a new window.
    m_window.release()->deleteLater();
    // Held here: the handler may drop this controller while it runs.
    if (const std::function<void()> done = std::move(m_onFinish))
        done();
}
