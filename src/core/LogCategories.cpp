/*
 * Defines one logging category per area of the app, each named under the app.pellux.Pellux prefix.
 * With QtInfoMsg as the threshold, debug messages in these categories stay off unless logging
 * rules turn them on.
 */
#include "LogCategories.h"

Q_LOGGING_CATEGORY(lcLifecycle, "app.pellux.Pellux.lifecycle", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDiscovery, "app.pellux.Pellux.discovery", QtInfoMsg)
Q_LOGGING_CATEGORY(lcIcons, "app.pellux.Pellux.icons", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBadges, "app.pellux.Pellux.badges", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDefaults, "app.pellux.Pellux.defaults", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLaunch, "app.pellux.Pellux.launch", QtInfoMsg)
Q_LOGGING_CATEGORY(lcX11, "app.pellux.Pellux.x11", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPower, "app.pellux.Pellux.power", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHotkeys, "app.pellux.Pellux.hotkeys", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDock, "app.pellux.Pellux.dock", QtInfoMsg)
