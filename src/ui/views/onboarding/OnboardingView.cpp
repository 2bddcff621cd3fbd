/*
 * A fixed-size first-start view with three pages in a stacked widget and a footer whose buttons
 * setStep shows or hides per step. The constructor builds the pages and then the footer, whose
 * buttons setStep uses, before the first setStep. Return and Enter press whichever of Next or Get
 * Started is current. Permission polling runs only while the view is shown. The service's change
 * signal rewrites the accessibility page's status label.
 */
#include "OnboardingView.h"

#include "core/features/dock/DockToggleServiceProtocol.h"
#include "core/services/PermissionsService.h"
#include "ui/views/common/DockToggleTexts.h"
#include "ui/views/common/SecondaryText.h"
#include "ui/views/common/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int padding = 28;
constexpr int symbolSize = 46;
constexpr int titlePixelSize = 22;
constexpr int calloutPixelSize = 13;
const QColor grantedColor(0x34, 0xC7, 0x59);

// Plain text, so translated or service-provided strings are never read as rich text. The label is
// returned without a parent and is owned by the layout it is added to.
QLabel* centredLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The symbol in the accent colour, the title in bold and the subtitle in the secondary colour.
QWidget* hero(QWidget* owner, const QString& symbol, const QString& title, const QString& subtitle)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* picture = new QLabel;
    picture->setAlignment(Qt::AlignCenter);
    // Drawn once, when the page is built, in the owner's highlight colour at the owner's device
    // pixel ratio.
    picture->setPixmap(SymbolIcons::pixmap(symbol, QSize(symbolSize, symbolSize),
        owner->palette().color(QPalette::Highlight), owner->devicePixelRatioF()));
    auto* heading = centredLabel(title);
    heading->setObjectName(QStringLiteral("title"));
    QFont font = heading->font();
    font.setPixelSize(titlePixelSize);
    font.setBold(true);
    heading->setFont(font);
    auto* note = centredLabel(subtitle);
    note->setObjectName(QStringLiteral("subtitle"));
    new SecondaryText(owner, { note });
    layout->addWidget(picture);
    layout->addWidget(heading);
    layout->addWidget(note);
    return box;
}

// Stacks the widgets at 14 px spacing. Only push buttons get buttonAlignment, centred by default;
// every other widget keeps an empty alignment and fills the width. The trailing stretch holds the
// content at the top.
QWidget* page(const QList<QWidget*>& content, Qt::Alignment buttonAlignment = Qt::AlignHCenter)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    for (QWidget* widget : content)
        layout->addWidget(widget, 0, qobject_cast<QPushButton*>(widget) ? buttonAlignment : Qt::Alignment());
    layout->addStretch(1);
    return box;
}

QPushButton* button(const QString& text, const char* name)
{
    auto* result = new QPushButton(text);
    result->setObjectName(QLatin1String(name));
    return result;
}

} // namespace

OnboardingView::OnboardingView(PermissionsService& permissions, DockToggleServiceProtocol& dockToggle,
    std::function<void()> onFinish, QWidget* parent)
    : QWidget(parent)
    , m_permissions(permissions)
    , m_dockToggle(dockToggle)
    , m_onFinish(std::move(onFinish))
    , m_pages(new QStackedWidget)
{
    // size is the class's 460x320 constant, so switching pages never resizes the view.
    setFixedSize(size);
    // The order of these calls sets the step indices: welcome 0, accessibility 1, panel 2,
    // matching lastStep.
    m_pages->addWidget(welcomePage());
    m_pages->addWidget(accessibilityPage());
    m_pages->addWidget(dockPage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(20);
    layout->addWidget(m_pages, 1);
    // footer() creates m_back, m_skip, m_next and m_getStarted, which setStep and primaryButton
    // dereference, so it must come before setStep(0).
    layout->addWidget(footer());
    // Connected after accessibilityPage has created m_accessibilityStatus, which the slot writes.
    connect(&m_permissions, &PermissionsService::accessibilityTrustedChanged, this,
        &OnboardingView::showAccessibilityStatus);
    claimReturn();
    setStep(0);
}

void OnboardingView::setStep(int step)
{
    m_step = step;
    // The page index is bounded, but m_step keeps the raw value. setStep(3) shows page 2 with Back
    // and Get Started, the same as setStep(2).
    m_pages->setCurrentIndex(qBound(0, step, lastStep));
    // Visible buttons per step: 0 shows Skip and Next; 1 shows Back and Next; 2 shows Back and Get
    // Started.
    m_back->setVisible(step >= 1);
    m_skip->setVisible(step == 0);
    m_next->setVisible(step < lastStep);
    m_getStarted->setVisible(step >= lastStep);
    // Else the focus falls to whichever button follows the one just hidden, and Space presses that.
    primaryButton()->setFocus();
}

QPushButton* OnboardingView::primaryButton() const
{
    // Uses the same >= test as setStep, so this is always the one of the two that is visible.
    return m_step >= lastStep ? m_getStarted : m_next;
}

// Return belongs to the page, not to the focused button: where the desktop lets a focused button take
// Return (GNOME, Xfce), it would otherwise press Skip or Back.
void OnboardingView::claimReturn()
{
    // Keypad Enter arrives with KeypadModifier set, so it needs its own sequence beside plain
    // Return and Enter.
    for (const QKeyCombination key :
        { QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter), Qt::KeypadModifier | Qt::Key_Enter }) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // Active while the focus is anywhere inside this view, including on its buttons.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // click() emits clicked, so Return runs exactly what a mouse click on that button runs.
        connect(shortcut, &QShortcut::activated, this, [this] { primaryButton()->click(); });
    }
}

void OnboardingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Refreshes once for the moment of showing, then keeps polling until hideEvent stops it.
    m_permissions.refresh();
    m_permissions.startPolling();
}

void OnboardingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_permissions.stopPolling();
}

QWidget* OnboardingView::welcomePage()
{
    return page({ hero(this, QStringLiteral("square.grid.2x2"), tr("Welcome to Pellux"),
        tr("Pellux replaces your desktop's panel with a taskbar of its own.")) });
}

QWidget* OnboardingView::accessibilityPage()
{
    auto* grant = button(tr("Grant Accessibility"), "grantAccessibility");
    // The result of the prompt is not read here; the label only changes through
    // accessibilityTrustedChanged.
    connect(grant, &QPushButton::clicked, &m_permissions, &PermissionsService::promptForAccessibility);
    m_accessibilityStatus = centredLabel({});
    m_accessibilityStatus->setObjectName(QStringLiteral("accessibilityStatus"));
    QFont font = m_accessibilityStatus->font();
    font.setPixelSize(calloutPixelSize);
    m_accessibilityStatus->setFont(font);
    // Fills in the first text. The change signal is connected only later, in the constructor.
    showAccessibilityStatus();
    return page({ hero(this, QStringLiteral("accessibility"), tr("Accessibility"),
                      tr("Pellux needs Accessibility access to list and manage app windows.")),
        grant, m_accessibilityStatus });
}

QWidget* OnboardingView::dockPage()
{
    auto* hide = button(DockToggleTexts::onboardingHide(), "hideDock");
    connect(hide, &QPushButton::clicked, this, [this] { m_dockToggle.hideDock(); });
    QList<QWidget*> content { hero(this, QStringLiteral("macwindow"), tr("Hide the system panel"),
                                  tr("Pellux can hide the desktop's panel so only the taskbar shows. You can "
                                     "restore it anytime in Settings.")),
        hide };
    // The button stays on the page but disabled, and the service's explanation appears below it.
    if (!m_dockToggle.canHideDock()) {
        hide->setEnabled(false);
        auto* unavailable = centredLabel(DockToggleTexts::unavailable(m_dockToggle));
        unavailable->setObjectName(QStringLiteral("dockUnavailable"));
        new SecondaryText(this, { unavailable });
        content.append(unavailable);
    }
    return page(content);
}

QWidget* OnboardingView::footer()
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    m_back = button(tr("Back"), "back");
    m_skip = button(tr("Skip"), "skip");
    m_next = button(tr("Next"), "next");
    m_getStarted = button(tr("Get Started"), "getStarted");
    m_next->setDefault(true);
    m_getStarted->setDefault(true);
    // The visibility rules keep m_step within 0 to 2 through the buttons: Back shows only from
    // step 1, and Next only below lastStep.
    connect(m_back, &QPushButton::clicked, this, [this] { setStep(m_step - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setStep(m_step + 1); });
    // Skip and Get Started both only call m_onFinish; the view does not hide or close itself.
    connect(m_skip, &QPushButton::clicked, this, [this] { m_onFinish(); });
    connect(m_getStarted, &QPushButton::clicked, this, [this] { m_onFinish(); });
    layout->addWidget(m_back);
    layout->addStretch(1);
    // Back sits at the leading edge, and the stretch pushes these three to the trailing edge.
    for (QPushButton* trailing : { m_skip, m_next, m_getStarted })
        layout->addWidget(trailing);
    return bar;
}

void OnboardingView::showAccessibilityStatus()
{
    const bool granted = m_permissions.accessibilityTrusted();
    m_accessibilityStatus->setText(granted ? tr("Granted") : tr("Not granted"));
    QPalette palette = m_accessibilityStatus->palette();
    // When not granted, the text takes the label's own placeholder colour.
    palette.setColor(QPalette::WindowText, granted ? grantedColor : palette.color(QPalette::PlaceholderText));
    m_accessibilityStatus->setPalette(palette);
}
