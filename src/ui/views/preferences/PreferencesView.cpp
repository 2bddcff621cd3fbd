/*
 * Stacks the settings sections in one vertical layout inside a scroll area that sizes its content
 * to its own width and never scrolls sideways. The hotkeys section is added and removed later,
 * following the global-hotkeys setting. Each time it is added, the row highlights are reshaped,
 * because they are found by searching the content's children.
 */
#include "PreferencesView.h"

#include "AboutTab.h"
#include "AppearanceTab.h"
#include "FeaturesTab.h"
#include "GeneralTab.h"
#include "HotkeysTab.h"
#include "SettingBinding.h"
#include "StartMenuTab.h"
#include "core/models/PreferenceKeys.h"
#include "ui/views/common/HoverHighlight.h"

#include <QVBoxLayout>

namespace {

constexpr int padding = 16;

} // namespace

PreferencesView::PreferencesView(const PreferencesServices& services, QWidget* parent)
    : QScrollArea(parent)
    , m_services(services)
{
    setFrameShape(QFrame::NoFrame);
    // The keyboard starts at the first setting rather than on the area, which follows the focus.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    m_stack = new QVBoxLayout(content);
    m_stack->setContentsMargins(padding, padding, padding, padding);
    m_stack->setSpacing(SettingsSection::spacing);
    // services.preferences must be set; it is dereferenced here and handed to every section.
    PreferencesStore& preferences = *services.preferences;
    m_stack->addWidget(new GeneralTab(preferences));
    m_stack->addWidget(new AppearanceTab(preferences));
    m_stack->addWidget(new StartMenuTab(preferences));
    m_stack->addWidget(new FeaturesTab(preferences));
    m_stack->addWidget(new AboutTab(services.version, services.updater, services.dockToggle));
    // The stretch keeps the sections at the top; it stays the last item, with About just before
    // it.
    m_stack->addStretch(1);
    setWidget(content);
    // follow calls showHotkeys once now with the stored flag, then again on every change.
    SettingBinding(preferences, PreferenceKeys::globalHotkeysEnabled).follow(this, [this](const QVariant& enabled) {
        showHotkeys(enabled.toBool());
    });
}

void PreferencesView::setSquareHighlights(bool square)
{
    m_squareHighlights = square;
    applyHighlightShape();
}

// The recorders exist only while global hotkeys are on, just before About.
void PreferencesView::showHotkeys(bool shown)
{
    // When hotkeys are off, or there is no hotkey store, any existing tab is deleted. The QPointer
    // then reads null, so a later call can build the tab again.
    if (!shown || !m_services.hotkeys) {
        delete m_hotkeys;
        return;
    }
    if (m_hotkeys)
        return;
    m_hotkeys = new HotkeysTab(*m_services.hotkeys);
    // count() - 2 is About's index. With General, Appearance, Start menu, Features, About and the
    // stretch, count is 6 and the tab goes in at 4, before About.
    m_stack->insertWidget(m_stack->count() - 2, m_hotkeys);
    // The new tab's rows carry fresh highlights that do not yet have the chosen shape.
    applyHighlightShape();
}

void PreferencesView::applyHighlightShape()
{
    // findChildren searches all descendants, so rows nested in sections are reached.
    for (HoverHighlight* highlight : widget()->findChildren<HoverHighlight*>())
        highlight->setSquare(m_squareHighlights);
}
