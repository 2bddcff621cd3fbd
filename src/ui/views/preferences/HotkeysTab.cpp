/*
 * Builds the hotkey settings as two stacked sections: one recorder each for the Start menu and
 * desktop hotkeys, then nine for launching pinned apps, all sharing the one hotkey store passed
 * in.
 */
#include "HotkeysTab.h"

#include "HotkeyRecorder.h"
#include "SettingsSection.h"
#include "core/features/hotkeys/HotkeyNames.h"

#include <QLocale>
#include <QVBoxLayout>

HotkeysTab::HotkeysTab(HotkeyStoring& hotkeys, QWidget* parent)
    : QWidget(parent)
{
    auto* main = new SettingsSection(tr("Hotkeys"), this);
    main->addRow(new HotkeyRecorder(tr("Toggle Start Menu"), HotkeyNames::toggleStartMenu(), hotkeys));
    main->addRow(new HotkeyRecorder(tr("Show Desktop"), HotkeyNames::showDesktop(), hotkeys));

    auto* pinned = new SettingsSection(tr("Launch pinned apps"), this);
    // Rows 1 to 9 are labelled with the number in the current locale's digits and bound to the
    // pinned-app hotkey of that number.
    for (int number = 1; number <= 9; ++number)
        pinned->addRow(new HotkeyRecorder(QLocale().toString(number), HotkeyNames::launchPinned(number), hotkeys));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SettingsSection::spacing);
    layout->addWidget(main);
    layout->addWidget(pinned);
}
