/*
 * Shows one application's shortcuts editor in a single fixed-size window. The first presentation
 * builds the window and centers it on the monitor under the pointer, or else the primary one.
 * Every presentation puts a new editor in the layout and brings the window forward, registering it
 * with the windowing port again if it was hidden. Closing the window is turned into hiding by the
 * event filter.
 */
#include "ShortcutsEditorController.h"

#include "core/ports/PanelWindowing.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

ShortcutsEditorController::ShortcutsEditorController(PreferencesStore& preferences, PanelWindowing* windowing,
    ShortcutsEditorView::ChooseFile chooseFile, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_windowing(windowing)
    , m_chooseFile(std::move(chooseFile))
{
}

ShortcutsEditorController::~ShortcutsEditorController() = default;

void ShortcutsEditorController::present(const QString& bundleID, const QString& appName)
{
    const bool created = !m_window;
    if (created)
        makeWindow();
    // The old editor is destroyed before its replacement joins the layout, so the window holds one
    // editor at a time; on the first call it is null and nothing is deleted.
    delete m_editor;
    m_editor = new ShortcutsEditorView(
        m_preferences, bundleID, appName,
        [window = QPointer<QWidget>(m_window.get())] {
            if (window)
                window->close();
        },
        m_chooseFile);
    m_window->layout()->addWidget(m_editor);
    // Only a newly made window is placed, so a window the user moved keeps its place on later
    // presentations.
    if (created) {
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            // Only the top-left corner is used, because the window's size is already fixed to
            // `size`.
            QRect frame(QPoint(), size);
            frame.moveCenter(screen->availableGeometry().center());
            m_window->setScreen(screen);
            m_window->move(frame.topLeft());
        }
    }
    // A closed window is withdrawn, and the window manager forgets its states then.
    if (!m_window->isVisible() && m_windowing)
        m_windowing->makeOwnWindow(m_window->winId());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Qt would destroy the native window on close; hidden, it is the same window the next time.
bool ShortcutsEditorController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.get() || event->type() != QEvent::Close)
        return false;
    event->ignore();
    m_window->hide();
    return true;
}

void ShortcutsEditorController::makeWindow()
{
    // A plain top-level window with a title and a close button.
    m_window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window->installEventFilter(this);
    m_window->setWindowTitle(QString::fromLatin1(title));
    m_window->setFixedSize(size);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
}
