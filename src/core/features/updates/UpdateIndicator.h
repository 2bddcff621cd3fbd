#pragma once

// What the updater reports about an update, for the tray's indicator.
namespace UpdateIndicator {

enum class Event { foundUpdate, noUpdate, skipped, dismissed, installing };

} // namespace UpdateIndicator
