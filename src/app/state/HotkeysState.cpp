/*
 * Lists every hotkey in the order HotkeyNames::all() gives, joining three sources by name: the
 * stored shortcut, whether the registry has it switched on, and whether the grab port holds it or
 * finds it held by another program.
 */
#include "HotkeysState.h"

#include "core/features/hotkeys/HotkeyNames.h"
#include "core/features/hotkeys/HotkeyRegistry.h"
#include "core/features/hotkeys/HotkeyStoring.h"
#include "core/ports/HotkeyGrabbing.h"

#include <QJsonObject>

QJsonArray hotkeysState(const HotkeyStoring& shortcuts, const HotkeyRegistry& registry, const HotkeyGrabbing& grabs)
{
    QJsonArray state;
    for (const QString& name : HotkeyNames::all()) {
        state.append(QJsonObject {
            { QStringLiteral("name"), name },
            { QStringLiteral("shortcut"), shortcuts.sequence(name) },
            { QStringLiteral("enabled"), registry.isEnabled(name) },
            { QStringLiteral("grabbed"), grabs.isGrabbed(name) },
            { QStringLiteral("heldElsewhere"), grabs.isHeldElsewhere(name) },
        });
    }
    return state;
}
