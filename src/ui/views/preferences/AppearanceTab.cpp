/*
 * Fills the Appearance section with rows that are each bound to one preference key. Two kinds of
 * rows depend on a toggle. The active-indicator picker is enabled only while running indicators
 * are on. The opacity and blur sliders show only while transparency is on.
 */
#include "AppearanceTab.h"

#include "PanelTintBlock.h"
#include "SettingRows.h"
#include "SettingSlider.h"
#include "core/models/PreferenceKeys.h"
#include "core/models/SettingEnums.h"

namespace K = PreferenceKeys;
using namespace SettingRows;

AppearanceTab::AppearanceTab(PreferencesStore& preferences, QWidget* parent)
    : SettingsSection(tr("Appearance"), parent)
{
    // Each call makes a new binding for the key, so every row and every condition gets its own.
    const auto setting = [&preferences](const char* key) { return SettingBinding(preferences, key); };
    addRow(picker(tr("Theme"), setting(K::theme), allOptions<AppTheme>()));
    addRow(toggle(tr("Show running indicators"), setting(K::showRunningIndicators)));
    QWidget* indicator
        = picker(tr("Active app indicator"), setting(K::activeIndicator), allOptions<ActiveIndicatorStyle>());
    addRow(indicator);
    // Greyed out, not hidden, while running indicators are off.
    enableWhile(indicator, setting(K::showRunningIndicators));
    addRow(picker(tr("Highlight style"), setting(K::highlightStyle), allOptions<HighlightStyle>()));
    addRow(toggle(tr("Show app labels under icons"), setting(K::showAppLabels)));
    addRow(toggle(tr("Transparency"), setting(K::transparencyEnabled)));
    // Without transparency these have nothing to do: they leave, and their values stay stored.
    for (QWidget* slider : { new SettingSlider(tr("Panel opacity"), setting(K::panelOpacity), { 0.2, 1.0 }),
             new SettingSlider(tr("Blur"), setting(K::panelBlurRadius), { 0.0, 40.0 }) }) {
        addRow(slider);
        showWhile(slider, setting(K::transparencyEnabled));
    }
    addRow(new PanelTintBlock(setting(K::panelTintHex)));
}
