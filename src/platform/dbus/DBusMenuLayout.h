#pragma once

#include "core/features/tray/statusitems/StatusMenuLayout.h"

#include <QVariant>

#include <optional>

// The layout a com.canonical.dbusmenu GetLayout answers with, a (ia{sv}av) tree.
namespace DBusMenuLayout {

// Nodes deeper than the menu shows are not read at all.
constexpr int maxDepth = 24;

// None when `layout` is not such a tree; children of another type are skipped.
std::optional<StatusMenuLayout> read(const QVariant& layout);

} // namespace DBusMenuLayout
