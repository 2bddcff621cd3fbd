/*
 * Fills the General section with pickers, sliders and toggles that are each bound to one
 * preference key. The Start button picker uses the class's label list, not an enum's options. The
 * empty label is shown as a translated "None" and stored as empty.
 */
#include "GeneralTab.h"

#include "SettingRows.h"
#include "SettingSlider.h"
#include "core/models/PreferenceKeys.h"
#include "core/models/SettingEnums.h"

namespace K = PreferenceKeys;
using namespace SettingRows;

const QStringList& GeneralTab::startButtonLabels()
{
    // The other labels are not translated, so each is stored and shown as the same text.
    static const QStringList labels { QString(), QStringLiteral("Menu"), QStringLiteral("Start"),
        QStringLiteral("Apps") };
    return labels;
}

GeneralTab::GeneralTab(PreferencesStore& preferences, QWidget* parent)
    : SettingsSection(tr("General"), parent)
{
    const auto setting = [&preferences](const char* key) { return SettingBinding(preferences, key); };
    QList<Option> labels;
    for (const QString& label : startButtonLabels())
        labels.append({ label.isEmpty() ? tr("None") : label, label });

    addRow(picker(tr("Position"), setting(K::position), allOptions<BarPosition>()));
    addRow(picker(tr("Show on"), setting(K::displayMode), allOptions<DisplayMode>()));
    // Whole-pixel heights from 40 to 72, with the two ends labelled by their numbers.
    addRow(new SettingSlider(tr("Height"), setting(K::barHeight), { 40, 72, 1 },
        SettingSlider::End::withText(QStringLiteral("40")), SettingSlider::End::withText(QStringLiteral("72"))));
    // Icon scale from 0.6 to 1.2; icon padding below runs from 0 to 0.2.
    addRow(new SettingSlider(tr("Icon size"), setting(K::iconScale), { 0.6, 1.2 },
        SettingSlider::End::withSymbol(QStringLiteral("smallcircle.filled.circle")),
        SettingSlider::End::withSymbol(QStringLiteral("largecircle.fill.circle"))));
    addRow(new SettingSlider(tr("Icon padding"), setting(K::iconPadding), { 0.0, 0.2 },
        SettingSlider::End::withSymbol(QStringLiteral("square.fill")),
        SettingSlider::End::withSymbol(QStringLiteral("square.dashed"))));
    addRow(picker(tr("Menu button"), setting(K::menuButtonPlacement), allOptions<MenuButtonPlacement>()));
    // The only picker whose options come from the hand-built list above.
    addRow(picker(tr("Start button label"), setting(K::startButtonLabel), labels));
    addRow(toggle(tr("Show File Manager in running apps"), setting(K::showFinderInRunningApps)));
    addRow(toggle(tr("Launch at login"), setting(K::launchAtLogin)));
}
