/*
 * Gives each global hotkey's name, which is also its preference key. Pinned names are built from
 * their number, so launchPinned(4) yields "pellux.launchPinned4"; the number is not range-checked.
 */
#include "HotkeyNames.h"

#include "core/models/PreferenceKeys.h"

namespace HotkeyNames {

QString toggleStartMenu()
{
    return QLatin1String(PreferenceKeys::toggleStartMenuShortcut);
}

QString showDesktop()
{
    return QLatin1String(PreferenceKeys::showDesktopShortcut);
}

QString launchPinned(int number)
{
    return QStringLiteral("pellux.launchPinned%1").arg(number);
}

QStringList all()
{
    QStringList names { toggleStartMenu(), showDesktop() };
    for (int number = 1; number <= 9; ++number)
        names.append(launchPinned(number));
    return names;
}

} // namespace HotkeyNames
