/*
 * Builds three settings sections of toggles, each bound to one preference key: features, taskbar
 * menu and system tray. The sections are stacked with the section spacing. The toggle for multiple
 * windows only is indented under Window Previews and is enabled only while previews are on.
 */
#include "FeaturesTab.h"

#include "SettingRows.h"
#include "SettingsSection.h"
#include "core/models/PreferenceKeys.h"

#include <QLayout>
#include <QVBoxLayout>

namespace K = PreferenceKeys;
using namespace SettingRows;

namespace {

// Left margin in pixels that marks a toggle as belonging to the one above it.
constexpr int dependentIndent = 20;

} // namespace

FeaturesTab::FeaturesTab(PreferencesStore& preferences, QWidget* parent)
    : QWidget(parent)
{
    const auto setting = [&preferences](const char* key) { return SettingBinding(preferences, key); };

    auto* features = new SettingsSection(tr("Features"), this);
    features->addRow(toggle(tr("Window Previews"), setting(K::windowPreviewsEnabled)));
    QWidget* multipleOnly = toggle(tr("Only for apps with multiple windows"), setting(K::windowPreviewsMultipleOnly));
    // Relies on the toggle row having a layout; only its left margin changes.
    multipleOnly->layout()->setContentsMargins(dependentIndent, 0, 0, 0);
    features->addRow(multipleOnly);
    // Greyed out rather than hidden, so the row keeps its place.
    enableWhile(multipleOnly, setting(K::windowPreviewsEnabled));
    features->addRow(toggle(tr("Show Desktop"), setting(K::showDesktopEnabled)));
    features->addRow(toggle(tr("Global Hotkeys"), setting(K::globalHotkeysEnabled)));

    auto* menu = new SettingsSection(tr("Taskbar menu"), this);
    menu->addRow(toggle(tr("Recent items"), setting(K::showRecentInMenu)));
    menu->addRow(toggle(tr("Shortcuts"), setting(K::showShortcutsInMenu)));

    auto* tray = new SettingsSection(tr("System Tray"), this);
    tray->addRow(toggle(tr("Clock"), setting(K::trayClockEnabled)));
    tray->addRow(toggle(tr("Battery"), setting(K::trayBatteryEnabled)));
    tray->addRow(toggle(tr("Input source"), setting(K::trayInputSourceEnabled)));
    tray->addRow(toggle(tr("Volume"), setting(K::trayVolumeEnabled)));
    tray->addRow(toggle(tr("Wi-Fi"), setting(K::trayWifiEnabled)));
    tray->addRow(toggle(tr("Show status icons of other applications"), setting(K::trayStatusItemsEnabled)));

    auto* layout = new QVBoxLayout(this);
    // No margins of its own, so the sections line up with whatever holds this tab.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SettingsSection::spacing);
    for (QWidget* section : { features, menu, tray })
        layout->addWidget(section);
}
