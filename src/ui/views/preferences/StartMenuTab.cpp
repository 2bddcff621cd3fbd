/*
 * Fills the Start menu section with four pop-up rows, each listing every case of its setting enum
 * and bound to that setting's key.
 */
#include "StartMenuTab.h"

#include "SettingRows.h"
#include "core/models/PreferenceKeys.h"
#include "core/models/SettingEnums.h"

namespace K = PreferenceKeys;
using namespace SettingRows;

StartMenuTab::StartMenuTab(PreferencesStore& preferences, QWidget* parent)
    : SettingsSection(tr("Start menu"), parent)
{
    // The store is captured by reference and each binding is copied into its row, so the lambda is
    // needed only while the constructor runs.
    const auto setting = [&preferences](const char* key) { return SettingBinding(preferences, key); };
    addRow(picker(tr("Window style"), setting(K::menuWindowStyle), allOptions<HighlightStyle>()));
    addRow(picker(tr("Window height"), setting(K::menuHeightMode), allOptions<MenuHeightMode>()));
    addRow(picker(tr("Search field"), setting(K::searchFieldPosition), allOptions<SearchFieldPosition>()));
    addRow(picker(tr("Actions panel"), setting(K::menuActionsSide), allOptions<MenuActionsSide>()));
}
