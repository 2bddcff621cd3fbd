/*
 * Translated strings for hiding and restoring the desktop's panel, all under the DockToggleTexts
 * translation context; the '&' in each button text marks its mnemonic letter.
 */
#include "DockToggleTexts.h"

#include "core/features/dock/DockToggleServiceProtocol.h"

#include <QCoreApplication>

namespace DockToggleTexts {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DockToggleTexts", text);
}

} // namespace

QString unavailable(const DockToggleServiceProtocol& dockToggle)
{
    // An empty desktop name is shown as the translated "unnamed", so the message never has an
    // empty pair of brackets.
    const QString desktop = dockToggle.desktopName().isEmpty() ? tr("unnamed") : dockToggle.desktopName();
    return tr("Pellux does not know how to hide the panel of this desktop (%1).").arg(desktop);
}

QString onboardingHide()
{
    return tr("&Hide the system panel");
}

QString settingsHide()
{
    return tr("&Hide system panel");
}

QString settingsRestore()
{
    return tr("&Restore system panel");
}

} // namespace DockToggleTexts
