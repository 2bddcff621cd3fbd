#include "SettingsWindowController.h"

#include "core/ports/PanelWindowing.h"
#include "ui/views/preferences/PreferencesView.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Room for the widest row and most of the column; the rest scrolls.
constexpr QSize preferredSize(520, 720);

} // namespace

SettingsWindowController::SettingsWindowController(
    const PreferencesServices& services, PanelWindowing& windowing, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_windowing(windowing)
{
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::showSettings()
{
    if (!m_window)
        makeWindow();
    // A closed window is withdrawn, and the window manager forgets its states then.
    if (!m_window->isVisible())
        m_windowing.makeOwnWindow(m_window->winId());
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Qt would destroy the native window on close; hidden, it is the same window the next time.
bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.get() || event->type() != QEvent::Close)
        return false;
    event->ignore();
    m_window->hide();
    return true;
}

void SettingsWindowController::makeWindow()
{
    m_window = std::make_unique<QWidget>();
    m_window->installEventFilter(this);
    m_window->setWindowTitle(QString::fromLatin1(title));
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PreferencesView(m_services));

    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect frame(QPoint(), preferredSize);
    if (screen) {
        const QRect area = screen->availableGeometry();
        frame.setSize(preferredSize.boundedTo(area.size() * 9 / 10));
        frame.moveCenter(area.center());
        m_window->setScreen(screen);
    }
    m_window->setGeometry(frame);
}
