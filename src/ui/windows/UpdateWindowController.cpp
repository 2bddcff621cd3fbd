/*
 * Shows the updater's progress in a single window that holds an UpdateView. Each show method goes
 * through present, which builds the window on its first use, registers and shows it when hidden,
 * brings it forward and returns the view for the new state. Closing the window, or the view's
 * close request, hides it and cancels the updater; a restart request hides it and emits
 * restartRequested. Download progress is the one state that does not reopen a closed window.
 */
#include "UpdateWindowController.h"

#include "core/features/updates/Updater.h"
#include "core/ports/PanelWindowing.h"
#include "ui/views/updates/UpdateView.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The starting size is not fitted to the monitor, and the window is centered on its whole
// geometry.
constexpr QSize preferredSize(560, 420);

} // namespace

UpdateWindowController::UpdateWindowController(Updater& updater, PanelWindowing& windowing, QObject* parent)
    : QObject(parent)
    , m_updater(updater)
    , m_windowing(windowing)
{
}

UpdateWindowController::~UpdateWindowController() = default;

void UpdateWindowController::showChecking()
{
    present().showChecking();
}

void UpdateWindowController::showUpdateFound(const UpdateItem& item, const QString& currentVersion)
{
    present().showUpdateFound(item, currentVersion);
}

void UpdateWindowController::showUpToDate(const QString& currentVersion)
{
    present().showUpToDate(currentVersion);
}

void UpdateWindowController::showFailure(const QString& message)
{
    present().showFailure(message);
}

// Progress goes to a window the user has not closed; it does not bring one back.
void UpdateWindowController::showDownloading(qint64 received, qint64 total)
{
    // A visible window just takes the new numbers without being raised; a hidden one opens only
    // for the first report, with received at 0, so after the user closes the window during a
    // download, later reports are dropped.
    if (m_window && m_window->isVisible())
        m_view->showDownloading(received, total);
    else if (received == 0)
        present().showDownloading(received, total);
}

void UpdateWindowController::showInstalling()
{
    present().showInstalling();
}

void UpdateWindowController::showInstalled(const QString& version)
{
    present().showInstalled(version);
}

void UpdateWindowController::dismiss()
{
    if (m_window)
        m_window->hide();
}

QJsonObject UpdateWindowController::state() const
{
    // An empty object stands for a window that does not exist or is hidden, so the view's state is
    // read only while it is shown.
    if (!m_window || !m_window->isVisible())
        return {};
    return m_view->state();
}

bool UpdateWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.get() || event->type() != QEvent::Close)
        return false;
    // Ignoring the event keeps Qt from closing the window; closing by the user still hides it and
    // stops the update.
    event->ignore();
    closeByUser();
    return true;
}

void UpdateWindowController::closeByUser()
{
    // Any close the user makes counts as stopping the update, whatever state the view shows.
    m_window->hide();
    m_updater.cancel();
}

UpdateView& UpdateWindowController::present()
{
    // Built only once; the view and its connections last as long as the window.
    if (!m_window) {
        m_window = std::make_unique<QWidget>();
        m_window->installEventFilter(this);
        m_window->setWindowTitle(QString::fromLatin1(title));
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new UpdateView;
        layout->addWidget(m_view);
        // The user's choice in the view goes unchanged to the updater as its reply.
        connect(m_view, &UpdateView::chosen, this, [this](UpdateChoice choice) { m_updater.reply(choice); });
        connect(m_view, &UpdateView::closeRequested, this, &UpdateWindowController::closeByUser);
        // Unlike closing, a restart hides the window without cancelling the updater.
        connect(m_view, &UpdateView::restartRequested, this, [this] {
            m_window->hide();
            emit restartRequested();
        });
        // With no monitor at all, the frame stays at the origin with its preferred size.
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        QRect frame(QPoint(), preferredSize);
        if (screen) {
            frame.moveCenter(screen->geometry().center());
            m_window->setScreen(screen);
        }
        m_window->setGeometry(frame);
    }
    // A closed window is withdrawn, and the window manager forgets its states then.
    if (!m_window->isVisible()) {
        m_windowing.makeOwnWindow(m_window->winId());
        m_window->show();
    }
    // Raised and activated even when already visible, so each new state comes to the front.
    m_window->raise();
    m_window->activateWindow();
    return *m_view;
}
