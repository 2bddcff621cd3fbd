/*
 * Keeps a FlyoutController in step with a presented flag. Setting the flag shows, restyles or
 * closes the flyout through sync(). A dismissal from the controller clears the flag and emits the
 * change. The binding also reruns sync() whenever its anchor is shown, so a request made while the
 * anchor was hidden takes effect later.
 */
#include "FlyoutBinding.h"

#include "FlyoutController.h"

#include <QEvent>
#include <QWidget>

FlyoutBinding::FlyoutBinding(
    QWidget* anchor, FlyoutEnvironment environment, FlyoutOptions options, ContentFactory content)
    : QObject(anchor)
    , m_anchor(anchor)
    , m_environment(std::move(environment))
    , m_options(options)
    , m_content(std::move(content))
    , m_controller(std::make_unique<FlyoutController>())
{
    // The controller has already closed itself on a dismiss, so only the flag and signal change
    // here, with no sync().
    m_controller->setOnDismiss([this] {
        m_presented = false;
        emit presentedChanged(false);
    });
    // A flyout asked for while the anchor was off screen appears once the anchor does.
    if (anchor)
        anchor->installEventFilter(this);
}

FlyoutBinding::~FlyoutBinding() = default;

void FlyoutBinding::setPresented(bool presented)
{
    if (presented == m_presented)
        return;
    m_presented = presented;
    // sync() runs before the signal, so listeners see the flyout already shown or closed.
    sync();
    emit presentedChanged(presented);
}

void FlyoutBinding::setEnvironment(const FlyoutEnvironment& environment)
{
    m_environment = environment;
    sync();
}

void FlyoutBinding::refreshContent()
{
    if (m_presented && m_controller->isShown() && m_content)
        m_controller->update(m_environment.style, m_content());
}

bool FlyoutBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_anchor && event->type() == QEvent::Show)
        sync();
    // Returns false so the anchor still receives its own Show event.
    return false;
}

void FlyoutBinding::sync()
{
    // If it is already shown, only the style is pushed. If it is presented but not shown, a new
    // content is built and shown; the controller refuses while the anchor is hidden, and the
    // anchor's Show event retries. If it is not presented, it closes.
    if (m_presented && m_controller->isShown())
        m_controller->update(m_environment.style);
    else if (m_presented && m_anchor && m_content)
        m_controller->show(m_content(), m_anchor, m_environment, m_options);
    else if (!m_presented)
        m_controller->close();
}
